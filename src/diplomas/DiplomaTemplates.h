#pragma once

#include <QList>
#include <QSize>
#include <QString>

// The layouts a document can be drawn with; their steps are in DiplomaLayout::steps().
enum class DiplomaKind { Default, Maxwell, Ailer, Elementary };

// Which template and which layout an event's documents get: one table, edited here alone.
// A new template is a row below, its picture on the centre's file server (the demo's server
// draws one for every row, kevran-fileserver-content) and, when none of the layouts fits it,
// a layout of its own (a DiplomaKind and its steps in DiplomaLayout::steps()).
// tst_diplomalayout checks the shipped rows.
namespace DiplomaTemplates {

struct Row
{
    // The events that use the row. The default row has none: every event no other row names.
    // The elementary row is every event for the elementary school, whatever its id.
    QList<int> events;
    bool elementary = false;
    DiplomaKind kind = DiplomaKind::Default;
    // The picture under /Images/ on the file server. The elementary row has one per status and
    // event: "<status's letter><event id>.jpg" (statusLetters()).
    QString file;
    // The pixel size the layout's coordinates are written for (the demo draws it so).
    QSize size;
    // What the picture shows (the demo writes it on its artwork); empty for none.
    QString caption;
};

struct StatusLetter
{
    int status;
    QString letter;
};

const QList<Row> &rows();
// The elementary templates' letter by status; any other status takes otherLetter().
const QList<StatusLetter> &statusLetters();
QString otherLetter();

// The row an event's documents use.
const Row &rowFor(int eventId, bool elementary);
// The template's path on the file server ("/Images/...").
QString path(int eventId, bool elementary, int status);

} // namespace DiplomaTemplates
