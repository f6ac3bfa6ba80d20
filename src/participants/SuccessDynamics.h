#pragma once

#include "export/SheetExporter.h"
#include "export/SheetLayout.h"

#include <QHash>
#include <QList>
#include <QString>

class TDataSC;

// The report of the school's winners and prize-winners in chosen olympiads with their result
// in every school year, olympiad and stage. The results come from one statement and are looked
// up in memory; `PerCell` asks the server once per cell instead (kept to check the report
// against the plain way of building it).
class SuccessDynamics
{
public:
    enum class Lookup { Memory, PerCell };

    struct Period { int id; QString name; };
    struct Olympiad { int id; QString nameEdu; };
    struct Pupil { int userId; QString surname, name, patronymic, areaName, fullname; };

    static constexpr int firstResultColumn = 7;
    static constexpr int sheetColumnLimit = 16384;
    static const QString winnerText;
    static const QString prizeText;
    static const QString otherText;

    SuccessDynamics(TDataSC &dataModule, Lookup lookup = Lookup::Memory);

    // The years (every period from the first to the last with any application) and the chosen
    // olympiads (ascending id).
    void readFrame(const QList<int> &olympiadIds);
    const QList<Period> &periods() const { return m_periods; }
    const QList<Olympiad> &olympiads() const { return m_olympiads; }
    // 6 + 3 x olympiads x years.
    qint64 lastColumn() const { return 6 + 3LL * m_olympiads.size() * m_periods.size(); }
    bool fitsSheet() const { return lastColumn() <= sheetColumnLimit; }
    static QString tooWideText(qint64 columns);

    // The pupils of the school with a winner or prize-winner status in the chosen olympiads,
    // once per municipality, and (Memory) every result they had in those olympiads.
    void readPupils();
    const QList<Pupil> &pupils() const { return m_pupils; }

    // The text of one cell: stage 1, 2 or 3.
    QString result(const Pupil &pupil, const Period &period, const Olympiad &olympiad, int stage);
    static QString statusText(int status);

    SheetLayout layout() const;
    // The sheet rows, one pupil at a time.
    SheetExporter::RowSource rows();

private:
    static quint64 key(int user, int olympiad, int stage, int period);
    QString idList() const;

    TDataSC &m_dataModule;
    Lookup m_lookup;
    QList<int> m_olympiadIds;
    QList<Period> m_periods;
    QList<Olympiad> m_olympiads;
    QList<Pupil> m_pupils;
    QHash<quint64, int> m_statuses;
    // Each pupil's results (Memory), in the order the statement gave them, for the rows.
    struct Result { int olympiad, stage, period, status; };
    QHash<int, QList<Result>> m_resultsOfPupil;
};
