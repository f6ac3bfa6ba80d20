#pragma once

#include <QString>
#include <span>

// Menu items whose windows are not built yet. Choosing one says so instead of doing nothing.
// Whoever builds and registers such a window removes its line from WindowsNotBuilt.cpp; a test
// fails while an item is both registered and listed, or neither.
namespace WindowsNotBuilt {
std::span<const char *const> items(); // menu item identifiers
bool contains(const QString &menuItem);
// What the user is told when choosing such an item.
QString message(const QString &caption);
}
