/*
 * Parses and formats A1-style cell references and holds a rectangle of cells whose first corner
 * never lies after its last. parse splits a reference on ':' and reads each corner through
 * parseCell and columnNumber; any malformed reference gives a default-constructed range.
 * columnName and columnNumber convert between letters and numbers in bijective base 26, limited to
 * the worksheet's 16384 columns.
 */
#include "export/SheetRange.h"

#include <QRegularExpression>

namespace {

// The worksheet limits of the xlsx format: 1048576 rows and 16384 columns.
constexpr int maxRow = 1048576;
constexpr int maxColumn = 16384;

// "G4" -> row 4, column 7; false when the text is not one cell reference.
bool parseCell(const QString &text, int *row, int *column)
{
    // Accepts optional '$' absolute markers, 1 to 3 letters and 1 to 7 digits, after trimming
    // blanks.
    static const QRegularExpression cellPattern(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const QRegularExpressionMatch match = cellPattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    *column = SheetRange::columnNumber(match.captured(1));
    *row = match.captured(2).toInt();
    // "XFE1" matches the pattern, but columnNumber gives 0 for it; row 0 and rows past maxRow are
    // rejected too.
    return *column >= 1 && *row >= 1 && *row <= maxRow;
}

}

// Corners are ordered, so SheetRange(5, 3, 2, 1) covers rows 2..5 and columns 1..3.
SheetRange::SheetRange(int row1, int column1, int row2, int column2)
    : firstRow(qMin(row1, row2)), firstColumn(qMin(column1, column2)),
      lastRow(qMax(row1, row2)), lastColumn(qMax(column1, column2))
{
}

SheetRange SheetRange::parse(const QString &reference)
{
    const QStringList parts = reference.split(QLatin1Char(':'));
    // A single cell "B2" becomes the range B2:B2; three or more parts, as in "A1:B2:C3", give the
    // default range.
    if (parts.size() == 1)
        return corners(parts.at(0), parts.at(0));
    if (parts.size() == 2)
        return corners(parts.at(0), parts.at(1));
    return {};
}

SheetRange SheetRange::corners(const QString &topLeft, const QString &bottomRight)
{
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    if (!parseCell(topLeft, &row1, &column1) || !parseCell(bottomRight, &row2, &column2))
        return {};
    return SheetRange(row1, column1, row2, column2);
}

bool SheetRange::isValid() const
{
    return firstRow >= 1 && firstColumn >= 1 && lastRow >= firstRow && lastColumn >= firstColumn
        && lastRow <= maxRow && lastColumn <= maxColumn;
}

bool SheetRange::contains(int row, int column) const
{
    return isValid() && row >= firstRow && row <= lastRow && column >= firstColumn
        && column <= lastColumn;
}

QString SheetRange::toString() const
{
    if (!isValid())
        return {};
    const QString first = columnName(firstColumn) + QString::number(firstRow);
    // A one-cell range prints as "B2", not "B2:B2".
    if (firstRow == lastRow && firstColumn == lastColumn)
        return first;
    return first + QLatin1Char(':') + columnName(lastColumn) + QString::number(lastRow);
}

QString SheetRange::columnName(int column)
{
    if (column < 1 || column > maxColumn)
        return {};
    QString name;
    // Bijective base 26: 28 gives (27 % 26) = 1 -> 'B', then column 27 / 26 = 1 gives 0 -> 'A', so
    // "AB".
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

QString SheetRange::RefToCell(int RowID, int ColID)
{
    // Only columns up to 702, which is "ZZ", are allowed; the row is not checked.
    if (ColID < 1 || ColID > 702)
        return {};
    return columnName(ColID) + QString::number(RowID);
}

int SheetRange::columnNumber(const QString &name)
{
    // More than three letters is refused before the loop, so the sum stays small.
    if (name.isEmpty() || name.size() > 3)
        return 0;
    int column = 0;
    for (const QChar ch : name) {
        const QChar upper = ch.toUpper();
        if (upper < u'A' || upper > u'Z')
            return 0;
        // "AB" gives 1 * 26 + 2 = 28; a result above maxColumn gives 0.
        column = column * 26 + (upper.unicode() - u'A' + 1);
    }
    return column <= maxColumn ? column : 0;
}
