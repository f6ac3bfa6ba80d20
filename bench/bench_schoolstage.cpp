// The school stage at 2,000 applications of one olympiad, each measured against a baseline in
// the same run, with the ratios printed at the end:
//  - the rating: the list read through the grid model and "Применить к рейтингу" (rule class,
//    one transaction) against the bare statements (the list query and three UPDATEs);
//  - the rating export with its mentor lookup against writing the same sheet from rows made
//    beforehand (the cost of finding the mentors: one statement, no query per row);
//  - loading a 2,000-row workbook against reading the same workbook and writing its 2,000 scores
//    with one bare statement in one transaction (the workbook read alone is still measured).
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "export/SheetExporter.h"
#include "export/Workbook.h"
#include "export/XlsxReader.h"
#include "schoolstage/RatingExport.h"
#include "schoolstage/SchoolRating.h"
#include "schoolstage/ScoreImport.h"
#include "ui/GridModel.h"

#include <QCoreApplication>
#include <QLocale>
#include <QHash>
#include <QSqlQuery>
#include <cstdio>

namespace {

TDataSC *s_dataModule = nullptr;
QString s_workbook;
constexpr int schoolID = 777;
constexpr int eduID = 12;
int pupils = 2000; // 20 in quick mode

bool prepare(BenchDatabase &database)
{
    if (!database.exec(QStringLiteral("INSERT INTO `tav_schools` (`id`,`area_id`,`name`,`fullname`) VALUES "
                                      "(%1,4,'Школа','Полное имя школы')").arg(schoolID)))
        return false;
    QVariantList ids, surnames, schools;
    for (int n = 1; n <= pupils; ++n) {
        ids << 600000 + n;
        surnames << QStringLiteral("Фамилия%1").arg(n);
        schools << schoolID;
    }
    if (!database.batch(QStringLiteral("INSERT INTO `tav_users` (`id`,`roleID`,`surname`,`name`,`patronymic`,`schoolID`,`areaID`) "
                                       "VALUES (?, 4, ?, 'Имя', 'Отчество', ?, 4)"),
                        {ids, surnames, schools}))
        return false;
    const QString school = QString::number(schoolID);
    return database.exec(QStringLiteral("INSERT INTO `tav_users4add` (`usersID`,`classStudy`,`gender`,`ovz`) "
                                        "SELECT `id`, 9, MOD(`id`,2), 0 FROM `tav_users` WHERE `schoolID`=") + school)
        && database.exec(QStringLiteral("INSERT INTO `tav_application` (`userID`,`educationlListID`,`levelolimpID`,`periodID`,"
                                        "`classStudy`,`result`) SELECT `id`, %1, 1, 6, 9, MOD(`id`*7, 100) FROM `tav_users` "
                                        "WHERE `schoolID`=").arg(eduID) + school)
        && database.exec(QStringLiteral("INSERT INTO `tav_usersmentor` (`usersID`,`educationListID`,`periodsID`,`surname`,`name`,"
                                        "`patronymic`,`placeOfwork`,`postWork`) SELECT `id`, %1, 6, 'Наставник', 'Имя', 'Отчество', "
                                        "'Школа', 'Учитель' FROM `tav_users` WHERE `schoolID`=").arg(eduID) + school);
}

RatingFilter filter()
{
    return RatingFilter{eduID, {9}, -1, -1};
}

// Opens the rating list of the school as the window does.
void openRatingList(Statement &list)
{
    list.bind(QStringLiteral("SCHOOLID"), schoolID);
    filter().bindList(list);
    list.open();
}

void BM_RatingWindow(benchmark::State &state)
{
    SchoolRating rating(*s_dataModule);
    for (auto _ : state) {
        Statement list(*s_dataModule, QStringLiteral("GETcreateRaitngFinal"));
        openRatingList(list);
        GridModel model;
        model.setRows(list.takeQuery());
        if (model.rowCount() != pupils)
            state.SkipWithError("the list does not hold every application");
        benchmark::DoNotOptimize(rating.apply(filter(), RatingRule::Thresholds{50, 74.99, 75}));
    }
}

void BM_RatingBare(benchmark::State &state)
{
    const Bench::BareStatement list(*s_dataModule, QStringLiteral("GETcreateRaitngFinal"));
    const QVariantMap values{{QStringLiteral(":schoolID"), schoolID}, {QStringLiteral(":eduID"), eduID},
                             {QStringLiteral(":classList"), QStringLiteral("9")}, {QStringLiteral(":gender"), -1},
                             {QStringLiteral(":ovz"), -1}};
    for (auto _ : state) {
        QSqlQuery query = list.run(values);
        QStringList ids;
        Bench::readEveryField(query, [&ids](const QSqlQuery &row) { ids << row.value(0).toString(); });
        const QString in = ids.join(QLatin1Char(','));
        s_dataModule->database().transaction();
        QSqlQuery update(s_dataModule->database());
        update.exec(QStringLiteral("UPDATE `tav_winnermo` SET `prizeWinnerMin`=50,`prizeWinnerMax`=74.99,`Winner`=75 "
                                   "WHERE `areaID`=4 and `eduID`=%1").arg(eduID));
        update.exec(QStringLiteral("UPDATE `tav_application` SET `statusparticipantID`=2 WHERE `id` in (%1)").arg(in));
        update.exec(QStringLiteral("UPDATE `tav_application` SET `statusparticipantID`=5 WHERE `result`>=75 and `id` in (%1)").arg(in));
        update.exec(QStringLiteral("UPDATE `tav_application` SET `statusparticipantID`=11 WHERE `result`>=50 and `result`<=74.99 "
                                   "and `id` in (%1)").arg(in));
        s_dataModule->database().commit();
    }
}

QList<RatingExport::ListRow> listRows()
{
    Statement list(*s_dataModule, QStringLiteral("GETcreateRaitngFinal"));
    openRatingList(list);
    QList<RatingExport::ListRow> rows;
    for (; !list.eof(); list.next())
        rows << RatingExport::ListRow{list.intValue(QStringLiteral("userID")), list.textValue(QStringLiteral("fullname")),
                                      list.textValue(QStringLiteral("fio")), list.textValue(QStringLiteral("classStudy")),
                                      list.textValue(QStringLiteral("result")), list.textValue(QStringLiteral("nameStatus"))};
    return rows;
}

// Both write the same sheet; the baseline has the rows with their mentors made beforehand, so
// the difference is the cost of finding the mentors.
void exportRating(benchmark::State &state, bool lookUpMentors)
{
    const QList<RatingExport::ListRow> list = listRows();
    const QList<SheetRow> prepared = RatingExport::rows(*s_dataModule, eduID, list);
    int n = 0;
    for (auto _ : state) {
        SheetExporter exporter(RatingExport::layout(*s_dataModule, QStringLiteral("Математика")));
        exporter.build(lookUpMentors ? RatingExport::rows(*s_dataModule, eduID, list) : prepared);
        exporter.workbook().save(Bench::workDir().filePath(QStringLiteral("rating%1.xlsx").arg(n++)));
    }
}

void BM_ExportWithMentors(benchmark::State &state) { exportRating(state, true); }
void BM_ExportWithoutMentors(benchmark::State &state) { exportRating(state, false); }

void BM_ReadWorkbook(benchmark::State &state)
{
    for (auto _ : state) {
        XlsxReader sheet;
        sheet.open(s_workbook);
        for (int row = 2; !sheet.cell(row, 1).isEmpty(); ++row)
            benchmark::DoNotOptimize(sheet.cell(row, 2));
    }
}

// The least a program loading the same workbook does: read it, find each name's application in a
// table made beforehand, and write the 2,000 scores with one bare statement (the pairs as one
// bound JSON text) in one transaction.
void BM_ReadAndWriteBare(benchmark::State &state)
{
    QHash<QString, int> idOfName;
    {
        const QList<RatingExport::ListRow> rows = listRows();
        Statement ids(*s_dataModule, QStringLiteral("GETcreateRaitngFinal"));
        openRatingList(ids);
        for (int i = 0; !ids.eof() && i < rows.size(); ids.next(), ++i)
            idOfName.insert(rows[i].fio, ids.intValue(QStringLiteral("id")));
    }
    QSqlDatabase db = s_dataModule->database();
    for (auto _ : state) {
        XlsxReader sheet;
        sheet.open(s_workbook);
        QStringList pairs;
        for (int row = 2; !sheet.cell(row, 1).isEmpty(); ++row)
            pairs << QStringLiteral("[%1,%2]").arg(idOfName.value(sheet.cell(row, 1)))
                         .arg(QString(sheet.cell(row, 2)).replace(QLatin1Char(','), QLatin1Char('.')));
        db.transaction();
        QSqlQuery write(db);
        write.prepare(QStringLiteral("UPDATE `tav_application` A JOIN JSON_TABLE(:scores, '$[*]' COLUMNS("
                                     "`id` INT PATH '$[0]', `r` DOUBLE PATH '$[1]')) J ON A.`id`=J.`id` SET A.`result`=J.`r`"));
        write.bindValue(QStringLiteral(":scores"), QLatin1Char('[') + pairs.join(QLatin1Char(',')) + QLatin1Char(']'));
        if (!write.exec() || write.numRowsAffected() < 0)
            state.SkipWithError("the bare statement failed");
        db.commit();
    }
}

void BM_ImportWorkbook(benchmark::State &state)
{
    QList<ScoreImport::Pupil> list;
    for (const RatingExport::ListRow &row : listRows())
        list << ScoreImport::Pupil{0, row.fio};
    Statement ids(*s_dataModule, QStringLiteral("GETcreateRaitngFinal"));
    openRatingList(ids);
    for (int i = 0; !ids.eof(); ids.next(), ++i)
        list[i].applicationId = ids.intValue(QStringLiteral("id"));
    ScoreImport import(*s_dataModule);
    for (auto _ : state) {
        XlsxReader sheet;
        sheet.open(s_workbook);
        if (import.run(sheet, list).written != pupils)
            state.SkipWithError("not every score was written");
    }
}

} // namespace

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    pupils = Bench::size(2000, 20);
    QCoreApplication app(argc, argv);
    // The program reads typed and imported numbers in its Russian format ("2,5"), as the
    // workbook of this benchmark writes them.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    BenchDatabase database;
    s_dataModule = database.program("the applications", [&] { return prepare(database); });
    if (!s_dataModule)
        return 1;
    s_dataModule->userID = 101;
    s_dataModule->schoolID = schoolID;
    Workbook book;
    int row = 2;
    for (const RatingExport::ListRow &item : listRows()) {
        book.setCell(row, 1, item.fio);
        book.setCell(row, 2, QStringLiteral("%1,5").arg(row % 100));
        ++row;
    }
    s_workbook = Bench::workDir().filePath(QStringLiteral("scores.xlsx"));
    if (!book.save(s_workbook)) {
        std::fputs("could not write the workbook\n", stderr);
        return 1;
    }

    Bench::add("BM_RatingBare", BM_RatingBare);
    Bench::add("BM_RatingWindow", BM_RatingWindow);
    Bench::add("BM_ExportWithoutMentors", BM_ExportWithoutMentors);
    Bench::add("BM_ExportWithMentors", BM_ExportWithMentors);
    Bench::add("BM_ReadWorkbook", BM_ReadWorkbook);
    Bench::add("BM_ReadAndWriteBare", BM_ReadAndWriteBare);
    Bench::add("BM_ImportWorkbook", BM_ImportWorkbook);
    Bench::run(argc, argv);
    Bench::figure("rating of 2,000 applications (open + apply) against bare statements", Bench::ms("BM_RatingWindow"),
                  Bench::ms("BM_RatingBare"), 1.5);
    Bench::figure("rating export of 2,000 rows with the mentor lookup against the same sheet without it",
                  Bench::ms("BM_ExportWithMentors"), Bench::ms("BM_ExportWithoutMentors"), 1.3);
    Bench::figure("import of a 2,000-row workbook against reading it and writing the scores with one bare statement",
                  Bench::ms("BM_ImportWorkbook"), Bench::ms("BM_ReadAndWriteBare"), 2.0);
    return Bench::exitCode();
}
