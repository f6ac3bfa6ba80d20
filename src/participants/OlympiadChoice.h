#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class TDataSC;

// A pupil's applications for olympiads in the current period and their bare mentor rows.
// Saving replaces both sets in one transaction.
class OlympiadChoice
{
public:
    explicit OlympiadChoice(TDataSC &dataModule);

    // The olympiads that may be chosen, as (id, name), in the server's order.
    QList<QPair<int, QString>> offered();
    // The olympiads the pupil applied for in the current period.
    QList<int> chosen(int pupilId);
    // Replaces the pupil's applications and mentor rows of the current period by the given
    // olympiads, all in one transaction; raises AppError after undoing everything when any step
    // fails. `read` is the pupil's olympiads as the window read them: when the server holds
    // others now (another window saved meanwhile), ask() is shown both lists and decides
    // (StaleCheck::save). Returns false when nothing was written for that reason.
    bool save(int pupilId, int classPart, const QList<int> &olympiadIds, const QList<int> &read,
              const std::function<bool(const QString &question)> &ask);

    // The names of olympiads as a user reads them, by name ("Астрономия, Биология").
    QString names(QList<int> ids) const;

private:
    TDataSC &m_dataModule;
    QHash<int, QString> m_names; // of offered()
};
