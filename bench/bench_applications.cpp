#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "applications/ApplicationReport.h"
#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "export/SheetExporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

// A school's municipal-stage applications, 3,000 of them spread over 12 olympiads (each pupil in
// three), as the coordinator asks for them: the detailed application of one olympiad and of all
// olympiads at once. As a workbook, against the bare statement plus the library writing the same
// cells (goal: within 1.3 times); and as the page the window makes (its statement, the display
// texts, the page, the temporary file renamed), against a minimal page writer that reads the same
// statement bare, escapes and encodes the same values the same way and writes the page with one
// buffered write (goal: within 1.5 times).
namespace {

int applicationCount = 3000; // 30 in quick mode
constexpr int olympiadCount = 12;
constexpr int olympiadsPerPupil = 3;
constexpr int firstEvent = 960;
constexpr int oneEvent = firstEvent; // the olympiad of the one-olympiad report
constexpr int allEvents = 0;         // the report of every olympiad
TDataSC *s_dataModule = nullptr;

// The olympiads 960 to 971; the pupils of school 12 with additional data; each pupil's
// municipal-stage applications in three olympiads (venue, dates and accompanying person) and the
// teacher who prepared the pupil for each.
bool addApplications(BenchDatabase &database)
{
    const int pupils = applicationCount / olympiadsPerPupil;
    const QString seq = QStringLiteral("seq_1_to_%1").arg(pupils);
    // Pupil p's k-th olympiad: the three are four apart, so they differ, and every olympiad
    // gets a twelfth of the applications.
    const QString applications = QStringLiteral("%1 S JOIN seq_0_to_%2 K").arg(seq).arg(olympiadsPerPupil - 1);
    const QString event = QStringLiteral("%1+MOD(S.seq+4*K.seq,%2)").arg(firstEvent).arg(olympiadCount);
    return database.exec(QStringLiteral("INSERT INTO tav_educationallist (id,nameEdu,ElementarySchool,isActive) "
                                           "SELECT %1+seq,CONCAT('Олимпиада для замера ',seq+1),0,1 FROM seq_0_to_%2")
                             .arg(firstEvent).arg(olympiadCount - 1))
        && database.exec(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,phone,email,schoolID,areaID) "
                                           "SELECT 800000+seq,4,CONCAT('Участникова-',seq),'Мария','Ивановна','+7 900 000-00-00',"
                                           "CONCAT('b',seq,'@bench.ru'),12,4 FROM ") + seq)
        && database.exec(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy,birthday,citizenship,gender,ovz) "
                                           "SELECT 800000+seq,9,'2011-03-04','РФ',seq%2,IF(seq%10=0,1,0) FROM ") + seq)
        && database.exec(QStringLiteral("INSERT INTO tav_usersmentor (usersID,educationListID,periodsID,usersmentortypeID,surname,name,"
                                           "patronymic,placeOfwork,postWork) SELECT 800000+S.seq,%1,6,1,'Наставникова','Ольга','Петровна',"
                                           "'МБОУ «СОШ № 1 г. Красноборска»','учитель' FROM %2").arg(event, applications))
        && database.exec(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,areaID,koordID,"
                                           "actionareaID,hotel,dateIn,dateOut,maintainerID,statusparticipantID,result,classStudy,classPart) "
                                           "SELECT 800000+S.seq,%1,2,6,4,101,4,MOD(S.seq,2),'2026-11-24','2026-11-26',2,4,0,9,10 FROM %2")
                                .arg(event, applications));
}

ApplicationReport fullReport(int eventId)
{
    return eventId == allEvents
        ? ApplicationReport(*s_dataModule, ApplicationReport::Form::Full, allEvents, QString::fromUtf8(ApplicationReport::allEvents))
        : ApplicationReport(*s_dataModule, ApplicationReport::Form::Full, eventId, QStringLiteral("Олимпиада для замера 1"));
}

// The report's rows read bare: the query on them, and where the report's fields stand in them.
struct BareRows
{
    QSqlQuery query;
    QList<int> columns;
};

// The report's statement as a bare program runs it.
struct BareReport
{
    explicit BareReport(int eventId)
        : text(fullReport(eventId).statementLines().join(QLatin1Char('\n'))),
          parameters(fullReport(eventId).parameters()), fields(fullReport(eventId).fields())
    {
    }

    QString text;
    QVariantMap parameters;
    QStringList fields;

    // Runs it forward only; nothing, with the benchmark stopped, when it failed.
    std::optional<BareRows> run(benchmark::State &state) const
    {
        BareRows rows{QSqlQuery(s_dataModule->database()), {}};
        rows.query.setForwardOnly(true);
        rows.query.prepare(text);
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            rows.query.bindValue(QLatin1Char(':') + it.key(), it.value());
        if (!rows.query.exec()) {
            state.SkipWithError("statement failed");
            return std::nullopt;
        }
        for (const QString &field : fields)
            rows.columns << rows.query.record().indexOf(field);
        return rows;
    }
};

template <int eventId>
void BM_FullWorkbook(benchmark::State &state)
{
    AppEnvironment::setBaseDir(Bench::workDir().path());
    QDir(Bench::workDir().path()).mkpath(QString::fromUtf8(ApplicationReport::folder));
    for (auto _ : state) {
        const ApplicationReport report = fullReport(eventId);
        SheetExporter exporter(report.sheetLayout());
        exporter.build(ApplicationReport::sheetRows(report.rows()));
        if (!Bench::saveAndRemove(exporter))
            state.SkipWithError("save failed");
    }
}

// The same statement read bare, and the same cells with the same looks written by the library.
template <int eventId>
void BM_BareStatementAndLibrary(benchmark::State &state)
{
    const BareReport bare(eventId);
    const SheetLayout layout = fullReport(eventId).sheetLayout();
    const QString path = Bench::workDir().filePath(QStringLiteral("direct.xlsx"));
    for (auto _ : state) {
        std::optional<BareRows> result = bare.run(state);
        if (!result)
            break;

        Bench::LibraryWorkbook book(path);
        lxw_worksheet *sheet = book.sheet();
        lxw_format *heading = book.heading();
        lxw_format *rotated = workbook_add_format(book.book());
        format_set_bold(rotated);
        format_set_text_wrap(rotated);
        format_set_align(rotated, LXW_ALIGN_CENTER);
        format_set_border(rotated, LXW_BORDER_THIN);
        format_set_rotation(rotated, 90);
        QList<lxw_format *> looks;
        for (int c = 1; c <= 38; ++c) {
            lxw_format *look = book.dataLook(c == 5 || c == 7 || c == 10 || c == 16 || c == 18 || c == 32,
                                             c >= 22 && c <= 28 ? 0xF9FFB8 : -1);
            if (c == 9 || c == 13 || c == 26 || c == 34)
                format_set_font_size(look, 8);
            looks << look;
        }
        lxw_format *redLook = book.dataLook();
        format_set_bold(redLook);
        format_set_font_color(redLook, 0xFF0000);
        book.mergeTitles(layout.titleRows, 37);
        worksheet_merge_range(sheet, 3, 0, 3, 20, "Участник", heading);
        worksheet_merge_range(sheet, 3, 21, 3, 27, "Учитель (наставник), подготовивший участника", heading);
        worksheet_merge_range(sheet, 3, 28, 3, 37, "Сопровождающий", heading);
        for (int c = 0; c < 38; ++c) {
            worksheet_write_string(sheet, 4, lxw_col_t(c), layout.columns.at(c).heading.toUtf8().constData(),
                                   c == 6 || c == 7 || c == 9 || c == 10 || c == 11 || c == 13 || c == 15 || c == 17 || c == 31
                                       ? rotated : heading);
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), layout.columns.at(c).width, nullptr);
        }
        worksheet_set_row(sheet, 4, 120, nullptr);
        lxw_row_t row = 5;
        int n = 0;
        while (result->query.next()) {
            worksheet_write_string(sheet, row, 0, QByteArray::number(++n).constData(), looks.at(0));
            for (int v = 0; v < result->columns.size(); ++v) {
                const QString value = ApplicationReport::displayText(result->query.value(result->columns.at(v)));
                worksheet_write_string(sheet, row, lxw_col_t(v + 1), value.toUtf8().constData(),
                                       v == 6 && value == QStringLiteral("Имеются") ? redLook : looks.at(v + 1));
            }
            ++row;
        }
        if (!book.close())
            state.SkipWithError("save failed");
    }
}

// The page as the window makes it: the rows read through the report, the page written.
template <int eventId>
void BM_FullPage(benchmark::State &state)
{
    const QString path = Bench::workDir().filePath(QStringLiteral("page.html"));
    for (auto _ : state) {
        const ApplicationReport report = fullReport(eventId);
        QString error;
        if (!report.writeHtml(path, report.rows(), &error))
            state.SkipWithError("page failed");
        QFile::remove(path); // a page is never overwritten
    }
}

// The least a page writer does: the same statement read bare, each value's display text escaped
// and encoded as the page needs it, one table row per application, one buffered write.
template <int eventId>
void BM_MinimalPage(benchmark::State &state)
{
    const BareReport bare(eventId);
    const QByteArray head = fullReport(eventId).page({});
    const QByteArray tail("</table>\r\n</body>\r\n</form>\r\n</html>\r\n");
    const QString path = Bench::workDir().filePath(QStringLiteral("minimal.html"));
    for (auto _ : state) {
        std::optional<BareRows> result = bare.run(state);
        if (!result)
            break;
        QByteArray out = head.left(head.size() - tail.size());
        int n = 0;
        while (result->query.next()) {
            out.append("<tr>\r\n<td>");
            out.append(QByteArray::number(++n));
            out.append(".</td>\r\n");
            for (const int column : result->columns) {
                out.append("<td>");
                out.append(ApplicationReport::encodeWindows1251(
                    ApplicationReport::escapeHtml(ApplicationReport::displayText(result->query.value(column)))));
                out.append("</td>\r\n");
            }
            out.append("</tr>\r\n");
        }
        out.append(tail);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
            state.SkipWithError("write failed");
        file.close();
        QFile::remove(path);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    applicationCount = Bench::size(3000, 30);
    QCoreApplication app(argc, argv);
    BenchDatabase database;
    s_dataModule = database.program("the applications", [&] { return addApplications(database); });
    if (!s_dataModule)
        return 1;
    s_dataModule->userID = 101;
    s_dataModule->schoolID = 12;
    // The report of all olympiads lists every application (the demo school's own too), the
    // olympiad's report only its own: a twelfth of those added.
    const int oneCount = fullReport(oneEvent).count();
    const int allCount = fullReport(allEvents).count();
    if (allCount < applicationCount || oneCount * olympiadCount < applicationCount - olympiadCount
        || oneCount * olympiadCount > applicationCount + olympiadCount) {
        std::fprintf(stderr, "the reports list %d applications of one olympiad and %d of all, %d added\n", oneCount,
                     allCount, applicationCount);
        return 1;
    }
    std::printf("applications: %d in all olympiads' report, %d in one olympiad's\n", allCount, oneCount);
    Bench::add("BM_FullWorkbookOne", BM_FullWorkbook<oneEvent>);
    Bench::add("BM_BareStatementAndLibraryOne", BM_BareStatementAndLibrary<oneEvent>);
    Bench::add("BM_FullWorkbookAll", BM_FullWorkbook<allEvents>);
    Bench::add("BM_BareStatementAndLibraryAll", BM_BareStatementAndLibrary<allEvents>);
    Bench::add("BM_FullPageOne", BM_FullPage<oneEvent>);
    Bench::add("BM_MinimalPageOne", BM_MinimalPage<oneEvent>);
    Bench::add("BM_FullPageAll", BM_FullPage<allEvents>);
    Bench::add("BM_MinimalPageAll", BM_MinimalPage<allEvents>);
    Bench::run(argc, argv);
    Bench::figure("detailed workbook of one olympiad (250 of 3,000 applications in 12 olympiads) against the bare statement and libxlsxwriter",
                  Bench::ms("BM_FullWorkbookOne"), Bench::ms("BM_BareStatementAndLibraryOne"), 1.3);
    Bench::figure("detailed workbook of all olympiads (3,000 applications in 12 olympiads and the demo's) against the bare statement and libxlsxwriter",
                  Bench::ms("BM_FullWorkbookAll"), Bench::ms("BM_BareStatementAndLibraryAll"), 1.3);
    Bench::figure("page of one olympiad (250 of 3,000 applications) against a minimal page writer (same rows, same escaping, one write)",
                  Bench::ms("BM_FullPageOne"), Bench::ms("BM_MinimalPageOne"), 1.5);
    Bench::figure("page of all olympiads (3,000 applications and the demo's) against a minimal page writer (same rows, same escaping, one write)",
                  Bench::ms("BM_FullPageAll"), Bench::ms("BM_MinimalPageAll"), 1.5);
    return Bench::exitCode();
}
