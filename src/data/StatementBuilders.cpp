/*
 * Builds the statement texts that depend on run-time lists, and narrowed or locking variants of
 * catalogue statements, each returned as a BuiltStatement of a name and lines. resultList, eduUser
 * and mentor format their numbers straight into the text, while oneEvent adds a condition whose
 * :eventID is bound later. samples() pairs each builder with fixed inputs so the schema test can
 * run them.
 */
#include "StatementBuilders.h"

#include "StatementCatalogue.h"

namespace {

// A subquery rather than a value: each VALUES row built below embeds it, so the server looks up
// the active period when the insert runs.
const QString activePeriod = QStringLiteral("(SELECT `id` FROM `tav_periods` WHERE `active`=1)");

} // namespace

namespace StatementBuilders {

// One CASE branch per score, and the same ids in the IN list, so rows outside the list keep their
// result. Example: {{1, 15.5}, {2, 0}} gives 'UPDATE … CASE `id`', 'WHEN 1 THEN 15.5 WHEN 2 THEN
// 0', 'END WHERE `id` in (1,2)'.
BuiltStatement resultList(const QList<std::pair<int, double>> &scores)
{
    QStringList cases;
    QStringList keys;
    for (const auto &[id, score] : scores) {
        // Seventeen significant digits in 'g' form keep the double exact when the server reads it
        // back; 1e-7 stays in exponent form, which SQL accepts as a number.
        cases << QStringLiteral("WHEN %1 THEN %2").arg(id).arg(QString::number(score, 'g', 17));
        keys << QString::number(id);
    }
    return {QStringLiteral("UPDresultList"),
            {QStringLiteral("UPDATE `tav_application` SET `result` = CASE `id`"), cases.join(QLatin1Char(' ')),
             QStringLiteral("END WHERE `id` in (%1)").arg(keys.join(QLatin1Char(',')))}};
}

// Each olympiad id becomes one row; e.g. eduUser(5, 7, {1, 2}) gives VALUES (5,1,(SELECT
// …),7),(5,2,(SELECT …),7).
BuiltStatement eduUser(int pupilId, int classPart, const QList<int> &olympiadIds)
{
    QStringList rows;
    for (const int id : olympiadIds)
        rows << QStringLiteral("(%1,%2,%3,%4)").arg(pupilId).arg(id).arg(activePeriod).arg(classPart);
    return {QStringLiteral("INSeduUser"),
            {QStringLiteral("INSERT INTO `tav_userseducation`(`usersID`, `educationListID`, `periodsID`,`classPart`) VALUES ")
             + rows.join(QLatin1Char(','))}};
}

BuiltStatement mentor(int pupilId, const QList<int> &olympiadIds)
{
    QStringList rows;
    for (const int id : olympiadIds)
        rows << QStringLiteral("(%1,%2,%3)").arg(pupilId).arg(id).arg(activePeriod);
    return {QStringLiteral("INSmentor"),
            {QStringLiteral("INSERT INTO `tav_usersmentor`(`usersID`, `educationListID`, `periodsID`) VALUES ")
             + rows.join(QLatin1Char(','))}};
}

BuiltStatement forUpdate(const StatementCatalogue &catalogue, const QString &name)
{
    // The catalogue lines are copied, so the lock clause never reaches the catalogue itself.
    return {name, QStringList(catalogue.lines(name)) << QStringLiteral("FOR UPDATE")};
}

BuiltStatement oneEvent(const StatementCatalogue &catalogue, const QString &name, const QString &column)
{
    QStringList lines = catalogue.lines(name);
    const QString condition = QStringLiteral("and %1=:eventID").arg(column);
    // The condition goes before the last line only when that line begins with 'order by' in any
    // case. Example: [SELECT …, WHERE x, order by y] becomes [SELECT …, WHERE x, and
    // <column>=:eventID, order by y].
    if (!lines.isEmpty() && lines.constLast().startsWith(QLatin1String("order by"), Qt::CaseInsensitive))
        lines.insert(lines.size() - 1, condition);
    else
        lines << condition;
    return {name, lines};
}

QList<Sample> samples()
{
    // Ids no demo row has: the inserts meet no unique key, and everything is rolled back.
    return {
        {QStringLiteral("UPDresultList"),
         [](const StatementCatalogue &) { return resultList({{1, 15.5}, {2, 0}, {3, 1e-7}}); }},
        {QStringLiteral("INSeduUser"), [](const StatementCatalogue &) { return eduUser(990001, 7, {1, 2, 3}); }},
        {QStringLiteral("INSmentor"), [](const StatementCatalogue &) { return mentor(990001, {1, 2}); }},
        {QStringLiteral("GETratingScores FOR UPDATE"),
         [](const StatementCatalogue &catalogue) { return forUpdate(catalogue, QStringLiteral("GETratingScores")); }},
        {QStringLiteral("GETappReportFull of one olympiad"),
         [](const StatementCatalogue &catalogue) {
             return oneEvent(catalogue, QStringLiteral("GETappReportFull"), QStringLiteral("A.`educationlListID`"));
         }},
        {QStringLiteral("GETappReportShort of one olympiad"),
         [](const StatementCatalogue &catalogue) {
             return oneEvent(catalogue, QStringLiteral("GETappReportShort"), QStringLiteral("O.`educationlListID`"));
         }},
        {QStringLiteral("countAppReport of one olympiad"),
         [](const StatementCatalogue &catalogue) {
             return oneEvent(catalogue, QStringLiteral("countAppReport"), QStringLiteral("A.`educationlListID`"));
         }},
    };
}

} // namespace StatementBuilders
