// Start-up time: from process start to the signed-out main window on screen (offscreen, with
// a demo database up), against a bare Qt Widgets program that shows an empty main window.
// Each measurement starts a fresh process of this program in one of two child modes.
#include "app/Application.h"
#include "BenchDatabase.h"
#include "app/UnitMainSC.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

namespace {

QString s_self;
QString s_port;
double s_seconds[2] = {0, 0};
int s_runs[2] = {0, 0};

// Quits as soon as the window has been exposed.
int runChild(int argc, char **argv, bool bare)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (bare) {
        QApplication app(argc, argv);
        QMainWindow window;
        window.showMaximized();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }
    KevranApplication app(argc, argv);
    ProfileTable profiles = builtInProfiles();
    profiles[NetInternet][ItemServer] = QStringLiteral("Server=127.0.0.1");
    profiles[NetInternet][ItemPort] = QStringLiteral("Port=") + QString::fromLatin1(argv[2]);
    ProgramSession session(profiles);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

void measure(benchmark::State &state, int mode)
{
    for (auto _ : state) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(s_self, {mode == 0 ? QStringLiteral("--child-bare") : QStringLiteral("--child-app"), s_port});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the child program failed");
            return;
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        s_seconds[mode] += seconds;
        ++s_runs[mode];
    }
}

void BM_BareQtMainWindow(benchmark::State &state) { measure(state, 0); }
void BM_SignedOutMainWindow(benchmark::State &state) { measure(state, 1); }
BENCHMARK(BM_BareQtMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SignedOutMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child-bare") == 0)
        return runChild(argc, argv, true);
    if (argc >= 3 && std::strcmp(argv[1], "--child-app") == 0)
        return runChild(argc, argv, false);

    QCoreApplication app(argc, argv);
    s_self = QCoreApplication::applicationFilePath();

    BenchDatabase database;
    if (!database.isRunning()) {
        std::fputs("could not start MariaDB for the benchmark\n", stderr);
        return 1;
    }
    s_port = database.port();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (s_runs[0] > 0 && s_runs[1] > 0) {
        const double bare = s_seconds[0] / s_runs[0];
        const double program = s_seconds[1] / s_runs[1];
        std::printf("start-up to the signed-out main window: program %.1f ms, bare Qt %.1f ms, ratio %.2f\n",
                    program * 1e3, bare * 1e3, program / bare);
    }
    return 0;
}
