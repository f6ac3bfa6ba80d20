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

namespace {

TDataSC *s_dataModule = nullptr;
int s_pupils = 5000; // 50 in quick mode
constexpr int schoolID = 777;
constexpr int classStudy = 9;

bool addPupils(BenchDatabase &database, int count)
{
    QVariantList ids, surnames, emails, schools, active, minutes;
    for (int n = 1; n <= count; ++n) {
        ids << 500000 + n;
        surnames << QStringLiteral("Фамилия%1").arg(n);
        emails << QStringLiteral("pupil%1@bench.ru").arg(n);
        schools << schoolID;
        active << int(n % 7 != 0);
        minutes << n;
    }
    return database.batch(QStringLiteral("INSERT INTO `tav_users` (`id`,`roleID`,`surname`,`name`,`patronymic`,`email`,"
                                         "`schoolID`,`isActive`,`dateCreate`) "
                                         "VALUES (?, 4, ?, 'Имя', 'Отчество', ?, ?, ?, NOW() - INTERVAL ? MINUTE)"),
                          {ids, surnames, emails, schools, active, minutes})
        && database.exec(QStringLiteral("INSERT INTO `tav_users4add` (`usersID`,`classStudy`,`ovz`) "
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
    const Bench::BareStatement list(*s_dataModule, QStringLiteral("GETListPartRegion"));
    const QVariantMap values{{QStringLiteral(":schoolID"), schoolID}, {QStringLiteral(":classStudy"), classStudy}};
    for (auto _ : state) {
        QSqlQuery query = list.run(values);
        benchmark::DoNotOptimize(Bench::readEveryField(query));
    }
}

} // namespace

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    s_pupils = Bench::size(5000, 50);
    QCoreApplication app(argc, argv);
    BenchDatabase database;
    s_dataModule = database.program("the pupils", [&] { return addPupils(database, s_pupils); });
    if (!s_dataModule)
        return 1;

    Bench::add("BM_BareQuery", BM_BareQuery);
    Bench::add("BM_GridModel", BM_GridModel);
    Bench::run(argc, argv);
    Bench::figure("5,000-pupil list through the grid model against a bare QSqlQuery", Bench::ms("BM_GridModel"),
                  Bench::ms("BM_BareQuery"), 1.5);
    return Bench::exitCode();
}
