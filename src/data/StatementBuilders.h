#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class StatementCatalogue;

// A statement whose text a builder made: its name (what the statement hook and the error
// messages say) and its lines.
struct BuiltStatement
{
    QString name;
    QStringList lines;
};

// The statements whose text depends on what the program holds when it runs them (one CASE
// branch or one VALUES row per item). Every other statement is a file of src/data/sql.
// Only numbers the program itself made go into a built text; typed text is always bound.
// A new builder goes into samples() with inputs of its own: tst_catalogue runs every sample
// against the schema, under both SQL modes and the grants, as it runs the files.
namespace StatementBuilders {

// "UPDresultList": the scores of several applications in one statement, one branch each.
BuiltStatement resultList(const QList<std::pair<int, double>> &scores);
// "INSeduUser": a pupil's olympiads in the active period, one row each, the class competed for.
BuiltStatement eduUser(int pupilId, int classPart, const QList<int> &olympiadIds);
// "INSmentor": an empty mentor row of the pupil for each olympiad, in the active period.
BuiltStatement mentor(int pupilId, const QList<int> &olympiadIds);
// A statement of the catalogue (under its own name) that locks the rows it reads until the
// change ends.
BuiltStatement forUpdate(const StatementCatalogue &catalogue, const QString &name);
// A statement of the catalogue (under its own name) narrowed to one olympiad: "and <column>=:eventID"
// joins its conditions, before its order clause. The list of every olympiad runs without it: a
// condition that lets every olympiad through made the server read every application.
BuiltStatement oneEvent(const StatementCatalogue &catalogue, const QString &name, const QString &column);

struct Sample
{
    QString name;
    std::function<BuiltStatement(const StatementCatalogue &)> build;
};
// Every builder, called with sample inputs.
QList<Sample> samples();

} // namespace StatementBuilders
