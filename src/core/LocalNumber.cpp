/*
 * Reads numbers typed in the default locale's format and builds the Russian messages shown when a
 * text is refused. decimalSeparator() is read from QLocale() on each call, so the readers, the
 * messages and writeDecimal() all follow whatever default locale is set at that moment.
 * readDecimal() splits the text at the first separator, checks both parts and hands a
 * point-separated copy to the C locale. writeDecimal() goes the other way, from the C format back
 * to the locale's separator.
 */
#include "LocalNumber.h"

#include <QLocale>

#include <cmath>

namespace {

// Only ASCII digits: the format's own digits are the Latin ones for every locale we run under.
bool allDigits(QStringView text)
{
    // An empty part is refused, so with a comma separator neither ",5" nor "12," is a number.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString shown(const QString &typed)
{
    QString text = typed.trimmed();
    // The trimmed text is cut to 40 characters plus an ellipsis, so a long paste cannot swell the
    // message.
    if (text.size() > 40)
        text = text.left(40) + QStringLiteral("…");
    // A line break pasted into a field would break the message apart: show it as a blank.
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return QStringLiteral("«") + text + QStringLiteral("»");
}

} // namespace

QString LocalNumber::decimalSeparator()
{
    return QLocale().decimalPoint();
}

QString LocalNumber::separatorName()
{
    const QString separator = decimalSeparator();
    if (separator == QLatin1String(","))
        return QStringLiteral("запятой");
    if (separator == QLatin1String("."))
        return QStringLiteral("точкой");
    return QStringLiteral("знаком «%1»").arg(separator);
}

QString LocalNumber::example()
{
    return QStringLiteral("12") + decimalSeparator() + QStringLiteral("5");
}

std::optional<double> LocalNumber::readDecimal(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QString separator = decimalSeparator();
    // Only the first separator splits the text: in "12,5,5" the fraction is "5,5", which the digit
    // check then refuses.
    const qsizetype at = trimmed.indexOf(separator);
    const QStringView whole = at < 0 ? QStringView(trimmed) : QStringView(trimmed).left(at);
    const QStringView fraction = at < 0 ? QStringView() : QStringView(trimmed).mid(at + separator.size());
    if (!allDigits(whole) || whole.size() > maxWholeDigits)
        return std::nullopt;
    // The fraction has the same twelve-digit cap as the whole part.
    if (at >= 0 && (!allDigits(fraction) || fraction.size() > maxWholeDigits))
        return std::nullopt;
    // Digits and one point only reach the C reader, which reads them to the nearest double.
    QString plain = whole.toString();
    if (at >= 0)
        plain += QLatin1Char('.') + fraction.toString();
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> LocalNumber::readWhole(const QString &text, qint64 max)
{
    const QString trimmed = text.trimmed();
    // Eighteen digits stay below the qint64 limit, so toLongLong cannot overflow on text that
    // passes here; max then bounds the value.
    if (!allDigits(trimmed) || trimmed.size() > 18)
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok || value < 0 || value > max)
        return std::nullopt;
    return value;
}

QString LocalNumber::decimalProblem(const QString &what, const QString &typed)
{
    const QString expected = QStringLiteral("%1: %2 неотрицательное число, дробную часть отделяйте %3 (например, %4).")
                                 .arg(what,
                                      typed.trimmed().isEmpty() ? QStringLiteral("не введено значение. Введите")
                                                                : QStringLiteral("введите"),
                                      separatorName(), example());
    // A blank entry gets the prompt wording alone, since there is nothing to quote.
    if (typed.trimmed().isEmpty())
        return expected;
    return expected + QStringLiteral(" Введено: ") + shown(typed);
}

QString LocalNumber::wholeProblem(const QString &what, const QString &typed, qint64 max)
{
    const QString expected = QStringLiteral("%1: %2 целое число от 0 до %3 (только цифры, без %4 и пробелов).")
                                 .arg(what,
                                      typed.trimmed().isEmpty() ? QStringLiteral("не введено значение. Введите")
                                                                : QStringLiteral("введите"))
                                 .arg(max)
                                 .arg(decimalSeparator() == QLatin1String(",") ? QStringLiteral("запятой")
                                                                               : QStringLiteral("точки"));
    if (typed.trimmed().isEmpty())
        return expected;
    return expected + QStringLiteral(" Введено: ") + shown(typed);
}

QString LocalNumber::writeDecimal(double value)
{
    QString text = QString::number(value, 'f', 6);
    // Zeros and then the point are cut only while a point remains, so the zeros of a whole number
    // survive: "15.010000" becomes "15.01" and "100.000000" becomes "100".
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    // A tiny negative value rounds to "-0.000000", which the loop leaves as "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(QLatin1Char('.'), decimalSeparator());
    return text;
}
