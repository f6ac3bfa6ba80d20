/*
 * Tests WindowMemory, which stores what the program remembers between sessions in one settings
 * file. Each test gets a fresh temporary directory and TestMode from init. A test writes the file,
 * or leaves it absent, then builds WindowMemory objects on it one after another, each standing for
 * a session, and checks that a later one sees what an earlier one stored. Main windows come from
 * mainWindow(), which registers FakeList so that openList can open it as a child window. Tests
 * that need child-window or column memory first call WindowMemory::setActive, and cleanup clears
 * it before the directory goes.
 */
#include "TestMode.h"
#include "TestServer.h"
#include "app/Application.h"
#include "app/UnitMainSC.h"
#include "app/UnitNetSelect.h"
#include "app/WindowMemory.h"
#include "data/AUnitDataSC.h"

#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A list window as the program's are: reading the list again resets the model and sets the
// window's own widths, at once.
class FakeList : public QWidget
{
public:
    // The grid's object name DBGrid1 is part of the settings key for its widths
    // (Grids/TFormFakeList/DBGrid1, as damagedColumnWidthsAreIgnored writes it), and readData at
    // the end gives the first view its widths.
    explicit FakeList(QWidget *parent) : QWidget(parent)
    {
        resize(500, 300);
        m_grid = new QTableView(this);
        m_grid->setObjectName(QStringLiteral("DBGrid1"));
        m_grid->setModel(&m_model);
        (new QVBoxLayout(this))->addWidget(m_grid);
        readData();
    }
    void readData()
    {
        // The model is reset, then all three columns get defaultWidth at once, overwriting any
        // width dragged before, so a remembered width can only show if it is applied again after
        // this returns.
        m_model.clear();
        m_model.setHorizontalHeaderLabels({QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Класс")});
        m_model.appendRow({new QStandardItem(QStringLiteral("Иванов")), new QStandardItem(QStringLiteral("Иван")),
                           new QStandardItem(QStringLiteral("9"))});
        for (int column = 0; column < 3; ++column)
            m_grid->setColumnWidth(column, defaultWidth);
    }
    QTableView *grid() const { return m_grid; }
    // No test drags a column to this value (they use 150 and 231), so comparing against it tells
    // the window's own width from a remembered one.
    static constexpr int defaultWidth = 77;

private:
    QStandardItemModel m_model;
    QTableView *m_grid;
};

// The class name FakeList is registered under, and the first part of its grid's key in the
// settings file.
const QString listClass = QStringLiteral("TFormFakeList");

} // namespace

// What the program remembers between sessions: window places, column widths, the network.
class WindowMemoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void lastNetwork_data();
    void lastNetwork();
    void settingsThatCannotBeWritten();
    void mainWindowPlace();
    void childWindowPlace_data();
    void childWindowPlace();
    void columnWidthsSurviveReadingAndSessions();
    void damagedColumnWidthsAreIgnored();
    void startUpConnectsThroughTheRememberedNetwork();

private:
    // The file lies in the per-test temporary directory, so each test starts with no settings
    // unless it writes them.
    QString file() const { return m_dir->filePath(QStringLiteral("kevran-arm.conf")); }
    void writeFile(const QByteArray &text);
    std::unique_ptr<TFormMainSC> mainWindow();
    FakeList *openList(TFormMainSC &window);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestMode> m_testMode;
};

void WindowMemoryTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_testMode = std::make_unique<TestMode>();
}

void WindowMemoryTest::cleanup()
{
    WindowMemory::setActive(nullptr);
    m_testMode.reset();
    m_dir.reset();
}

// Truncates, so the file holds exactly `text` and nothing left from an earlier session.
void WindowMemoryTest::writeFile(const QByteArray &text)
{
    QFile f(file());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

std::unique_ptr<TFormMainSC> WindowMemoryTest::mainWindow()
{
    auto window = std::make_unique<TFormMainSC>();
    // Each session gets a new main window, and each registers the same factory so openList works
    // in it.
    window->registerChildWindow(listClass, [](QWidget *parent) { return new FakeList(parent); });
    return window;
}

FakeList *WindowMemoryTest::openList(TFormMainSC &window)
{
    // The cast relies on openChildWindow returning the widget built by the factory registered in
    // mainWindow.
    return static_cast<FakeList *>(window.openChildWindow(listClass));
}

void WindowMemoryTest::lastNetwork_data()
{
    QTest::addColumn<QByteArray>("file"); // "-": no file
    QTest::addColumn<int>("net");
    QTest::newRow("no settings file") << QByteArray("-") << 0;
    QTest::newRow("intranet") << QByteArray("[Network]\nlast=1\n") << 1;
    QTest::newRow("internet") << QByteArray("[Network]\nlast=0\n") << 0;
    // A value outside the known networks falls back to 0, as with no file.
    QTest::newRow("no such network") << QByteArray("[Network]\nlast=7\n") << 0;
    QTest::newRow("not a number") << QByteArray("[Network]\nlast=интрасеть\n") << 0;
    // The size is given because the literal holds NUL bytes, which would otherwise end it early.
    QTest::newRow("garbage") << QByteArray("\x00\xff\xfe[[[=\n\x01\x02last=1", 20) << 0;
}

void WindowMemoryTest::lastNetwork()
{
    QFETCH(QByteArray, file);
    QFETCH(int, net);
    if (file != "-")
        writeFile(file);
    {
        WindowMemory memory(this->file());
        QCOMPARE(memory.lastNet(), net);
        // Storing the network other than the one read means the next session passes only if this
        // write reached the file. For the "intranet" row: it reads 1, stores 0, ignores 5, and the
        // next session reads 0.
        memory.rememberNet(1 - net);
        memory.rememberNet(5); // nonsense is not remembered
    }
    // The next session finds the choice, whatever the file held before.
    WindowMemory next(this->file());
    QCOMPARE(next.lastNet(), 1 - net);
}

void WindowMemoryTest::settingsThatCannotBeWritten()
{
    // The settings folder is a file: nothing can be remembered, and nothing breaks.
    QFile blocker(m_dir->filePath(QStringLiteral("kevran-arm")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path leads through the blocker, which is a plain file, so its folder can never be made.
    const QString path = m_dir->filePath(QStringLiteral("kevran-arm/kevran-arm.conf"));
    {
        WindowMemory memory(path);
        WindowMemory::setActive(&memory);
        memory.rememberNet(1);
        auto window = mainWindow();
        // The main window and a column width are also saved here, so those writes must fail
        // quietly too.
        memory.showMainWindow(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        openList(*window)->grid()->horizontalHeader()->resizeSection(0, 150);
        window->close();
        memory.save();
    }
    WindowMemory next(path);
    // 0 is the same default as with no settings file: nothing from the first session was kept.
    QCOMPARE(next.lastNet(), 0);
}

void WindowMemoryTest::mainWindowPlace()
{
    {
        WindowMemory memory(file());
        auto window = mainWindow();
        memory.showMainWindow(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The first time: maximised, as the program has always opened.
        QVERIFY(window->isMaximized());
        window->showNormal();
        window->setGeometry(40, 50, 700, 480);
        // Polled, since the new geometry may take effect only after events are processed.
        QTRY_COMPARE(window->geometry(), QRect(40, 50, 700, 480));
        window->close();
    }
    {
        WindowMemory memory(file());
        auto window = mainWindow();
        memory.showMainWindow(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(!window->isMaximized());
        QCOMPARE(window->geometry(), QRect(40, 50, 700, 480));
        window->close();
    }
    // A damaged entry: maximised again.
    writeFile("[MainWindow]\ngeometry=@ByteArray(\\x1\\x2\\x3garbage)\n");
    WindowMemory memory(file());
    auto window = mainWindow();
    memory.showMainWindow(window.get());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->isMaximized());
}

void WindowMemoryTest::childWindowPlace_data()
{
    QTest::addColumn<QRect>("left");     // where the user leaves the window
    QTest::addColumn<QRect>("expected"); // where it opens the next time; empty: where it opens by default
    QTest::newRow("inside the area") << QRect(30, 40, 420, 260) << QRect(30, 40, 420, 260);
    // A left of -1 means flush with the right edge. If the area were 880 wide, the 420-wide window
    // left at 700 must reopen at 460.
    QTest::newRow("sticking out at the right") << QRect(700, 10, 420, 260) << QRect(-1, 10, 420, 260);
    // A width or height of -1 means the full size of the area.
    QTest::newRow("bigger than the area") << QRect(0, 0, 5000, 4000) << QRect(0, 0, -1, -1);
    // A null rectangle means the window opens where it would with nothing remembered.
    QTest::newRow("nonsense size") << QRect(10, 10, 3, 2) << QRect();
}

void WindowMemoryTest::childWindowPlace()
{
    QFETCH(QRect, left);
    QFETCH(QRect, expected);
    // Two sessions: the user leaves the window there, and opens it again.
    QRect defaultPlace;
    QRect placed;
    QSize area;
    for (const bool first : {true, false}) {
        WindowMemory memory(file());
        WindowMemory::setActive(&memory);
        auto window = mainWindow();
        // The same 900 by 600 main window in both sessions keeps the client area the same.
        window->setGeometry(0, 0, 900, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        openList(*window);
        QMdiSubWindow *sub = window->mdiArea()->subWindowList().constFirst();
        if (first) {
            // Taken in the first session, before anything about this window is remembered.
            defaultPlace = sub->geometry();
            sub->setGeometry(left);
            sub->close();
            window->close();
        } else {
            placed = sub->geometry();
            area = window->mdiArea()->viewport()->size();
        }
    }
    // Always wholly inside the client area.
    QVERIFY(QRect(QPoint(0, 0), area).contains(placed));
    // A null rectangle is checked first, since its parts are not meant as places.
    if (expected.isNull()) {
        QCOMPARE(placed, defaultPlace);
        return;
    }
    QCOMPARE(placed.top(), expected.top());
    QCOMPARE(placed.left(), expected.left() < 0 ? area.width() - placed.width() : expected.left());
    QCOMPARE(placed.width(), expected.width() < 0 ? area.width() : expected.width());
    QCOMPARE(placed.height(), expected.height() < 0 ? area.height() : expected.height());
}

void WindowMemoryTest::columnWidthsSurviveReadingAndSessions()
{
    {
        WindowMemory memory(file());
        WindowMemory::setActive(&memory);
        auto window = mainWindow();
        window->show();
        FakeList *list = openList(*window);
        QCOMPARE(list->grid()->columnWidth(0), FakeList::defaultWidth);
        // The user widens the first column by dragging its border.
        list->grid()->horizontalHeader()->resizeSection(0, 231);
        // Reading the list again puts the window's own widths back, and ours over them.
        list->readData();
        // Straight after reading, the window's own width is in place; the remembered one follows
        // only once events run.
        QCOMPARE(list->grid()->columnWidth(0), FakeList::defaultWidth);
        QTRY_COMPARE(list->grid()->columnWidth(0), 231);
        // A column the user never touched keeps the window's own width.
        QCOMPARE(list->grid()->columnWidth(1), FakeList::defaultWidth);
        window->close();
    }
    // The next session, a second window of the class: the width the user chose.
    WindowMemory memory(file());
    WindowMemory::setActive(&memory);
    auto window = mainWindow();
    window->show();
    FakeList *list = openList(*window);
    QCOMPARE(list->grid()->columnWidth(0), 231);
    QCOMPARE(list->grid()->columnWidth(1), FakeList::defaultWidth);
    QCOMPARE(list->grid()->columnWidth(2), FakeList::defaultWidth);
}

void WindowMemoryTest::damagedColumnWidthsAreIgnored()
{
    {
        // Widths a user could not have chosen, written by hand into the file.
        QSettings settings(file(), QSettings::IniFormat);
        QVariantMap widths;
        widths.insert(QStringLiteral("Фамилия"), -40);
        widths.insert(QStringLiteral("Имя"), 999999);
        widths.insert(QStringLiteral("Класс"), QStringLiteral("широко"));
        // The stored value is a map from each column's header text to its width.
        settings.setValue(QStringLiteral("Grids/") + listClass + QStringLiteral("/DBGrid1"), widths);
    }
    WindowMemory memory(file());
    WindowMemory::setActive(&memory);
    auto window = mainWindow();
    window->show();
    FakeList *list = openList(*window);
    // Each column falls back on its own: the negative width, the oversized one and the text alike.
    for (int column = 0; column < 3; ++column)
        QCOMPARE(list->grid()->columnWidth(column), FakeList::defaultWidth);
}

void WindowMemoryTest::startUpConnectsThroughTheRememberedNetwork()
{
    const QString database = QStringLiteral("olimp_windowmemory");
    TestServer::createDatabase(database);
    // Only the intranet profile reaches the server: a start through the Internet would fail.
    const ProfileTable profiles = TestServer::profiles(database, NetIntranet);
    {
        WindowMemory memory(file());
        WindowMemory::setActive(&memory);
        ProgramSession session(profiles, &memory);
        QVERIFY(!session.dataModule()->isConnected());
        m_testMode->messages.clear();
        // The user chooses the intranet in "Выбор сети": it connects, and is remembered.
        answerNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<TFormNetSelect *>(modal);
            QVERIFY(dialog);
            dialog->findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item1"))->setChecked(true);
            dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        });
        session.mainWindow()->N157Click();
        QVERIFY(session.dataModule()->isConnected());
        session.mainWindow()->close();
    }
    m_testMode->messages.clear();
    WindowMemory memory(file());
    // Read straight from the file, before the second session starts.
    QCOMPARE(memory.lastNet(), int(NetIntranet));
    ProgramSession session(profiles, &memory);
    QVERIFY(session.dataModule()->isConnected());
    // The start connects without any message, error or prompt.
    QCOMPARE(m_testMode->messages.messages.size(), 0);
}

QTEST_MAIN(WindowMemoryTest)
#include "tst_windowmemory.moc"
