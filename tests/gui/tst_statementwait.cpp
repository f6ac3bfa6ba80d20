#include "LinkProxy.h"
#include "PrivateServer.h"
#include "TestMode.h"
#include "app/Application.h"
#include "app/MainMenuTable.h"
#include "app/UnitMainSC.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/Transaction.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/ListWindow.h"
#include "ui/StatementWait.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <utility>

namespace {

// The first pupil of school 12, by id, with his surname as it is before a test renames him.
std::pair<int, QString> firstPupil(TDataSC &dataModule)
{
    Statement pupil(dataModule);
    pupil.setText(QStringLiteral("SELECT `id`, `surname` FROM `tav_users` WHERE `schoolID`=12 ORDER BY `id` LIMIT 1"));
    pupil.open();
    return {pupil.intValue(QStringLiteral("id")), pupil.textValue(QStringLiteral("surname"))};
}

} // namespace

// A server that stops answering, or a statement that runs long, never freezes the program: the
// wait shows "Отмена", which ends it within a second, and leaves nothing half-done. The server is
// the test's own, reached through a relay of ours that can stall (nothing passes either way) and
// cut every connection; after either the next action connects anew, the windows staying open.
class StatementWaitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void everyListWindowCanBeCancelledOnAStalledServer();
    void cancelStopsTheStatementOnTheServer();
    void cancelInsideAChangeLeavesNothing();
    void cancelDuringACommitSaysItIsUnknown();
    void lostConnectionHealsWithoutClosingWindows();
    void aStatementStartedDuringAWaitRunsAfterIt();

private:
    // Runs `action` and presses "Отмена" as soon as the wait dialog shows. Returns the
    // milliseconds from the press to the end of the action (-1: no wait dialog showed).
    qint64 cancelDuring(const std::function<void()> &action);

    std::unique_ptr<PrivateServer> m_server;
    std::unique_ptr<LinkProxy> m_link;
    std::unique_ptr<TestMode> m_testMode;
    std::unique_ptr<ProgramSession> m_session;
};

void StatementWaitTest::initTestCase()
{
    m_server = std::make_unique<PrivateServer>(QStringLiteral("olimp"));
    m_link = std::make_unique<LinkProxy>(m_server->port());
    QVERIFY(m_link->isRunning());
    m_testMode = std::make_unique<TestMode>();
    StatementWait::install();
    ProfileTable profiles = m_server->profiles();
    profiles[NetInternet][4] = QStringLiteral("Port=%1").arg(m_link->port());
    m_session = std::make_unique<ProgramSession>(profiles);
    QVERIFY(m_session->dataModule()->isConnected());
    m_session->dataModule()->schoolID = 12;
    m_session->dataModule()->userID = 1;
    m_session->mainWindow()->enableMenu(true);
}

void StatementWaitTest::cleanupTestCase()
{
    m_link->resume();
    m_session.reset();
    StatementWait::uninstall();
    m_testMode.reset();
    m_link.reset();
    m_server.reset();
}

void StatementWaitTest::init()
{
    m_link->resume();
    m_testMode->messages.clear();
}

qint64 StatementWaitTest::cancelDuring(const std::function<void()> &action)
{
    QElapsedTimer sincePress;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("StatementWait") || sincePress.isValid())
            return;
        auto *button = dialog->findChild<QPushButton *>(QStringLiteral("ButtonCancelWait"));
        QVERIFY(button);
        sincePress.start();
        button->click();
    });
    watch.start();
    action();
    watch.stop();
    return sincePress.isValid() ? sincePress.elapsed() : -1;
}

void StatementWaitTest::everyListWindowCanBeCancelledOnAStalledServer()
{
    TFormMainSC *main = m_session->mainWindow();
    int cancelled = 0;
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        if (entry.level != 1 || !entry.windowClass)
            continue;
        m_link->resume();
        QWidget *window = main->openChildWindow(QString::fromLatin1(entry.windowClass));
        auto *list = qobject_cast<ListWindow *>(window);
        if (!list) {
            for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
                sub->close();
            continue;
        }
        const QString name = QString::fromLatin1(entry.windowClass);
        m_testMode->messages.clear();
        m_link->stall();
        QElapsedTimer clock;
        clock.start();
        const qint64 afterPress = cancelDuring([list] { ActionGuard::run([list] { list->refreshKeepingRow(); }); });
        m_link->resume();
        if (afterPress < 0) {
            // A list whose filters have nothing chosen yet reads nothing from the server.
            QVERIFY2(clock.elapsed() < 2000, qPrintable(name));
        } else {
            ++cancelled;
            // Ended within a second of the press (a generous bound for a busy machine), long
            // before the read timeout.
            QVERIFY2(afterPress < 3000, qPrintable(QStringLiteral("%1: %2 ms").arg(name).arg(afterPress)));
            const QStringList errors = m_testMode->messages.texts(MessageSink::Kind::Error);
            QVERIFY2(!errors.isEmpty() && errors.last().contains(QStringLiteral("отменён")), qPrintable(name));
        }
        // The window is still there, and the next action reads again over a fresh connection.
        QVERIFY2(main->mdiArea()->subWindowList().size() == 1, qPrintable(name));
        m_testMode->messages.clear();
        ActionGuard::run([list] { list->refreshKeepingRow(); });
        QVERIFY2(m_testMode->messages.texts(MessageSink::Kind::Error).isEmpty(),
                 qPrintable(name + QStringLiteral(": ") + m_testMode->messages.lastText()));
        QVERIFY2(m_session->dataModule()->isConnected(), qPrintable(name));
        QVERIFY2(list->staleBar()->isHidden(), qPrintable(name));
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            sub->close();
        QCoreApplication::processEvents();
    }
    QVERIFY2(cancelled >= 10, qPrintable(QString::number(cancelled)));
}

void StatementWaitTest::cancelStopsTheStatementOnTheServer()
{
    TDataSC &dataModule = *m_session->dataModule();
    QVERIFY(dataModule.ensureConnected());
    Statement sleep(dataModule);
    sleep.setText(QStringLiteral("SELECT SLEEP(20) AS `slept`"));
    QString failure;
    const qint64 afterPress = cancelDuring([&] {
        try {
            sleep.open();
        } catch (const AppError &e) {
            failure = e.message();
        }
    });
    QVERIFY(afterPress >= 0);
    QVERIFY2(afterPress < 3000, qPrintable(QString::number(afterPress)));
    QVERIFY2(failure.contains(QStringLiteral("отменён")), qPrintable(failure));
    // The server stopped the statement itself: the connection lives on.
    QVERIFY(dataModule.isConnected());
    Statement processes(dataModule);
    processes.setText(QStringLiteral("SELECT COUNT(*) AS `n` FROM information_schema.PROCESSLIST WHERE `INFO` LIKE 'SELECT SLEEP(20)%'"));
    processes.open();
    QCOMPARE(processes.intValue(QStringLiteral("n")), 0);
}

void StatementWaitTest::cancelInsideAChangeLeavesNothing()
{
    TDataSC &dataModule = *m_session->dataModule();
    QVERIFY(dataModule.ensureConnected());
    const std::pair<int, QString> pupil = firstPupil(dataModule);
    const int id = pupil.first;
    const QString surname = pupil.second;
    QVERIFY(id > 0);

    // The change writes, then waits on a stalled link: "Отмена" cuts the connection, and the
    // server rolls the change back.
    QString failure;
    const qint64 afterPress = cancelDuring([&] {
        try {
            Transaction transaction(dataModule);
            Statement rename(dataModule);
            rename.setText(QStringLiteral("UPDATE `tav_users` SET `surname`=:s WHERE `id`=:id"));
            rename.bind(QStringLiteral("s"), QStringLiteral("Отменённый"));
            rename.bind(QStringLiteral("id"), id);
            rename.exec();
            m_link->stall();
            Statement more(dataModule);
            more.setText(QStringLiteral("SELECT 1 AS `one`"));
            more.open();
            transaction.commit();
        } catch (const AppError &e) {
            failure = e.message();
        }
    });
    m_link->resume();
    QVERIFY(afterPress >= 0);
    QVERIFY2(afterPress < 3000, qPrintable(QString::number(afterPress)));
    QVERIFY2(failure.contains(QStringLiteral("отменён")), qPrintable(failure));

    Statement after(dataModule);
    after.setText(QStringLiteral("SELECT `surname` FROM `tav_users` WHERE `id`=:id"));
    after.bind(QStringLiteral("id"), id);
    // The server notices the cut connection and rolls back; the row may stay locked a moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
        after.open();
        if (after.textValue(QStringLiteral("surname")) == surname)
            break;
        QTest::qWait(100);
    }
    QCOMPARE(after.textValue(QStringLiteral("surname")), surname);
}

void StatementWaitTest::cancelDuringACommitSaysItIsUnknown()
{
    // The commit, too, waits off the window's thread: on a stalled link "Отмена" ends the wait
    // within a second, and since nobody knows then whether the server committed, the user is
    // told so, not that nothing was saved.
    TDataSC &dataModule = *m_session->dataModule();
    QVERIFY(dataModule.ensureConnected());
    const std::pair<int, QString> pupil = firstPupil(dataModule);
    const int id = pupil.first;
    const QString surname = pupil.second;
    QVERIFY(id > 0);

    QString failure;
    bool unknown = false;
    const qint64 afterPress = cancelDuring([&] {
        try {
            Transaction transaction(dataModule);
            Statement rename(dataModule);
            rename.setText(QStringLiteral("UPDATE `tav_users` SET `surname`=:s WHERE `id`=:id"));
            rename.bind(QStringLiteral("s"), QStringLiteral("Неизвестный"));
            rename.bind(QStringLiteral("id"), id);
            rename.exec();
            m_link->stall();
            transaction.commit();
        } catch (const CommitOutcomeUnknown &e) {
            unknown = true;
            failure = e.message();
        } catch (const AppError &e) {
            failure = e.message();
        }
    });
    m_link->resume();
    QVERIFY(afterPress >= 0);
    QVERIFY2(afterPress < 3000, qPrintable(QString::number(afterPress)));
    QVERIFY2(unknown, qPrintable(failure));
    QVERIFY2(failure.contains(QStringLiteral("Неизвестно, сохранены ли изменения")), qPrintable(failure));
    QVERIFY(!dataModule.isConnected()); // cut; the next action connects anew

    // The relay may still hand the commit to the server after the cut: the change is there whole
    // or not at all, as the message says.
    Statement after(dataModule);
    after.setText(QStringLiteral("SELECT `surname` FROM `tav_users` WHERE `id`=:id"));
    after.bind(QStringLiteral("id"), id);
    after.open();
    const QString now = after.textValue(QStringLiteral("surname"));
    QVERIFY2(now == surname || now == QStringLiteral("Неизвестный"), qPrintable(now));
    Statement back(dataModule);
    back.setText(QStringLiteral("UPDATE `tav_users` SET `surname`=:s WHERE `id`=:id"));
    back.bind(QStringLiteral("s"), surname);
    back.bind(QStringLiteral("id"), id);
    back.exec();
}

void StatementWaitTest::lostConnectionHealsWithoutClosingWindows()
{
    TFormMainSC *main = m_session->mainWindow();
    auto *list = qobject_cast<ListWindow *>(main->openChildWindow(QStringLiteral("TFormListPartRegion")));
    QVERIFY(list);
    QVERIFY(m_session->dataModule()->isConnected());
    // Something typed in the window stays there.
    auto *typed = new QLineEdit(list);
    typed->setText(QStringLiteral("набранный текст"));

    m_link->drop();
    m_testMode->messages.clear();
    ActionGuard::run([list] { list->refreshKeepingRow(); });
    // The first action finds the connection gone and says so; the window stays, and says its
    // rows may be stale.
    const QStringList errors = m_testMode->messages.texts(MessageSink::Kind::Error);
    QVERIFY(!errors.isEmpty());
    QVERIFY2(errors.last().contains(QStringLiteral("Связь с сервером базы данных потеряна")), qPrintable(errors.last()));
    QVERIFY(!list->staleBar()->isHidden());

    // "Обновить" connects again to the same network and reads; nothing was closed.
    m_testMode->messages.clear();
    QTest::mouseClick(list->staleBar()->findChild<QPushButton *>(QStringLiteral("ButtonReread")), Qt::LeftButton);
    QVERIFY2(m_testMode->messages.texts(MessageSink::Kind::Error).isEmpty(), qPrintable(m_testMode->messages.lastText()));
    QVERIFY(m_session->dataModule()->isConnected());
    QVERIFY(list->staleBar()->isHidden());
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(typed->text(), QStringLiteral("набранный текст"));
    for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
        sub->close();
}

void StatementWaitTest::aStatementStartedDuringAWaitRunsAfterIt()
{
    TDataSC &dataModule = *m_session->dataModule();
    QVERIFY(dataModule.ensureConnected());
    // A re-read queued by a window (a timer) fires while a statement waits for the server: it
    // runs once the connection is free, and both get their own rows.
    QString second;
    QTimer::singleShot(100, this, [&] {
        Statement queued(dataModule);
        queued.setText(QStringLiteral("SELECT 'второй' AS `which`"));
        queued.open();
        second = queued.textValue(QStringLiteral("which"));
    });
    Statement slow(dataModule);
    slow.setText(QStringLiteral("SELECT SLEEP(1) AS `slept`, 'первый' AS `which`"));
    slow.open();
    QCOMPARE(slow.textValue(QStringLiteral("which")), QStringLiteral("первый"));
    QTRY_COMPARE(second, QStringLiteral("второй"));
    QVERIFY(m_testMode->messages.texts(MessageSink::Kind::Error).isEmpty());
}

QTEST_MAIN(StatementWaitTest)
#include "tst_statementwait.moc"
