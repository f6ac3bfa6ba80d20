#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QSize>

class QHeaderView;
class QMainWindow;
class QMdiSubWindow;
class QTableView;

// What the program remembers between sessions, per user, in the platform's settings store:
// the main window's place and state, each child window's place by its window class, the
// column widths of each grid by window class, grid and column title, and the network profile
// chosen last. A missing, unreadable or nonsensical entry is simply not used: the window opens
// as it always does, the Internet profile is tried first.
class WindowMemory : public QObject
{
    Q_OBJECT

public:
    // The user's settings file: kevran-arm/kevran-arm.conf in the configuration folder
    // ($XDG_CONFIG_HOME, usually ~/.config).
    static QString defaultFile();

    explicit WindowMemory(const QString &settingsFile = defaultFile(), QObject *parent = nullptr);
    ~WindowMemory() override;

    // The memory of the running program; none in tests unless they set one.
    static WindowMemory *active();
    static void setActive(WindowMemory *memory);

    // 0 (Internet) or 1 (intranet); 0 when nothing sensible is remembered.
    int lastNet() const;
    void rememberNet(int idNET);

    // Shows the main window where it was left, or maximised the first time.
    void showMainWindow(QMainWindow *window);
    // A child window of the main window's client area (window class as the menu names it):
    // opens where it was left, within the area as it is now, and so do its grids' columns.
    // Everything is remembered when it closes, or when the main window closes.
    void attachChild(QMdiSubWindow *sub, const QString &windowClass);

    // Writes everything to the file now (also done when the main window closes).
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Grid;
    void watchGrid(QTableView *grid, const QString &key);
    void applyWidths(Grid &grid);
    void rememberChild(QMdiSubWindow *sub);
    void rememberGrid(const Grid &grid);

    QSettings m_settings;
    QPointer<QMainWindow> m_mainWindow;
    QHash<QMdiSubWindow *, QString> m_children;
    QList<Grid *> m_grids;
};
