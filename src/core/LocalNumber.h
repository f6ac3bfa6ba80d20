#pragma once

#include <QString>

#include <optional>

// Numbers the coordinator types or a workbook holds as text, read in the program's number
// format (QLocale(): a decimal comma under the Russian settings the program starts with). A
// text is read whole or refused: surrounding blanks are dropped, nothing else is. Digits with
// at most one decimal separator of that format are a number; a point where the format has a
// comma ("12.5"), two separators ("12,5,5"), group separators, signs, exponents and letters are
// not, so "12.5" never becomes 125 and "12,5,5" never 1255. Every editor of a number (grid
// cells, fields, dialogs) and the score import read through here.
namespace LocalNumber {

// The largest whole part a decimal may have: scores and thresholds stay far below it, and the
// database's floating-point column holds it exactly.
constexpr int maxWholeDigits = 12;

// A non-negative decimal number; empty or blank text is no number.
std::optional<double> readDecimal(const QString &text);
// A whole number from 0 to max, digits only.
std::optional<qint64> readWhole(const QString &text, qint64 max);

// The refusal of a decimal, in Russian: what was expected, the separator to use and what was
// typed. `what` names the value ("Результат", "Значение \"до\"").
QString decimalProblem(const QString &what, const QString &typed);
// The same for a whole number from 0 to max.
QString wholeProblem(const QString &what, const QString &typed, qint64 max);

// A number as the fields and grids show it: the format's separator, no group separators, no
// needless zeros, at most six decimals ("15,01", "75").
QString writeDecimal(double value);

// The decimal separator of the format, and its name as the messages say it ("запятой").
QString decimalSeparator();
QString separatorName();
// An example of a decimal in the format ("12,5").
QString example();

} // namespace LocalNumber
