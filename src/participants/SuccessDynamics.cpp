/*
 * Builds a spreadsheet report in four steps. readFrame fixes the school years and the chosen
 * olympiads, which decide the columns. readPupils fetches the school's winners and prize-winners
 * and, in Memory mode, all their results into two hashes. layout() turns the frame into headings
 * and heading groups, and rows() yields one row per pupil. readFrame must run before readPupils,
 * because both statements bind the id list it sorts. Each cell holds one of three fixed texts,
 * chosen by statusText from a participant status.
 */
#include "SuccessDynamics.h"

#include "core/ParticipantStatus.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "export/SheetRange.h"
#include "export/Workbook.h"

#include <QStringList>

#include <algorithm>

const QString SuccessDynamics::winnerText = QStringLiteral("Победитель");
const QString SuccessDynamics::prizeText = QStringLiteral("Призер");
const QString SuccessDynamics::otherText = QStringLiteral("Не вошел(ла) в лидеры или не участвовал(а)");

namespace {
// Indexed by stage minus one: stage 1 gets the first heading, stage 3 the last, matching the
// column offset stage - 1 used in rows().
const QStringList stageNames = {QStringLiteral("Школьный"), QStringLiteral("Муниципальный"), QStringLiteral("Региональный")};
}

SuccessDynamics::SuccessDynamics(TDataSC &dataModule, Lookup lookup) : m_dataModule(dataModule), m_lookup(lookup) {}

QString SuccessDynamics::tooWideText(qint64 columns)
{
    // %1 is the number of columns needed and %2 is sheetColumnLimit.
    return QStringLiteral("Отчет не помещается на лист MS Excel: для выбранных олимпиад и учебных лет нужно %1 столбцов, "
                          "а лист вмещает не более %2.\n\rВыберите меньше олимпиад.")
        .arg(columns)
        .arg(sheetColumnLimit);
}

QString SuccessDynamics::idList() const
{
    return Statement::idList(m_olympiadIds);
}

// The ids are shifted and combined with XOR. Example: user 5, olympiad 3, period 2, stage 1 give
// (5 << 32) ^ (3 << 16) ^ (2 << 2) ^ 1 = 21474836480 + 196608 + 8 + 1 = 21475033097.
quint64 SuccessDynamics::key(int user, int olympiad, int stage, int period)
{
    return (quint64(quint32(user)) << 32) ^ (quint64(quint32(olympiad)) << 16) ^ (quint64(quint32(period)) << 2)
        ^ quint64(stage);
}

void SuccessDynamics::readFrame(const QList<int> &olympiadIds)
{
    m_olympiadIds = olympiadIds;
    std::sort(m_olympiadIds.begin(), m_olympiadIds.end());
    // Example: {7, 3, 7} becomes {3, 7}, so a repeated olympiad gets no second set of columns.
    m_olympiadIds.erase(std::unique(m_olympiadIds.begin(), m_olympiadIds.end()), m_olympiadIds.end());
    m_periods.clear();
    m_olympiads.clear();
    m_pupils.clear();
    m_statuses.clear();
    // Pupils and results are cleared as well, because they belong to the former olympiad list;
    // readPupils has to run again.
    m_resultsOfPupil.clear();

    Statement years(m_dataModule, QStringLiteral("DYNperiods"));
    years.open();
    // The years are read even when no olympiad is chosen. Each name is cut to 10 characters for
    // the year headings.
    for (; !years.eof(); years.next())
        m_periods.append({years.intValue(QStringLiteral("id")), years.textValue(QStringLiteral("name")).left(10)});
    years.close();
    // With no olympiad chosen, m_olympiads stays empty and lastColumn() is 6.
    if (m_olympiadIds.isEmpty())
        return;
    Statement olympiads(m_dataModule, QStringLiteral("DYNolympiads"));
    olympiads.bind(QStringLiteral("EDULIST"), idList());
    olympiads.open();
    for (; !olympiads.eof(); olympiads.next())
        m_olympiads.append({olympiads.intValue(QStringLiteral("id")), olympiads.textValue(QStringLiteral("nameEdu"))});
}

void SuccessDynamics::readPupils()
{
    m_pupils.clear();
    m_statuses.clear();
    m_resultsOfPupil.clear();
    if (m_olympiadIds.isEmpty())
        return;
    // The pupils with a winner or prize-winner status, and each one's results.
    const auto bindLists = [this](Statement &statement) {
        statement.bind(QStringLiteral("EDULIST"), idList());
        statement.bindIds(QStringLiteral("STATUSLIST"), ParticipantStatus::leaders());
        statement.bind(QStringLiteral("SCHOOLID"), m_dataModule.schoolID);
    };
    // Every selected column is grouped on, so the statement also runs with ONLY_FULL_GROUP_BY.
    Statement list(m_dataModule, QStringLiteral("DYNpupils"));
    bindLists(list);
    list.open();
    for (; !list.eof(); list.next())
        m_pupils.append({list.intValue(QStringLiteral("userID")), list.textValue(QStringLiteral("surname")),
                         list.textValue(QStringLiteral("name")), list.textValue(QStringLiteral("patronymic")),
                         list.textValue(QStringLiteral("areaName")), list.textValue(QStringLiteral("fullname"))});
    list.close();
    // In PerCell mode the work stops after the list, since result() asks for each cell itself.
    // With no pupils, the results statement is not run.
    if (m_lookup != Lookup::Memory || m_pupils.isEmpty())
        return;

    Statement results(m_dataModule, QStringLiteral("DYNresults"));
    bindLists(results);
    results.open();
    // Columns are read by position: user, olympiad, stage, period and status, in that order.
    const QSqlQuery &query = results.query();
    for (; !results.eof(); results.next()) {
        const Result result{query.value(1).toInt(), query.value(2).toInt(), query.value(3).toInt(), query.value(4).toInt()};
        const int user = query.value(0).toInt();
        // insert replaces an earlier status of the same key, so the last row for a cell wins, as
        // it does in rows(), where the list is applied in statement order.
        m_statuses.insert(key(user, result.olympiad, result.stage, result.period), result.status);
        m_resultsOfPupil[user].append(result);
    }
}

QString SuccessDynamics::statusText(int status)
{
    // Winner is tested before prize-winner, so a status for which both hold reads as winner. A
    // status for which neither holds gives otherText.
    if (ParticipantStatus::isWinner(status))
        return winnerText;
    if (ParticipantStatus::isPrizeWinner(status))
        return prizeText;
    return otherText;
}

QString SuccessDynamics::result(const Pupil &pupil, const Period &period, const Olympiad &olympiad, int stage)
{
    if (m_lookup == Lookup::Memory) {
        const auto found = m_statuses.constFind(key(pupil.userId, olympiad.id, stage, period.id));
        return found == m_statuses.constEnd() ? otherText : statusText(*found);
    }
    // PerCell runs one statement per cell: P pupils, Y years and O olympiads make P × Y × O × 3
    // statements.
    Statement dynamic(m_dataModule, QStringLiteral("GETdynamic"));
    dynamic.bind(QStringLiteral("EDUID"), olympiad.id);
    dynamic.bind(QStringLiteral("USERID"), pupil.userId);
    dynamic.bind(QStringLiteral("LEVELID"), stage);
    dynamic.bind(QStringLiteral("PERIODID"), period.id);
    dynamic.open();
    // No row for the cell reads the same as a missing entry in Memory mode.
    return dynamic.eof() ? otherText : statusText(dynamic.intValue(QStringLiteral("statusparticipantID")));
}

SheetLayout SuccessDynamics::layout() const
{
    const QString prefix = QStringLiteral(" Динамика успеха");
    SheetLayout layout;
    layout.folder = QStringLiteral("Статистика");
    layout.caption = prefix;
    layout.filePrefix = prefix;
    layout.titleRows = {
        QStringLiteral("Министерство образования Зарьянской области"),
        QStringLiteral("Образовательный центр \"Кевран\""),
        QStringLiteral("Cписoк победителей (призеров) и их история участия по годам, этапам, олимпиадам, муниципальным образованиям"),
    };
    // last is captured by value into extraFormatting, which can run after layout() has returned.
    const int last = int(lastColumn());
    // The pupil's columns have no group over them: their headings stand in all three heading rows.
    layout.columns = {
        {.heading = QStringLiteral("№ п/п"), .width = 7, .running = true},
        {.heading = QStringLiteral("Фамилия"), .width = 15},
        {.heading = QStringLiteral("Имя"), .width = 15},
        {.heading = QStringLiteral("Отчество"), .width = 15},
        {.heading = QStringLiteral("Муниципальное образование"), .width = 20},
        {.heading = QStringLiteral("Полное название общеобразовательного учреждения по уставу"), .width = 33},
    };
    // A year over its olympiads, an olympiad over its three stages.
    layout.minimumHeadingRows = 3;
    // Example: 2 olympiads and 2 years give groupWidth 6. Year 0 spans columns 7..12 and year 1
    // spans 13..18, with its second olympiad at 16..18; lastColumn() is 6 + 12 = 18.
    const int groupWidth = 3 * int(m_olympiads.size());
    for (int i = 0; i < m_periods.size(); ++i) {
        const int block = firstResultColumn + groupWidth * i;
        // The last number is the heading level: 0 for a year, 1 for an olympiad under it.
        layout.headingGroups.append({QStringLiteral("Учебный год: ") + m_periods.at(i).name, block, block + groupWidth - 1, 0});
        for (int j = 0; j < m_olympiads.size(); ++j) {
            const int group = block + 3 * j;
            layout.headingGroups.append({m_olympiads.at(j).nameEdu, group, group + 2, 1});
            for (int s = 0; s < 3; ++s)
                layout.columns.append({.heading = stageNames.at(s), .width = 20});
        }
    }
    layout.selectRow = 5;
    // Only the title band and the first heading row are bold.
    layout.extraFormatting = [last](Workbook &book, int, int) { book.setBold(SheetRange(5, 1, 6, last), false); };
    return layout;
}

SheetExporter::RowSource SuccessDynamics::rows()
{
    if (m_lookup != Lookup::Memory) {
        // The lambda holds this and a counter, and reads m_pupils and the frame at each call. The
        // object must therefore outlive the row source, and readPupils must not run while rows are
        // drawn.
        return [this, next = qsizetype(0)](SheetRow &row) mutable {
            if (next >= m_pupils.size())
                return false;
            const Pupil &pupil = m_pupils.at(next++);
            QStringList values;
            // The running number has no value, so the row holds the five pupil texts plus 3 per
            // olympiad and year: lastColumn() - 1 values.
            values.reserve(int(lastColumn()) - 1);
            values << pupil.surname << pupil.name << pupil.patronymic << pupil.areaName << pupil.fullname;
            // The loop order of year, olympiad and stage matches the column order of layout().
            for (const Period &period : std::as_const(m_periods)) {
                for (const Olympiad &olympiad : std::as_const(m_olympiads)) {
                    for (int stage = 1; stage <= 3; ++stage)
                        values << result(pupil, period, olympiad, stage);
                }
            }
            row.values = std::move(values);
            return true;
        };
    }
    // In memory each row starts as "not among the leaders" everywhere and gets the pupil's own
    // results put in their columns: the same texts as result() gives, a later result of the
    // same cell replacing an earlier one, without a look-up per cell.
    QHash<int, int> periodIndex, olympiadIndex;
    for (int i = 0; i < m_periods.size(); ++i)
        periodIndex.insert(m_periods.at(i).id, i);
    for (int i = 0; i < m_olympiads.size(); ++i)
        olympiadIndex.insert(m_olympiads.at(i).id, i);
    // Value index i lands in sheet column i + 2, because the running number takes column 1.
    const int fixed = firstResultColumn - 2; // the value columns before the results
    const int width = fixed + 3 * int(m_olympiads.size()) * int(m_periods.size());
    return [this, periodIndex, olympiadIndex, fixed, width, next = qsizetype(0)](SheetRow &row) mutable {
        if (next >= m_pupils.size())
            return false;
        const Pupil &pupil = m_pupils.at(next++);
        // Every result cell starts as otherText, the text result() gives when no result is stored.
        QStringList values(width, otherText);
        values[0] = pupil.surname;
        values[1] = pupil.name;
        values[2] = pupil.patronymic;
        values[3] = pupil.areaName;
        values[4] = pupil.fullname;
        const auto found = m_resultsOfPupil.constFind(pupil.userId);
        if (found != m_resultsOfPupil.constEnd()) {
            for (const Result &result : *found) {
                const auto period = periodIndex.constFind(result.period);
                const auto olympiad = olympiadIndex.constFind(result.olympiad);
                // A result for a year not read, an olympiad not chosen or a stage outside 1..3 has
                // no column and is skipped.
                if (period == periodIndex.constEnd() || olympiad == olympiadIndex.constEnd() || result.stage < 1
                    || result.stage > 3)
                    continue;
                // Example: with 2 olympiads, year index 1, olympiad index 0 and stage 2 give 5 +
                // (1 × 2 + 0) × 3 + 1 = 12, which is sheet column 14, the second stage of year 1's
                // first olympiad.
                values[fixed + (*period * int(m_olympiads.size()) + *olympiad) * 3 + result.stage - 1] =
                    statusText(result.status);
            }
        }
        row.values = std::move(values);
        return true;
    };
}
