#include "ApplicationReport.h"

#include "core/AppEnvironment.h"
#include "core/FreeFileName.h"
#include "data/AUnitDataSC.h"
#include "data/Helpers.h"
#include "data/Statement.h"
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

constexpr quint32 lightYellowBgr = 12124153; // B8FFF9

// The heading texts of both forms.
const QStringList shortHeadings = {
    QStringLiteral("№ п/п"), QStringLiteral("Мероприятие"), QStringLiteral("Фамилия"), QStringLiteral("Имя"),
    QStringLiteral("Отчество"), QStringLiteral("Площадка проведения"),
    QStringLiteral("Отметка о необходимости проживания участника в гостинице"), QStringLiteral("Дата заезда участника"),
    QStringLiteral("Дата отъезда участника"), QStringLiteral("Сотовый телефон участника"), QStringLiteral("Фамилия"),
    QStringLiteral("Имя"), QStringLiteral("Отчество"), QStringLiteral("Отметка о необходимости проживания в гостинице"),
    QStringLiteral("Должность"), QStringLiteral("Образовательная организация"), QStringLiteral("Электронная почта"),
    QStringLiteral("Сотовый телефон"), QStringLiteral("Дата заезда сопровождающего"),
    QStringLiteral("Дата отъезда сопровождающего")};

const QStringList fullHeadings = {
    QStringLiteral("№ п/п"), QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Отчество"),
    QStringLiteral("Пол"), QStringLiteral("Дата рождения"), QStringLiteral("Наличие гражданства РФ"),
    QStringLiteral("Ограниченные возможности здоровья"),
    QStringLiteral("Полное название общеобразовательного учреждения по уставу"), QStringLiteral("Класс обучения"),
    QStringLiteral("Статус участника"), QStringLiteral("Результат"), QStringLiteral("Адрес общеобразовательного учреждения"),
    QStringLiteral("Сокр. название ОУ"), QStringLiteral("Площадка проведения"), QStringLiteral("Класс, за который выступал"),
    QStringLiteral("Предмет"), QStringLiteral("Необходимость проживания в гостинице"), QStringLiteral("Дата заезда участника"),
    QStringLiteral("Дата отъезда участника"), QStringLiteral("Сотовый телефон участника"),
    // the teacher who prepared the pupil
    QStringLiteral("Статус"), QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Отчество"),
    QStringLiteral("Место работы"), QStringLiteral("Должность"), QStringLiteral("Муниципальное образование"),
    // the accompanying person
    QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Отчество"),
    QStringLiteral("Необходимость проживания в гостинице"), QStringLiteral("Должность"),
    QStringLiteral("Образовательная организация"), QStringLiteral("электронная почта"), QStringLiteral("Сотовый телефон"),
    QStringLiteral("Дата заезда сопровождающего"), QStringLiteral("Дата отъезда сопровождающего")};

}

ApplicationReport::ApplicationReport(TDataSC &dataModule, Form form, int eventId, const QString &eventName)
    : m_dataModule(dataModule), m_form(form), m_eventId(eventId), m_eventName(eventName)
{
}

QString ApplicationReport::statementName() const
{
    return m_form == Form::Short ? QStringLiteral("GETappReportShort") : QStringLiteral("GETappReportFull");
}

QStringList ApplicationReport::statementLines() const
{
    return m_dataModule.catalogue().lines(statementName());
}

QVariantMap ApplicationReport::parameters() const
{
    return {{QStringLiteral("schoolID"), m_dataModule.schoolID}, {QStringLiteral("eventID"), m_eventId}};
}

void ApplicationReport::bind(Statement &statement) const
{
    const QVariantMap values = parameters();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        statement.bind(it.key(), it.value());
}

int ApplicationReport::countRows(bool incompleteOnly) const
{
    // One row per application in both forms, so the count is that of the rows written.
    Statement statement(m_dataModule, QStringLiteral("countAppReport"));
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
    if (m_form == Form::Short) {
        return {QStringLiteral("nameEdu"), QStringLiteral("surname"), QStringLiteral("name"), QStringLiteral("patronymic"),
                QStringLiteral("actionarea"), QStringLiteral("hotelU"), QStringLiteral("dateIn"), QStringLiteral("dateOut"),
                QStringLiteral("phone"), QStringLiteral("surnameM"), QStringLiteral("nameM"), QStringLiteral("patronymicM"),
                QStringLiteral("hotelM"), QStringLiteral("post"), QStringLiteral("educationalOrg"), QStringLiteral("eMailM"),
                QStringLiteral("phoneM"), QStringLiteral("dateInM"), QStringLiteral("dateOutM")};
    }
    QStringList names;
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
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

QList<QStringList> ApplicationReport::rows() const
{
    Statement statement(m_dataModule, statementName());
    bind(statement);
    statement.open();
    const QStringList names = fields();
    QSqlQuery &query = statement.query();
    QList<int> columns;
    for (const QString &name : names)
        columns << query.record().indexOf(name);
    QList<QStringList> result;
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
    layout.titleRows = {
        QStringLiteral("Министерство образования Зарьянской области"),
        QStringLiteral("Образовательный центр \"Кевран\""),
        m_eventName
            + (isShort ? QStringLiteral(". Краткая заявка на проживание (участие) в общеобразовательном мероприятии муниципального этапа.")
                       : QStringLiteral(". Детализированная заявка на проживание (участие) в общеобразовательном мероприятии муниципального этапа.")),
    };
    if (isShort) {
        QStringList groups(20);
        groups[0] = QStringLiteral("Участник");
        groups[10] = QStringLiteral("Сопровождающий");
        layout.headingRows = {groups, shortHeadings};
        layout.headingMerges = {SheetRange::parse(QStringLiteral("A4:J4")), SheetRange::parse(QStringLiteral("K4:T4"))};
        layout.columnWidths = {6, 20, 20, 20, 20, 20, 8, 12, 12, 14, 20, 20, 20, 10, 20, 20, 15, 12, 12, 12};
        layout.formatDataBlock = false;
        layout.selectRow = 0;
        layout.rowHeights = {{5, 120}};
        layout.extraFormatting = [](Workbook &book, int, int lastRow) {
            book.setOrientation(SheetRange::parse(QStringLiteral("G5")), 90);
            book.setOrientation(SheetRange::parse(QStringLiteral("N5")), 90);
            book.setFillBgr(SheetRange(4, 11, qMax(lastRow, 5), 20), lightYellowBgr);
        };
        return layout;
    }
    QStringList groups(38);
    groups[0] = QStringLiteral("Участник");
    groups[21] = QStringLiteral("Учитель (наставник), подготовивший участника");
    groups[28] = QStringLiteral("Сопровождающий");
    layout.headingRows = {groups, fullHeadings};
    layout.headingMerges = {SheetRange::parse(QStringLiteral("A4:U4")), SheetRange::parse(QStringLiteral("V4:AB4")),
                            SheetRange::parse(QStringLiteral("AC4:AL4"))};
    layout.columnWidths = {6,  15, 15, 15, 5,  12, 8,  12, 25, 6,  25, 6,  25, 20, 15, 8,  15, 8,  12,
                           12, 15, 15, 15, 15, 15, 25, 15, 16, 15, 15, 15, 8,  15, 25, 20, 12, 12, 12};
    layout.rowHeights = {{5, 120}};
    layout.selectRow = 5;
    layout.numberColumns = {10, 12, 16};
    layout.dataBlockFormat = [](Workbook &book, const SheetRange &data) {
        book.setWrap(data);
        book.setVerticalAlignment(data, VAlign::Top);
    };
    layout.extraFormatting = [](Workbook &book, int firstData, int lastRow) {
        for (const char *cell : {"G5", "H5", "J5", "K5", "L5", "N5", "P5", "R5", "AF5"})
            book.setOrientation(SheetRange::parse(QString::fromLatin1(cell)), 90);
        const int last = qMax(lastRow, 5);
        for (const int column : {5, 7, 10, 16, 18, 32})
            book.setHorizontalAlignment(SheetRange(5, column, last, column), HAlign::Centre);
        for (int row = firstData; row <= lastRow; ++row) {
            for (const int column : {9, 13, 26, 34})
                book.setFontSize(SheetRange::cell(row, column), 8);
            if (book.cell(row, 8) == QStringLiteral("Имеются")) {
                book.setBold(SheetRange::cell(row, 8));
                book.setFontColorIndex(SheetRange::cell(row, 8), 3);
            }
        }
        book.setFillBgr(SheetRange(4, 22, last, 28), lightYellowBgr);
    };
    return layout;
}

QList<SheetRow> ApplicationReport::sheetRows(const QList<QStringList> &rows)
{
    QList<SheetRow> result;
    result.reserve(rows.size());
    for (const QStringList &row : rows)
        result.append(SheetRow{row, std::nullopt});
    return result;
}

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
    out.reserve(text.size());
    appendEncoded(out, text, false);
    return out;
}

QString ApplicationReport::freeHtmlName(const QString &folderPath, const QString &prefix, const QDate &date)
{
    const QString stem = Helpers::safeFileName(prefix + date.toString(QStringLiteral("dd.MM.yyyy")));
    return FreeFileName::first([&](int n) { return folderPath + QStringLiteral("/(%1)").arg(n) + stem + QStringLiteral(".html"); });
}

QByteArray ApplicationReport::page(const QList<QStringList> &rows) const
{
    const bool isShort = m_form == Form::Short;
    const QString span = isShort ? QStringLiteral("20") : QStringLiteral("38");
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
    const QStringList &headings = isShort ? shortHeadings : fullHeadings;
    for (int c = 0; c < headings.size(); ++c) {
        const bool shaded = isShort ? c >= 10 : (c >= 21 && c <= 27);
        lines << QStringLiteral("<th") + (shaded ? yellow : QString()) + QStringLiteral(">") + headings.at(c)
                + QStringLiteral("</th>");
    }
    lines << QStringLiteral("</tr>");

    // The data cells: the opening and closing of each column (column 1 is the running number).
    QStringList open, close;
    const QString td = QStringLiteral("<td>"), end = QStringLiteral("</td>");
    if (isShort) {
        for (int c = 2; c <= 20; ++c) {
            QString o = c >= 11 ? QStringLiteral("<td bgcolor=\"FFFFCC\"") : QStringLiteral("<td");
            if (c == 7 || c == 14)
                o += QStringLiteral(" align=\"center\"");
            open << o + QStringLiteral(">");
            close << end;
        }
    } else {
        for (int c = 2; c <= 38; ++c) {
            QString o = td, cl = end;
            switch (c) {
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
    out.reserve(4096 + rows.size() * open.size() * 48);
    appendEncoded(out, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), false);
    QList<QByteArray> opens, closes;
    for (int v = 0; v < open.size(); ++v) {
        opens << open.at(v).toLatin1();
        closes << close.at(v).toLatin1() + "\r\n";
    }
    const QString ovz = QStringLiteral("Имеются");
    int n = 0;
    for (const QStringList &row : rows) {
        out.append("<tr>\r\n<td>");
        out.append(QByteArray::number(++n));
        out.append(".</td>\r\n");
        for (int v = 0; v < opens.size(); ++v) {
            const QString &value = v < row.size() ? row.at(v) : QString();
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
    out.append("</table>\r\n</body>\r\n</form>\r\n</html>\r\n");
    return out;
}

bool ApplicationReport::writeHtml(const QString &path, const QList<QStringList> &rows, QString *error) const
{
    // Written beside the page under a temporary name and renamed when whole: a failure leaves
    // neither a partial page nor the temporary file, and an existing page is never replaced.
    const QString partial = path + QStringLiteral(".part");
    QFile file(partial);
    const QByteArray bytes = page(rows);
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        file.close();
        QFile::remove(partial);
        return false;
    };
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("файл уже существует"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(WriteErrors::reason(file.error()));
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(WriteErrors::reason(file.error()));
    file.close();
    if (!QFile::rename(partial, path))
        return fail(QStringLiteral("не удалось переименовать временный файл"));
    return true;
}
