#include "WindowsNotBuilt.h"

#include <algorithm>

namespace {

// Menu item (window class it will open).
const char *const s_items[] = {
    "N55",  // TFormCreateDiplom
    "N56",  // TFormCreateDiplomJournal
};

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
