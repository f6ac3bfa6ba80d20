// Every named statement with the parameters of one school (school 12, its coordinator 101, its
// municipality 4, the current year), run on the demo database (two schools) and on the regional
// one (the same demo rows inside 1,000 schools and 300,000 pupils), through the program's own
// statement layer, and every sample of the statement builders (src/data/StatementBuilders.h: the
// texts made in code, such as the applications report of one olympiad) likewise. Prints per
// statement both times and their ratio, then the worst ratio; and the plan of every statement
// that reads more than 10,000 rows on the regional database.
// A third run of each statement on the regional database goes through the coordinators' views
// (olimp_region_school) as school 12's coordinator's own account, against the tables; its
// ratio to the run on the tables is the cost of keeping each coordinator to his school.
//
// The server is the one scripts/region-db.sh starts (databases olimp_demo and olimp_region):
//     scripts/region-db.sh start .region-db 17212
//     build-release/bench/bench_scale 17212
// A statement whose cost is region-wide by its nature is named as such in the table.
#include "BenchDatabase.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/StatementBuilders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Region-wide by nature: their answer depends on every school of the region.
const QHash<QString, QString> regionWide = {
    {QStringLiteral("DYNperiods"), QStringLiteral("the years that hold any application of the region; of the school through the views")},
    {QStringLiteral("GETmaintainer"), QStringLiteral("the accompanying persons of every municipality, for the picker")},
};

// Statements that commit on their own; timed nowhere, since each run would remove a pupil.
const QStringList notTimed = {QStringLiteral("DeleteUser")};

// One school's parameters, by the placeholder's name (case does not matter). Ids below 2000
// are demo rows, present in both databases: a pupil, an application, a mentor row, a person.
QVariant sample(const QString &param)
{
    static const QHash<QString, QVariant> values = {
        {QStringLiteral("schoolid"), 12},       {QStringLiteral("userid"), 1001},
        {QStringLiteral("usersid"), 1001},      {QStringLiteral("id"), 1001},
        {QStringLiteral("idrecord"), 1001},     {QStringLiteral("idrec"), 1001},
        {QStringLiteral("idapp"), 1001},        {QStringLiteral("koordid"), 101},
        {QStringLiteral("eduid"), 12},          {QStringLiteral("eduid1"), 12},
        {QStringLiteral("eduid2"), 17},         {QStringLiteral("educationlistid"), 12},
        {QStringLiteral("edulist"), QStringLiteral("12,17,3")},
        {QStringLiteral("periodid"), 6},        {QStringLiteral("areaid"), 4},
        {QStringLiteral("levelid"), 1},         {QStringLiteral("levelolimpid"), 1},
        {QStringLiteral("statusid"), 2},        {QStringLiteral("classstudy"), 9},
        {QStringLiteral("classpart"), 9},       {QStringLiteral("newclassstudy"), 10},
        {QStringLiteral("classlist"), QStringLiteral("5,6,7,8,9,10,11")},
        {QStringLiteral("subjectid"), 1},       {QStringLiteral("roleid"), 4},
        {QStringLiteral("maintainerid"), 1},    {QStringLiteral("actionareaid"), 1},
        {QStringLiteral("searchstring"), QStringLiteral("ов")},
        {QStringLiteral("searchstr"), QStringLiteral("%ОВ%")},
        {QStringLiteral("login"), QStringLiteral("koordinator@school1.demo")},
        {QStringLiteral("logins"), QStringLiteral("koordinator@school1.demo")},
        {QStringLiteral("email"), QStringLiteral("koordinator@school1.demo")},
        {QStringLiteral("gender"), 1},          {QStringLiteral("ovz"), 0},
        {QStringLiteral("sessionrole"), TDataSC::roleID},
        {QStringLiteral("eventid"), 12},
    };
    return values.value(param.toLower());
}

struct Entry
{
    QString name;          // the catalogue's name, or the builder sample's
    BuiltStatement built;  // the text run: the catalogue's file, or what the builder made
    bool select = false;
    bool nullBound = false; // the one school's values broke a key; NULL everywhere instead
    bool views = true;      // ran through the coordinators' views too
};

struct Side
{
    std::unique_ptr<TDataSC> dataModule;
    QString database;
};

// 0 the demo, 1 the region on the tables (shared account), 2 the region through the views.
constexpr int sideCount = 3;
const char *const sideKeys[sideCount] = {"/demo", "/region", "/views"};
Side s_sides[sideCount];
std::map<std::string, double> s_times; // "<statement>/demo", "/region" or "/views" -> the fastest run, s

void bindAll(Statement &statement, const QString &name, bool nullBound)
{
    // Inserts that need a row of their own kind: a staff member without personal data.
    static const QHash<QString, QVariantMap> own = {
        {QStringLiteral("INSuser4add"), {{QStringLiteral("usersID"), 101}}},
        {QStringLiteral("SETchangeRole"), {{QStringLiteral("roleID"), 7}, {QStringLiteral("idRec"), 101}}},
    };
    for (const QString &param : statement.parameterNames()) {
        const QVariantMap special = own.value(name);
        statement.bind(param, nullBound ? QVariant() : special.contains(param) ? special.value(param) : sample(param));
    }
}

// One run of the statement as a window runs it: inside a transaction that is rolled back, so
// writes leave the data as they were; a list reads every row.
void runOnce(TDataSC &dataModule, const Entry &entry)
{
    QSqlDatabase db = dataModule.database();
    db.transaction();
    try {
        Statement statement(dataModule, entry.built);
        bindAll(statement, entry.name, entry.nullBound);
        if (entry.select) {
            statement.open();
            for (; !statement.eof(); statement.next())
                benchmark::DoNotOptimize(statement.query().value(0));
        } else {
            statement.exec();
        }
        statement.close();
    } catch (const AppError &) {
        db.rollback();
        throw;
    }
    db.rollback();
}

qint64 rowsRead(TDataSC &dataModule)
{
    QSqlQuery status(dataModule.database());
    status.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Handler_read%'"));
    qint64 sum = 0;
    while (status.next())
        sum += status.value(1).toLongLong();
    return sum;
}


} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString port = argc > 1 && argv[1][0] != '-' ? QString::fromLocal8Bit(argv[1])
                                                       : qEnvironmentVariable("KEVRAN_REGION_PORT", QStringLiteral("17212"));
    const char *databases[sideCount] = {"olimp_demo", "olimp_region", "olimp_region_school"};
    for (int side = 0; side < sideCount; ++side) {
        s_sides[side].database = QLatin1String(databases[side]);
        ProfileTable profiles = BenchDatabase::loopbackProfiles(port, s_sides[side].database);
        if (side == 2) {
            // As the program at a school: the sign-in account, then the coordinator's own.
            profiles[NetInternet][ItemUser] = QStringLiteral("User_Name=olimp_region_signin");
            profiles[NetInternet][ItemPassword] = QStringLiteral("Password=olimp_region_signin");
        }
        s_sides[side].dataModule = std::make_unique<TDataSC>(profiles);
        try {
            s_sides[side].dataModule->changeNET(NetInternet);
            if (side == 2)
                s_sides[side].dataModule->signInAs(QStringLiteral("olimp_region_101"), QStringLiteral("Demo2026!"));
        } catch (const AppError &e) {
            BenchDatabase::noRegion(port, e.message());
            for (Side &opened : s_sides)
                opened.dataModule.reset();
            return 1;
        }
    }

    // What reading the counters itself adds to them.
    qint64 ownReads = 0;
    {
        const qint64 first = rowsRead(*s_sides[1].dataModule);
        ownReads = rowsRead(*s_sides[1].dataModule) - first;
    }
    // Which statements run at all with the school's values, and how many rows each reads.
    std::vector<Entry> entries;
    std::map<QString, qint64> readDemo, readRegion, readViews;
    std::map<QString, QString> failures;
    std::map<QString, QString> viewFailures; // ran on the tables, refused through the views
    std::vector<Entry> candidates;
    for (const QString &name : s_sides[0].dataModule->catalogue().names()) {
        if (notTimed.contains(name))
            continue;
        Entry entry;
        entry.name = name;
        entry.built = {name, s_sides[0].dataModule->catalogue().lines(name)};
        candidates.push_back(entry);
    }
    // The texts made in code, with the builders' own sample inputs; the inserts for a pupil of
    // the school (theirs is no pupil at all, which the views refuse), for olympiads he has none
    // of (no such olympiad exists; the change is rolled back).
    const QHash<QString, BuiltStatement> schoolInputs = {
        {QStringLiteral("INSeduUser"), StatementBuilders::eduUser(1001, 9, {990001, 990002, 990003})},
        {QStringLiteral("INSmentor"), StatementBuilders::mentor(1001, {990001, 990002})},
    };
    for (const StatementBuilders::Sample &builder : StatementBuilders::samples()) {
        Entry entry;
        entry.name = builder.name;
        entry.built = schoolInputs.value(builder.name, builder.build(s_sides[0].dataModule->catalogue()));
        candidates.push_back(entry);
    }
    // KEVRAN_SCALE_ONLY: a pattern of the names to run (e.g. "^GETapp|^DYN"), for a closer look.
    const QRegularExpression only(qEnvironmentVariable("KEVRAN_SCALE_ONLY"));
    for (Entry entry : candidates) {
        const QString name = entry.name;
        if (!only.pattern().isEmpty() && !only.match(name).hasMatch())
            continue;
        const QStringList &lines = entry.built.lines;
        entry.select = lines.value(0).trimmed().section(QLatin1Char(' '), 0, 0).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0;
        bool ok = false;
        for (bool nullBound : {false, true}) {
            entry.nullBound = nullBound;
            try {
                const qint64 beforeDemo = rowsRead(*s_sides[0].dataModule);
                runOnce(*s_sides[0].dataModule, entry);
                readDemo[name] = rowsRead(*s_sides[0].dataModule) - beforeDemo - ownReads;
                const qint64 before = rowsRead(*s_sides[1].dataModule);
                runOnce(*s_sides[1].dataModule, entry);
                readRegion[name] = rowsRead(*s_sides[1].dataModule) - before - ownReads;
                try {
                    const qint64 beforeViews = rowsRead(*s_sides[2].dataModule);
                    runOnce(*s_sides[2].dataModule, entry);
                    readViews[name] = rowsRead(*s_sides[2].dataModule) - beforeViews - ownReads;
                } catch (const AppError &e) {
                    entry.views = false;
                    viewFailures[name] = e.message();
                }
                ok = true;
                break;
            } catch (const AppError &e) {
                failures[name] = e.message();
            }
        }
        if (ok) {
            failures.erase(name);
            entries.push_back(entry);
        }
    }

    // One benchmark per statement; each iteration runs it on the demo and on the region, so
    // that both sides meet the same load of the machine. The table takes the fastest run of
    // each side: other work on the machine only ever adds time.
    for (const Entry &entry : entries) {
        const std::string label = entry.name.toStdString();
        benchmark::RegisterBenchmark(label.c_str(), [entry, label](benchmark::State &state) {
            int turn = 0;
            for (auto _ : state) {
                // Which side goes first alternates, so that neither pays for coming second.
                for (int step = 0; step < sideCount; ++step) {
                    const int side = (turn + step) % sideCount;
                    if (side == 2 && !entry.views)
                        continue;
                    QElapsedTimer clock;
                    clock.start();
                    try {
                        runOnce(*s_sides[side].dataModule, entry);
                    } catch (const AppError &e) {
                        state.SkipWithError(qPrintable(e.message()));
                        return;
                    }
                    const double seconds = double(clock.nsecsElapsed()) / 1e9;
                    const std::string key = label + sideKeys[side];
                    auto [it, fresh] = s_times.emplace(key, seconds);
                    if (!fresh)
                        it->second = std::min(it->second, seconds);
                }
                ++turn;
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-34s %10s %10s %7s %10s %7s %12s %12s %12s\n", "statement", "demo, ms", "region, ms", "ratio",
                "views, ms", "views/t", "rows, demo", "rows, region", "rows, views");
    double worst = 0;
    QString worstName;
    // Through the views a statement pays a fixed price besides its rows: the server opens and
    // prepares each view and its conditions (about 0.1 ms a view on an idle server). Statements
    // of a millisecond or more on the tables are held to a ratio; quicker ones to the time added.
    constexpr double viewsFloorMs = 1.0;
    double worstViews = 0;
    QString worstViewsName;
    double worstAdded = 0;
    QString worstAddedName;
    for (const Entry &entry : entries) {
        const std::string base = entry.name.toStdString();
        if (!s_times.count(base + "/demo") || !s_times.count(base + "/region"))
            continue;
        const double demo = s_times[base + "/demo"] * 1e3;
        const double region = s_times[base + "/region"] * 1e3;
        const double ratio = region / std::max(demo, 1e-6);
        const double views = s_times.count(base + "/views") ? s_times[base + "/views"] * 1e3 : 0;
        const double viewsRatio = views / std::max(region, 1e-6);
        if (views > 0 && region >= viewsFloorMs && viewsRatio > worstViews) {
            worstViews = viewsRatio;
            worstViewsName = entry.name;
        }
        if (views > 0 && region < viewsFloorMs && views - region > worstAdded) {
            worstAdded = views - region;
            worstAddedName = entry.name;
        }
        const bool wide = regionWide.contains(entry.name);
        std::printf("%-34s %10.3f %10.3f %7.2f %10.3f %7.2f %12lld %12lld %12lld%s%s\n", qPrintable(entry.name), demo, region,
                    ratio, views, viewsRatio, static_cast<long long>(readDemo[entry.name]),
                    static_cast<long long>(readRegion[entry.name]), static_cast<long long>(readViews[entry.name]), entry.nullBound ? "  (NULL parameters)" : "",
                    wide ? "  region-wide" : "");
        if (!wide && ratio > worst) {
            worst = ratio;
            worstName = entry.name;
        }
    }
    std::printf("\nworst ratio: %.2f (%s); goal: every ratio <= 2\n", worst, qPrintable(worstName));
    std::printf("worst views/tables ratio, statements of %.0f ms or more on the tables: %.2f (%s); goal: every ratio <= 1.2\n",
                viewsFloorMs, worstViews, qPrintable(worstViewsName));
    std::printf("most time the views add to a quicker statement: %.3f ms (%s); goal: at most 1 ms\n", worstAdded,
                qPrintable(worstAddedName));
    for (auto it = regionWide.cbegin(); it != regionWide.cend(); ++it)
        std::printf("region-wide by nature: %s (%s)\n", qPrintable(it.key()), qPrintable(it.value()));
    for (const QString &name : notTimed)
        std::printf("not timed: %s (commits on its own; removes one user by key)\n", qPrintable(name));
    for (const auto &[name, message] : viewFailures)
        std::printf("not through the views (the school's values): %s: %s\n", qPrintable(name), qPrintable(message.simplified()));
    for (const auto &[name, message] : failures)
        std::printf("did not run: %s: %s\n", qPrintable(name), qPrintable(message.simplified()));

    // Plans of the statements that read more than 10,000 rows in the region (another limit
    // from KEVRAN_SCALE_PLAN_ROWS).
    const qint64 planRows = qEnvironmentVariableIntValue("KEVRAN_SCALE_PLAN_ROWS") > 0
        ? qEnvironmentVariableIntValue("KEVRAN_SCALE_PLAN_ROWS") : 10000;
    for (const Entry &entry : entries) {
        if (readRegion[entry.name] <= planRows)
            continue;
        Statement explain(*s_sides[1].dataModule);
        QStringList lines = entry.built.lines;
        lines.prepend(QStringLiteral("EXPLAIN"));
        explain.setLines(lines);
        bindAll(explain, entry.name, entry.nullBound);
        std::printf("\nplan of %s (%lld rows read in the region):\n", qPrintable(entry.name),
                    static_cast<long long>(readRegion[entry.name]));
        try {
            explain.open();
            const QSqlRecord record = explain.query().record();
            for (; !explain.eof(); explain.next()) {
                QStringList cells;
                for (int i = 0; i < record.count(); ++i)
                    cells << record.fieldName(i) + QLatin1Char('=') + explain.query().value(i).toString();
                std::printf("  %s\n", qPrintable(cells.join(QStringLiteral(" | "))));
            }
        } catch (const AppError &e) {
            std::printf("  (no plan: %s)\n", qPrintable(e.message().simplified()));
        }
    }
    // The connections close while Qt is still there.
    for (Side &side : s_sides)
        side.dataModule.reset();
    return 0;
}
