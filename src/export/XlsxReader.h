#pragma once

#include "export/SheetRange.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// What the reader knows of a cell's look, as styles.xml states it.
struct XlsxCellStyle
{
    bool bold = false;
    bool wrap = false;
    double fontSize = 0;
    QString fontColorRgb;  // "FF0000"; empty when automatic
    QString fillRgb;       // "C3C3C3"; empty when no solid fill
    bool thinBorders = false; // thin on all four edges
    QString horizontal;    // "center", "left", "right", ... ; empty = general
    QString vertical;      // "top", "center", "bottom"; empty = bottom
    int rotation = 0;
};

// Columns first..last of the key share this width (as the file keeps it).
struct XlsxColumnRange
{
    int last = 0;
    double width = 0;
};

// Reads the first sheet of an .xlsx workbook: cell texts (shared strings with rich-text runs,
// inline strings, numbers and booleans as their text), merges, widths, heights and cell looks.
// Broken input gives false and a Russian message, never a crash. A workbook past the limits
// of size, cells or texts that no real list reaches is refused the same way, early and in
// little memory.
class XlsxReader
{
public:
    // Reads only what an import of a list needs: cell texts of columns 1..lastColumn, until the
    // first row at or after firstDataRow whose first column is empty (rows above it, the
    // headings, are read too); no looks, merges or sizes. Holds for every later open.
    void setImportScope(int firstDataRow, int lastColumn = 2);

    bool open(const QString &path);
    bool openData(const QByteArray &data);
    const QString &errorString() const { return m_error; }

    const QString &sheetName() const { return m_sheetName; }
    QString cell(int row, int column) const;
    // True when the sheet states the cell as a number (its text is then the number as the C
    // locale writes it, "12.5"), false for text, booleans and empty cells.
    bool isNumber(int row, int column) const;
    // In the import scope: the row where the list ended (its name empty or the row absent; 0
    // when the sheet ended first), and how many rows below it still hold text in the import's
    // columns, which were not read.
    int listEndRow() const { return m_listEndRow; }
    int rowsPastList() const { return m_rowsPastList; }
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    const QList<SheetRange> &merges() const { return m_merges; }
    // Width in characters as the sheet was given it (the file keeps it padded); 0 = default.
    double columnWidth(int column) const;
    double rowHeight(int row) const { return m_rowHeights.value(row, 0); } // points; 0 = default
    XlsxCellStyle cellStyle(int row, int column) const;
    QString selectedCell() const { return m_selection; } // "A5"; empty when none is stated

private:
    friend class XlsxReaderPrivate;
    void clear();

    QString m_error;
    QString m_sheetName;
    QHash<quint64, QString> m_cells;   // key: row << 32 | column
    QSet<quint64> m_numberCells;       // key as above
    QHash<quint64, int> m_cellStyles;  // key as above; index into m_styles
    QList<XlsxCellStyle> m_styles;
    QList<SheetRange> m_merges;
    QMap<int, XlsxColumnRange> m_columnWidths; // raw file widths by first column
    QMap<int, double> m_rowHeights;
    QString m_selection;
    int m_rowCount = 0;
    int m_columnCount = 0;
    int m_importFirstRow = 0; // 0: the whole sheet
    int m_importLastColumn = 0;
    int m_listEndRow = 0;
    int m_rowsPastList = 0;
};
