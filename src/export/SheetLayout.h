#pragma once

#include "export/CellStyle.h"
#include "export/SheetRange.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class TDataSC;
class Workbook;

// One column of a sheet: its heading and width, where a list window takes its values from, and
// the look of its data cells. Headings are always bold and centred.
struct SheetColumn
{
    // Every member has a default, so a column is written with the named members it needs.
    QString heading{};
    double width = 0;     // characters
    bool running = false; // 1, 2, ... written by the exporter; a row brings no value for it
    QString field{};      // the list's field whose display text fills the column
    HAlign alignment = HAlign::General;
    // A value that reads as a number with either decimal separator is written as a number cell
    // (scores, classes, counts); any other stays text.
    bool number = false;
    QString numberFormat{}; // "0.00"; empty = general
    double fontSize = 0;  // points; 0 = the sheet's default
};

// A text over a run of columns, in a heading row above the columns' own headings.
struct SheetHeadingGroup
{
    QString text{};
    int firstColumn = 1; // from 1
    int lastColumn = 1;
    int level = 0; // 0: the first heading row, 1: the row below it, ...
};

// What a window says about its sheet; SheetExporter does the rest. Title rows come first, each
// merged across the sheet; the heading rows follow; data starts on the row after the headings.
// A column's heading stands below the lowest group over it, or in the first heading row when no
// group is over it, and is merged down to the last heading row.
struct SheetLayout
{
    QString folder = QStringLiteral("Списки"); // in AppEnvironment::baseDir(); each part made safe for a file name
    QString caption;     // the export's name text (document title)
    QString filePrefix;  // "(n)" + prefix + date + ".xlsx"; brings its own blanks; made safe for a file name
    bool dated = true;   // false: "(n)" + prefix + ".xlsx"

    QStringList titleRows;
    QList<SheetColumn> columns;
    QList<SheetHeadingGroup> headingGroups;
    int minimumHeadingRows = 1; // the groups add the rows they need
    QMap<int, double> rowHeights;    // row -> points, set with the heading look
    int selectRow = 5;               // the cell A{row} the workbook opens at
    // The data block (first data row to the last row, every column) is wrapped and aligned to the
    // top (or as dataVertical says); a window may switch that off or do its own. The columns'
    // own looks are set either way.
    bool formatDataBlock = true;
    VAlign dataVertical = VAlign::Top;
    std::function<void(Workbook &, const SheetRange &dataBlock)> dataBlockFormat;

    // Window-specific looks, after the data block is formatted and before the borders.
    std::function<void(Workbook &, int firstDataRow, int lastRow)> extraFormatting;

    int columnCount() const { return int(columns.size()); }
    QString lastColumn() const { return SheetRange::columnName(columnCount()); }
    int titleRowCount() const { return int(titleRows.size()); }
    int headingRowCount() const;
    int lastHeadingRow() const { return titleRowCount() + headingRowCount(); }
    int firstDataRow() const { return lastHeadingRow() + 1; }
    // The fields of the columns that take a value from a row, in order.
    static QStringList valueFields(const QList<SheetColumn> &columns);

    // The standard three-row title band: the ministry, the centre with the school's name
    // (statement GETnameSchool for the session's school), and the window's title.
    static QStringList standardTitle(TDataSC &dataModule, const QString &title);
    static QString schoolName(TDataSC &dataModule);
};
