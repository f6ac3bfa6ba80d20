#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TDataSC;
class XlsxReader;

// Loads final scores from a workbook: column A the full name, column B the score, from row 2
// of the first sheet down to the first row whose name is empty. Names are matched exactly
// against the list the window shows. The whole sheet is checked first: when any score cannot be
// read nothing is written and every such row is listed; otherwise every good row is written in
// one transaction and the names not found or ambiguous are reported. Both "12,5" and "12.5"
// read as 12.5.
class ScoreImport
{
public:
    struct Pupil
    {
        int applicationId;
        QString fio;
    };

    struct Problem
    {
        int row;        // sheet row
        QString name;   // as read
        QString score;  // as read
    };

    struct Outcome
    {
        int written = 0;              // applications whose score was written (0 when any score is bad)
        QList<Problem> notFound;
        QList<Problem> ambiguous;     // the name stands for two or more pupils of the list
        QList<Problem> badScores;     // empty, letters, negative, too large
        bool hasProblems() const { return !notFound.isEmpty() || !ambiguous.isEmpty() || !badScores.isEmpty(); }
    };

    static constexpr int firstRow = 2;

    explicit ScoreImport(TDataSC &dataModule);

    // Checks the sheet against the list; writes nothing.
    static Outcome check(const XlsxReader &sheet, const QList<Pupil> &list, QHash<int, double> *scores);
    // Checks and writes; raises AppError (nothing written) when the database fails.
    Outcome run(const XlsxReader &sheet, const QList<Pupil> &list);

    // The one message of an import: "Импорт завершен" or the rows that were not loaded.
    static QString message(const Outcome &outcome);

private:
    TDataSC &m_dataModule;
};
