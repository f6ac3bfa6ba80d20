// Opening a 5,000-pupil class list through the list windows' model (the named statement, its
// binding, the grid model fetching every row and every cell's display text) against a bare QSqlQuery that executes the
// same statement and reads every field, in the same run; prints the ratio.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "ui/GridModel.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

TDataSC *s_dataModule = nullptr;
int s_pupils = 5000; // 50 in quick mode
constexpr int schoolID = 777;
constexpr int classStudy = 9;

bool addPupils(BenchDatabase &database, int count)
{
    QSqlQuery query(database.admin());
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
        if (model.rowCount() != s_pupils)
            state.SkipWithError("the list does not hold every pupil");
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

} // namespace

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    QCoreApplication app(argc, argv);
    BenchDatabase database;
    if (!database.isRunning()) {
        std::fputs("could not start MariaDB for the benchmark\n", stderr);
        return 1;
    }
    s_pupils = Bench::size(5000, 50);
    if (!database.prepare([&] { return addPupils(database, s_pupils); })) {
        std::fputs("could not add the pupils\n", stderr);
        return 1;
    }
    TDataSC dataModule(database.profiles());
    if (!database.connect(dataModule))
        return 1;
    s_dataModule = &dataModule;

    Bench::add("BM_BareQuery", BM_BareQuery);
    Bench::add("BM_GridModel", BM_GridModel);
    Bench::run(argc, argv);
    Bench::figure("5,000-pupil list through the grid model against a bare QSqlQuery", Bench::ms("BM_GridModel"),
                  Bench::ms("BM_BareQuery"), 1.5);
    return Bench::exitCode();
}
