/*
 * Reads and writes the school-stage rating data through named server statements: the thresholds of
 * the coordinator's area, the edit permission, the regulated groups of an olympiad, and the scores
 * and statuses of applications. Each read opens a statement, takes what it needs and closes it
 * before returning. apply() is the one compound change: inside one transaction it reads the rated
 * rows, stores the thresholds and rewrites the statuses, with RatingRule deciding each status.
 */
#include "SchoolRating.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/StatementBuilders.h"
#include "data/Transaction.h"

namespace {

QVariant thresholdText(const Statement &statement, const QString &field)
{
    // A NULL threshold becomes an empty text, so an area that has not stored it shows an empty
    // field; a stored threshold is formatted the way the fields show numbers.
    return statement.isNull(field) ? QString() : RatingRule::formatNumber(statement.floatValue(field));
}

} // namespace

QString RatingFilter::classList() const
{
    return Statement::idList(classes);
}

void RatingFilter::bindRated(Statement &statement) const
{
    // bindList calls this first, so the list and apply() always share these two conditions.
    statement.bind(QStringLiteral("EDUID"), eduId);
    statement.bind(QStringLiteral("CLASSLIST"), classList());
}

void RatingFilter::bindList(Statement &statement) const
{
    bindRated(statement);
    statement.bind(QStringLiteral("GENDER"), gender);
    statement.bind(QStringLiteral("OVZ"), ovz);
}

SchoolRating::SchoolRating(TDataSC &dataModule) : m_dataModule(dataModule) {}

int SchoolRating::areaId()
{
    Statement area(m_dataModule, QStringLiteral("GETareaUser"));
    area.bind(QStringLiteral("USERID"), m_dataModule.userID);
    area.open();
    const int id = area.intValue(QStringLiteral("areaID"));
    area.close();
    return id;
}

SchoolRating::ThresholdTexts SchoolRating::thresholds(int eduId)
{
    // This overload asks the server for the area on each call; the two-argument overload avoids
    // that when the area is already known.
    return thresholds(eduId, areaId());
}

SchoolRating::ThresholdTexts SchoolRating::thresholds(int eduId, int areaId)
{
    Statement rating(m_dataModule, QStringLiteral("EDUratingFinal"));
    rating.bind(QStringLiteral("AREAID"), areaId);
    rating.bind(QStringLiteral("EDUID"), eduId);
    rating.open();
    ThresholdTexts texts;
    // When no row is stored, all three texts stay empty.
    if (!rating.eof()) {
        texts.prizeMin = thresholdText(rating, QStringLiteral("prizeWinnerMin")).toString();
        texts.prizeMax = thresholdText(rating, QStringLiteral("prizeWinnerMax")).toString();
        texts.winner = thresholdText(rating, QStringLiteral("Winner")).toString();
    }
    rating.close();
    return texts;
}

bool SchoolRating::editingOpen(int eduId)
{
    Statement permission(m_dataModule, QStringLiteral("GETpermissionR"));
    permission.bind(QStringLiteral("EDUID"), eduId);
    permission.open();
    // A missing permission row counts as closed.
    const bool open = !permission.eof() && permission.intValue(QStringLiteral("levelSchool")) == 1;
    permission.close();
    return open;
}

namespace {

SchoolRating::Group groupOfRow(const Statement &row)
{
    SchoolRating::Group group;
    // Classes come from the eleven flags class1 to class11, and only a flag equal to 1 counts: a
    // row with class9 and class10 set to 1 yields {9, 10}.
    for (int cls = 1; cls <= 11; ++cls) {
        if (row.intValue(QStringLiteral("class%1").arg(cls)) == 1)
            group.classes << cls;
    }
    group.gender = row.intValue(QStringLiteral("gender"));
    group.ovz = row.intValue(QStringLiteral("ovz"));
    return group;
}

} // namespace

std::optional<SchoolRating::Group> SchoolRating::group(int groupId)
{
    Statement init(m_dataModule, QStringLiteral("GETgroupInit"));
    init.bind(QStringLiteral("ID"), groupId);
    init.open();
    // An unknown group id gives an empty optional rather than a group with no classes.
    std::optional<Group> group;
    if (!init.eof())
        group = groupOfRow(init);
    init.close();
    return group;
}

QHash<int, SchoolRating::Group> SchoolRating::groups(int eduId)
{
    Statement all(m_dataModule, QStringLiteral("GETgroupInitAll"));
    all.bind(QStringLiteral("EDUID"), eduId);
    all.open();
    QHash<int, Group> groups;
    for (; !all.eof(); all.next())
        groups.insert(all.intValue(QStringLiteral("id")), groupOfRow(all));
    all.close();
    return groups;
}

int SchoolRating::apply(const RatingFilter &filter, const RatingRule::Thresholds &thresholds)
{
    // The area is read once, before the transaction, so a rerun of the change reuses it.
    const int area = areaId();
    int applied = 0;
    // One change: a score entered meanwhile by another coordinator waits for it (the scores are
    // read locked), and a change refused for a conflict runs once more, reading afresh.
    Transaction::run(m_dataModule, [&] {
        // Every application of the olympiad and the ticked classes, whether or not the gender and
        // disability choices show it, read inside the change so that the statuses follow the
        // scores as they are now.
        Statement list(m_dataModule,
                       StatementBuilders::forUpdate(m_dataModule.catalogue(), QStringLiteral("GETratingScores")));
        list.bind(QStringLiteral("SCHOOLID"), m_dataModule.schoolID);
        filter.bindRated(list);
        list.open();
        QList<RatingRule::Row> rows;
        for (; !list.eof(); list.next())
            rows << RatingRule::Row{list.intValue(QStringLiteral("id")), list.value(QStringLiteral("result"))};
        list.close();
        // This is set on every run of the lambda, so after a rerun the count is that of the last
        // read.
        applied = int(rows.size());
        // Returning before the writes also leaves the stored thresholds untouched, which is what a
        // result of 0 promises.
        if (rows.isEmpty())
            return;

        // Update, then insert only where no row exists: right whether or not the server has a
        // unique key on area and olympiad; the transaction keeps the pair whole.
        for (const QString &name : {QStringLiteral("UPDWinner"), QStringLiteral("INSWinner")}) {
            Statement winner(m_dataModule, name);
            winner.bind(QStringLiteral("AREAID"), area);
            winner.bind(QStringLiteral("EDUID"), filter.eduId);
            winner.bind(QStringLiteral("PRIZEWINNERMIN"), thresholds.prizeMin);
            winner.bind(QStringLiteral("PRIZEWINNERMAX"), thresholds.prizeMax);
            winner.bind(QStringLiteral("WINNER"), thresholds.winner);
            winner.exec();
        }

        // The order of the updates matters. Every rated row is first reset to participant, and the
        // winners and prize-winners are then set over that, so a pupil who has dropped out of a
        // band loses his old status.
        const RatingRule::Plan plan = RatingRule(thresholds).plan(rows);
        const auto setStatus = [this](int status, const QList<int> &ids) {
            // An empty group runs no statement.
            if (ids.isEmpty())
                return;
            Statement update(m_dataModule, QStringLiteral("UPDstatusList"));
            update.bind(QStringLiteral("STATUSID"), status);
            update.bindIds(QStringLiteral("IDLIST"), ids);
            update.exec();
        };
        setStatus(RatingRule::Participant, plan.all);
        setStatus(RatingRule::Winner, plan.winners);
        setStatus(RatingRule::PrizeWinner, plan.prizeWinners);
    });
    return applied;
}

void SchoolRating::setStatus(int applicationId, int statusId)
{
    Statement update(m_dataModule, QStringLiteral("UPDstatus"));
    update.bind(QStringLiteral("ID"), applicationId);
    update.bind(QStringLiteral("STATUSID"), statusId);
    update.exec();
}

void SchoolRating::setResult(int applicationId, const QVariant &result)
{
    Statement update(m_dataModule, QStringLiteral("importAUTO"));
    update.bind(QStringLiteral("ID"), applicationId);
    update.bind(QStringLiteral("RESULT"), result);
    update.exec();
}

void SchoolRating::setStatusResult(int applicationId, int statusId, const QVariant &result)
{
    // Status and score change in one statement, so neither is written without the other.
    Statement update(m_dataModule, QStringLiteral("UPDstatusResult"));
    update.bind(QStringLiteral("ID"), applicationId);
    update.bind(QStringLiteral("STATUSID"), statusId);
    update.bind(QStringLiteral("RESULT"), result);
    update.exec();
}
