// Opening a 5,000-pupil class list through the list windows' model (the named statement, its
// binding, the grid model fetching every row and every cell's display text) against a bare QSqlQuery that executes the
// same statement and reads every field, in the same run; prints the ratio.
#include "BenchDatabase.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "ui/GridModel.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

TDataSC *s_dataModule = nullptr;
double s_seconds[2] = {0, 0};
int s_runs[2] = {0, 0};
constexpr int schoolID = 777;
constexpr int classStudy = 9;

bool addPupils(TDataSC &dataModule, int count)
{
    QSqlQuery query(dataModule.database());
    query.prepare(QStringLiteral(
        "INSERT INTO `tav_users` (`id`,`roleID`,`surname`,`name`,`patronymic`,`email`,`schoolID`,`isActive`,`dateCreate`) "
        "VALUES (?, 4, ?, 'Имя', 'Отчество', ?, ?, ?, NOW() - INTERVAL ? MINUTE)"));
    QVariantList ids, surnames, emails, schools, active, minutes;
    for (int n = 1; n <= count; ++n) {
        ids << 500000 + n;
        surnames << QStringLiteral("Фамилия%1").arg(n);
        emails << QStringLiteral("pupil%1@bench.ru").arg(n);
        schools << schoolID;
        active << int(n % 7 != 0);
        minutes << n;
    }
    for (const QVariantList &values : {ids, surnames, emails, schools, active, minutes})
        query.addBindValue(values);
    if (!query.execBatch())
        return false;
    return query.exec(QStringLiteral("INSERT INTO `tav_users4add` (`usersID`,`classStudy`,`ovz`) "
                                     "SELECT `id`, %1, MOD(`id`, 11) = 0 FROM `tav_users` WHERE `schoolID`=%2")
                          .arg(classStudy)
                          .arg(schoolID));
}

void BM_GridModel(benchmark::State &state)
{
    for (auto _ : state) {
        Statement statement(*s_dataModule, QStringLiteral("GETListPartRegion"));
        statement.bind(QStringLiteral("SCHOOLID"), schoolID);
        statement.bind(QStringLiteral("CLASSSTUDY"), classStudy);
        statement.open();
        GridModel model;
        model.setRows(statement.takeQuery());
        if (model.rowCount() != 5000)
            state.SkipWithError("the list does not hold the 5,000 pupils");
        // Every cell as the grid would show it, so both sides read every value.
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
    }
}

void BM_BareQuery(benchmark::State &state)
{
    const QString text = s_dataModule->catalogue().lines(QStringLiteral("GETListPartRegion")).join(QLatin1Char('\n'));
    for (auto _ : state) {
        QSqlQuery query(s_dataModule->database());
        query.prepare(text);
        query.bindValue(QStringLiteral(":schoolID"), schoolID);
        query.bindValue(QStringLiteral(":classStudy"), classStudy);
        query.exec();
        int rows = 0;
        const int fields = query.record().count();
        while (query.next()) {
            for (int i = 0; i < fields; ++i)
                benchmark::DoNotOptimize(query.value(i));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_GridModel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Keeps the real time per iteration of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const int slot = run.benchmark_name().find("GridModel") != std::string::npos ? 1 : 0;
            s_seconds[slot] = run.GetAdjustedRealTime();
            s_runs[slot] = 1;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchDatabase database;
    if (!database.isRunning()) {
        std::fputs("could not start MariaDB for the benchmark\n", stderr);
        return 1;
    }
    TDataSC dataModule(database.profiles());
    dataModule.changeNET(NetInternet);
    s_dataModule = &dataModule;
    if (!addPupils(dataModule, 5000)) {
        std::fputs("could not add the pupils\n", stderr);
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (s_runs[0] && s_runs[1]) {
        std::printf("5,000-pupil list: grid model %.2f ms, bare QSqlQuery %.2f ms, ratio %.2f\n", s_seconds[1],
                    s_seconds[0], s_seconds[1] / s_seconds[0]);
    }
    return 0;
}
