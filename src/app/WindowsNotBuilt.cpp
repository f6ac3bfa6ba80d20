#include "WindowsNotBuilt.h"

#include <algorithm>
#include <array>

namespace {

// Menu item (window class it will open). Every item has its window now.
constexpr std::array<const char *const, 0> s_items{};

} // namespace

std::span<const char *const> WindowsNotBuilt::items()
{
    return s_items;
}

bool WindowsNotBuilt::contains(const QString &menuItem)
{
    return std::any_of(std::begin(s_items), std::end(s_items),
                       [&menuItem](const char *id) { return menuItem == QLatin1String(id); });
}

QString WindowsNotBuilt::message(const QString &caption)
{
    return QStringLiteral("Раздел «%1» пока не готов: это окно появится в одной из следующих версий программы.")
        .arg(caption);
}
