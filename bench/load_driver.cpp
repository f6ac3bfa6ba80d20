// N coordinators of different schools at once on the regional database, through the program's
// own statement layer (no windows), with no pause between actions. Each signs in (the
// program's sign-in, bcrypt included) and then repeats a working session until the time is up:
// the pupil lists, the school-stage list and its counts, the rating (thresholds of his
// municipality and the statuses, in one change), score entry (one change), a municipal
// application made and taken back (one change), and the reads of the participants' export.
//
// Prints per N the sessions and statements per second, the p50/p95/p99 of every statement,
// and the failures: deadlocks, lock wait timeouts, other errors.
//
//     scripts/region-db.sh start .region-db 17212
//     build-release/bench/load_driver --port 17212 --clients 1,8,50,200 --seconds 60
//     build-release/bench/load_driver --port 17212 --clients 200 --seconds 300
//     build/bench/load_driver --port 17212 --quick      (1 and 4 coordinators, 3 s; exit 1 on an error)
#include "BenchDatabase.h"
#include "core/AppError.h"
#include "core/ParticipantStatus.h"
#include "data/AUnitDataSC.h"
#include "data/SignIn.h"
#include "data/Statement.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

namespace {

struct Coordinator
{
    QString login;
    int schoolID = 0;
};

struct Tally
{
    std::map<QString, std::vector<double>> latencies; // ms per statement name
    long sessions = 0;
    long statements = 0;
    long deadlocks = 0;
    long lockWaits = 0;
    long errors = 0;
    QStringList samples; // the first few other errors
};

QString s_port;
// Coordinators do not all press "Вход" in the same millisecond: a few sign in at a time, as the
// server's TLS handshakes and the bcrypt checks would otherwise only measure a stampede.
std::counting_semaphore<64> s_signingIn(8);
constexpr auto regionPassword = "Region2026!";

ProfileTable profile()
{
    return BenchDatabase::loopbackProfiles(s_port, QStringLiteral("olimp_region"));
}

// The generated schools' coordinators, one per school, spread over the region.
std::vector<Coordinator> coordinators(int count)
{
    TDataSC dataModule(profile());
    dataModule.changeNET(NetInternet);
    Statement list(dataModule);
    list.setLines({QStringLiteral("SELECT `email`, `schoolID` FROM `tav_users`"),
                   QStringLiteral("WHERE `roleID`=7 and `isActive`=1 and `email` LIKE 'koordinator@school%.region.demo'"),
                   QStringLiteral("ORDER BY `id`")});
    list.open();
    std::vector<Coordinator> all;
    for (; !list.eof(); list.next())
        all.push_back({list.textValue(QStringLiteral("email")), list.intValue(QStringLiteral("schoolID"))});
    std::vector<Coordinator> picked;
    for (int i = 0; i < count && !all.empty(); ++i)
        picked.push_back(all[(size_t(i) * 37) % all.size()]);
    return picked;
}

class Session
{
public:
    Session(const Coordinator &who, Tally &tally, quint32 seed)
        : m_who(who), m_tally(tally), m_random(seed), m_dataModule(profile())
    {
    }

    bool signIn()
    {
        return timed(QStringLiteral("sign-in"), [&] {
            m_dataModule.changeNET(NetInternet);
            if (SignIn::attempt(m_dataModule, m_who.login, QString::fromLatin1(regionPassword)) != SignIn::Result::Success)
                throw AppError(QStringLiteral("вход не удался: ") + m_who.login);
            Statement area(m_dataModule, QStringLiteral("GETareaUser"));
            for (const QString &param : area.parameterNames())
                area.bind(param, m_dataModule.userID);
            area.open();
            m_area = area.query().value(0).toInt();
            // The school's current school-stage records, for score entry and applications.
            Statement apps(m_dataModule);
            apps.setLines({QStringLiteral("SELECT A.`id`, A.`educationlListID` FROM `tav_application` A, `tav_users` B"),
                           QStringLiteral("WHERE B.`schoolID`=:school and B.`roleID`=4 and A.`userID`=B.`id`"),
                           QStringLiteral("and A.`levelolimpID`=1 and A.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)")});
            apps.bind(QStringLiteral("school"), m_who.schoolID);
            apps.open();
            for (; !apps.eof(); apps.next())
                m_applications.push_back({apps.intValue(QStringLiteral("id")), apps.intValue(QStringLiteral("educationlListID"))});
        });
    }

    void run()
    {
        list(QStringLiteral("searchUser4"), {{QStringLiteral("searchString"), QStringLiteral("ов")}});
        list(QStringLiteral("GETListPartRegion"), {{QStringLiteral("classStudy"), 1 + int(m_random.bounded(11))}});
        list(QStringLiteral("ParticipantApp"), {});
        list(QStringLiteral("SchoolPartApp"), {{QStringLiteral("periodID"), 6}, {QStringLiteral("levelolimpID"), 1}});
        const int edu = m_applications.empty() ? 12 : m_applications[m_random.bounded(int(m_applications.size()))].second;
        list(QStringLiteral("GETratingScores"), rating(edu));
        change(QStringLiteral("rating"), [&] { applyRating(edu); });
        change(QStringLiteral("score entry"), [&] { enterScores(); });
        change(QStringLiteral("application"), [&] { moveApplication(); });
        list(QStringLiteral("GETstatistic7M"), {{QStringLiteral("eduList"), QStringLiteral("12,17,3,1,8")},
                                                {QStringLiteral("levelID"), 1}, {QStringLiteral("periodID"), 6},
                                                {QStringLiteral("classList"), QStringLiteral("5,6,7,8,9,10,11")}});
        ++m_tally.sessions;
    }

private:
    using Values = std::vector<std::pair<QString, QVariant>>;

    Values rating(int edu) const
    {
        // The rated rows take no gender or disability choice.
        return {{QStringLiteral("eduID"), edu}, {QStringLiteral("classList"), QStringLiteral("5,6,7,8,9,10,11")}};
    }

    // Binds the session's own values, then the given ones.
    void bind(Statement &statement, const Values &values)
    {
        for (const QString &param : statement.parameterNames()) {
            const QString p = param.toLower();
            if (p == QLatin1String("schoolid"))
                statement.bind(param, m_who.schoolID);
            else if (p == QLatin1String("areaid"))
                statement.bind(param, m_area);
            else if (p == QLatin1String("userid") || p == QLatin1String("koordid"))
                statement.bind(param, m_dataModule.userID);
            else if (p == QLatin1String("periodid"))
                statement.bind(param, 6); // the current school year
        }
        for (const auto &[name, value] : values)
            statement.bind(name, value);
    }

    template<typename F>
    bool timed(const QString &name, F &&work)
    {
        QElapsedTimer clock;
        clock.start();
        try {
            work();
        } catch (const AppError &e) {
            const QString text = e.message();
            if (text.contains(QLatin1String("Deadlock")))
                ++m_tally.deadlocks;
            else if (text.contains(QLatin1String("Lock wait timeout")))
                ++m_tally.lockWaits;
            else {
                ++m_tally.errors;
                if (m_tally.samples.size() < 3)
                    m_tally.samples << name + QStringLiteral(": ") + text.simplified();
            }
            if (!m_dataModule.isConnected()) {
                try {
                    m_dataModule.changeNET(NetInternet);
                } catch (const AppError &) {
                }
            }
            return false;
        }
        m_tally.latencies[name].push_back(clock.nsecsElapsed() / 1e6);
        ++m_tally.statements;
        return true;
    }

    void list(const QString &name, const Values &values)
    {
        timed(name, [&] {
            Statement statement(m_dataModule, name);
            bind(statement, values);
            statement.open();
            for (; !statement.eof(); statement.next())
                ;
        });
    }

    template<typename F>
    void change(const QString &name, F &&work)
    {
        timed(name, [&] {
            Transaction transaction(m_dataModule);
            work();
            transaction.commit();
        });
    }

    // The rating window: the thresholds of the municipality, then the statuses by the scores.
    void applyRating(int edu)
    {
        Statement scores(m_dataModule, QStringLiteral("GETratingScores"));
        bind(scores, rating(edu));
        scores.open();
        QList<int> winners, others;
        for (; !scores.eof(); scores.next())
            (scores.floatValue(QStringLiteral("result")) >= 75 ? winners : others) << scores.intValue(QStringLiteral("id"));
        scores.close();
        Statement winner(m_dataModule, QStringLiteral("UPDWinner"));
        bind(winner, {{QStringLiteral("eduID"), edu}, {QStringLiteral("prizeWinnerMin"), 50.0},
                      {QStringLiteral("prizeWinnerMax"), 74.99}, {QStringLiteral("Winner"), 75.0}});
        winner.exec();
        for (const auto &[status, ids] : {std::pair{int(ParticipantStatus::SchoolWinner), winners},
                                          std::pair{int(ParticipantStatus::SchoolParticipant), others}}) {
            if (ids.isEmpty())
                continue;
            QStringList text;
            for (int id : ids)
                text << QString::number(id);
            Statement update(m_dataModule);
            update.setLines({QStringLiteral("UPDATE `tav_application` SET `statusparticipantID`=%1").arg(status),
                             QStringLiteral("WHERE `levelolimpID`=1 and `id` in (%1)").arg(text.join(QLatin1Char(',')))});
            update.exec();
        }
    }

    // Scores of three works of the school.
    void enterScores()
    {
        for (int i = 0; i < 3 && !m_applications.empty(); ++i) {
            Statement score(m_dataModule, QStringLiteral("UPDstatusResult"));
            score.bind(QStringLiteral("id"), m_applications[m_random.bounded(int(m_applications.size()))].first);
            score.bind(QStringLiteral("result"), double(m_random.bounded(200)) / 2);
            score.bind(QStringLiteral("statusID"), int(ParticipantStatus::SchoolParticipant));
            score.exec();
        }
    }

    // A pupil put on the municipal application and taken off it again.
    void moveApplication()
    {
        if (m_applications.empty())
            return;
        Statement copy(m_dataModule, QStringLiteral("GETappCreateFedIns"));
        copy.bind(QStringLiteral("id"), m_applications[m_random.bounded(int(m_applications.size()))].first);
        // As the application window puts a pupil on it: a participant of the municipal stage.
        copy.bind(QStringLiteral("statusID"), int(ParticipantStatus::MunicipalParticipant));
        try {
            copy.exec();
        } catch (const AppError &e) {
            if (e.message().contains(QLatin1String("Duplicate")))
                return; // already on the application: nothing to move
            throw;
        }
        const int id = copy.query().lastInsertId().toInt();
        Statement remove(m_dataModule, QStringLiteral("GETappCreateRegRemove"));
        remove.bind(QStringLiteral("id"), id);
        remove.exec();
    }

    Coordinator m_who;
    Tally &m_tally;
    QRandomGenerator m_random;
    TDataSC m_dataModule;
    int m_area = 0;
    std::vector<std::pair<int, int>> m_applications;
};

double percentile(std::vector<double> &v, double p)
{
    if (v.empty())
        return 0;
    const size_t k = std::min(v.size() - 1, size_t(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts = {1, 8, 50, 200};
    int seconds = 60;
    // --quick: a few coordinators for a few seconds, to show that every action runs; any error
    // (not a deadlock or lock wait, which a busy server may answer) fails the program.
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    if (quick) {
        counts = {1, 4};
        seconds = 3;
    }
    long errors = 0;
    s_port = qEnvironmentVariable("KEVRAN_REGION_PORT", QStringLiteral("17212"));
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--port"))
            s_port = args[i + 1];
        else if (args[i] == QLatin1String("--seconds"))
            seconds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--clients")) {
            counts.clear();
            for (const QString &n : args[i + 1].split(QLatin1Char(',')))
                counts << n.toInt();
        }
    }

    std::vector<Coordinator> who;
    try {
        who = coordinators(*std::max_element(counts.begin(), counts.end()));
    } catch (const AppError &e) {
        BenchDatabase::noRegion(s_port, e.message());
        return 1;
    }

    double best = 0;
    std::vector<std::pair<int, double>> throughputs;
    for (int n : counts) {
        std::vector<Tally> tallies(size_t(n), Tally{});
        std::atomic<bool> stop{false};
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        QElapsedTimer clock;
        for (int i = 0; i < n; ++i) {
            threads.emplace_back([&, i] {
                Session session(who[size_t(i) % who.size()], tallies[size_t(i)], quint32(1000 + i));
                s_signingIn.acquire();
                const bool signedIn = session.signIn();
                s_signingIn.release();
                ++ready;
                while (!stop.load() && ready.load() < n)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Only the sessions count toward the throughput, the sign-in is timed apart.
                tallies[size_t(i)].statements = 0;
                while (signedIn && !stop.load())
                    session.run();
            });
        }
        while (ready.load() < n)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        clock.start();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        stop = true;
        const double elapsed = clock.nsecsElapsed() / 1e9;
        for (std::thread &t : threads)
            t.join();

        Tally all;
        for (Tally &t : tallies) {
            for (auto &[name, v] : t.latencies)
                all.latencies[name].insert(all.latencies[name].end(), v.begin(), v.end());
            all.sessions += t.sessions;
            all.statements += t.statements;
            all.deadlocks += t.deadlocks;
            all.lockWaits += t.lockWaits;
            all.errors += t.errors;
            errors += t.errors;
            for (const QString &sample : t.samples)
                if (all.samples.size() < 5 && !all.samples.contains(sample))
                    all.samples << sample;
        }
        const double perSecond = double(all.statements) / elapsed;
        best = std::max(best, perSecond);
        throughputs.emplace_back(n, perSecond);
        std::printf("\nN = %d coordinators, %.0f s: %.1f sessions/s, %.1f actions/s; deadlocks %ld, lock wait timeouts %ld, "
                    "errors %ld\n",
                    n, elapsed, double(all.sessions) / elapsed, perSecond, all.deadlocks, all.lockWaits, all.errors);
        std::printf("  %-20s %8s %9s %9s %9s\n", "action", "count", "p50, ms", "p95, ms", "p99, ms");
        for (auto &[name, v] : all.latencies)
            std::printf("  %-20s %8zu %9.2f %9.2f %9.2f\n", qPrintable(name), v.size(), percentile(v, 0.5),
                        percentile(v, 0.95), percentile(v, 0.99));
        for (const QString &sample : all.samples)
            std::printf("  error: %s\n", qPrintable(sample));
        std::fflush(stdout);
    }
    std::printf("\n%-6s %12s %10s\n", "N", "actions/s", "of best");
    for (const auto &[n, perSecond] : throughputs)
        std::printf("%-6d %12.1f %9.0f%%\n", n, perSecond, 100 * perSecond / std::max(best, 1e-9));
    if (errors > 0) {
        std::fprintf(stderr, "%ld actions failed with an error\n", errors);
        return 1;
    }
    return 0;
}
