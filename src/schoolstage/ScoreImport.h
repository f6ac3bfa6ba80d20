#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TDataSC;
class XlsxReader;

// Loads final scores from a workbook: column A the full name, column B the score, from row 2
// of the first sheet down to the first row whose name is empty. Names are matched exactly
// against the list the window shows. The whole list is checked first: when any score cannot be
// read nothing is written and every such row is listed; otherwise every good row is written in
// one transaction and the names not found or ambiguous are reported. A score typed as text is
// read in the program's number format (LocalNumber: "12,5"); a cell the sheet holds as a number
// is taken as that number.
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
        int listRows = 0;             // rows of the list that were read (names not empty)
        int endRow = 0;               // the row whose empty name ended the list (0: the sheet ended)
        int unreadRows = 0;           // rows below endRow that still hold a name or a score
        QList<Problem> notFound;
        QList<Problem> ambiguous;     // the name stands for two or more pupils of the list
        QList<Problem> badScores;     // empty, letters, negative, too large
        bool hasProblems() const { return !notFound.isEmpty() || !ambiguous.isEmpty() || !badScores.isEmpty(); }
        // Nothing was written: the import failed, whatever else it found.
        bool failed() const { return written == 0; }
    };

    static constexpr int firstRow = 2;

    explicit ScoreImport(TDataSC &dataModule);

    // Checks the sheet against the list; writes nothing.
    static Outcome check(const XlsxReader &sheet, const QList<Pupil> &list, QHash<int, double> *scores);
    // Checks and writes; raises AppError (nothing written) when the database fails.
    Outcome run(const XlsxReader &sheet, const QList<Pupil> &list);

    // The one message of an import: the text the user knows ("Импорт завершен", "Не найдены
    // участник(и):", "Ошибка импорта") first, then the facts: how many scores were written,
    // where the list was expected when none was, the row where reading stopped when rows below
    // it were left unread, and each name not found in quotes, so that its blanks show.
    static QString message(const Outcome &outcome);

private:
    TDataSC &m_dataModule;
};
