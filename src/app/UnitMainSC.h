#pragma once

#include "data/MenuPermissions.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <functional>

class ElidedLabel;
class QLabel;
class QMdiArea;
class QMenuBar;
class TDataSC;

// The frame of the program: the menu that opens every window as a child, the status bar with
// the signed-in coordinator and the hint line, the footer with the connection lamp, and the
// logo behind the child windows. Which commands are usable depends on the session and on the
// permission table.
class TFormMainSC : public QMainWindow
{
    Q_OBJECT

public:
    using ChildFactory = std::function<QWidget *(QWidget *parent)>;
    using Command = std::function<void()>;

    explicit TFormMainSC(QWidget *parent = nullptr); // FormCreate: texts only, no database
    ~TFormMainSC() override;

    // Connects the lamp to the data module; the menu commands use it from then on.
    void setDataModule(TDataSC *dataModule);

    // The child window a menu command opens, by the class name the menu table gives.
    void registerChildWindow(const QString &windowClass, ChildFactory factory);
    QWidget *openChildWindow(const QString &windowClass);
    // A menu command that is not a child window (a modal dialog, a web page), by identifier.
    void registerCommand(const QString &id, Command command);
    // Whether choosing a menu item does something: it has a handler, a command or a registered window.
    bool handlesMenuItem(const QString &id) const;

    // The menu follows the one place that decides who may open what (MenuPermissions): the
    // session's state, then the permission table's rows for the session's role.
    void enableMenu(bool EnableItem);
    void Permission();
    const MenuPermissions &permissions() const { return m_permissions; }
    static QAction *FindMnuItem(const QMenuBar *menu, const QString &MenuName);
    bool isViewAnn();
    void LogoAlign();

    QMdiArea *mdiArea() const { return m_mdiArea; }
    QString statusPanelText(int panel) const;

    // Menu commands.
    void N2Click();
    void N157Click();
    void N3Click();
    void N132Click();
    void N133Click();
    void N134Click();
    void N135Click();
    void N136Click();
    // Closes the child windows and the windows of their own (the success report) before the
    // session changes; false when one refused, and then the session must not change.
    bool closeSessionWindows();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The program ends with its main window: the windows of their own close with it.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void buildClientArea();
    void runMenuCommand(const QString &id, const QString &caption, const char *windowClass);
    // Where a child window of this outer size opens when `opened` others are open.
    QRect childWindowPlace(QSize outerSize, int opened) const;
    void rebuildWindowList();
    void setSignedOutStatus();
    void showConnection(bool connected);
    void drawPictures();

    void showPermissions();

    TDataSC *m_dataModule = nullptr;
    MenuPermissions m_permissions;
    QMdiArea *m_mdiArea = nullptr;
    QLabel *m_logo = nullptr;          // Image2
    QLabel *m_panels[3] = {};          // StatusBar1: panels 0 and 2
    ElidedLabel *m_hintPanel = nullptr; // StatusBar1: panel 1, the hint line
    QLabel *m_footerText = nullptr;    // Panel1
    QLabel *m_lamp = nullptr;          // Image1
    QPixmap m_lampPictures[2];         // ImageList1: 0 red, 1 green
    qreal m_picturesRatio = 0;         // the pixel density they were drawn at
    QMenu *m_windowsMenu = nullptr;
    QList<QAction *> m_windowListActions;
    QHash<QString, ChildFactory> m_childFactories;
    QHash<QString, Command> m_commands;
    bool m_shown = false;
};

