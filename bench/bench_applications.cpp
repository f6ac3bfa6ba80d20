#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "applications/ApplicationReport.h"
#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "export/SheetExporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>

// The detailed application of 3,000 pupils as a workbook, against the bare statement plus the
// library writing the same cells (goal: within 1.3 times); and the page of the same rows as the
// window makes it (its statement, the display texts, the page, the temporary file renamed),
// against a minimal page writer that reads the same statement bare, escapes and encodes the
// same values the same way and writes the page with one buffered write (goal: within 1.5 times).
namespace {

int pupilCount = 3000; // 30 in quick mode
constexpr int event = 960;
TDataSC *s_dataModule = nullptr;

QTemporaryDir &baseDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The pupils (3,000) of school 12 with additional data, a teacher, and a municipal-stage application
// with venue, dates and accompanying person.
bool addApplications(BenchDatabase &database)
{
    const QString seq = QStringLiteral("seq_1_to_%1").arg(pupilCount);
    return database.exec(QStringLiteral("INSERT INTO tav_educationallist (id,nameEdu,ElementarySchool,isActive) "
                                           "VALUES (960,'Олимпиада для замера',0,1)"))
        && database.exec(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,phone,email,schoolID,areaID) "
                                           "SELECT 800000+seq,4,CONCAT('Участникова-',seq),'Мария','Ивановна','+7 900 000-00-00',"
                                           "CONCAT('b',seq,'@bench.ru'),12,4 FROM ") + seq)
        && database.exec(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy,birthday,citizenship,gender,ovz) "
                                           "SELECT 800000+seq,9,'2011-03-04','РФ',seq%2,IF(seq%10=0,1,0) FROM ") + seq)
        && database.exec(QStringLiteral("INSERT INTO tav_usersmentor (usersID,educationListID,periodsID,usersmentortypeID,surname,name,"
                                           "patronymic,placeOfwork,postWork) SELECT 800000+seq,960,6,1,'Наставникова','Ольга','Петровна',"
                                           "'МБОУ «СОШ № 1 г. Красноборска»','учитель' FROM ") + seq)
        && database.exec(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,areaID,koordID,"
                                           "actionareaID,hotel,dateIn,dateOut,maintainerID,statusparticipantID,result,classStudy,classPart) "
                                           "SELECT 800000+seq,960,2,6,4,101,4,seq%2,'2026-11-24','2026-11-26',2,4,0,9,10 FROM ") + seq);
}

ApplicationReport fullReport()
{
    return ApplicationReport(*s_dataModule, ApplicationReport::Form::Full, event, QStringLiteral("Олимпиада для замера"));
}

void BM_FullWorkbook(benchmark::State &state)
{
    AppEnvironment::setBaseDir(baseDir().path());
    QDir(baseDir().path()).mkpath(QString::fromUtf8(ApplicationReport::folder));
    for (auto _ : state) {
        const ApplicationReport report = fullReport();
        SheetExporter exporter(report.sheetLayout());
        exporter.build(ApplicationReport::sheetRows(report.rows()));
        QString path;
        if (!exporter.save(&path))
            state.SkipWithError("save failed");
        QFile::remove(path);
    }
}

// The same statement read bare, and the same cells with the same looks written by the library.
void BM_BareStatementAndLibrary(benchmark::State &state)
{
    const QString text = fullReport().statementLines().join(QLatin1Char('\n'));
    const QVariantMap parameters = fullReport().parameters();
    const QStringList fields = fullReport().fields();
    const SheetLayout layout = fullReport().sheetLayout();
    const QByteArray path = QFile::encodeName(baseDir().filePath(QStringLiteral("direct.xlsx")));
    for (auto _ : state) {
        QSqlQuery query(s_dataModule->database());
        query.setForwardOnly(true);
        query.prepare(text);
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
        if (!query.exec()) {
            state.SkipWithError("statement failed");
            break;
        }
        QList<int> columns;
        for (const QString &field : fields)
            columns << query.record().indexOf(field);

        lxw_workbook *book = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Лист1");
        lxw_format *heading = workbook_add_format(book);
        format_set_bold(heading);
        format_set_text_wrap(heading);
        format_set_align(heading, LXW_ALIGN_CENTER);
        format_set_align(heading, LXW_ALIGN_VERTICAL_CENTER);
        format_set_border(heading, LXW_BORDER_THIN);
        lxw_format *rotated = workbook_add_format(book);
        format_set_bold(rotated);
        format_set_text_wrap(rotated);
        format_set_align(rotated, LXW_ALIGN_CENTER);
        format_set_border(rotated, LXW_BORDER_THIN);
        format_set_rotation(rotated, 90);
        auto data = [book](bool centred, bool small, bool yellow, bool red) {
            lxw_format *f = workbook_add_format(book);
            format_set_text_wrap(f);
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
            format_set_border(f, LXW_BORDER_THIN);
            if (centred)
                format_set_align(f, LXW_ALIGN_CENTER);
            if (small)
                format_set_font_size(f, 8);
            if (yellow) {
                format_set_pattern(f, LXW_PATTERN_SOLID);
                format_set_bg_color(f, 0xF9FFB8);
            }
            if (red) {
                format_set_bold(f);
                format_set_font_color(f, 0xFF0000);
            }
            return f;
        };
        QList<lxw_format *> looks;
        for (int c = 1; c <= 38; ++c)
            looks << data(c == 5 || c == 7 || c == 10 || c == 16 || c == 18 || c == 32,
                          c == 9 || c == 13 || c == 26 || c == 34, c >= 22 && c <= 28, false);
        lxw_format *redLook = data(false, false, false, true);
        for (int r = 0; r < 3; ++r)
            worksheet_merge_range(sheet, lxw_row_t(r), 0, lxw_row_t(r), 37, layout.titleRows.at(r).toUtf8().constData(), heading);
        worksheet_merge_range(sheet, 3, 0, 3, 20, "Участник", heading);
        worksheet_merge_range(sheet, 3, 21, 3, 27, "Учитель (наставник), подготовивший участника", heading);
        worksheet_merge_range(sheet, 3, 28, 3, 37, "Сопровождающий", heading);
        for (int c = 0; c < 38; ++c) {
            worksheet_write_string(sheet, 4, lxw_col_t(c), layout.headingRows.at(1).at(c).toUtf8().constData(),
                                   c == 6 || c == 7 || c == 9 || c == 10 || c == 11 || c == 13 || c == 15 || c == 17 || c == 31
                                       ? rotated : heading);
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), layout.columnWidths.at(c), nullptr);
        }
        worksheet_set_row(sheet, 4, 120, nullptr);
        lxw_row_t row = 5;
        int n = 0;
        while (query.next()) {
            worksheet_write_string(sheet, row, 0, QByteArray::number(++n).constData(), looks.at(0));
            for (int v = 0; v < columns.size(); ++v) {
                const QString value = ApplicationReport::displayText(query.value(columns.at(v)));
                worksheet_write_string(sheet, row, lxw_col_t(v + 1), value.toUtf8().constData(),
                                       v == 6 && value == QStringLiteral("Имеются") ? redLook : looks.at(v + 1));
            }
            ++row;
        }
        worksheet_set_selection(sheet, 4, 0, 4, 0);
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("save failed");
        std::remove(path.constData());
    }
}

// The page as the window makes it: the rows read through the report, the page written.
void BM_FullPage(benchmark::State &state)
{
    const QString path = baseDir().filePath(QStringLiteral("page.html"));
    for (auto _ : state) {
        const ApplicationReport report = fullReport();
        QString error;
        if (!report.writeHtml(path, report.rows(), &error))
            state.SkipWithError("page failed");
        QFile::remove(path); // a page is never overwritten
    }
}

// The least a page writer does: the same statement read bare, each value's display text escaped
// and encoded as the page needs it, one table row per application, one buffered write.
void BM_MinimalPage(benchmark::State &state)
{
    const QString text = fullReport().statementLines().join(QLatin1Char('\n'));
    const QVariantMap parameters = fullReport().parameters();
    const QStringList fields = fullReport().fields();
    const QByteArray head = fullReport().page({});
    const QByteArray tail("</table>\r\n</body>\r\n</form>\r\n</html>\r\n");
    const QString path = baseDir().filePath(QStringLiteral("minimal.html"));
    for (auto _ : state) {
        QSqlQuery query(s_dataModule->database());
        query.setForwardOnly(true);
        query.prepare(text);
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
        if (!query.exec()) {
            state.SkipWithError("statement failed");
            break;
        }
        QList<int> columns;
        for (const QString &field : fields)
            columns << query.record().indexOf(field);
        QByteArray out = head.left(head.size() - tail.size());
        int n = 0;
        while (query.next()) {
            out.append("<tr>\r\n<td>");
            out.append(QByteArray::number(++n));
            out.append(".</td>\r\n");
            for (const int column : columns) {
                out.append("<td>");
                out.append(ApplicationReport::encodeWindows1251(
                    ApplicationReport::escapeHtml(ApplicationReport::displayText(query.value(column)))));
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
    QCoreApplication app(argc, argv);
    BenchDatabase database;
    if (!database.isRunning()) {
        std::fputs("could not start MariaDB for the benchmark\n", stderr);
        return 1;
    }
    pupilCount = Bench::size(3000, 30);
    if (!database.prepare([&] { return addApplications(database); })) {
        std::fputs("could not add the applications\n", stderr);
        return 1;
    }
    TDataSC dataModule(database.profiles());
    if (!database.connect(dataModule))
        return 1;
    dataModule.userID = 101;
    dataModule.schoolID = 12;
    s_dataModule = &dataModule;
    if (fullReport().count() < pupilCount) {
        std::fputs("the report does not list every application\n", stderr);
        return 1;
    }
    Bench::add("BM_FullWorkbook", BM_FullWorkbook);
    Bench::add("BM_BareStatementAndLibrary", BM_BareStatementAndLibrary);
    Bench::add("BM_FullPage", BM_FullPage);
    Bench::add("BM_MinimalPage", BM_MinimalPage);
    Bench::run(argc, argv);
    Bench::figure("3,000-application detailed workbook against the bare statement and libxlsxwriter",
                  Bench::ms("BM_FullWorkbook"), Bench::ms("BM_BareStatementAndLibrary"), 1.3);
    Bench::figure("3,000-application page against a minimal page writer (same rows, same escaping, one write)",
                  Bench::ms("BM_FullPage"), Bench::ms("BM_MinimalPage"), 1.5);
    return Bench::exitCode();
}
