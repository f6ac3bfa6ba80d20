/*
 * Decides which menu items are usable from two pieces of state: whether someone is signed in, and
 * the set of item ids that the Permission statement switches off for the session's role.
 * setSignedIn() empties the set, so switchedOn() then applies no row of the table until read()
 * fills it again. allows() checks an item together with the top-level menu it sits under.
 * allowsWindow() finds the menu entries that open a given window class.
 */
#include "MenuPermissions.h"

#include "AUnitDataSC.h"
#include "Statement.h"
#include "app/MainMenuTable.h"

#include <algorithm>

QStringList MenuPermissions::forbiddenItems(TDataSC &dataModule)
{
    Statement query(dataModule, QStringLiteral("Permission"));
    query.bind(QStringLiteral("sessionRole"), TDataSC::roleID);
    query.open();
    QStringList items;
    for (; !query.eof(); query.next()) {
        if (query.intValue(QStringLiteral("permission")) == 0)
            items << query.textValue(QStringLiteral("MenuItem"));
    }
    return items;
}

void MenuPermissions::setSignedIn(bool signedIn)
{
    m_signedIn = signedIn;
    m_forbidden.clear();
}

void MenuPermissions::read(TDataSC &dataModule)
{
    // Emptied before the read, so if the statement throws, no rows from an earlier read still
    // apply.
    m_forbidden.clear();
    const QStringList items = forbiddenItems(dataModule);
    m_forbidden = QSet<QString>(items.begin(), items.end());
}

bool MenuPermissions::switchedOn(const QString &id) const
{
    if (m_forbidden.contains(id))
        return false;
    if (m_signedIn)
        return true;
    const auto signedOut = MainMenuTable::signedOutItems();
    return std::any_of(signedOut.begin(), signedOut.end(), [&id](const char *item) { return id == QLatin1String(item); });
}

bool MenuPermissions::allows(const QString &id) const
{
    QString menu;
    // Entries are walked in table order, and each level-0 entry becomes the current menu, so an
    // item is judged against the last level-0 entry before it. For a level-0 entry, menu is its
    // own id, so only one check counts.
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        if (entry.level == 0)
            menu = QString::fromLatin1(entry.id);
        if (id == QLatin1String(entry.id))
            return switchedOn(menu) && (entry.level == 0 || switchedOn(id));
    }
    return false;
}

bool MenuPermissions::allowsWindow(const QString &windowClass) const
{
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        if (entry.windowClass && windowClass == QLatin1String(entry.windowClass) && allows(QString::fromLatin1(entry.id)))
            return true;
    }
    return false;
}
