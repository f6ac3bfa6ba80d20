#include "RatingRule.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

int decimalsOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype separator = trimmed.indexOf(QRegularExpression(QStringLiteral("[.,]")));
    return separator < 0 ? 0 : int(trimmed.size() - separator - 1);
}

QString fieldCaption(RatingRule::Field field)
{
    switch (field) {
    case RatingRule::Field::PrizeMin: return QStringLiteral("Призер: от");
    case RatingRule::Field::PrizeMax: return QStringLiteral("до");
    case RatingRule::Field::Winner: return QStringLiteral("Победитель: от");
    case RatingRule::Field::None: break;
    }
    return {};
}

} // namespace

std::optional<double> RatingRule::parseNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,12})(?:[.,](\\d{1,12}))?\\s*$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString plain = match.captured(1);
    if (match.hasCaptured(2))
        plain += QLatin1Char('.') + match.captured(2);
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString RatingRule::formatNumber(double value)
{
    QString text = QString::number(value, 'f', 6);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString RatingRule::winnerFromPrizeMax(const QString &prizeMaxText)
{
    const std::optional<double> prizeMax = parseNumber(prizeMaxText);
    if (!prizeMax)
        return {};
    const int decimals = qBound(2, decimalsOf(prizeMaxText), 6);
    const double scale = std::pow(10.0, decimals);
    // Whole hundredths (or finer units) added to a whole number of units: no binary residue.
    const double units = std::round(*prizeMax * scale) + std::round(0.01 * scale);
    return formatNumber(units / scale);
}

RatingRule::Check RatingRule::check(const QString &prizeMin, const QString &prizeMax, const QString &winner)
{
    Check result;
    const std::pair<const QString *, Field> fields[] = {
        {&prizeMin, Field::PrizeMin}, {&prizeMax, Field::PrizeMax}, {&winner, Field::Winner}};
    std::optional<double> values[3];
    for (int i = 0; i < 3; ++i) {
        const auto &[text, field] = fields[i];
        values[i] = parseNumber(*text);
        if (values[i])
            continue;
        if (result.focus == Field::None)
            result.focus = field;
        result.messages << (text->trimmed().isEmpty()
                                ? QStringLiteral("Не введено значение \"%1\"").arg(fieldCaption(field))
                                : QStringLiteral("Значение \"%1\" должно быть неотрицательным числом (например, 15,5), "
                                                 "а введено: %2").arg(fieldCaption(field), text->trimmed().left(40)));
    }
    if (!result.messages.isEmpty())
        return result;
    if (*values[1] <= *values[0]) {
        result.focus = Field::PrizeMax;
        result.messages << QStringLiteral("Значение \"До\" не может быть меньше или равно значению \"От\"");
    }
    if (*values[2] <= *values[1]) {
        if (result.focus == Field::None)
            result.focus = Field::Winner;
        result.messages << QStringLiteral("Значение \"Победитель От\" не может быть меньше или равно значению \" Призер До\"");
    }
    if (result.messages.isEmpty())
        result.thresholds = Thresholds{*values[0], *values[1], *values[2]};
    return result;
}

int RatingRule::statusFor(const QVariant &score) const
{
    if (!score.isValid() || score.isNull())
        return Participant;
    bool ok = false;
    const double value = score.toDouble(&ok);
    if (!ok)
        return Participant;
    // The prize-winner band is applied last, so it would win an overlap; check() rules one out.
    if (value >= m_thresholds.prizeMin && value <= m_thresholds.prizeMax)
        return PrizeWinner;
    if (value >= m_thresholds.winner)
        return Winner;
    return Participant;
}

RatingRule::Plan RatingRule::plan(const QList<Row> &rows) const
{
    Plan result;
    for (const Row &row : rows) {
        result.all << row.id;
        switch (statusFor(row.score)) {
        case Winner: result.winners << row.id; break;
        case PrizeWinner: result.prizeWinners << row.id; break;
        default: break;
        }
    }
    return result;
}
