#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class TDataSC;

// Who may open what, decided in one place. The source is the permission table
// `tav_permissionuser`: a row (role, menu item id, permission 0) switches that item off for the
// role, and a menu switched off takes everything in it out of reach; any other permission
// changes nothing, and a row naming no item of the menu is skipped. The program reads the rows
// of the session's role (TDataSC::roleID, the coordinator), signed in or not. Before the table
// comes the session: nobody signed in may use only the items the menu table marks usable
// signed out (MainMenuTable::signedOutItems).
// The main window's menu shows switchedOn() for each item and runs only what allows(); a button
// elsewhere that opens a window of the menu asks allowsWindow() (the sign-in dialog's network
// button, TFormNetSelect of item N157).
class MenuPermissions
{
public:
    // The items the table switches off for the session's role, in the order the server gives them.
    static QStringList forbiddenItems(TDataSC &dataModule);

    // A new session state; no row of the table applies until read() succeeds.
    void setSignedIn(bool signedIn);
    bool signedIn() const { return m_signedIn; }
    // Reads the table for the session's role. Raises AppError as any statement does; then no row
    // applies.
    void read(TDataSC &dataModule);

    // The item's own state (its menu's aside): on for the session, and not switched off by the
    // table. Ids are compared exactly, case included.
    bool switchedOn(const QString &id) const;
    // Whether choosing the item may do something now: it and the menu it is in are switched on.
    bool allows(const QString &id) const;
    // Whether a window of the menu may open now: some item that opens it is allowed (N30 and N36
    // open the same window).
    bool allowsWindow(const QString &windowClass) const;

private:
    bool m_signedIn = false;
    QSet<QString> m_forbidden;
};
