#pragma once

#include <QString>

// A rectangle of cells in A1 notation ("A1:G4", "A5"); rows and columns count from 1.
// An unparsable reference gives an invalid range, which every workbook operation ignores.
struct SheetRange
{
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    SheetRange() = default;
    SheetRange(int row1, int column1, int row2, int column2);

    // One reference: "A1:G4" or a single cell "A5" (case and blanks around do not matter).
    static SheetRange parse(const QString &reference);
    // Two corners, as the spreadsheet's Range("A1", "G7") takes them.
    static SheetRange corners(const QString &topLeft, const QString &bottomRight);
    static SheetRange cell(int row, int column) { return SheetRange(row, column, row, column); }

    bool isValid() const;
    bool contains(int row, int column) const;
    int rowCount() const { return isValid() ? lastRow - firstRow + 1 : 0; }
    int columnCount() const { return isValid() ? lastColumn - firstColumn + 1 : 0; }
    QString toString() const; // "A1:G4", or "A5" for one cell

    // "A" for 1, "AA" for 27; empty outside 1..16384.
    static QString columnName(int column);
    // 1 for "A"; 0 when the text is not a column name.
    static int columnNumber(const QString &name);
    // The name of one cell, "AA5", as the reports write it: columns 1 to 702 (an empty text
    // outside them), the row number as it is (0 and negative ones too).
    static QString RefToCell(int RowID, int ColID);

    bool operator==(const SheetRange &other) const = default;
};
