#pragma once

#include "export/SheetRange.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class TDataSC;
class Workbook;

// What a window says about its sheet; SheetExporter does the rest. Title rows come first, each
// merged across the sheet; the heading rows follow; data starts on the row after the headings.
struct SheetLayout
{
    QString folder = QStringLiteral("Списки"); // beside the executable; each part made safe for a file name
    QString caption;     // the export's name text (document title)
    QString filePrefix;  // "(n)" + prefix + date + ".xlsx"; brings its own blanks; made safe for a file name
    bool dated = true;   // false: "(n)" + prefix + ".xlsx"

    QStringList titleRows;
    QList<QStringList> headingRows;  // usually one row
    QList<SheetRange> headingMerges; // grouped headings
    QList<double> columnWidths;      // characters; its size is the number of columns
    QMap<int, double> rowHeights;    // row -> points, set with the heading look
    QList<int> centredColumns;       // 1-based, centred in the data block
    // 1-based columns whose values are numbers (scores, classes, counts): a value that reads as
    // a number with either decimal separator is written as a number cell, any other stays text.
    QList<int> numberColumns;
    bool runningNumber = true;       // column A = 1, 2, ...; the values start in column B
    int selectRow = 5;               // the cell A{row} the workbook opens at
    // The data block (first data row to the last row, every column) is wrapped, aligned to the
    // top and its centred columns centred; a window may switch that off or do its own.
    bool formatDataBlock = true;
    std::function<void(Workbook &, const SheetRange &dataBlock)> dataBlockFormat;

    // Window-specific looks, after the data block is formatted and before the borders.
    std::function<void(Workbook &, int firstDataRow, int lastRow)> extraFormatting;

    int columnCount() const { return int(columnWidths.size()); }
    QString lastColumn() const { return SheetRange::columnName(columnCount()); }
    int titleRowCount() const { return int(titleRows.size()); }
    int lastHeadingRow() const { return titleRowCount() + int(headingRows.size()); }
    int firstDataRow() const { return lastHeadingRow() + 1; }

    // The standard three-row title band: the ministry, the centre with the school's name
    // (statement GETnameSchool for the session's school), and the window's title.
    static QStringList standardTitle(TDataSC &dataModule, const QString &title);
    static QString schoolName(TDataSC &dataModule);
};
