// The yearly transfer of a 5,000-pupil school through ClassTransfer (named statements, the
// statement hook, one transaction with its retry) against the same set-based statements (the
// count and three updates over the school) as bare prepared QSqlQuery statements in one
// transaction, in the same run; prints the ratio.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "data/AUnitDataSC.h"
#include "school/ClassTransfer.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

TDataSC *s_dataModule = nullptr;
BenchDatabase *s_database = nullptr;
constexpr int schoolID = 778;
int pupils = 5000; // 55 in quick mode

bool exec(const QString &text)
{
    return s_database->exec(text);
}

bool addPupils()
{
    QVariantList ids, surnames, emails, schools;
    for (int n = 1; n <= pupils; ++n) {
        ids << 600000 + n;
        surnames << QStringLiteral("Фамилия%1").arg(n);
        emails << QStringLiteral("transfer%1@bench.ru").arg(n);
        schools << schoolID;
    }
    return s_database->batch(QStringLiteral("INSERT INTO `tav_users` (`id`,`roleID`,`surname`,`name`,`email`,`schoolID`) "
                                            "VALUES (?, 4, ?, 'Имя', ?, ?)"),
                             {ids, surnames, emails, schools})
           && exec(QStringLiteral("INSERT INTO `tav_users4add` (`usersID`,`classStudy`) SELECT `id`, 1 FROM `tav_users` "
                                  "WHERE `schoolID`=%1").arg(schoolID))
           && exec(QStringLiteral("INSERT INTO `tav_application` (`userID`,`educationlListID`,`levelolimpID`,`periodID`,`classStudy`) "
                                  "SELECT `id`, 12, 1, 6, 1 FROM `tav_users` WHERE `schoolID`=%1").arg(schoolID));
}

// Every class from 1 to 11 holds its share of the pupils again, all active.
void resetClasses()
{
    exec(QStringLiteral("UPDATE `tav_users4add` B JOIN `tav_users` A ON A.`id`=B.`usersID` "
                        "SET B.`classStudy`=MOD(A.`id`,11)+1, A.`isActive`=1 WHERE A.`schoolID`=%1").arg(schoolID));
}

void BM_ClassTransfer(benchmark::State &state)
{
    ClassTransfer transfer(*s_dataModule);
    for (auto _ : state) {
        state.PauseTiming();
        resetClasses();
        state.ResumeTiming();
        benchmark::DoNotOptimize(transfer.transferSchool(schoolID));
    }
}

// The least a program doing the same does: the count and the three set-based statements of the
// catalogue, prepared bare on the program's connection, in one transaction.
void BM_BareStatements(benchmark::State &state)
{
    QSqlDatabase db = s_dataModule->database();
    const Bench::BareStatement count(*s_dataModule, QStringLiteral("countPupilsTransfer"));
    const Bench::BareStatement graduates(*s_dataModule, QStringLiteral("transferBlockGraduates"));
    const Bench::BareStatement applications(*s_dataModule, QStringLiteral("transferApplications"));
    const Bench::BareStatement classes(*s_dataModule, QStringLiteral("transferClasses"));
    const QVariantMap school{{QStringLiteral(":schoolID"), schoolID}};
    for (auto _ : state) {
        state.PauseTiming();
        resetClasses();
        state.ResumeTiming();
        db.transaction();
        QSqlQuery counted = count.run(school);
        Bench::readEveryField(counted);
        for (const Bench::BareStatement *step : {&graduates, &applications, &classes}) {
            if (!step->run(school).isActive())
                state.SkipWithError("a bare statement failed");
        }
        db.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    pupils = Bench::size(5000, 55);
    QCoreApplication app(argc, argv);
    BenchDatabase database;
    s_database = &database;
    s_dataModule = database.program("the pupils", addPupils);
    if (!s_dataModule)
        return 1;
    Bench::add("BM_BareStatements", BM_BareStatements, 0, 4);
    Bench::add("BM_ClassTransfer", BM_ClassTransfer, 0, 4);
    Bench::run(argc, argv);
    Bench::figure("yearly class transfer of a 5,000-pupil school against the same set-based statements, bare, in one transaction",
                  Bench::ms("BM_ClassTransfer"), Bench::ms("BM_BareStatements"), 1.3);
    return Bench::exitCode();
}
