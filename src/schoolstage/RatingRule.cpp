/*
 * Reads, fills in and checks the three rating thresholds typed by the coordinator, and turns
 * scores into statuses. check() reads all three texts, then tests their order, and only then
 * yields the Thresholds a RatingRule is built from. statusFor() places one score in a band, and
 * plan() groups row ids by that status for a bulk update.
 */
#include "RatingRule.h"

#include "core/LocalNumber.h"

#include <cmath>

namespace {

// Counts the characters after the first decimal separator of the trimmed text: "15,5" gives 1 and
// "75" gives 0.
int decimalsOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype separator = trimmed.indexOf(LocalNumber::decimalSeparator());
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
    return LocalNumber::readDecimal(text);
}

QString RatingRule::formatNumber(double value)
{
    return LocalNumber::writeDecimal(value);
}

QString RatingRule::winnerFromPrizeMax(const QString &prizeMaxText)
{
    const std::optional<double> prizeMax = parseNumber(prizeMaxText);
    if (!prizeMax)
        return {};
    // The precision is hundredths at least and millionths at most: "15,5" gives scale 100 and 1550
    // + 1 = 1551, so "15,51"; "15,125" gives scale 1000 and 15125 + 10 = 15135, so "15,135".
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
        // Focus goes to the first unreadable field; later unreadable fields still add their
        // messages.
        if (result.focus == Field::None)
            result.focus = field;
        result.messages << (text->trimmed().isEmpty()
                                ? QStringLiteral("Не введено значение \"%1\"").arg(fieldCaption(field))
                                : LocalNumber::decimalProblem(QStringLiteral("Значение \"%1\"").arg(fieldCaption(field)), *text));
    }
    // The order checks need all three numbers, so they run only when every text was read.
    if (!result.messages.isEmpty())
        return result;
    if (*values[1] <= *values[0]) {
        result.focus = Field::PrizeMax;
        result.messages << QStringLiteral("Значение \"До\" не может быть меньше или равно значению \"От\"");
    }
    // Both order checks can fail at once, and focus then stays on "до". With 10, 20 and 15 only
    // this check fails, and focus goes to the winner field.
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
    // Scores between the bands fall through. With 10, 20 and 20,01, a score of 20 is a
    // prize-winner, 20,01 a winner and 20,005 a participant.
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
