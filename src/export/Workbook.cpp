/*
 * Keeps a one-sheet workbook in memory and writes it out as .xlsx through libxlsxwriter. Cells sit
 * in a ragged grid that grows on write. Each cell holds an index into m_styles, a list of distinct
 * looks deduplicated through m_styleIndex; index 0 is the default look. Every range operation goes
 * through restyle, which rewrites those indexes. save() is const and turns each used look into one
 * library format. It writes to a hidden ".part" file beside the target, narrows its rights, and
 * only then renames it onto the target path.
 */
#include "export/Workbook.h"

#include "core/PrivateFiles.h"
#include "export/WriteErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

// The largest row and column an .xlsx sheet allows; inSheet, setColumnWidth and setRowHeight drop
// anything outside them.
constexpr int maxRow = 1048576;
constexpr int maxColumn = 16384;

bool inSheet(int row, int column)
{
    return row >= 1 && row <= maxRow && column >= 1 && column <= maxColumn;
}

lxw_color_t libraryColor(quint32 rgb)
{
    // The library reads 0 as "no colour" and spells black apart.
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// Sets only what differs from the default look, so the default look (index 0) never reaches this
// function and gets no format. The fill is stored as blue-green-red and converted to RGB here.
void applyStyle(lxw_format *format, const CellStyle &style)
{
    if (style.bold)
        format_set_bold(format);
    if (style.wrap)
        format_set_text_wrap(format);
    if (style.fontSize > 0)
        format_set_font_size(format, style.fontSize);
    if (style.fontColorIndex > 0)
        format_set_font_color(format, libraryColor(SheetColors::paletteRgb(style.fontColorIndex)));
    // format_set_align takes horizontal and vertical values alike, so the two switches can each
    // call it and both alignments end up on one format.
    switch (style.horizontal) {
    case HAlign::General: break;
    case HAlign::Left: format_set_align(format, LXW_ALIGN_LEFT); break;
    case HAlign::Centre: format_set_align(format, LXW_ALIGN_CENTER); break;
    case HAlign::Right: format_set_align(format, LXW_ALIGN_RIGHT); break;
    }
    switch (style.vertical) {
    case VAlign::Bottom: break;
    case VAlign::Top: format_set_align(format, LXW_ALIGN_VERTICAL_TOP); break;
    case VAlign::Centre: format_set_align(format, LXW_ALIGN_VERTICAL_CENTER); break;
    }
    if (style.fillBgr) {
        // A background colour shows only under a pattern, so a solid one is set first.
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, libraryColor(SheetColors::bgrToRgb(*style.fillBgr)));
    }
    if (style.thinBorders)
        format_set_border(format, LXW_BORDER_THIN);
    if (style.rotation != 0)
        format_set_rotation(format, int16_t(style.rotation));
    if (!style.numberFormat.isEmpty())
        format_set_num_format(format, style.numberFormat.toUtf8().constData());
}

// A cell's line break is a line feed; a carriage return would show as a stray character.
QString lineFeedsOnly(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString result = text;
    // The order matters: if lone carriage returns were replaced first, "a\r\nb" would become
    // "a\n\nb" (two breaks); done in this order, it becomes "a\nb".
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// A text that itself reads like an escape ("_x0041_") gets its underscore escaped, or a reader
// would turn it into the character.
QByteArray cellText(const QString &text)
{
    // A text without "_x" cannot hold anything escape-like, so it is converted without running the
    // pattern.
    if (!text.contains(QLatin1String("_x")))
        return text.toUtf8();
    static const QRegularExpression escapeLike(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString escaped = text;
    // For example, "_x0041_" becomes "_x005F_x0041_": the escaped underscore is followed by the
    // captured "x0041_", and a reader turns this back into the literal text.
    escaped.replace(escapeLike, QStringLiteral("_x005F_\\1"));
    return escaped.toUtf8();
}

// The library's reasons are English; the user reads what they mean for the file.
QString libraryError(lxw_error code)
{
    switch (code) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("не хватило памяти");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("файл не удалось создать: нет прав на запись в папку, папки нет или диск недоступен");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("не удалось записать или прочитать временный файл (возможно, диск переполнен)");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("ошибка записи в файл: диск переполнен, недоступен или файл занят другой программой");
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
        return QStringLiteral("внутренняя ошибка упаковки книги");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("текст ячейки длиннее 32767 символов");
    // Codes not listed above still reach the user, with their number.
    default:
        return QStringLiteral("ошибка библиотеки записи книг (код %1)").arg(int(code));
    }
}

}

// Look 0 is registered under the default CellStyle, so styleIndex(CellStyle()) returns 0. That
// matches Cell::style's initial value and save's rule that index 0 needs no format.
Workbook::Workbook()
    : m_sheetName(QStringLiteral("Лист1"))
{
    m_styles.append(CellStyle());
    m_styleIndex.insert(CellStyle(), 0);
}

// Requires row and column of at least 1; callers check with inSheet or SheetRange::isValid. Only
// the addressed row is widened, so rows have different lengths. m_columnCount records the widest.
// Growing a row may move its cells, so a pointer returned earlier for that row must not be kept
// across the call.
Workbook::Cell *Workbook::cellAt(int row, int column)
{
    if (m_rows.size() < row)
        m_rows.resize(row);
    QList<Cell> &cells = m_rows[row - 1];
    if (cells.size() < column)
        cells.resize(column);
    m_columnCount = qMax(m_columnCount, column);
    return &cells[column - 1];
}

// Equal looks share one index, so a look repeated over thousands of cells becomes one library
// format when saved.
int Workbook::styleIndex(const CellStyle &style)
{
    const auto found = m_styleIndex.constFind(style);
    if (found != m_styleIndex.constEnd())
        return found.value();
    m_styles.append(style);
    m_styleIndex.insert(style, int(m_styles.size() - 1));
    return int(m_styles.size() - 1);
}

// The look is kept; only the value changes, and a cell that held a number becomes text.
void Workbook::setCell(int row, int column, const QString &text)
{
    if (!inSheet(row, column))
        return;
    Cell *target = cellAt(row, column);
    target->text = lineFeedsOnly(text);
    target->isNumber = false;
    target->number = 0;
}

void Workbook::setNumber(int row, int column, double value)
{
    if (!inSheet(row, column))
        return;
    Cell *target = cellAt(row, column);
    // 15 significant digits drop the binary tail: 0.1 + 0.2 gives the text "0.3", not
    // "0.30000000000000004".
    target->text = QString::number(value, 'g', 15);
    target->isNumber = true;
    target->number = value;
}

void Workbook::setNumberOrText(int row, int column, const QString &text)
{
    if (const std::optional<double> value = readNumber(text))
        setNumber(row, column, *value);
    else
        setCell(row, column, text);
}

std::optional<double> Workbook::readNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Sign, digits without a needless leading zero, then a point or comma and decimals; no more
    // than 15 digits, so codes and long identifiers never turn into rounded numbers.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})([.,][0-9]{1,14})?$"));
    // The pattern rejects "007": after a leading "0" it accepts only a separator or the end. It
    // also refuses exponents, spaces inside the text and a plus sign. The 17-character cap bounds
    // the whole text, sign and separator included.
    if (trimmed.isEmpty() || trimmed.size() > 17 || !number.match(trimmed).hasMatch())
        return std::nullopt;
    QString normal = trimmed;
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = normal.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString Workbook::cell(int row, int column) const
{
    // Rows are ragged, so the column is checked against this row's own length; anything outside
    // the grid reads as empty.
    if (row < 1 || row > m_rows.size() || column < 1 || column > m_rows.at(row - 1).size())
        return {};
    return m_rows.at(row - 1).at(column - 1).text;
}

bool Workbook::isNumber(int row, int column) const
{
    if (row < 1 || row > m_rows.size() || column < 1 || column > m_rows.at(row - 1).size())
        return false;
    return m_rows.at(row - 1).at(column - 1).isNumber;
}

// isNumber has already checked the bounds, so the direct at() calls here cannot go past the grid.
double Workbook::number(int row, int column) const
{
    return isNumber(row, column) ? m_rows.at(row - 1).at(column - 1).number : 0;
}

CellStyle Workbook::cellStyle(int row, int column) const
{
    if (row < 1 || row > m_rows.size() || column < 1 || column > m_rows.at(row - 1).size())
        return {};
    return m_styles.at(m_rows.at(row - 1).at(column - 1).style);
}

template <typename Change>
void Workbook::restyle(const SheetRange &range, Change change)
{
    if (!range.isValid())
        return;
    // Cells of one look get one new look, found once: the last pair is kept at hand (a band of
    // one look is the usual case), the others in a small map.
    QHash<int, int> changed;
    int lastFrom = -1;
    int lastTo = -1;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        // Growing the row to lastColumn first means every cell of the span exists. Stepping back
        // from the last cell then gives the first one. For B2:D3, cellAt(row, 4) returns
        // &cells[3]; subtracting 2 gives &cells[1], and columns 0..2 cover B..D. Later cellAt
        // calls touch other rows only, so the pointer stays valid for this row's loop.
        Cell *cells = cellAt(row, range.lastColumn) - (range.lastColumn - range.firstColumn);
        for (int column = 0; column <= range.lastColumn - range.firstColumn; ++column) {
            Cell &target = cells[column];
            if (target.style != lastFrom) {
                auto found = changed.constFind(target.style);
                if (found == changed.constEnd()) {
                    // The look is copied before change runs, so styleIndex may append to m_styles
                    // without disturbing it. A change that alters nothing maps the look back to
                    // its own index.
                    CellStyle style = m_styles.at(target.style);
                    change(style);
                    found = changed.insert(target.style, styleIndex(style));
                }
                lastFrom = target.style;
                lastTo = found.value();
            }
            target.style = lastTo;
        }
    }
}

void Workbook::merge(const SheetRange &range)
{
    if (!range.isValid())
        return;
    // Both corners are created so that save can read the first cell without a bounds check, and so
    // that the grid reaches the whole merged area.
    cellAt(range.firstRow, range.firstColumn);
    cellAt(range.lastRow, range.lastColumn);
    m_merges.append(range);
}

void Workbook::setWrap(const SheetRange &range, bool on)
{
    restyle(range, [on](CellStyle &style) { style.wrap = on; });
}

void Workbook::setBold(const SheetRange &range, bool on)
{
    restyle(range, [on](CellStyle &style) { style.bold = on; });
}

void Workbook::setFontSize(const SheetRange &range, double points)
{
    restyle(range, [points](CellStyle &style) { style.fontSize = points; });
}

void Workbook::setFontColorIndex(const SheetRange &range, int colorIndex)
{
    restyle(range, [colorIndex](CellStyle &style) { style.fontColorIndex = colorIndex; });
}

void Workbook::setHorizontalAlignment(const SheetRange &range, HAlign alignment)
{
    restyle(range, [alignment](CellStyle &style) { style.horizontal = alignment; });
}

void Workbook::setVerticalAlignment(const SheetRange &range, VAlign alignment)
{
    restyle(range, [alignment](CellStyle &style) { style.vertical = alignment; });
}

void Workbook::setFillBgr(const SheetRange &range, quint32 bgr)
{
    // Bits above the 24 colour bits are dropped, so 0x01FF0000 and 0xFF0000 give one look.
    restyle(range, [bgr](CellStyle &style) { style.fillBgr = bgr & 0xFFFFFFu; });
}

void Workbook::setThinBorders(const SheetRange &range)
{
    restyle(range, [](CellStyle &style) { style.thinBorders = true; });
}

void Workbook::setOrientation(const SheetRange &range, int degrees)
{
    restyle(range, [degrees](CellStyle &style) { style.rotation = degrees; });
}

void Workbook::setNumberFormat(const SheetRange &range, const QString &format)
{
    // format is captured by reference; restyle calls the lambda only while this call runs.
    restyle(range, [&format](CellStyle &style) { style.numberFormat = format; });
}

void Workbook::setColumnWidth(int column, double characters)
{
    // A later width for the same column replaces the earlier one; 0 leaves the column at the
    // default, as columnWidth reports.
    if (column >= 1 && column <= maxColumn && characters >= 0)
        m_columnWidths.insert(column, characters);
}

void Workbook::setRowHeight(int row, double points)
{
    if (row >= 1 && row <= maxRow && points >= 0)
        m_rowHeights.insert(row, points);
}

bool Workbook::save(const QString &path, QString *error) const
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo target(path);
    // A path ending in a separator has an empty file name and is refused before anything is
    // created.
    if (path.isEmpty() || target.fileName().isEmpty())
        return fail(QStringLiteral("Не указано имя файла книги"));
    if (target.isDir())
        return fail(QStringLiteral("На месте файла \"%1\" находится папка").arg(path));

    // A name of our own in the same folder: the rename below stays within one file system.
    const QString partPath = target.absolutePath() + QStringLiteral("/.") + target.fileName()
        + QStringLiteral(".part");
    // The C library and std::rename take names in the system's file name encoding.
    const QByteArray partName = QFile::encodeName(partPath);
    const QByteArray finalName = QFile::encodeName(target.absoluteFilePath());

    lxw_workbook_options options = {};
    lxw_workbook *book = workbook_new_opt(partName.constData(), &options);
    if (!book) {
        const QString why = WriteErrors::folderProblem(target.absolutePath());
        return fail(QStringLiteral("Не удалось создать книгу \"%1\"").arg(path) + (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    }

    if (!m_title.isEmpty()) {
        QByteArray title = m_title.toUtf8();
        lxw_doc_properties properties = {};
        properties.title = title.data();
        workbook_set_properties(book, &properties);
    }
    const QByteArray sheetName = m_sheetName.toUtf8();
    // An empty name passes null, so the library picks its own default sheet name.
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.constData());
    if (!sheet) {
        // Closing releases the book; the .part name is removed in case the close wrote it.
        workbook_close(book);
        QFile::remove(partPath);
        return fail(QStringLiteral("Недопустимое имя листа \"%1\"").arg(m_sheetName));
    }

    // One library format per distinct look; index 0 (the default look) needs none.
    QList<lxw_format *> formats(m_styles.size(), nullptr);
    // Formats are made lazily, only for looks some saved cell actually uses. Looks left behind by
    // restyle cost nothing.
    const auto formatOf = [&](int index) -> lxw_format * {
        if (index == 0)
            return nullptr;
        if (!formats[index]) {
            formats[index] = workbook_add_format(book);
            applyStyle(formats[index], m_styles.at(index));
        }
        return formats[index];
    };

    // Widths and heights are stored 1-based and passed to the library 0-based.
    for (auto it = m_columnWidths.constBegin(); it != m_columnWidths.constEnd(); ++it)
        worksheet_set_column(sheet, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr);
    for (auto it = m_rowHeights.constBegin(); it != m_rowHeights.constEnd(); ++it)
        worksheet_set_row(sheet, lxw_row_t(it.key() - 1), it.value(), nullptr);

    // The library writes a merge as its first cell plus blanks; the cells are written again
    // below, each with its own look.
    for (const SheetRange &range : m_merges) {
        // A numeric first cell gives the merge an empty text; its number is written by the cell
        // loop below.
        const QByteArray text = cellText(m_rows.at(range.firstRow - 1).at(range.firstColumn - 1).isNumber
                                             ? QString() : cell(range.firstRow, range.firstColumn));
        worksheet_merge_range(sheet, lxw_row_t(range.firstRow - 1), lxw_col_t(range.firstColumn - 1),
                              lxw_row_t(range.lastRow - 1), lxw_col_t(range.lastColumn - 1),
                              text.constData(),
                              formatOf(m_rows.at(range.firstRow - 1).at(range.firstColumn - 1).style));
    }

    QByteArray text;
    // A text many cells share (one status repeated across a report) is converted once: cells
    // that hold the same string share its data, and it stays put while the workbook is saved.
    QHash<std::pair<const QChar *, qsizetype>, QByteArray> sharedTexts;
    for (int r = 0; r < m_rows.size(); ++r) {
        const QList<Cell> &cells = m_rows.at(r);
        for (int c = 0; c < cells.size(); ++c) {
            const Cell &current = cells.at(c);
            lxw_format *format = formatOf(current.style);
            if (current.isNumber) {
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), current.number, format);
            } else if (!current.text.isEmpty()) {
                const QByteArray *bytes = &text;
                // A text no other QString shares is converted into the one reused buffer. A shared
                // one is keyed by its data pointer and length, so all its copies are converted
                // once. save is const, so those pointers stay valid throughout.
                if (current.text.isDetached()) {
                    text = cellText(current.text);
                } else {
                    const std::pair<const QChar *, qsizetype> key(current.text.constData(), current.text.size());
                    auto found = sharedTexts.constFind(key);
                    if (found == sharedTexts.constEnd())
                        found = sharedTexts.insert(key, cellText(current.text));
                    bytes = &found.value();
                }
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), bytes->constData(), format);
            } else if (format) {
                worksheet_write_blank(sheet, lxw_row_t(r), lxw_col_t(c), format);
            }
        }
    }
    if (m_selection.isValid())
        worksheet_set_selection(sheet, lxw_row_t(m_selection.firstRow - 1), lxw_col_t(m_selection.firstColumn - 1),
                                lxw_row_t(m_selection.lastRow - 1), lxw_col_t(m_selection.lastColumn - 1));

    // errno is cleared so that a value left by an earlier call is not taken as the cause of this
    // close's failure.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        // The library's code says which step failed; the system's error number (or, failing
        // that, a look at the folder) says why: a full disk, a folder closed to writing.
        const int error = errno;
        QFile::remove(partPath);
        QString why = WriteErrors::systemReason(error);
        if (why.isEmpty())
            why = WriteErrors::folderProblem(target.absolutePath());
        if (why.isEmpty())
            why = libraryError(closed);
        return fail(QStringLiteral("Не удалось записать книгу \"%1\": %2").arg(path, why));
    }
    // The library creates its file as the umask allows; the workbook is the user's alone.
    if (!PrivateFiles::restrict(partPath)) {
        QFile::remove(partPath);
        return fail(QStringLiteral("Не удалось закрыть книгу \"%1\" от других пользователей компьютера").arg(path));
    }
    // On POSIX, rename replaces an existing file at path in one step, so the name shows either the
    // old workbook or the new one.
    if (std::rename(partName.constData(), finalName.constData()) != 0) {
        QFile::remove(partPath);
        return fail(QStringLiteral("Не удалось сохранить книгу под именем \"%1\"").arg(path));
    }
    return true;
}
