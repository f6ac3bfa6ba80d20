/*
 * Builds the program's main window: a menu bar made from the MainMenuTable rows, an MDI client
 * area with a logo under the child windows, a three-panel status bar and a footer with the
 * connection lamp. Every menu item goes through runMenuCommand. It checks m_permissions, then
 * tries a built-in Nx handler, then a registered command, then a registered child-window factory.
 * MenuPermissions decides which items are enabled: first from the session state alone, then from
 * the table read through the data module, so setDataModule must come before Permission can read
 * anything. Sign-in, a network change and closing the window each first need closeSessionWindows
 * to succeed.
 */
#include "UnitMainSC.h"

#include "MainMenuTable.h"
#include "MdiWindowCommands.h"
#include "ElidedLabel.h"
#include "Pictures.h"
#include "UnitAnnPrewiew.h"
#include "UnitCheckauthorization.h"
#include "UnitNetSelect.h"
#include "WindowMemory.h"
#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "data/MenuPermissions.h"
#include "data/SignIn.h"
#include "ui/ActionGuard.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>

#include <algorithm>


namespace {

// Walks the menu depth first in menu order, each item before its submenu, until visit
// returns true; returns that item.
QAction *forEachMenuItem(const QList<QAction *> &actions, const std::function<bool(QAction *)> &visit)
{
    // The walk is pre-order: the visitor sees a submenu's own action before the items inside it,
    // so a match on a menu title returns the title without going down into it.
    for (QAction *action : actions) {
        if (visit(action))
            return action;
        if (QMenu *submenu = action->menu()) {
            if (QAction *found = forEachMenuItem(submenu->actions(), visit))
                return found;
        }
    }
    // Returns nullptr when the visitor never returned true; showPermissions relies on this to walk
    // the whole tree.
    return nullptr;
}

const QString notSignedIn = QStringLiteral("Не авторизованный пользователь");
}

TFormMainSC::TFormMainSC(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMainSC"));
    setWindowTitle(QStringLiteral(
        "Образовательный центр \"Кевран\".  Автоматизированное рабочее место школьного координатора"));
    Widgets::setPixelFont(this, QStringLiteral("Tahoma"), 16);
    Widgets::setClientSize(this, 903, 532);

    // The order matters: buildClientArea creates m_logo and m_lamp, and drawPictures uses both.
    buildMenu();
    buildClientArea();
    drawPictures();
}

void TFormMainSC::drawPictures()
{
    // At the pixel density of the screen the window is on: sharp at 150 % and 200 %.
    const qreal ratio = devicePixelRatioF();
    // Skipped when the density has not changed, so moving between two screens of equal density
    // redraws nothing; the first call always draws, because m_picturesRatio starts at 0.
    if (ratio == m_picturesRatio)
        return;
    m_picturesRatio = ratio;
    m_lampPictures[0] = Pictures::lamp(false, ratio);
    m_lampPictures[1] = Pictures::lamp(true, ratio);
    m_logo->setPixmap(Pictures::logo(ratio));
    // The label is sized in device-independent pixels: a pixmap 200 px wide at ratio 2.0 gives a
    // label 100 px wide.
    m_logo->resize(m_logo->pixmap().deviceIndependentSize().toSize());
    // The property exists only after showConnection has run once; until then the lamp stays empty
    // rather than red.
    if (m_lamp->property("connected").isValid())
        m_lamp->setPixmap(m_lampPictures[m_lamp->property("connected").toBool() ? 1 : 0]);
    // The logo's size may have changed with the density, so it is placed again.
    LogoAlign();
}

TFormMainSC::~TFormMainSC() = default;

void TFormMainSC::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *current = nullptr;
    // The rows are flat and ordered. A level-0 row opens a new top-level menu, and each later row
    // goes into it until the next level-0 row; a row with no caption becomes a separator. So the
    // first row must be level 0, or current is still null.
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        const QString id = QString::fromLatin1(entry.id);
        const QString hint = QString::fromUtf8(entry.hint);
        QAction *action = nullptr;
        if (entry.level == 0) {
            current = bar->addMenu(QString::fromUtf8(entry.caption));
            current->setObjectName(id);
            action = current->menuAction();
            // N21 is the menu whose list of open windows is rebuilt each time it is about to show.
            if (id == QLatin1String("N21")) {
                m_windowsMenu = current;
                connect(current, &QMenu::aboutToShow, this, &TFormMainSC::rebuildWindowList);
            }
        } else if (!entry.caption) {
            action = current->addSeparator();
        } else {
            action = current->addAction(QString::fromUtf8(entry.caption));
            if (entry.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
            // The lambda keeps the table's char pointer itself, so the table's strings must
            // outlive the menu.
            const char *windowClass = entry.windowClass;
            const QString caption = action->text();
            connect(action, &QAction::triggered, this,
                    [this, id, caption, windowClass] { runMenuCommand(id, caption, windowClass); });
        }
        // Every action, titles and separators included, gets the row's id, which showPermissions
        // and FindMnuItem match against.
        action->setObjectName(id);
        action->setStatusTip(hint);
    }
}

void TFormMainSC::buildClientArea()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_mdiArea = new QMdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("ClientArea"));
    m_mdiArea->setBackground(palette().brush(QPalette::Dark));
    // The logo is a child of the viewport and lowered, so it sits behind the subwindows; mouse
    // transparency lets clicks reach the area.
    m_logo = new QLabel(m_mdiArea->viewport());
    m_logo->setObjectName(QStringLiteral("Image2"));
    m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_logo->lower();
    layout->addWidget(m_mdiArea, 1);

    auto *statusBar = new QStatusBar(central);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setStatusTip(QStringLiteral("Строка статуса"));
    statusBar->setSizeGripEnabled(false);
    // Panels 0 and 2 are fixed at 350 and 50. For panel 1, 1100 is only a maximum: its minimum is
    // 0, and stretch 1 gives it the space left over.
    const int widths[3] = {350, 1100, 50};
    for (int i = 0; i < 3; ++i) {
        // The hint panel takes the width left over and cuts a long hint rather than widen the window.
        QFrame *panel = nullptr;
        // m_panels[1] stays null; panel 1 is reached only through m_hintPanel, as statusPanelText
        // does.
        if (i == 1)
            panel = m_hintPanel = new ElidedLabel(statusBar);
        else
            panel = m_panels[i] = new QLabel(statusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setMinimumWidth(i == 1 ? 0 : widths[i]);
        panel->setMaximumWidth(widths[i]);
        statusBar->addWidget(panel, i == 1 ? 1 : 0);
    }
    m_panels[0]->setText(notSignedIn);
    m_hintPanel->setText(QStringLiteral("Здесь будут размещаться краткие подсказки"));
    layout->addWidget(statusBar);

    auto *footer = new QFrame(central);
    footer->setObjectName(QStringLiteral("Panel1"));
    footer->setFixedHeight(23);
    footer->setCursor(Qt::PointingHandCursor);
    Widgets::setHint(footer, QStringLiteral("Открыть сайт \"Кевран\" в браузере по умолчанию"));
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(4, 0, 4, 0);
    // The year is padded with zeros to at least four digits.
    m_footerText = new QLabel(QStringLiteral("© Образовательный центр \"Кевран\", %1, v.3.0")
                                  .arg(AppEnvironment::today().year(), 4, 10, QLatin1Char('0')),
                              footer);
    m_footerText->setObjectName(QStringLiteral("Panel1Text"));
    m_footerText->setAlignment(Qt::AlignCenter);
    footerLayout->addWidget(m_footerText, 1);
    m_lamp = new QLabel(footer);
    m_lamp->setObjectName(QStringLiteral("Image1"));
    m_lamp->setFixedSize(16, 16);
    footerLayout->addWidget(m_lamp);
    layout->addWidget(footer);

    setCentralWidget(central);
}

void TFormMainSC::setDataModule(TDataSC *dataModule)
{
    m_dataModule = dataModule;
    // The lamp changes only on connectionChanged and stays blank until the first such signal.
    connect(dataModule, &TDataSC::connectionChanged, this, &TFormMainSC::showConnection);
}

void TFormMainSC::showConnection(bool connected)
{
    m_lamp->setPixmap(m_lampPictures[connected ? 1 : 0]);
    // The state is kept on the label so that drawPictures can repaint the lamp at a new pixel
    // density.
    m_lamp->setProperty("connected", connected);
}

QString TFormMainSC::statusPanelText(int panel) const
{
    // Panel 1 is the elided hint label, and 0 and 2 are plain labels; any other index is out of
    // range.
    return panel == 1 ? m_hintPanel->text() : m_panels[panel]->text();
}

bool TFormMainSC::event(QEvent *event)
{
    // The hint line follows the current hint, an empty one included.
    if (event->type() == QEvent::StatusTip) {
        // The event is consumed here, so QMainWindow::event never sees it.
        m_hintPanel->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TFormMainSC::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // This runs only on the first show. The menu starts disabled as signed out, and screenChanged
    // is connected once windowHandle exists.
    if (!m_shown) {
        m_shown = true;
        ActionGuard::run([this] { enableMenu(false); });
        if (QWindow *handle = windowHandle())
            connect(handle, &QWindow::screenChanged, this, &TFormMainSC::drawPictures);
        drawPictures();
        // Without a window manager nobody maximises the window: it then takes the screen's
        // available area itself (a manager that does maximise it has done so by then).
        QTimer::singleShot(250, this, [this] {
            if (!isMaximized() || !screen())
                return;
            const QRect available = screen()->availableGeometry();
            if (frameGeometry().width() < available.width() * 9 / 10 || frameGeometry().height() < available.height() * 9 / 10)
                setGeometry(available);
        });
    }
}

void TFormMainSC::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    LogoAlign();
}

void TFormMainSC::LogoAlign()
{
    const QSize outer = frameGeometry().size();
    const QSize picture = m_logo->size();
    // The logo is placed by the main window's frame size: a 903x560 frame and a 200x100 logo give
    // the position (351, 230).
    m_logo->move((outer.width() - picture.width()) / 2, (outer.height() - picture.height()) / 2);
}

void TFormMainSC::enableMenu(bool EnableItem)
{
    // The session's state shows at once; when the table cannot be read, it stays so.
    m_permissions.setSignedIn(EnableItem);
    showPermissions();
    Permission();
}

void TFormMainSC::Permission()
{
    // Without a data module the table cannot be read, and the menu keeps what enableMenu set.
    if (!m_dataModule)
        return;
    m_permissions.read(*m_dataModule);
    showPermissions();
}

void TFormMainSC::showPermissions()
{
    // Rows naming no menu item are skipped: the table may serve other versions of the menu.
    forEachMenuItem(menuBar()->actions(), [this](QAction *action) {
        // The visitor always returns false, so every action is visited; switching off a title
        // action disables its whole menu.
        action->setEnabled(m_permissions.switchedOn(action->objectName()));
        return false;
    });
}

QAction *TFormMainSC::FindMnuItem(const QMenuBar *menu, const QString &MenuName)
{
    // Returns the first action in depth-first order whose object name equals MenuName, title and
    // separator actions included, or nullptr.
    return forEachMenuItem(menu->actions(), [&MenuName](QAction *action) { return action->objectName() == MenuName; });
}

bool TFormMainSC::isViewAnn()
{
    // m_dataModule must already be set.
    return SignIn::isViewAnn(*m_dataModule);
}

void TFormMainSC::registerChildWindow(const QString &windowClass, ChildFactory factory)
{
    // A later registration for the same class replaces the earlier factory.
    m_childFactories.insert(windowClass, std::move(factory));
}

QWidget *TFormMainSC::openChildWindow(const QString &windowClass)
{
    const auto it = m_childFactories.constFind(windowClass);
    // For an unknown class nothing is created, and the caller gets nullptr.
    if (it == m_childFactories.cend())
        return nullptr;
    QWidget *window = (*it)(m_mdiArea);
    // Both the content and its subwindow delete themselves on close, so closing the window frees
    // both.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window's own size is its client size; the frame comes on top of it. A window that
    // set no size of its own opens at the size its contents ask for. Its contents scroll
    // inside whenever the window is smaller than they need, so the client area never squeezes
    // a control below its minimum.
    const QSize wanted = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    Widgets::scrollInside(window);
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // The frame is measured after show, when the subwindow has added its title bar and borders
    // around the content.
    const QSize frame = sub->size() - window->size();
    const QSize area = m_mdiArea->viewport()->size();
    // A viewport under 50 px in either direction is not laid out yet, so the room is taken from
    // the screen instead.
    const QSize room = area.width() < 50 || area.height() < 50 ? Widgets::screenRoom(this) : area - frame;
    const QSize clientSize = Widgets::fitInto(window, wanted, room);
    // addSubWindow has already added this window, so subtracting one gives the number opened
    // before it; the first window gets 0 and opens at the top-left.
    sub->setGeometry(childWindowPlace(clientSize + frame, m_mdiArea->subWindowList().size() - 1));
    if (WindowMemory *memory = WindowMemory::active())
        memory->attachChild(sub, windowClass);
    return window;
}

QRect TFormMainSC::childWindowPlace(QSize outerSize, int opened) const
{
    // Each further window one title bar lower and to the right, but always wholly inside the
    // client area: a window bigger than the area is made to fit it, and one that would stick
    // out at the right or bottom moves back in.
    const QSize area = m_mdiArea->viewport()->size();
    if (area.width() < 50 || area.height() < 50) // not laid out yet
        return {QPoint(0, 0), outerSize};
    const QSize size = outerSize.boundedTo(area);
    // Worked example: with a 24 px title bar the step is 28. The fourth window (opened 3) gets
    // offset 84, and the ninth (opened 8) wraps back to 0. In a 600 px wide area, a 560 px wide
    // window at offset 84 is pulled back to x 40.
    const int step = m_mdiArea->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    const int offset = step * (opened % 8);
    const int x = std::max(0, std::min(offset, area.width() - size.width()));
    const int y = std::max(0, std::min(offset, area.height() - size.height()));
    return {QPoint(x, y), size};
}

bool TFormMainSC::handlesMenuItem(const QString &id) const
{
    static const QStringList ownHandlers = {QStringLiteral("N2"), QStringLiteral("N157"), QStringLiteral("N3"),
                                            QStringLiteral("N132"), QStringLiteral("N133"), QStringLiteral("N134"),
                                            QStringLiteral("N135"), QStringLiteral("N136")};
    // This list must hold the same ids as runMenuCommand's handler table, or the two disagree
    // about which items do something.
    if (ownHandlers.contains(id) || m_commands.contains(id))
        return true;
    // A window item counts only once its class has a registered factory; a class named in the
    // table but never registered does not.
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        if (id == QLatin1String(entry.id) && entry.windowClass
            && m_childFactories.contains(QString::fromLatin1(entry.windowClass)))
            return true;
    }
    return false;
}

void TFormMainSC::registerCommand(const QString &id, Command command)
{
    m_commands.insert(id, std::move(command));
}

void TFormMainSC::runMenuCommand(const QString &id, const QString &caption, const char *windowClass)
{
    using Handler = void (TFormMainSC::*)();
    // Built once, on the first menu command; each id maps to a member function called on this.
    static const QHash<QString, Handler> handlers = {
        {QStringLiteral("N2"), &TFormMainSC::N2Click},
        {QStringLiteral("N157"), &TFormMainSC::N157Click},
        {QStringLiteral("N3"), &TFormMainSC::N3Click},
        {QStringLiteral("N132"), &TFormMainSC::N132Click},
        {QStringLiteral("N133"), &TFormMainSC::N133Click},
        {QStringLiteral("N134"), &TFormMainSC::N134Click},
        {QStringLiteral("N135"), &TFormMainSC::N135Click},
        {QStringLiteral("N136"), &TFormMainSC::N136Click},
    };
    // A switched-off item cannot be chosen; a shortcut of an item in a switched-off menu can.
    if (!m_permissions.allows(id))
        return;
    ActionGuard::run([&] {
        // The order of choice is built-in handler, then registered command, then child window; an
        // id found in more than one place gets only the first.
        if (const Handler handler = handlers.value(id))
            (this->*handler)();
        else if (const Command command = m_commands.value(id))
            command();
        else if (windowClass && m_childFactories.contains(QString::fromLatin1(windowClass)))
            openChildWindow(QString::fromLatin1(windowClass));
        else
            qWarning("menu item %s (%s) has nothing registered", qPrintable(id), qPrintable(caption));
    });
}

void TFormMainSC::setSignedOutStatus()
{
    m_panels[0]->setText(notSignedIn);
}

void TFormMainSC::N2Click()
{
    // The sign-in itself is tried only after this dialog is accepted and every session window has
    // closed.
    TFormCheckauthorization dialog(m_dataModule, this, &m_permissions);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A new sign-in starts a new session: no window may keep showing or changing the data of
    // the previous coordinator's school. A window that keeps unsaved changes stops the sign-in.
    if (!closeSessionWindows()) {
        Messages::information(QStringLiteral("Вход не выполнен: не все окна закрыты.\n\r"
                                             "Сохраните или отмените изменения в открытых окнах и повторите вход."));
        return;
    }

    // On Success, panel 0 shows the data module's FIO and the menu is switched on for the session;
    // both failures show signed out and switch it off.
    switch (SignIn::attempt(*m_dataModule, dialog.login(), dialog.password())) {
    case SignIn::Result::Success:
        m_panels[0]->setText(QStringLiteral("ШK: ") + m_dataModule->FIO);
        enableMenu(true);
        // The announcement preview opens modally after the menu is enabled, and only when SignIn
        // says it should be shown.
        if (isViewAnn()) {
            TFormAnnPrewiew announcement(m_dataModule, this);
            announcement.exec();
        }
        break;
    case SignIn::Result::WrongPassword:
        setSignedOutStatus();
        Messages::error(QStringLiteral("Не верный пароль или учетная запись заблокирована"));
        enableMenu(false);
        break;
    case SignIn::Result::UnknownLogin:
        Messages::error(QStringLiteral("Не верный логин"));
        setSignedOutStatus();
        enableMenu(false);
        break;
    }
}

void TFormMainSC::N157Click()
{
    // The dialog always starts on Internet, so accepting without a change selects network 0.
    TFormNetSelect dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!closeSessionWindows()) {
        Messages::information(QStringLiteral("Сеть не изменена: не все окна закрыты.\n\r"
                                             "Сохраните или отмените изменения в открытых окнах и повторите выбор сети."));
        return;
    }
    // The chosen network is remembered only when changeNET succeeded and a WindowMemory is active.
    if (!m_dataModule->changeNET(dialog.selectedNet()))
        Messages::error(QStringLiteral("Ошибка подключения к сети"));
    else if (WindowMemory *memory = WindowMemory::active())
        memory->rememberNet(dialog.selectedNet());
}

void TFormMainSC::N3Click()
{
    // close() goes through closeEvent, which can refuse.
    close();
}

void TFormMainSC::N132Click()
{
    MdiWindowCommands::cascade(m_mdiArea);
}

void TFormMainSC::N133Click()
{
    MdiWindowCommands::tileOneAboveTheOther(m_mdiArea);
}

void TFormMainSC::N134Click()
{
    MdiWindowCommands::tileSideBySide(m_mdiArea);
}

void TFormMainSC::N135Click()
{
    MdiWindowCommands::minimiseAll(m_mdiArea);
}

void TFormMainSC::closeEvent(QCloseEvent *event)
{
    // When a window refuses to close, the event is ignored and the main window stays open.
    if (!closeSessionWindows()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool TFormMainSC::closeSessionWindows()
{
    // closeAll runs first; the loop below still runs even when it failed, so every window of its
    // own is asked.
    bool all = MdiWindowCommands::closeAll(m_mdiArea);
    // Windows of their own beside the main window (owned by it, not in the client area).
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Only visible top-level children that are not dialogs are closed here; dialogs are
        // skipped.
        if (child->isWindow() && child->isVisible() && !qobject_cast<QDialog *>(child))
            all = child->close() && all;
    }
    // The list check makes the result false whenever any subwindow remains, whatever closeAll
    // returned.
    return all && m_mdiArea->subWindowList().isEmpty();
}

void TFormMainSC::N136Click()
{
    // The result is ignored: this menu command, unlike closeSessionWindows, goes on whether or not
    // every window closed.
    MdiWindowCommands::closeAll(m_mdiArea);
}

void TFormMainSC::rebuildWindowList()
{
    MdiWindowCommands::fillWindowList(m_windowsMenu, m_mdiArea, m_windowListActions);
}
