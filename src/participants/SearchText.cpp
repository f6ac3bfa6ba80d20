/*
 * Each '!', '%' or '_' gets a '!' placed before it, so "5%_a" becomes "5!%!_a"; containing() then
 * adds a '%' at both ends.
 */
#include "SearchText.h"

QString SearchText::likeEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return escaped;
}

QString SearchText::containing(const QString &text)
{
    return QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%');
}
