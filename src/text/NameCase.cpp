/*
 * Normalises typed names. It trims whitespace and control characters from both ends, lowers ASCII
 * capitals only, then upper-cases the first character and the character after the first hyphen. A
 * surrogate pair is treated as one character when it is upper-cased.
 */
#include "NameCase.h"

namespace {

bool isBlankOrControl(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

// Upper-cases the character (or surrogate pair) at index in place.
void upperCaseAt(QString &text, qsizetype index)
{
    const QChar c = text.at(index);
    // A complete pair is upper-cased as one code point and written back as two halves. A lone high
    // surrogate falls through to the single-unit path.
    if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, text.at(index + 1)));
        text[index] = QChar(QChar::highSurrogate(upper));
        text[index + 1] = QChar(QChar::lowSurrogate(upper));
        return;
    }
    text[index] = c.toUpper();
}

} // namespace

QString NameCase::my_ucfirst(const QString &inSTR)
{
    qsizetype begin = 0;
    qsizetype end = inSTR.size();
    // Both loops stop when begin meets end, so an all-blank input becomes empty and is returned as
    // it is.
    while (begin < end && isBlankOrControl(inSTR.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(inSTR.at(end - 1)))
        --end;
    QString result = inSTR.mid(begin, end - begin);
    if (result.isEmpty())
        return result;

    // Only Latin capitals are lowered: Cyrillic keeps the case it was typed in.
    for (QChar &c : result) {
        // Trace: "  ivanov-PETROV " is trimmed to "ivanov-PETROV", lowered to "ivanov-petrov", and
        // ends as "Ivanov-Petrov".
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(char16_t(c.unicode() + ('a' - 'A')));
    }
    upperCaseAt(result, 0);
    const qsizetype hyphen = result.indexOf(QLatin1Char('-'));
    // Only the first hyphen counts. A trailing hyphen has nothing after it and is left alone by
    // the bounds check.
    if (hyphen >= 0 && hyphen + 1 < result.size())
        upperCaseAt(result, hyphen + 1);
    return result;
}
