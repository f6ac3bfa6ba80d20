#include "BenchDatabase.h"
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

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <map>

// The detailed application of 3,000 pupils as a workbook, against the bare statement plus the
// library writing the same cells (goal: within 1.3 times); and the page of the same rows,
// against writing the same text with one buffered write (goal: within 1.5 times).
namespace {

constexpr int pupilCount = 3000;
constexpr int event = 960;
TDataSC *s_dataModule = nullptr;
std::map<std::string, double> s_times;

QTemporaryDir &baseDir()
{
    static QTemporaryDir dir;
    return dir;
}

bool exec(TDataSC &dataModule, const QString &text)
{
    QSqlQuery query(dataModule.database());
    if (!query.exec(text)) {
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// 3,000 pupils of school 12 with additional data, a teacher, and a municipal-stage application
// with venue, dates and accompanying person.
bool addApplications(TDataSC &dataModule)
{
    return exec(dataModule, QStringLiteral("INSERT INTO tav_educationallist (id,nameEdu,ElementarySchool,isActive) "
                                           "VALUES (960,'Олимпиада для замера',0,1)"))
        && exec(dataModule, QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,phone,email,schoolID,areaID) "
                                           "SELECT 800000+seq,4,CONCAT('Участникова-',seq),'Мария','Ивановна','+7 900 000-00-00',"
                                           "CONCAT('b',seq,'@bench.ru'),12,4 FROM seq_1_to_3000"))
        && exec(dataModule, QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy,birthday,citizenship,gender,ovz) "
                                           "SELECT 800000+seq,9,'2011-03-04','РФ',seq%2,IF(seq%10=0,1,0) FROM seq_1_to_3000"))
        && exec(dataModule, QStringLiteral("INSERT INTO tav_usersmentor (usersID,educationListID,periodsID,usersmentortypeID,surname,name,"
                                           "patronymic,placeOfwork,postWork) SELECT 800000+seq,960,6,1,'Наставникова','Ольга','Петровна',"
                                           "'МБОУ «СОШ № 1 г. Красноборска»','учитель' FROM seq_1_to_3000"))
        && exec(dataModule, QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,areaID,koordID,"
                                           "actionareaID,hotel,dateIn,dateOut,maintainerID,statusparticipantID,result,classStudy,classPart) "
                                           "SELECT 800000+seq,960,2,6,4,101,4,seq%2,'2026-11-24','2026-11-26',2,4,0,9,10 FROM seq_1_to_3000"));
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
    const QStringList fields = fullReport().fields();
    const SheetLayout layout = fullReport().sheetLayout();
    const QByteArray path = QFile::encodeName(baseDir().filePath(QStringLiteral("direct.xlsx")));
    for (auto _ : state) {
        QSqlQuery query(s_dataModule->database());
        query.setForwardOnly(true);
        if (!query.exec(text)) {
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

void BM_FullPage(benchmark::State &state)
{
    const ApplicationReport report = fullReport();
    const QList<QStringList> rows = report.rows();
    const QString path = baseDir().filePath(QStringLiteral("page.html"));
    for (auto _ : state) {
        QString error;
        if (!report.writeHtml(path, rows, &error))
            state.SkipWithError("page failed");
        QFile::remove(path); // a page is never overwritten
    }
}

// The same text, made beforehand, written with one buffered write.
void BM_OneWrite(benchmark::State &state)
{
    const ApplicationReport report = fullReport();
    const QByteArray bytes = report.page(report.rows());
    const QString path = baseDir().filePath(QStringLiteral("plain.html"));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            state.SkipWithError("write failed");
        file.close();
        QFile::remove(path);
    }
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                s_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
};

double timeOf(const char *name)
{
    for (const auto &[key, value] : s_times)
        if (key.rfind(name, 0) == 0)
            return value;
    return 0;
}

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
    dataModule.userID = 101;
    dataModule.schoolID = 12;
    s_dataModule = &dataModule;
    if (!addApplications(dataModule)) {
        std::fputs("could not add the applications\n", stderr);
        return 1;
    }
    BENCHMARK(BM_FullWorkbook)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_BareStatementAndLibrary)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_FullPage)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_OneWrite)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double workbook = timeOf("BM_FullWorkbook"), library = timeOf("BM_BareStatementAndLibrary");
    const double page = timeOf("BM_FullPage"), write = timeOf("BM_OneWrite");
    if (workbook > 0 && library > 0)
        std::printf("3,000-application detailed workbook / bare statement + library = %.2f (goal <= 1.30)\n", workbook / library);
    if (page > 0 && write > 0)
        std::printf("3,000-application page / one buffered write = %.2f (goal <= 1.50)\n", page / write);
    return 0;
}
