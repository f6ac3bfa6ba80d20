#include "export/SheetExporter.h"

#include "core/AppEnvironment.h"
#include "core/FreeFileName.h"
#include "data/Helpers.h"
#include "export/ExportProgress.h"


SheetExporter::SheetExporter(const SheetLayout &layout, ExportProgress *progress)
    : m_layout(layout), m_progress(progress)
{
    m_workbook.setTitle(layout.caption);
}

void SheetExporter::status(const char *text)
{
    if (m_progress)
        m_progress->setStatus(QString::fromUtf8(text));
}

void SheetExporter::build(const QList<SheetRow> &rows)
{
    qsizetype next = 0;
    build(int(rows.size()), [&rows, &next](SheetRow &row) {
        if (next >= rows.size())
            return false;
        row = rows.at(next++);
        return true;
    });
}

void SheetExporter::build(int expected, const RowSource &next)
{
    const int columns = qMax(1, m_layout.columnCount());
    const int titleRows = m_layout.titleRowCount();
    const int lastHeading = m_layout.lastHeadingRow();
    const auto band = [columns](int firstRow, int lastRow) {
        return SheetRange(firstRow, 1, lastRow, columns);
    };

    if (m_progress)
        m_progress->setRange(0, expected);
    status(statusCreate);
    m_workbook = Workbook();
    m_workbook.setTitle(m_layout.caption);
    status(statusHeadings);

    for (int r = 1; r <= titleRows; ++r)
        m_workbook.merge(band(r, r));
    for (int r = 1; r <= titleRows; ++r)
        m_workbook.setCell(r, 1, m_layout.titleRows.at(r - 1));

    for (int h = 0; h < m_layout.headingRows.size(); ++h) {
        const QStringList &headings = m_layout.headingRows.at(h);
        for (int c = 0; c < headings.size(); ++c)
            m_workbook.setCell(titleRows + 1 + h, c + 1, headings.at(c));
    }
    for (const SheetRange &merge : m_layout.headingMerges)
        m_workbook.merge(merge);

    if (lastHeading >= 1) {
        const SheetRange heading = band(1, lastHeading);
        m_workbook.setWrap(heading);
        m_workbook.setBold(heading);
        m_workbook.setHorizontalAlignment(heading, HAlign::Centre);
        m_workbook.setVerticalAlignment(heading, VAlign::Centre);
    }
    for (auto it = m_layout.rowHeights.constBegin(); it != m_layout.rowHeights.constEnd(); ++it)
        m_workbook.setRowHeight(it.key(), it.value());
    for (int c = 0; c < m_layout.columnWidths.size(); ++c)
        m_workbook.setColumnWidth(c + 1, m_layout.columnWidths.at(c));

    status(statusImport);
    const int firstValueColumn = m_layout.runningNumber ? 2 : 1;
    int row = lastHeading;
    QList<bool> numberColumn(m_layout.columnCount() + 2, false);
    for (const int column : m_layout.numberColumns) {
        if (column >= 1 && column < numberColumn.size())
            numberColumn[column] = true;
    }
    SheetRow record;
    while (next(record)) {
        ++row;
        if (m_layout.runningNumber)
            m_workbook.setNumber(row, 1, row - lastHeading);
        for (int v = 0; v < record.values.size(); ++v) {
            const int column = firstValueColumn + v;
            if (column < numberColumn.size() && numberColumn.at(column))
                m_workbook.setNumberOrText(row, column, record.values.at(v));
            else
                m_workbook.setCell(row, column, record.values.at(v));
        }
        if (record.fillBgr)
            m_workbook.setFillBgr(band(row, row), *record.fillBgr);
        if (m_progress)
            m_progress->setValue(row - lastHeading);
        record = SheetRow();
    }
    m_lastRow = row;

    if (m_progress)
        m_progress->setValue(0);
    status(statusFormat);
    const int firstData = lastHeading + 1;
    if (row >= firstData && m_layout.formatDataBlock) {
        const SheetRange data = band(firstData, row);
        if (m_layout.dataBlockFormat) {
            m_layout.dataBlockFormat(m_workbook, data);
        } else {
            m_workbook.setWrap(data);
            m_workbook.setVerticalAlignment(data, VAlign::Top);
            for (const int column : m_layout.centredColumns)
                m_workbook.setHorizontalAlignment(SheetRange(firstData, column, row, column), HAlign::Centre);
        }
    }
    if (m_layout.extraFormatting)
        m_layout.extraFormatting(m_workbook, firstData, row);
    m_workbook.select(SheetRange::cell(m_layout.selectRow > 0 ? m_layout.selectRow : firstData, 1));
    if (row >= 1)
        m_workbook.setThinBorders(band(1, row));
}

QString SheetExporter::safeFolder(const QString &folder)
{
    QStringList parts;
    for (const QString &part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << Helpers::safeFileName(part);
    return parts.join(QLatin1Char('/'));
}

QString SheetExporter::fileName(const QString &baseDir, const SheetLayout &layout, const QDate &date, int n)
{
    QString base = baseDir;
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + safeFolder(layout.folder) + QStringLiteral("/")
        + Helpers::safeFileName(QStringLiteral("(") + QString::number(n) + QLatin1Char(')') + layout.filePrefix
                                + (layout.dated ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString()))
        + QStringLiteral(".xlsx");
}

QString SheetExporter::freeFileName(const QString &baseDir, const SheetLayout &layout, const QDate &date)
{
    return FreeFileName::first([&](int n) { return fileName(baseDir, layout, date, n); });
}

bool SheetExporter::save(QString *path, QString *error)
{
    status(statusSave);
    const QString target = freeFileName(AppEnvironment::baseDir(), m_layout, AppEnvironment::today());
    if (path)
        *path = target;
    return m_workbook.save(target, error);
}
