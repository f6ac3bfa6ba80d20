/*
 * Holds the one table of templates and turns an event into its row and its file path on the
 * server. rowFor() walks the rows in order and skips those whose elementary flag differs; path()
 * builds on rowFor() for ordinary events and on the status letters for elementary ones, whose
 * pictures differ by status and event.
 */
#include "DiplomaTemplates.h"

#include "core/ParticipantStatus.h"

namespace DiplomaTemplates {

const QList<Row> &rows()
{
    static const QList<Row> table = {
        {{}, false, DiplomaKind::Default, QStringLiteral("2024vo.jpg"), QSize(4961, 7016), {}},
        {{35, 36, 37}, false, DiplomaKind::Maxwell, QStringLiteral("maxwell.jpg"), QSize(2480, 3508),
         QStringLiteral("Олимпиада имени Максвелла")},
        {{49, 50}, false, DiplomaKind::Ailer, QStringLiteral("ailer.jpg"), QSize(2480, 3508),
         QStringLiteral("Олимпиада имени Эйлера")},
        {{}, true, DiplomaKind::Elementary, {}, QSize(1240, 1754), {}},
    };
    return table;
}

const QList<StatusLetter> &statusLetters()
{
    static const QList<StatusLetter> letters = {
        {ParticipantStatus::Certificate, QStringLiteral("c")},
        {ParticipantStatus::RegionalWinner, QStringLiteral("d")},
        {ParticipantStatus::RegionalPrizeWinner, QStringLiteral("p")},
    };
    return letters;
}

QString otherLetter()
{
    return QStringLiteral("d");
}

// An elementary event takes the first elementary row whatever its id. An ordinary event takes the
// first row listing it, else the last row with no events; event 12 gets the default row.
const Row &rowFor(int eventId, bool elementary)
{
    const Row *fallback = nullptr;
    for (const Row &row : rows()) {
        if (row.elementary != elementary)
            continue;
        if (elementary || row.events.contains(eventId))
            return row;
        if (row.events.isEmpty())
            fallback = &row;
    }
    // Reached also when no row fits, for example an elementary request with no elementary row: the
    // first row is used.
    return fallback ? *fallback : rows().constFirst();
}

// Examples: event 36, ordinary, gives "/Images/maxwell.jpg"; elementary event 27 with the
// regional-winner status gives "/Images/d27.jpg".
QString path(int eventId, bool elementary, int status)
{
    if (!elementary)
        return QStringLiteral("/Images/") + rowFor(eventId, false).file;
    QString letter = otherLetter();
    // A status missing from the table keeps otherLetter().
    for (const StatusLetter &entry : statusLetters()) {
        if (entry.status == status)
            letter = entry.letter;
    }
    return QStringLiteral("/Images/%1%2.jpg").arg(letter).arg(eventId);
}

} // namespace DiplomaTemplates
