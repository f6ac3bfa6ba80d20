// The yearly transfer of a 5,000-pupil school through ClassTransfer (named statements, the
// statement hook, one transaction) against the same selects and updates as bare prepared
// QSqlQuery statements in one transaction, in the same run; prints the ratio.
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

void BM_BareStatements(benchmark::State &state)
{
    QSqlDatabase db = s_dataModule->database();
    for (auto _ : state) {
        state.PauseTiming();
        resetClasses();
        state.ResumeTiming();
        db.transaction();
        QSqlQuery select(db), deactivate(db), move(db), application(db);
        select.prepare(QStringLiteral("SELECT A.`id` FROM `tav_users` A, `tav_users4add` B WHERE A.`schoolID`=? "
                                      "and A.`roleID`=4 and A.`id`=B.`usersID` and B.`classStudy`=? order by A.`id`"));
        deactivate.prepare(QStringLiteral("UPDATE `tav_users` SET `isActive`=0 where `id`=?"));
        move.prepare(QStringLiteral("UPDATE `tav_users4add` SET `classStudy`=? where `usersID`=?"));
        application.prepare(QStringLiteral("UPDATE `tav_application` SET `classStudy`=? WHERE `userID`=? "
                                           "and `periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)"));
        for (int k = 11; k >= 1; --k) {
            select.bindValue(0, schoolID);
            select.bindValue(1, k);
            select.exec();
            QList<int> ids;
            while (select.next())
                ids << select.value(0).toInt();
            for (const int id : ids) {
                if (k == 11) {
                    deactivate.bindValue(0, id);
                    deactivate.exec();
                } else {
                    move.bindValue(0, k + 1);
                    move.bindValue(1, id);
                    move.exec();
                    application.bindValue(0, k + 1);
                    application.bindValue(1, id);
                    application.exec();
                }
            }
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
    Bench::figure("yearly class transfer of a 5,000-pupil school against bare prepared statements",
                  Bench::ms("BM_ClassTransfer"), Bench::ms("BM_BareStatements"), 1.3);
    return Bench::exitCode();
}
