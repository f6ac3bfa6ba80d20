// The success-dynamics report for 1,000 winners x 10 school years x 24 olympiads (720 result
// columns): the report as the window builds it (its statements, the lookup in memory, the
// workbook saved) against fetching the same application rows with one bare statement plus
// libxlsxwriter writing the same cells, in the same run; prints the ratio and the number of
// statements the report sent.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "export/SheetExporter.h"
#include "export/SheetRange.h"
#include "export/Workbook.h"
#include "participants/SuccessDynamics.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <cstdio>

namespace {

TDataSC *s_dataModule = nullptr;
// Filled with olympiad ids 1 to 24 in main before any benchmark runs; both the report's frame and
// the bare statement's IN list come from it.
QList<int> s_olympiads;
// Copied from the exporter of the one report main builds, so it must be filled before Bench::run;
// the bare benchmark reads its rows, columns and merges.
Workbook s_cells; // the report's cells, written again by the library
constexpr int schoolID = 777;
int pupils = 1000; // 10 in quick mode
constexpr int years = 10;

// Seeds school 777, periods 7 to 10, the pupils and their applications, stopping with false at the
// first step that fails; the DELETE drops every application whose period lies outside 1 to 10.
bool addWinners(BenchDatabase &database)
{
    if (!database.exec(QStringLiteral("INSERT INTO `tav_schools` (`id`,`area_id`,`name`,`fullname`,`isActive`) "
                                      "VALUES (777, 4, 'Школа замера', 'Школа для замера отчета', 1)"))
        || !database.exec(QStringLiteral("INSERT INTO `tav_periods` (`id`,`name`,`active`) VALUES "
                                         "(7,'2027-2028',0),(8,'2028-2029',0),(9,'2029-2030',0),(10,'2030-2031',0)"))
        || !database.exec(QStringLiteral("DELETE FROM `tav_application` WHERE `periodID` < 1 OR `periodID` > 10")))
        return false;
    QVariantList ids, surnames;
    for (int p = 1; p <= pupils; ++p) {
        ids << 600000 + p;
        // Zero-padded to four digits: pupil 7 becomes "Победитель0007"; from 10000 on the number
        // simply grows wider.
        surnames << QStringLiteral("Победитель%1").arg(p, 4, 10, QLatin1Char('0'));
    }
    if (!database.batch(QStringLiteral("INSERT INTO `tav_users` (`id`,`roleID`,`surname`,`name`,`patronymic`,`areaID`,`schoolID`) "
                                       "VALUES (?, 4, ?, 'Имя', 'Отчество', 4, 777)"),
                        {ids, surnames}))
        return false;
    // Three applications a year for every pupil, one per stage, in three olympiads; a winner
    // status in the first year for everyone.
    QVariantList users, olympiads, stages, periods, statuses;
    // Three rows per pupil and year: 1,000 pupils × 10 years × 3 = 30,000 applications, sent as
    // one batch.
    for (int p = 1; p <= pupils; ++p) {
        for (int y = 1; y <= years; ++y) {
            const int shifts[3] = {0, 7, 13};
            for (int k = 0; k < 3; ++k) {
                users << 600000 + p;
                // Always lands in 1 to 24; shifts 0, 7 and 13 differ mod 24, so a pupil's three
                // yearly applications name three different olympiads. Example: p=1, y=1, k=1 gives
                // (1+1+7)%24+1 = 10.
                olympiads << (p + y + shifts[k]) % 24 + 1;
                stages << k + 1;
                periods << y;
                // Any other application gets a value from 0 to 12; for p=1, y=2, k=0 that is
                // (7+6)%13 = 0.
                statuses << ((y == 1 && k == 0) ? 5 : (p * 7 + y * 3 + k) % 13);
            }
        }
    }
    return database.batch(QStringLiteral("INSERT INTO `tav_application` (`userID`,`educationlListID`,`levelolimpID`,`periodID`,"
                                         "`areaID`,`statusparticipantID`) VALUES (?, ?, ?, ?, 4, ?)"),
                          {users, olympiads, stages, periods, statuses});
}

void BM_Report(benchmark::State &state)
{
    for (auto _ : state) {
        // Made anew each iteration, so every timed pass sends the report's statements and builds
        // its lookup again.
        SuccessDynamics report(*s_dataModule);
        report.readFrame(s_olympiads);
        report.readPupils();
        SheetExporter exporter(report.layout());
        exporter.build(int(report.pupils().size()), report.rows());
        if (!Bench::saveAndRemove(exporter))
            state.SkipWithError("save failed");
    }
}

void BM_BareQueryAndLibrary(benchmark::State &state)
{
    QStringList ids;
    for (const int id : s_olympiads)
        ids << QString::number(id);
    // The same application rows the report needs, fetched in one statement joining pupils, areas
    // and schools; with 24 olympiads the IN list reads "1,2,...,24".
    const QString text = QStringLiteral(
        "SELECT A.`userID`,B.`surname`,B.`name`,B.`patronymic`,C.`name`,D.`fullname`,A.`educationlListID`,"
        "A.`levelolimpID`,A.`periodID`,A.`statusparticipantID` "
        "FROM `tav_application` A, `tav_users` B, `tav_areas` C, `tav_schools` D "
        "WHERE A.`educationlListID` in (%1) and A.`userID`=B.`id` and A.`areaID`=C.`id` and D.`id`=B.`schoolID` "
        "and B.`schoolID`=%2").arg(ids.join(QLatin1Char(','))).arg(schoolID);
    const QString path = Bench::workDir().filePath(QStringLiteral("direct.xlsx"));
    // The cells as UTF-8 once: the library is given ready texts.
    QList<QList<QByteArray>> cells(s_cells.rowCount() + 1);
    for (int r = 1; r <= s_cells.rowCount(); ++r) {
        cells[r].resize(s_cells.columnCount() + 1);
        for (int c = 1; c <= s_cells.columnCount(); ++c)
            cells[r][c] = s_cells.cell(r, c).toUtf8();
    }
    for (auto _ : state) {
        QSqlQuery query(s_dataModule->database());
        // Forward-only, so the driver need not keep rows already read.
        query.setForwardOnly(true);
        query.exec(text);
        benchmark::DoNotOptimize(Bench::readEveryField(query));

        Bench::LibraryWorkbook book(path);
        lxw_worksheet *sheet = book.sheet();
        lxw_format *heading = book.heading();
        lxw_format *data = book.dataLook();
        // Workbook ranges are 1-based while libxlsxwriter counts from 0, hence the minus one: a
        // merge over row 1 lands on library row 0.
        for (const SheetRange &merge : s_cells.merges())
            worksheet_merge_range(sheet, lxw_row_t(merge.firstRow - 1), lxw_col_t(merge.firstColumn - 1),
                                  lxw_row_t(merge.lastRow - 1), lxw_col_t(merge.lastColumn - 1), "", heading);
        // Widths follow row 1's length; with no rows, value(1) is empty and no width is set. The
        // first six columns get 15, the rest 20.
        for (int c = 1; c < cells.value(1).size(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c - 1), lxw_col_t(c - 1), c <= 6 ? 15 : 20, nullptr);
        for (int r = 1; r < cells.size(); ++r) {
            for (int c = 1; c < cells[r].size(); ++c) {
                // Empty cells are not written, and rows 1 to 6 take the heading look.
                if (!cells[r][c].isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1), cells[r][c].constData(),
                                           r <= 6 ? heading : data);
            }
        }
        // The workbook is written to disk at close, so the save counts inside the timed loop.
        if (!book.close())
            state.SkipWithError("save failed");
    }
}

} // namespace

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    pupils = Bench::size(1000, 10);
    QCoreApplication app(argc, argv);
    AppEnvironment::setBaseDir(Bench::workDir().path());
    QDir(Bench::workDir().path()).mkpath(QStringLiteral("Статистика"));
    BenchDatabase database;
    s_dataModule = database.program("the winners", [&] { return addWinners(database); });
    if (!s_dataModule)
        return 1;
    TDataSC &dataModule = *s_dataModule;
    // Matches the school seeded in addWinners, so the report reads those pupils.
    dataModule.schoolID = schoolID;
    for (int id = 1; id <= 24; ++id)
        s_olympiads << id;

    // One report with the statements counted; its cells are what the library writes.
    int statements = 0;
    // Counts every statement text the one report sends; the hook is cleared right after so the
    // timed runs go without it.
    dataModule.setStatementHook([&statements](const QString &) { ++statements; });
    SuccessDynamics report(dataModule);
    report.readFrame(s_olympiads);
    report.readPupils();
    dataModule.setStatementHook({});
    // Where the time of one report goes: the cell texts alone, the sheet with them, the saving.
    QElapsedTimer phase;
    phase.start();
    {
        // Walks the row source alone, so the cell-text time can be told apart from building the
        // sheet with those texts.
        SheetRow row;
        SheetExporter::RowSource texts = report.rows();
        while (texts(row))
            benchmark::DoNotOptimize(row.values.size());
    }
    // restart() returns the time so far and starts the clock again, giving three separate phases.
    const qint64 textsMs = phase.restart();
    SheetExporter exporter(report.layout());
    exporter.build(int(report.pupils().size()), report.rows());
    const qint64 buildMs = phase.restart();
    QString saved;
    exporter.save(&saved);
    const qint64 saveMs = phase.elapsed();
    QFile::remove(saved);
    std::printf("one report: cell texts %lld ms, sheet built with them %lld ms, saved %lld ms\n", textsMs, buildMs, saveMs);
    s_cells = exporter.workbook();
    // The per-cell figure is 3 + pupils × periods × olympiads × 3: for 1,000 × 10 × 24 that is
    // 720,003.
    std::printf("report: %lld pupils x %lld years x %lld olympiads, %d columns, %d statements sent "
                "(the per-cell way would send %lld)\n",
                qlonglong(report.pupils().size()), qlonglong(report.periods().size()), qlonglong(report.olympiads().size()),
                int(report.lastColumn()), statements,
                3 + qlonglong(report.pupils().size()) * report.periods().size() * report.olympiads().size() * 3);

    Bench::add("BM_BareQueryAndLibrary", BM_BareQueryAndLibrary, 2.0);
    Bench::add("BM_Report", BM_Report, 2.0);
    Bench::run(argc, argv);
    Bench::figure("success report of 1,000 winners x 10 years x 24 olympiads against one fetch and libxlsxwriter",
                  Bench::ms("BM_Report"), Bench::ms("BM_BareQueryAndLibrary"), 1.5);
    return Bench::exitCode();
}
