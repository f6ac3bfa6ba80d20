// The program over a school's link: round trips and time of the sign-in and of opening every
// menu window, through a relay of our own on loopback (bench/link-proxy.py) that delays every
// burst the program sends by 0 and by 80 ms and counts the round trips.
//
// Sign-in is everything from the start of the program to the signed-in main window: the
// connection (TCP, TLS, authentication), the signed-out menu, the coordinator's check, the
// permissions and the announcement. A window's opening is everything from its menu command to
// its first rows on screen. Goals at 80 ms: sign-in in at most 6 round trips; every window in at
// most 3 round trips and 400 ms.
//
// Prints a table (window, round trips and ms at each delay, goal met) and the figure lines
// of the slowest window and the sign-in. Exits with 1 when something could not run; the goals
// themselves are reported, not asserted.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "LinkProxy.h"
#include "app/Application.h"
#include "app/MainMenuTable.h"
#include "app/UnitMainSC.h"
#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "ui/Desktop.h"
#include "ui/FileDialogs.h"
#include "ui/GridModel.h"
#include "ui/ListWindow.h"
#include "ui/Messages.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// Answers every message with "yes", opens nothing on the desktop and picks no file.
class QuietSeams : public MessageSink, public DesktopHandler, public FileChooser
{
public:
    bool show(Kind kind, const QString &text) override
    {
        if (kind == Kind::Error)
            std::fprintf(stderr, "error box: %s\n", qPrintable(text));
        return true;
    }
    bool openUrl(const QUrl &) override { return true; }
    bool startProgram(const QString &, const QStringList &) override { return true; }
    QString openFile(QWidget *, const Request &) override { return {}; }
};

struct Cost
{
    int trips = -1;
    double ms = 0;
};

constexpr int signInGoalTrips = 6;
constexpr int windowGoalTrips = 3;
constexpr double windowGoalMs = 400;

// Lets what was queued run (the first rows shown), without waiting for anything else.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The sign-in dialog filled in and accepted; any other dialog (the announcement) closed.
void answerDialogs()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (modal->objectName() == QLatin1String("FormCheckauthorization")) {
        auto *login = modal->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        auto *password = modal->findChild<QLineEdit *>(QStringLiteral("Edit2"));
        if (login && password) {
            login->setText(QStringLiteral("koordinator@school1.demo"));
            password->setText(QStringLiteral("Demo2026!"));
            static_cast<QDialog *>(modal)->accept();
            return;
        }
    }
    modal->close();
}

// One pass at one delay: the sign-in, then every child window of the menu opened and closed.
bool pass(BenchDatabase &database, LinkProxy &proxy, int delayMs, Cost &signIn, std::map<QString, Cost> &windows)
{
    proxy.setDelay(delayMs);
    proxy.reset();
    QElapsedTimer clock;
    clock.start();
    ProgramSession session(BenchDatabase::loopbackProfiles(QString::number(proxy.port())), nullptr, database.tls());
    settle();
    if (!session.dataModule()->isConnected()) {
        Bench::fail("the program did not connect through the link");
        return false;
    }
    TFormMainSC *main = session.mainWindow();
    // KEVRAN_LINK_STATEMENTS set: the statements each step runs, on standard error.
    if (qEnvironmentVariableIsSet("KEVRAN_LINK_STATEMENTS"))
        session.dataModule()->setStatementHook([](const QString &name) { std::fprintf(stderr, "  statement %s\n", qPrintable(name)); });
    QTimer dialogs;
    QObject::connect(&dialogs, &QTimer::timeout, answerDialogs);
    dialogs.start(5);
    main->N2Click();
    settle();
    signIn = {proxy.stats().roundTrips, clock.nsecsElapsed() / 1e6};
    if (session.dataModule()->userID < 0) {
        Bench::fail("the demo coordinator could not sign in through the link");
        return false;
    }

    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        if (entry.level != 1 || !entry.windowClass || !main->handlesMenuItem(QString::fromLatin1(entry.id)))
            continue;
        proxy.reset();
        clock.restart();
        if (qEnvironmentVariableIsSet("KEVRAN_LINK_STATEMENTS"))
            std::fprintf(stderr, "%s:\n", entry.windowClass);
        QWidget *window = main->openChildWindow(QString::fromLatin1(entry.windowClass));
        if (!window)
            continue;
        settle();
        const Cost cost{proxy.stats().roundTrips, clock.nsecsElapsed() / 1e6};
        windows[QString::fromUtf8(entry.caption).remove(QLatin1Char('&')) + QStringLiteral(" (") + QString::fromLatin1(entry.windowClass)
                + QLatin1Char(')')] = cost;
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            sub->close();
        settle();
        if (Bench::quick() && windows.size() >= 3)
            break;
    }
    // A save: "(Де)Активировать" in the list of pupils by class (the change and the list read
    // again), twice, so the pupil is as before.
    if (auto *list = qobject_cast<ListWindow *>(main->openChildWindow(QStringLiteral("TFormListPartRegion")))) {
        settle();
        if (list->model()->rowCount() > 0) {
            for (int i = 0; i < 2; ++i) {
                list->selectRow(0);
                proxy.reset();
                clock.restart();
                if (auto *toggle = list->findChild<QPushButton *>(QStringLiteral("BitBtn2")))
                    toggle->click();
                settle();
                if (i == 0)
                    windows[QStringLiteral("Save: (Де)Активировать and the list read again (TFormListPartRegion)")] =
                        Cost{proxy.stats().roundTrips, clock.nsecsElapsed() / 1e6};
            }
        }
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            sub->close();
        settle();
    }
    dialogs.stop();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KevranApplication app(argc, argv);
    QuietSeams seams;
    Messages::setSink(&seams);
    Desktop::setHandler(&seams);
    FileDialogs::setChooser(&seams);
    QTemporaryDir baseDir;
    AppEnvironment::setBaseDir(baseDir.path());

    BenchDatabase database;
    if (!database.isRunning())
        return 1;
    LinkProxy proxy(database.port().toInt());
    if (!proxy.isRunning()) {
        std::fputs("the link relay (bench/link-proxy.py) did not start\n", stderr);
        return 1;
    }

    const std::vector<int> delays{0, 80};
    std::map<int, Cost> signIns;
    std::map<int, std::map<QString, Cost>> windows;
    for (const int delay : delays) {
        // Outside quick mode each pass runs twice and keeps the faster time: the machine is shared.
        for (int repetition = 0; repetition < (Bench::quick() ? 1 : 2); ++repetition) {
            Cost signIn;
            std::map<QString, Cost> opened;
            if (!pass(database, proxy, delay, signIn, opened))
                break;
            if (repetition == 0 || signIn.ms < signIns[delay].ms)
                signIns[delay] = signIn;
            for (const auto &[name, cost] : opened) {
                Cost &kept = windows[delay][name];
                if (repetition == 0 || cost.ms < kept.ms)
                    kept = cost;
            }
        }
    }
    Messages::setSink(nullptr);
    Desktop::setHandler(nullptr);
    FileDialogs::setChooser(nullptr);

    const int slow = delays.back();
    std::printf("\n%-70s", "what");
    for (const int delay : delays)
        std::printf(" %4d ms: trips %8s", delay, "ms");
    std::printf("  goal met\n");
    const auto line = [&](const QString &what, const std::map<int, Cost> &costs, bool met) {
        std::printf("%s", qPrintable(what.left(70).leftJustified(70)));
        for (const int delay : delays) {
            const auto it = costs.find(delay);
            std::printf("          %5d %8.0f", it == costs.end() ? -1 : it->second.trips,
                        it == costs.end() ? 0.0 : it->second.ms);
        }
        std::printf("  %s\n", met ? "yes" : "NO");
    };
    line(QStringLiteral("Sign-in (start to signed-in menu)"), signIns, signIns[slow].trips <= signInGoalTrips);
    double slowestMs = 0;
    int mostTrips = 0;
    int met = 0;
    for (const auto &[name, cost] : windows[slow]) {
        std::map<int, Cost> costs;
        for (const int delay : delays)
            costs[delay] = windows[delay][name];
        // A save: at most 3 round trips plus its commit; a window: 3 round trips and 400 ms.
        const bool save = name.startsWith(QLatin1String("Save:"));
        const bool ok = save ? cost.trips <= windowGoalTrips + 1
                             : cost.trips <= windowGoalTrips && (slow == 0 || cost.ms <= windowGoalMs);
        met += ok ? 1 : 0;
        line(name, costs, ok);
        if (!save) {
            slowestMs = std::max(slowestMs, cost.ms);
            mostTrips = std::max(mostTrips, cost.trips);
        }
    }
    std::printf("\n%d of %zu windows within the goal; most round trips %d; sign-in %d round trips\n", met,
                windows[slow].size(), mostTrips, signIns[slow].trips);
    if (!Bench::quick()) {
        Bench::bound("the slowest menu window opened over a link of 80 ms a round trip", slowestMs, windowGoalMs, "ms");
    }
    return Bench::exitCode();
}
