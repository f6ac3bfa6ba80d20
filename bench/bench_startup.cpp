// Start-up time: from process start to the signed-out main window on screen (offscreen, with a
// demo database up, connected as olimp over verified TLS), against a bare Qt Widgets program that
// shows an empty main window and opens one TLS connection to the same server. Each measurement
// starts a fresh process of this program in one of its child modes.
//
// Memory: a fresh process of the program signs in as the demo coordinator, opens ten list
// windows from the main menu, exports each that has an export, and reports its peak resident
// memory (goal: under 80 MB).
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "app/Application.h"
#include "app/Pictures.h"
#include "app/Translations.h"
#include "app/UnitMainSC.h"
#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "data/SignIn.h"
#include "ui/Desktop.h"
#include "ui/FileDialogs.h"
#include "ui/ListWindow.h"
#include "ui/Messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// With KEVRAN_BENCH_PHASES set, a child prints where its time went: ms since main() began
// (the first line: since the process began, as the system counts it, in 10 ms steps).
void phase(const char *what)
{
    static const bool on = qEnvironmentVariableIsSet("KEVRAN_BENCH_PHASES");
    if (!on)
        return;
    static QElapsedTimer sinceMain;
    if (!sinceMain.isValid()) {
        sinceMain.start();
        QFile stat(QStringLiteral("/proc/self/stat"));
        QFile uptime(QStringLiteral("/proc/uptime"));
        if (stat.open(QIODevice::ReadOnly) && uptime.open(QIODevice::ReadOnly)) {
            // Field 22 of stat: the start in clock ticks after boot; uptime: now in seconds.
            const QList<QByteArray> fields = stat.readAll().split(' ');
            if (fields.size() > 21)
                std::fprintf(stderr, "  %-40s %6.0f ms after the process began\n", what,
                             (uptime.readAll().split(' ').first().toDouble() - fields.at(21).toDouble() / 100.0) * 1000.0);
        }
        return;
    }
    std::fprintf(stderr, "  %-40s %6.1f ms\n", what, sinceMain.nsecsElapsed() / 1e6);
}

QString s_self;
QStringList s_childArguments; // port, authority file
double s_peakMb = 0;

// A child's server: its port and its authority's file, as the parent passed them.
ProfileTable childProfiles(char **argv)
{
    return BenchDatabase::loopbackProfiles(QString::fromLocal8Bit(argv[2]));
}

TlsSettings childTls(char **argv)
{
    return BenchDatabase::verifiedTls(QString::fromLocal8Bit(argv[3]));
}

// Lets the event loop run once (what is shown is painted, what waits is handled), then ends.
int oneEventLoop(QCoreApplication &app)
{
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

// The least a Qt program that talks to the server does before its first window: the window
// shown and one connection as olimp with the server's certificate checked.
int runBare(int argc, char **argv)
{
    phase("bare: main() entered");
    QApplication app(argc, argv);
    phase("bare: QApplication made");
    QMainWindow window;
    window.showMaximized();
    phase("bare: window shown");
    const QStringList parameters = connectionParameters(childProfiles(argv)[NetInternet]);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"));
    db.setHostName(parameterValue(parameters, QStringLiteral("Server")));
    db.setDatabaseName(parameterValue(parameters, QStringLiteral("Database")));
    db.setUserName(parameterValue(parameters, QStringLiteral("User_Name")));
    db.setPassword(parameterValue(parameters, QStringLiteral("Password")));
    db.setPort(parameterValue(parameters, QStringLiteral("Port")).toInt());
    db.setConnectOptions(QStringLiteral("SSL_CA=") + QString::fromLocal8Bit(argv[3]));
    if (!db.open()) {
        std::fprintf(stderr, "the bare program did not connect: %s\n", qPrintable(db.lastError().text()));
        return 2;
    }
    phase("bare: connected");
    return oneEventLoop(app);
}

// The program as main() starts it, pointed at the benchmark's server.
int runProgram(int argc, char **argv)
{
    phase("program: main() entered");
    KevranApplication app(argc, argv);
    phase("program: KevranApplication made");
    ProgramSession session(childProfiles(argv), nullptr, childTls(argv));
    phase("program: session made, window shown");
    if (!session.dataModule()->isConnected()) {
        std::fputs("the program did not connect\n", stderr);
        return 2;
    }
    return oneEventLoop(app);
}

// The program's start-up steps one by one, for KEVRAN_BENCH_PHASES: where the time goes.
int runParts(int argc, char **argv)
{
    phase("parts: main() entered");
    KevranApplication app(argc, argv);
    phase("parts: KevranApplication made");
    // Pieces of the steps below, each once more on its own.
    Translations::install();
    phase("parts: (translations once more)");
    benchmark::DoNotOptimize(Pictures::logo());
    phase("parts: (the logo drawn once more)");
    TFormMainSC window;
    phase("parts: main window built");
    TDataSC dataModule(childProfiles(argv));
    dataModule.setTls(childTls(argv));
    window.setDataModule(&dataModule);
    phase("parts: data module made");
    // The look at the server's TLS that the data module takes before its login, once on its
    // own: the first one in a process also starts Qt's TLS backend.
    TlsProbe probe(QStringLiteral("127.0.0.1"), QString::fromLocal8Bit(argv[2]).toInt(), childTls(argv),
                   TDataSC::connectTimeoutSeconds * 1000);
    probe.run();
    phase("parts: (a TLS probe on its own)");
    dataModule.DataModuleCreate();
    phase("parts: connected");
    window.showMaximized();
    phase("parts: window shown");
    const int code = oneEventLoop(app);
    phase("parts: event loop done");
    return code;
}

// Answers every message with "yes", opens nothing on the desktop and picks no file.
class QuietSeams : public MessageSink, public DesktopHandler, public FileChooser
{
public:
    bool show(Kind, const QString &) override { return true; }
    bool openUrl(const QUrl &) override { return true; }
    bool startProgram(const QString &, const QStringList &) override { return true; }
    QString openFile(QWidget *, const Request &) override { return {}; }
};

// Ten list windows over the demo data, then one export of each that has one; prints the peak.
int runMemory(int argc, char **argv)
{
    KevranApplication app(argc, argv);
    QuietSeams seams;
    Messages::setSink(&seams);
    Desktop::setHandler(&seams);
    FileDialogs::setChooser(&seams);
    QTemporaryDir baseDir;
    AppEnvironment::setBaseDir(baseDir.path());
    ProgramSession session(childProfiles(argv), nullptr, childTls(argv));
    if (SignIn::attempt(*session.dataModule(), QStringLiteral("koordinator@school1.demo"), QStringLiteral("Demo2026!"))
        != SignIn::Result::Success) {
        std::fputs("the demo coordinator could not sign in\n", stderr);
        return 2;
    }
    TFormMainSC *main = session.mainWindow();
    main->enableMenu(true);
    // A window that asks something with a dialog of its own is answered "cancel".
    QTimer dialogs;
    QObject::connect(&dialogs, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    dialogs.start(20);
    int lists = 0;
    for (const char *item : {"N16", "N58", "N59", "N33", "N42", "N113", "N51", "N18", "N19", "N47", "N23", "N24"}) {
        if (lists == 10)
            break;
        QAction *action = main->findChild<QAction *>(QString::fromLatin1(item));
        if (!action || !action->isEnabled())
            continue;
        action->trigger();
        QCoreApplication::processEvents();
        lists = 0;
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            lists += qobject_cast<ListWindow *>(sub->widget()) ? 1 : 0;
    }
    int exports = 0;
    for (QMdiSubWindow *sub : main->mdiArea()->subWindowList()) {
        auto *list = qobject_cast<ListWindow *>(sub->widget());
        if (!list)
            continue;
        for (QPushButton *button : list->findChildren<QPushButton *>()) {
            const QString text = button->text();
            if (button->isEnabled() && (text.contains(QStringLiteral("Экспорт")) || text == QStringLiteral("Сформировать отчет"))) {
                button->click();
                QCoreApplication::processEvents();
                ++exports;
                break;
            }
        }
    }
    int files = 0;
    for (QDirIterator it(baseDir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    std::printf("memory child: %d list windows, %d exports, %d files saved, peak %.1f MB\n", lists, exports, files,
                Bench::peakMb());
    std::fflush(stdout);
    Messages::setSink(nullptr);
    Desktop::setHandler(nullptr);
    FileDialogs::setChooser(nullptr);
    return lists == 10 ? 0 : 3;
}

// A fresh process of this program in a child mode, to its end; false, with the benchmark
// stopped, when it did not end well in time.
bool runChild(benchmark::State &state, QProcess &child, const QString &mode, int timeoutMs)
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(s_self, QStringList{mode} + s_childArguments);
    if (!child.waitForFinished(timeoutMs) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        state.SkipWithError("the child program failed");
        return false;
    }
    return true;
}

void measure(benchmark::State &state, const QString &mode)
{
    for (auto _ : state) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        if (!runChild(state, child, mode, 60000))
            return;
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

void BM_BareQtMainWindowWithTls(benchmark::State &state) { measure(state, QStringLiteral("--child-bare")); }
void BM_SignedOutMainWindow(benchmark::State &state) { measure(state, QStringLiteral("--child-app")); }

void BM_TenListWindowsMemory(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess child;
        if (!runChild(state, child, QStringLiteral("--child-memory"), 300000))
            return;
        const QByteArray out = child.readAllStandardOutput();
        std::fputs(out.constData(), stdout);
        const int at = out.indexOf("peak ");
        if (at >= 0)
            s_peakMb = qMax(s_peakMb, out.mid(at + 5).split(' ').first().toDouble());
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && argv[1][0] == '-' && std::strncmp(argv[1], "--child-", 8) == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (std::strcmp(argv[1], "--child-bare") == 0)
            return runBare(argc, argv);
        if (std::strcmp(argv[1], "--child-app") == 0)
            return runProgram(argc, argv);
        if (std::strcmp(argv[1], "--child-parts") == 0)
            return runParts(argc, argv);
        if (std::strcmp(argv[1], "--child-memory") == 0)
            return runMemory(argc, argv);
        return 2;
    }

    Bench::init(argc, argv);
    QCoreApplication app(argc, argv);
    s_self = QCoreApplication::applicationFilePath();

    BenchDatabase database;
    if (!database.isRunning())
        return 1;
    s_childArguments = {database.port(), database.tls().caFile};

    Bench::addManual("BM_BareQtMainWindowWithTls", BM_BareQtMainWindowWithTls, 10);
    Bench::addManual("BM_SignedOutMainWindow", BM_SignedOutMainWindow, 10);
    Bench::add("BM_TenListWindowsMemory", BM_TenListWindowsMemory, 0, 1);
    Bench::run(argc, argv);
    Bench::figure("start-up to the signed-out main window against a bare Qt main window opening one TLS connection",
                  Bench::ms("BM_SignedOutMainWindow"), Bench::ms("BM_BareQtMainWindowWithTls"), 1.5);
    Bench::bound("peak resident memory with ten list windows open and one export of each", s_peakMb, 80, "MB");
    return Bench::exitCode();
}
