#include "GridView.h"

#include "GridModel.h"
#include "Widgets.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

QTableView *GridView::make(QWidget *parent, GridModel *model, const QString &objectName)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(objectName);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsClickable(true);
    // The titles are bold: the header is as high as a bold line needs.
    QFont bold = grid->font();
    bold.setBold(true);
    grid->horizontalHeader()->setMinimumHeight(QFontMetrics(bold).height() + 10);
    grid->horizontalHeader()->setHighlightSections(true);
    grid->setSortingEnabled(false);
    return grid;
}

void GridView::setColumns(GridModel *model, const QList<GridColumn> &columns)
{
    for (const GridColumn &column : columns) {
        model->setColumnAlignment(column.field, column.alignment);
        if (!column.title.isEmpty())
            model->setColumnTitle(column.field, column.title);
    }
}

void GridView::applyColumns(QTableView *grid, GridModel *model, const QList<GridColumn> &columns)
{
    if (columns.isEmpty())
        return;
    for (int section = 0; section < model->columnCount(); ++section)
        grid->setColumnHidden(section, true);
    for (const GridColumn &column : columns) {
        const int section = model->fieldColumn(column.field);
        if (section < 0)
            continue;
        grid->setColumnHidden(section, !column.visible);
        if (column.width > 0)
            grid->setColumnWidth(section, columnWidth(grid, model, section, column.width));
    }
}

int GridView::columnWidth(const QTableView *grid, const GridModel *model, int section, int givenWidth)
{
    const int scaledWidth = Widgets::scaled(grid, givenWidth);
    const QFontMetrics metrics = grid->fontMetrics();
    int widest = 0;
    const int rows = std::min(model->rowCount(), 200);
    for (int row = 0; row < rows; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(model->displayText(row, section)));
    return std::clamp(widest + 12, scaledWidth, 2 * scaledWidth);
}

void GridView::selectRow(QTableView *grid, int row)
{
    const QAbstractItemModel *model = grid->model();
    if (row < 0 || row >= model->rowCount())
        return;
    int column = 0;
    while (column + 1 < model->columnCount() && grid->isColumnHidden(column))
        ++column;
    grid->setCurrentIndex(model->index(row, column));
    grid->selectRow(row);
}
