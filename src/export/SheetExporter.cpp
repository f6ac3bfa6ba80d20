/*
 * Writes a list export into an in-memory Workbook and saves it as an .xlsx file. build lays down
 * the title rows, the headings through writeHeadings, the data rows pulled from a RowSource, then
 * the column looks, the layout's callbacks and the borders, reporting each phase to the optional
 * ExportProgress. save then takes the first free numbered name under AppEnvironment::baseDir() and
 * writes the workbook. build starts from a fresh Workbook, so a second call discards the first
 * sheet.
 */
#include "export/SheetExporter.h"

#include "core/AppEnvironment.h"
#include "core/FreeFileName.h"
#include "core/OutputFiles.h"
#include "export/ExportProgress.h"

#include <algorithm>

SheetExporter::SheetExporter(const SheetLayout &layout, ExportProgress *progress)
    : m_layout(layout), m_progress(progress)
{
    // Set here as well as in build, so a workbook read before build already carries the caption.
    m_workbook.setTitle(layout.caption);
}

void SheetExporter::status(const char *text)
{
    // Without a progress target, status texts are dropped.
    if (m_progress)
        m_progress->setStatus(QString::fromUtf8(text));
}

void SheetExporter::build(const QList<SheetRow> &rows)
{
    qsizetype next = 0;
    // Adapts the list to a RowSource: next counts the rows handed out, and the list's size is the
    // bar's maximum, so the bar ends full.
    build(int(rows.size()), [&rows, &next](SheetRow &row) {
        if (next >= rows.size())
            return false;
        row = rows.at(next++);
        return true;
    });
}

void SheetExporter::build(int expected, const RowSource &next)
{
    // At least one column, so an empty layout still merges and borders column A.
    const int columns = qMax(1, m_layout.columnCount());
    const int titleRows = m_layout.titleRowCount();
    const int lastHeading = m_layout.lastHeadingRow();
    const auto band = [columns](int firstRow, int lastRow) {
        return SheetRange(firstRow, 1, lastRow, columns);
    };

    if (m_progress)
        m_progress->setRange(0, expected);
    status(statusCreate);
    // Replaces whatever an earlier build wrote; the title must be set again on the new workbook.
    m_workbook = Workbook();
    m_workbook.setTitle(m_layout.caption);
    status(statusHeadings);

    // Each title row is merged across all columns, e.g. A1:F1 for six columns, and its text goes
    // into the first cell.
    for (int r = 1; r <= titleRows; ++r)
        m_workbook.merge(band(r, r));
    for (int r = 1; r <= titleRows; ++r)
        m_workbook.setCell(r, 1, m_layout.titleRows.at(r - 1));
    writeHeadings();

    // headingRowCount is at least 1, so this band always exists; it starts at row 1, so the title
    // rows get the heading look too.
    if (lastHeading >= 1) {
        const SheetRange heading = band(1, lastHeading);
        m_workbook.setWrap(heading);
        m_workbook.setBold(heading);
        m_workbook.setHorizontalAlignment(heading, HAlign::Centre);
        m_workbook.setVerticalAlignment(heading, VAlign::Centre);
    }
    // Heights are applied after the heading look; keys are sheet rows counted from 1.
    for (auto it = m_layout.rowHeights.constBegin(); it != m_layout.rowHeights.constEnd(); ++it)
        m_workbook.setRowHeight(it.key(), it.value());
    for (int c = 0; c < m_layout.columnCount(); ++c)
        m_workbook.setColumnWidth(c + 1, m_layout.columns.at(c).width);

    status(statusImport);
    // The sheet column of each value of a row, and whether it may become a number cell.
    QList<int> valueColumns;
    // For the journal's six columns with a running first column this gives valueColumns 2..6 and
    // numberValues false, false, true, false, false.
    QList<bool> numberValues;
    // If several columns are running, only the last one is numbered.
    int runningColumn = 0;
    for (int c = 0; c < m_layout.columnCount(); ++c) {
        const SheetColumn &column = m_layout.columns.at(c);
        if (column.running) {
            runningColumn = c + 1;
        } else {
            valueColumns << c + 1;
            numberValues << column.number;
        }
    }
    // Data starts below the last heading row; the running number is row - lastHeading, so the
    // first data row gets 1.
    int row = lastHeading;
    SheetRow record;
    while (next(record)) {
        ++row;
        if (runningColumn > 0)
            m_workbook.setNumber(row, runningColumn, row - lastHeading);
        for (int v = 0; v < record.values.size(); ++v) {
            // Values past the described columns follow the last one.
            const int column = v < valueColumns.size() ? valueColumns.at(v)
                                                       : m_layout.columnCount() + 1 + v - int(valueColumns.size());
            if (v < numberValues.size() && numberValues.at(v))
                m_workbook.setNumberOrText(row, column, record.values.at(v));
            else
                m_workbook.setCell(row, column, record.values.at(v));
        }
        // A row's fill spans every layout column of that row.
        if (record.fillBgr)
            m_workbook.setFillBgr(band(row, row), *record.fillBgr);
        if (m_progress)
            m_progress->setValue(row - lastHeading);
        // Cleared so a source that fills only some fields does not carry the previous row's values
        // or fill into the next.
        record = SheetRow();
    }
    // With no rows, m_lastRow stays at the last heading row.
    m_lastRow = row;

    if (m_progress)
        m_progress->setValue(0);
    status(statusFormat);
    const int firstData = lastHeading + 1;
    // Data formatting runs only when at least one data row was written.
    if (row >= firstData) {
        const SheetRange data = band(firstData, row);
        // A custom dataBlockFormat replaces the default wrap and alignment, but only while
        // formatDataBlock is true; when it is false neither runs.
        if (m_layout.formatDataBlock && m_layout.dataBlockFormat) {
            m_layout.dataBlockFormat(m_workbook, data);
        } else if (m_layout.formatDataBlock) {
            m_workbook.setWrap(data);
            m_workbook.setVerticalAlignment(data, m_layout.dataVertical);
        }
        formatColumns(firstData, row);
    }
    // Runs even with no data, when firstData is one past row.
    if (m_layout.extraFormatting)
        m_layout.extraFormatting(m_workbook, firstData, row);
    // A selectRow of 0 or less falls back to the first data row.
    m_workbook.select(SheetRange::cell(m_layout.selectRow > 0 ? m_layout.selectRow : firstData, 1));
    // Borders cover titles, headings and data over every column.
    if (row >= 1)
        m_workbook.setThinBorders(band(1, row));
}

void SheetExporter::writeHeadings()
{
    // Example: two title rows and one group of level 0 over columns 2..3 give firstHeading 3 and
    // lastHeading 4. Column 1 gets its heading on row 3, merged to row 4; columns 2 and 3 get
    // theirs on row 4; the group text goes on row 3, merged B3:C3.
    const int firstHeading = m_layout.titleRowCount() + 1;
    const int lastHeading = m_layout.lastHeadingRow();
    // Column by column, left to right: a column's own heading where it starts, then the groups
    // that start over it, outermost first.
    for (int c = 1; c <= m_layout.columnCount(); ++c) {
        int below = firstHeading;
        for (const SheetHeadingGroup &group : m_layout.headingGroups) {
            if (group.firstColumn <= c && c <= group.lastColumn)
                below = qMax(below, firstHeading + group.level + 1);
        }
        m_workbook.setCell(below, c, m_layout.columns.at(c - 1).heading);
        if (below < lastHeading)
            m_workbook.merge(SheetRange(below, c, lastHeading, c));
        QList<SheetHeadingGroup> starting;
        for (const SheetHeadingGroup &group : m_layout.headingGroups) {
            if (group.firstColumn == c)
                starting << group;
        }
        // Outer groups (lower levels) are written first; groups of equal level keep their layout
        // order.
        std::stable_sort(starting.begin(), starting.end(),
                         [](const SheetHeadingGroup &a, const SheetHeadingGroup &b) { return a.level < b.level; });
        for (const SheetHeadingGroup &group : std::as_const(starting)) {
            const int row = firstHeading + group.level;
            m_workbook.setCell(row, c, group.text);
            m_workbook.merge(SheetRange(row, group.firstColumn, row, group.lastColumn));
        }
    }
}

void SheetExporter::formatColumns(int firstDataRow, int lastRow)
{
    // Only non-default looks are applied, and only to the data rows of each column.
    for (int c = 1; c <= m_layout.columnCount(); ++c) {
        const SheetColumn &column = m_layout.columns.at(c - 1);
        const SheetRange cells(firstDataRow, c, lastRow, c);
        if (column.alignment != HAlign::General)
            m_workbook.setHorizontalAlignment(cells, column.alignment);
        if (!column.numberFormat.isEmpty())
            m_workbook.setNumberFormat(cells, column.numberFormat);
        if (column.fontSize > 0)
            m_workbook.setFontSize(cells, column.fontSize);
    }
}

QString SheetExporter::safeFolder(const QString &folder)
{
    // Parts are split on '/' with empty parts dropped, so "a//b/" yields two parts, each passed
    // through OutputFiles::safeFileName.
    QStringList parts;
    for (const QString &part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << OutputFiles::safeFileName(part);
    return parts.join(QLatin1Char('/'));
}

QString SheetExporter::fileName(const QString &baseDir, const SheetLayout &layout, const QDate &date, int n)
{
    // An empty base directory gives a path that starts with the folder.
    QString base = baseDir;
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The "(n)", the prefix and the dd.MM.yyyy date pass through safeFileName as one name, e.g.
    // "(2)" + "Журнал_(X)_" + date + ".xlsx".
    return base + safeFolder(layout.folder) + QStringLiteral("/")
        + OutputFiles::safeFileName(QStringLiteral("(") + QString::number(n) + QLatin1Char(')') + layout.filePrefix
                                + (layout.dated ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString()))
        + QStringLiteral(".xlsx");
}

QString SheetExporter::freeFileName(const QString &baseDir, const SheetLayout &layout, const QDate &date)
{
    // FreeFileName::first is given the name for each n; the date stays fixed across tries.
    return FreeFileName::first([&](int n) { return fileName(baseDir, layout, date, n); });
}

bool SheetExporter::save(QString *path, QString *error)
{
    // The path is handed back before saving, so the caller has it even when the save fails.
    status(statusSave);
    const QString target = freeFileName(AppEnvironment::baseDir(), m_layout, AppEnvironment::today());
    if (path)
        *path = target;
    return m_workbook.save(target, error);
}
