/*
 * Builds the municipal-stage application report for one event or for all events, in a short or a
 * full form. The form selects the catalogue statement, and the school and optional event
 * parameters are bound to it. rows() reads each record into display strings, ordered by fields().
 * Those rows then feed either sheetRows() with sheetLayout(), which describe a workbook sheet, or
 * page(), which renders an HTML table encoded in windows-1251. writeHtml() stores that page
 * through a temporary file. The column lists, fields() and page()'s per-column tags must agree in
 * order and count: column 1 is the running number and each later column takes one field.
 */
#include "ApplicationReport.h"

#include "core/AppEnvironment.h"
#include "core/FreeFileName.h"
#include "core/OutputFiles.h"
#include "core/PrivateFiles.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/StatementBuilders.h"
#include "export/Workbook.h"
#include "export/WriteErrors.h"
#include "text/CodePages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <vector>
#include <QSqlRecord>

namespace {

// Fill colour handed to Workbook::setFillBgr by both forms' extra formatting; the value is given
// in the blue-green-red order the setter's name states.
constexpr quint32 lightYellowBgr = 12124153; // B8FFF9

// The columns of both forms (the page shows the same headings).
const QList<SheetColumn> shortColumns = {
    {.heading = QStringLiteral("№ п/п"), .width = 6, .running = true},
    {.heading = QStringLiteral("Мероприятие"), .width = 20},
    {.heading = QStringLiteral("Фамилия"), .width = 20},
    {.heading = QStringLiteral("Имя"), .width = 20},
    {.heading = QStringLiteral("Отчество"), .width = 20},
    {.heading = QStringLiteral("Площадка проведения"), .width = 20},
    {.heading = QStringLiteral("Отметка о необходимости проживания участника в гостинице"), .width = 8},
    {.heading = QStringLiteral("Дата заезда участника"), .width = 12},
    {.heading = QStringLiteral("Дата отъезда участника"), .width = 12},
    {.heading = QStringLiteral("Сотовый телефон участника"), .width = 14},
    {.heading = QStringLiteral("Фамилия"), .width = 20},
    {.heading = QStringLiteral("Имя"), .width = 20},
    {.heading = QStringLiteral("Отчество"), .width = 20},
    {.heading = QStringLiteral("Отметка о необходимости проживания в гостинице"), .width = 10},
    {.heading = QStringLiteral("Должность"), .width = 20},
    {.heading = QStringLiteral("Образовательная организация"), .width = 20},
    {.heading = QStringLiteral("Электронная почта"), .width = 15},
    {.heading = QStringLiteral("Сотовый телефон"), .width = 12},
    {.heading = QStringLiteral("Дата заезда сопровождающего"), .width = 12},
    {.heading = QStringLiteral("Дата отъезда сопровождающего"), .width = 12},
};

// The short list has 20 columns (running number plus the 19 names of fields()), the full one 38
// (running number plus param1 to param37). page() hard-codes the colspans 20 and 38, the heading
// groups and the per-column tags for this order, so adding, removing or moving a column means
// changing page(), fields() and sheetLayout() alike.
const QList<SheetColumn> fullColumns = {
    {.heading = QStringLiteral("№ п/п"), .width = 6, .running = true},
    {.heading = QStringLiteral("Фамилия"), .width = 15},
    {.heading = QStringLiteral("Имя"), .width = 15},
    {.heading = QStringLiteral("Отчество"), .width = 15},
    {.heading = QStringLiteral("Пол"), .width = 5, .alignment = HAlign::Centre},
    {.heading = QStringLiteral("Дата рождения"), .width = 12},
    {.heading = QStringLiteral("Наличие гражданства РФ"), .width = 8, .alignment = HAlign::Centre},
    {.heading = QStringLiteral("Ограниченные возможности здоровья"), .width = 12},
    {.heading = QStringLiteral("Полное название общеобразовательного учреждения по уставу"), .width = 25, .fontSize = 8},
    {.heading = QStringLiteral("Класс обучения"), .width = 6, .alignment = HAlign::Centre, .number = true},
    {.heading = QStringLiteral("Статус участника"), .width = 25},
    {.heading = QStringLiteral("Результат"), .width = 6, .number = true},
    {.heading = QStringLiteral("Адрес общеобразовательного учреждения"), .width = 25, .fontSize = 8},
    {.heading = QStringLiteral("Сокр. название ОУ"), .width = 20},
    {.heading = QStringLiteral("Площадка проведения"), .width = 15},
    {.heading = QStringLiteral("Класс, за который выступал"), .width = 8, .alignment = HAlign::Centre, .number = true},
    {.heading = QStringLiteral("Предмет"), .width = 15},
    {.heading = QStringLiteral("Необходимость проживания в гостинице"), .width = 8, .alignment = HAlign::Centre},
    {.heading = QStringLiteral("Дата заезда участника"), .width = 12},
    {.heading = QStringLiteral("Дата отъезда участника"), .width = 12},
    {.heading = QStringLiteral("Сотовый телефон участника"), .width = 15},
    // the teacher who prepared the pupil
    {.heading = QStringLiteral("Статус"), .width = 15},
    {.heading = QStringLiteral("Фамилия"), .width = 15},
    {.heading = QStringLiteral("Имя"), .width = 15},
    {.heading = QStringLiteral("Отчество"), .width = 15},
    {.heading = QStringLiteral("Место работы"), .width = 25, .fontSize = 8},
    {.heading = QStringLiteral("Должность"), .width = 15},
    {.heading = QStringLiteral("Муниципальное образование"), .width = 16},
    // the accompanying person
    {.heading = QStringLiteral("Фамилия"), .width = 15},
    {.heading = QStringLiteral("Имя"), .width = 15},
    {.heading = QStringLiteral("Отчество"), .width = 15},
    {.heading = QStringLiteral("Необходимость проживания в гостинице"), .width = 8, .alignment = HAlign::Centre},
    {.heading = QStringLiteral("Должность"), .width = 15},
    {.heading = QStringLiteral("Образовательная организация"), .width = 25, .fontSize = 8},
    {.heading = QStringLiteral("электронная почта"), .width = 20},
    {.heading = QStringLiteral("Сотовый телефон"), .width = 12},
    {.heading = QStringLiteral("Дата заезда сопровождающего"), .width = 12},
    {.heading = QStringLiteral("Дата отъезда сопровождающего"), .width = 12},
};

}

// An event id of zero or less means no event filter: forEvent() then leaves the statement as
// catalogued, and parameters() binds no eventID.
ApplicationReport::ApplicationReport(TDataSC &dataModule, Form form, int eventId, const QString &eventName)
    : m_dataModule(dataModule), m_form(form), m_eventId(eventId), m_eventName(eventName)
{
}

QString ApplicationReport::statementName() const
{
    // The catalogue name of the statement that reads the rows; countRows() uses its own statement,
    // countAppReport, for both forms.
    return m_form == Form::Short ? QStringLiteral("GETappReportShort") : QStringLiteral("GETappReportFull");
}

// With a positive event id, StatementBuilders::oneEvent builds the named statement restricted on
// the given applications alias's `educationlListID` column. For example, the short form passes
// "O", giving O.`educationlListID`. Otherwise the catalogued lines are returned as they are.
BuiltStatement ApplicationReport::forEvent(const QString &name, const QString &applications) const
{
    if (m_eventId > 0)
        return StatementBuilders::oneEvent(m_dataModule.catalogue(), name, applications + QStringLiteral(".`educationlListID`"));
    return {name, m_dataModule.catalogue().lines(name)};
}

BuiltStatement ApplicationReport::statement() const
{
    // The short form's statement names the applications table O and the full one A; the alias must
    // match the one inside each catalogued statement.
    return forEvent(statementName(), m_form == Form::Short ? QStringLiteral("O") : QStringLiteral("A"));
}

QStringList ApplicationReport::statementLines() const
{
    return statement().lines;
}

QVariantMap ApplicationReport::parameters() const
{
    // schoolID is bound for every statement; eventID is added only when forEvent() has restricted
    // the statement to one event.
    QVariantMap values{{QStringLiteral("schoolID"), m_dataModule.schoolID}};
    if (m_eventId > 0)
        values.insert(QStringLiteral("eventID"), m_eventId);
    return values;
}

void ApplicationReport::bind(Statement &statement) const
{
    const QVariantMap values = parameters();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        statement.bind(it.key(), it.value());
}

// Uses the same event restriction and parameters as the row statement, plus incompleteOnly as 1 or
// 0, and returns the RecordCount column read from the opened result.
int ApplicationReport::countRows(bool incompleteOnly) const
{
    // One row per application in both forms, so the count is that of the rows written.
    Statement statement(m_dataModule, forEvent(QStringLiteral("countAppReport"), QStringLiteral("A")));
    bind(statement);
    statement.bind(QStringLiteral("incompleteOnly"), incompleteOnly ? 1 : 0);
    statement.open();
    return statement.intValue(QStringLiteral("RecordCount"));
}

int ApplicationReport::count() const
{
    return countRows(false);
}

int ApplicationReport::incompleteCount() const
{
    return countRows(true);
}

QStringList ApplicationReport::fields() const
{
    // The short form names its 19 fields directly, in the order of columns 2 to 20.
    if (m_form == Form::Short) {
        return {QStringLiteral("nameEdu"), QStringLiteral("surname"), QStringLiteral("name"), QStringLiteral("patronymic"),
                QStringLiteral("actionarea"), QStringLiteral("hotelU"), QStringLiteral("dateIn"), QStringLiteral("dateOut"),
                QStringLiteral("phone"), QStringLiteral("surnameM"), QStringLiteral("nameM"), QStringLiteral("patronymicM"),
                QStringLiteral("hotelM"), QStringLiteral("post"), QStringLiteral("educationalOrg"), QStringLiteral("eMailM"),
                QStringLiteral("phoneM"), QStringLiteral("dateInM"), QStringLiteral("dateOutM")};
    }
    QStringList names;
    // The full form's 37 fields are param1 to param37 for columns 2 to 38, except that p = 15
    // becomes param151. For example, p = 14 gives param14 (column 15), and p = 16 gives param16
    // (column 17).
    for (int p = 1; p <= 37; ++p) {
        if (p == 15)
            names << QStringLiteral("param151"); // column 16: the class the pupil competes for
        else
            names << QStringLiteral("param%1").arg(p);
    }
    return names;
}

QString ApplicationReport::displayText(const QVariant &value)
{
    // Null or invalid values, such as an SQL NULL or a field the query does not have, become an
    // empty cell.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        // A date-time keeps only its date, so the time of day never reaches the report.
        return value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits in the 'g' format print 7.5 as "7.5" and 12 as "12", with no
        // fixed number of decimals.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

QList<QStringList> ApplicationReport::rows() const
{
    Statement statement(m_dataModule, this->statement());
    bind(statement);
    statement.open();
    const QStringList names = fields();
    // Each field's column index is looked up once, not per row. A field missing from the result
    // gives -1, for which QSqlQuery::value returns an invalid QVariant that displayText() turns
    // into an empty cell.
    QSqlQuery &query = statement.query();
    QList<int> columns;
    for (const QString &name : names)
        columns << query.record().indexOf(name);
    QList<QStringList> result;
    // Walks the statement's cursor until eof. Every row gets exactly one string per field, so a
    // row's length equals fields().size().
    for (; !statement.eof(); statement.next()) {
        QStringList row;
        row.reserve(columns.size());
        for (const int column : columns)
            row << displayText(query.value(column));
        result << row;
    }
    return result;
}

QString ApplicationReport::caption() const
{
    return m_form == Form::Short
        ? QStringLiteral("Краткая заявка на участие (проживание) в муниципальном этапе")
        : QStringLiteral("Детализированная заявка на участие (проживание) в муниципальном этапе");
}

QString ApplicationReport::filePrefix() const
{
    // Example: for event "Math", the short form's prefix is "Краткая_заявка_(Math)_", to which
    // freeHtmlName() appends the date.
    return (m_form == Form::Short ? QStringLiteral("Краткая_заявка_(") : QStringLiteral("Полная_заявка_(")) + m_eventName
        + QStringLiteral(")_");
}

SheetLayout ApplicationReport::sheetLayout() const
{
    SheetLayout layout;
    layout.folder = QString::fromUtf8(folder);
    layout.caption = caption();
    layout.filePrefix = filePrefix();
    const bool isShort = m_form == Form::Short;
    // Three title rows: two fixed lines and the event name followed by the form's description,
    // matching the first three header rows of page().
    layout.titleRows = {
        QStringLiteral("Министерство образования Зарьянской области"),
        QStringLiteral("Образовательный центр \"Кевран\""),
        m_eventName
            + (isShort ? QStringLiteral(". Краткая заявка на проживание (участие) в общеобразовательном мероприятии муниципального этапа.")
                       : QStringLiteral(". Детализированная заявка на проживание (участие) в общеобразовательном мероприятии муниципального этапа.")),
    };
    if (isShort) {
        layout.columns = shortColumns;
        // Heading groups span columns 1–10 (participant) and 11–20 (accompanying person).
        layout.headingGroups = {{QStringLiteral("Участник"), 1, 10}, {QStringLiteral("Сопровождающий"), 11, 20}};
        layout.formatDataBlock = false;
        layout.selectRow = 0;
        // Row 5 holds the column headings; its height leaves room for the headings rotated by
        // extraFormatting.
        layout.rowHeights = {{5, 120}};
        layout.extraFormatting = [](Workbook &book, int, int lastRow) {
            // G5 and N5 are the headings of columns 7 and 14, the two hotel marks, turned by 90
            // degrees.
            book.setOrientation(SheetRange::parse(QStringLiteral("G5")), 90);
            book.setOrientation(SheetRange::parse(QStringLiteral("N5")), 90);
            // Shades the accompanying person's columns 11–20 from row 4 down. qMax keeps the range
            // reaching row 5 when lastRow is smaller, for example when there are no data rows, so
            // the headings are still shaded.
            book.setFillBgr(SheetRange(4, 11, qMax(lastRow, 5), 20), lightYellowBgr);
        };
        return layout;
    }
    layout.columns = fullColumns;
    // Groups 1–21 (participant), 22–28 (teacher) and 29–38 (accompanying person), matching the
    // comments in fullColumns.
    layout.headingGroups = {{QStringLiteral("Участник"), 1, 21},
                            {QStringLiteral("Учитель (наставник), подготовивший участника"), 22, 28},
                            {QStringLiteral("Сопровождающий"), 29, 38}};
    layout.rowHeights = {{5, 120}};
    layout.selectRow = 5;
    layout.extraFormatting = [](Workbook &book, int firstData, int lastRow) {
        // Rotates the headings of the narrow columns (mostly marks and class numbers) by 90
        // degrees.
        for (const char *cell : {"G5", "H5", "J5", "K5", "L5", "N5", "P5", "R5", "AF5"})
            book.setOrientation(SheetRange::parse(QString::fromLatin1(cell)), 90);
        // Column 8 holds the health-limitations field (param7). A cell reading "Имеются" is set
        // bold and given colour index 3, as page() highlights the same value.
        for (int row = firstData; row <= lastRow; ++row) {
            if (book.cell(row, 8) == QStringLiteral("Имеются")) {
                book.setBold(SheetRange::cell(row, 8));
                book.setFontColorIndex(SheetRange::cell(row, 8), 3);
            }
        }
        // Shades the teacher's columns 22–28 from row 4 down, reaching at least row 5, as in the
        // short form.
        book.setFillBgr(SheetRange(4, 22, qMax(lastRow, 5), 28), lightYellowBgr);
    };
    return layout;
}

QList<SheetRow> ApplicationReport::sheetRows(const QList<QStringList> &rows)
{
    QList<SheetRow> result;
    result.reserve(rows.size());
    // Each row is passed as its strings, with the optional second member left empty.
    for (const QStringList &row : rows)
        result.append(SheetRow{row, std::nullopt});
    return result;
}

// Escapes only <, >, & and the double quote, enough for text inside an element or a double-quoted
// attribute. page() applies it to the event name before encoding.
QString ApplicationReport::escapeHtml(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '&': out += QStringLiteral("&amp;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// The byte of each character of the Basic Multilingual Plane that windows-1251 carries; 0: none.
const std::vector<unsigned char> &windows1251()
{
    // Built once, on first use, as a function-local static. Each byte from 0x80 to 0xFF is decoded
    // through CodePages in code page 1251. When it yields exactly one character other than U+FFFD,
    // the byte is stored at that UTF-16 unit's index. Entries left at 0 mean the code page has no
    // byte for the character. That reading is unambiguous because only units of 0x80 and above are
    // looked up.
    static const std::vector<unsigned char> table = [] {
        std::vector<unsigned char> bytes(0x10000, 0);
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = char(b);
            const QString decoded = CodePages::decode(QByteArrayView(&byte, 1), 1251);
            if (decoded.size() == 1 && decoded.at(0) != QChar(0xFFFD))
                bytes[decoded.at(0).unicode()] = static_cast<unsigned char>(b);
        }
        return bytes;
    }();
    return table;
}

// Appends the text in windows-1251; what the code page cannot carry as a numeric character
// reference; with `escape`, the characters special in HTML as entities.
void appendEncoded(QByteArray &out, const QString &text, bool escape)
{
    const std::vector<unsigned char> &table = windows1251();
    const qsizetype size = text.size();
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = chars[i].unicode();
        // ASCII units are copied as bytes. With escape set, markup characters become entities and
        // a line feed becomes a <br> tag followed by the line feed, so multi-line values keep
        // their lines in the cell.
        if (unit < 0x80) {
            if (escape) {
                switch (unit) {
                case '<': out.append("&lt;", 4); continue;
                case '>': out.append("&gt;", 4); continue;
                case '&': out.append("&amp;", 5); continue;
                case '"': out.append("&quot;", 6); continue;
                case '\n': out.append("<br>\n", 5); continue; // one line per mentor
                default: break;
                }
            }
            out.append(char(unit));
        } else if (!QChar::isSurrogate(unit) && table[unit]) {
            out.append(char(table[unit]));
        } else {
            // Anything else becomes a decimal numeric character reference. A valid surrogate pair
            // is combined first and the low unit skipped, so U+1F600 (D83D DE00) becomes
            // "&#128512;". A lone surrogate is written as its own unit number.
            char32_t point = unit;
            if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1].unicode()))
                point = QChar::surrogateToUcs4(unit, chars[++i].unicode());
            out.append("&#", 2);
            out.append(QByteArray::number(uint(point)));
            out.append(';');
        }
    }
}

}

QByteArray ApplicationReport::encodeWindows1251(const QString &text)
{
    QByteArray out;
    // Reserves one byte per UTF-16 unit, the usual outcome; numeric references grow the array as
    // needed.
    out.reserve(text.size());
    appendEncoded(out, text, false);
    return out;
}

QString ApplicationReport::freeHtmlName(const QString &folderPath, const QString &prefix, const QDate &date)
{
    // The stem is the prefix plus the date as dd.MM.yyyy, passed through OutputFiles::safeFileName
    // before use.
    const QString stem = OutputFiles::safeFileName(prefix + date.toString(QStringLiteral("dd.MM.yyyy")));
    // FreeFileName::first picks among numbered candidates built from n as folder/(n)stem.html, so
    // the number comes before the stem.
    return FreeFileName::first([&](int n) { return folderPath + QStringLiteral("/(%1)").arg(n) + stem + QStringLiteral(".html"); });
}

QByteArray ApplicationReport::page(const QList<QStringList> &rows) const
{
    const bool isShort = m_form == Form::Short;
    // The colspan of the three title rows, equal to the column count of the form.
    const QString span = isShort ? QStringLiteral("20") : QStringLiteral("38");
    // The header is built as text and encoded later without escaping, since it is markup. The
    // event name is escaped here because it is the only part that comes from data.
    QStringList lines{
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"),
        QStringLiteral("<html>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"),
        QStringLiteral("<form Name=\"resultTest\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>Экспертная оценка результатов образовательных мероприятий Зарьянской области</title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<table align=\"CENTER\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("<th colspan=\"%1\">Министерство образования Зарьянской области</th>").arg(span),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<th colspan=\"%1\">Образовательный центр \"Кевран\"</th>").arg(span),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<th colspan=\"%1\">").arg(span) + escapeHtml(m_eventName)
            + (isShort ? QStringLiteral(". Краткая заявка на проживание (участие) в общеобразовательном мероприятии муниципального этапа.</th>")
                       : QStringLiteral(". Детализированная заявка на проживание (участие) в общеобразовательном мероприятии муниципального этапа.</th>")),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
    };
    const QString yellow = QStringLiteral(" bgcolor=\"FFFFCC\"");
    if (isShort) {
        lines << QStringLiteral("<th colspan=\"10\">Участник</th>")
              << QStringLiteral("<th colspan=\"10\" bgcolor=\"FFFFCC\">Сопровождающий</th>");
    } else {
        lines << QStringLiteral("<th colspan=\"21\">Участник</th>")
              << QStringLiteral("<th colspan=\"7\" bgcolor=\"FFFFCC\">Учитель (наставник), подготовивший участника</th>")
              << QStringLiteral("<th colspan=\"10\">Сопровождающий</th>");
    }
    lines << QStringLiteral("</tr>") << QStringLiteral("<tr>");
    const QList<SheetColumn> &columns = isShort ? shortColumns : fullColumns;
    for (int c = 0; c < columns.size(); ++c) {
        // Header shading by zero-based index: short columns 11–20, full columns 22–28, matching
        // the sheet's fill ranges.
        const bool shaded = isShort ? c >= 10 : (c >= 21 && c <= 27);
        lines << QStringLiteral("<th") + (shaded ? yellow : QString()) + QStringLiteral(">") + columns.at(c).heading
                + QStringLiteral("</th>");
    }
    lines << QStringLiteral("</tr>");

    // The data cells: the opening and closing of each column (column 1 is the running number).
    QStringList open, close;
    const QString td = QStringLiteral("<td>"), end = QStringLiteral("</td>");
    if (isShort) {
        for (int c = 2; c <= 20; ++c) {
            QString o = c >= 11 ? QStringLiteral("<td bgcolor=\"FFFFCC\"") : QStringLiteral("<td");
            // Columns 7 and 14 of the short form are the hotel marks, centred.
            if (c == 7 || c == 14)
                o += QStringLiteral(" align=\"center\"");
            open << o + QStringLiteral(">");
            close << end;
        }
    } else {
        for (int c = 2; c <= 38; ++c) {
            QString o = td, cl = end;
            switch (c) {
            // Full form: the mark and class-number columns are centred; 9, 13, 26 and 34 (the
            // school, address, workplace and organisation names) are set in a smaller font, and 26
            // is also shaded as part of the teacher group.
            case 5: case 7: case 10: case 16: case 18: case 32:
                o = QStringLiteral("<td align=\"center\">"); break;
            case 9: o = QStringLiteral("<td align=\"center\"><font size=\"2\">"); cl = QStringLiteral("</font></td>"); break;
            case 13: case 34: o = QStringLiteral("<td><font size=\"2\">"); cl = QStringLiteral("</font></td>"); break;
            case 26: o = QStringLiteral("<td bgcolor=\"FFFFCC\"><font size=\"2\">"); cl = QStringLiteral("</font></td>"); break;
            default:
                if (c >= 22 && c <= 28)
                    o = QStringLiteral("<td bgcolor=\"FFFFCC\">");
            }
            open << o;
            close << cl;
        }
    }
    QByteArray out;
    // A rough capacity estimate (fixed header plus about 48 bytes per cell) that only saves
    // reallocations; the array grows past it if needed.
    out.reserve(4096 + rows.size() * open.size() * 48);
    appendEncoded(out, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), false);
    QList<QByteArray> opens, closes;
    for (int v = 0; v < open.size(); ++v) {
        // The tags are plain ASCII, so toLatin1 carries them unchanged and they can be appended
        // per cell without encoding again.
        opens << open.at(v).toLatin1();
        closes << close.at(v).toLatin1() + "\r\n";
    }
    const QString ovz = QStringLiteral("Имеются");
    int n = 0;
    for (const QStringList &row : rows) {
        out.append("<tr>\r\n<td>");
        // The running number is counted here rather than read from the row, starting at 1.
        out.append(QByteArray::number(++n));
        out.append(".</td>\r\n");
        for (int v = 0; v < opens.size(); ++v) {
            // A row shorter than the column list is padded with empty cells, so every table row
            // has the full number of cells.
            const QString &value = v < row.size() ? row.at(v) : QString();
            // Index 6 is column 8, the health-limitations field; the value "Имеются" is shown in
            // red in place of the column's usual tag, matching the bold coloured cell in the
            // sheet.
            if (!isShort && v == 6 && value == ovz) {
                out.append("<td><Font color=\"red\">");
                appendEncoded(out, value, true);
                out.append("</font></td>\r\n");
            } else {
                out.append(opens.at(v));
                appendEncoded(out, value, true);
                out.append(closes.at(v));
            }
        }
        out.append("</tr>\r\n");
    }
    // Closes the tags opened by the header in reverse order.
    out.append("</table>\r\n</body>\r\n</form>\r\n</html>\r\n");
    return out;
}

bool ApplicationReport::writeHtml(const QString &path, const QList<QStringList> &rows, QString *error) const
{
    // Written beside the page under a temporary name and renamed when whole: a failure leaves
    // neither a partial page nor the temporary file, and an existing page is never replaced.
    const QString partial = path + QStringLiteral(".part");
    QFile file(partial);
    // The page is rendered before any file checks, so a failure below never leaves a half-built
    // page behind.
    const QByteArray bytes = page(rows);
    // Every failure path records the reason when error is given, closes the file and removes the
    // temporary file, then returns false.
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        file.close();
        QFile::remove(partial);
        return false;
    };
    // An existing target is refused at the start; QFile::rename also refuses to overwrite, so a
    // page that appears meanwhile still survives.
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("файл уже существует"));
    // Opening is delegated to PrivateFiles::openNew; on failure the reason comes from WriteErrors
    // for the file's error code.
    if (!PrivateFiles::openNew(file))
        return fail(WriteErrors::reason(file.error()));
    // A short write or a failed flush counts as failure, so a page is renamed into place only when
    // all its bytes were written.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(WriteErrors::reason(file.error()));
    file.close();
    if (!QFile::rename(partial, path))
        return fail(QStringLiteral("не удалось переименовать временный файл"));
    return true;
}
