#pragma once

#include <QList>
#include <QString>
#include <Qt>

class GridModel;
class QTableView;
class QWidget;

// A column a list shows: the field of the statement, its title, its width in pixels of the
// small original font (scaled to the font in use), and its alignment. Fields of the result
// that no column names are hidden. Written with the names of its fields, leaving out what stays
// as given below: {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"),
// .width = 60, .alignment = Qt::AlignCenter}, {.field = QStringLiteral("id"), .visible = false}.
struct GridColumn
{
    // Every member has a default, so a column is written with the named members it needs.
    QString field{};
    QString title{};        // empty: the field's name
    int width = 0;          // 0 = default
    bool visible = true;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The grid every list shows: read-only, whole rows selected, bold centred titles that react to
// the pointer, no row numbers; sorting is the statement's own ORDER BY, not the view's.
namespace GridView {

QTableView *make(QWidget *parent, GridModel *model, const QString &objectName);
// Titles and alignments go to the model once; call after every read.
void setColumns(GridModel *model, const QList<GridColumn> &columns);
// Columns get their given widths scaled to the font; a column whose first rows' texts need more
// (dates with the time of day) is widened toward that, up to twice its width, but only as far as
// every column still fits the grid, so key columns are not pushed off the screen. Where even the
// scaled widths do not fit, they give way down to the widths as stated. A column is never
// narrower than its title. Kept on every resize.
void applyColumns(QTableView *grid, GridModel *model, const QList<GridColumn> &columns);
// The width the title and the first rows' texts ask for: the given width scaled to the font (at
// least the title's), up to twice that.
int columnWidth(const QTableView *grid, const GridModel *model, int section, int givenWidth);
// What a column's title needs to show whole (0 for a column without a title).
int titleWidth(const QTableView *grid, const GridModel *model, int section);
// Makes the row current and selected (the first visible column).
void selectRow(QTableView *grid, int row);

}
