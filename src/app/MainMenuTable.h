#pragma once

#include <span>

// The main menu as data: every item with its identifier (the name the permission table uses),
// caption, hint, shortcut and the window class it opens. Top-level menus have level 0, their
// items level 1; a separator has no caption. The maintainers' map (doc/maintainers.md) is made
// from this table, and MenuPermissions (src/data) decides from it which items may be used.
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
    // The item this one repeats in another menu: the same caption, command and window under an
    // id of its own (N36 repeats N30). Written with MainMenuTable::repeat, never by hand.
    const char *repeats = nullptr;
};

namespace MainMenuTable {
// The row of an item that repeats `item` in another menu, with its own id and hint.
constexpr MainMenuEntry repeat(const MainMenuEntry &item, const char *id, const char *hint)
{
    return {item.level, id, item.caption, hint, item.shortcut, item.windowClass, item.id};
}

std::span<const MainMenuEntry> entries();
// Items usable while nobody is signed in.
std::span<const char *const> signedOutItems();
}
