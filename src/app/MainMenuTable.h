#pragma once

#include <span>

// The main menu as data: every item with its identifier (the name the permission table uses),
// caption, hint, shortcut and the window class it opens. Top-level menus have level 0, their
// items level 1; a separator has no caption. The README's map is made from this table.
struct MainMenuEntry
{
    int level;
    const char *id;
    const char *caption; // nullptr for a separator
    const char *hint;
    const char *shortcut; // QKeySequence text, or nullptr
    // The window it opens: a child window when one is registered under this class, else the
    // dialog its command shows; nullptr for an item that opens none (a web page, a window command).
    const char *windowClass;
};

namespace MainMenuTable {
std::span<const MainMenuEntry> entries();
// Items usable while nobody is signed in.
std::span<const char *const> signedOutItems();
}
