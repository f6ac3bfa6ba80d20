#pragma once

#include "core/ParticipantStatus.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The school-stage rating rule: two score bands typed by the coordinator turn every score into
// a status. Winner from the winner threshold up; prize-winner from "от" to "до" inclusive;
// everybody else (and a pupil without a score) a participant. Equal scores always get equal
// statuses; manual statuses are replaced, as every shown pupil is rated anew.
class RatingRule
{
public:
    enum Status {
        Participant = ParticipantStatus::SchoolParticipant,
        Winner = ParticipantStatus::SchoolWinner,
        PrizeWinner = ParticipantStatus::SchoolPrizeWinner,
        PastWinner = ParticipantStatus::PastWinner,
        Emergency = ParticipantStatus::AddedUrgently,
        Absent = ParticipantStatus::AbsentSchool
    };
    enum class Field { None, PrizeMin, PrizeMax, Winner };

    struct Thresholds
    {
        double prizeMin = 0;
        double prizeMax = 0;
        double winner = 0;
    };

    // The result of checking the three typed thresholds.
    struct Check
    {
        std::optional<Thresholds> thresholds; // empty when a check failed
        Field focus = Field::None;            // the field to correct
        QStringList messages;                 // every failed check, in order
    };

    // A score or threshold as typed, read by LocalNumber: digits with an optional decimal
    // separator of the program's format ("15,5"), surrounding blanks allowed. Anything else (a
    // point where the format has a comma, letters, signs, exponents, values too large for the
    // database) is no number.
    static std::optional<double> parseNumber(const QString &text);
    // A number as the fields show it: the format's separator, no needless zeros ("15,01", "75").
    static QString formatNumber(double value);
    // "Победитель: от" filled from "до": one hundredth above it, rounded to the hundredths (or
    // to the typed precision when finer), so the text reads back as exactly that number.
    // Empty when "до" holds no number.
    static QString winnerFromPrizeMax(const QString &prizeMaxText);

    static Check check(const QString &prizeMin, const QString &prizeMax, const QString &winner);

    explicit RatingRule(const Thresholds &thresholds) : m_thresholds(thresholds) {}

    // The status a score gives (a NULL or invalid score: participant).
    int statusFor(const QVariant &score) const;

    // The ids of the rows grouped by the status they get.
    struct Plan
    {
        QList<int> all;
        QList<int> winners;
        QList<int> prizeWinners;
    };
    struct Row
    {
        int id;
        QVariant score;
    };
    Plan plan(const QList<Row> &rows) const;

    const Thresholds &thresholds() const { return m_thresholds; }

private:
    Thresholds m_thresholds;
};
