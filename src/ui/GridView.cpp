#include "GridView.h"

#include "GridModel.h"
#include "Widgets.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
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
    // Tab goes on to the window's buttons; the arrow keys move within the grid.
    grid->setTabKeyNavigation(false);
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

namespace {

// Spreads the room a grid has left over among the columns whose texts want more than their
// given width, so that all columns keep fitting; refits when the grid's viewport is resized.
class ColumnFitter : public QObject
{
public:
    struct Column
    {
        int section;
        int least;  // the width as the layout states it
        int given;  // that width scaled to the font in use
        int wanted; // what the title and the first rows' texts ask for, up to twice the given width
    };

    explicit ColumnFitter(QTableView *grid) : QObject(grid), m_grid(grid)
    {
        setObjectName(QString::fromLatin1(name));
        grid->viewport()->installEventFilter(this);
    }

    static constexpr const char *name = "columnFitter";

    static ColumnFitter *of(QTableView *grid)
    {
        if (auto *found = grid->findChild<QObject *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
            return static_cast<ColumnFitter *>(found);
        return new ColumnFitter(grid);
    }

    void setColumns(QList<Column> columns)
    {
        m_columns = std::move(columns);
        fit();
    }

    void fit()
    {
        int others = 0;
        int least = 0;
        int given = 0;
        int need = 0;
        QList<bool> fitted(m_grid->model() ? m_grid->model()->columnCount() : 0, false);
        for (const Column &column : std::as_const(m_columns)) {
            least += column.least;
            given += column.given;
            need += column.wanted - column.given;
            if (column.section < fitted.size())
                fitted[column.section] = true;
        }
        for (int section = 0; section < fitted.size(); ++section) {
            if (!fitted.at(section) && !m_grid->isColumnHidden(section))
                others += m_grid->columnWidth(section);
        }
        const int room = m_grid->viewport()->width() - others;
        // Said for checks: only a list whose stated widths do not fit may scroll sideways.
        m_grid->setProperty("columnsAtStatedWidths", room <= least);
        for (const Column &column : std::as_const(m_columns)) {
            int width = column.least;
            if (room >= given) {
                // Room to spare: the widths for the font, widened toward the texts as far as it goes.
                const int more = column.wanted - column.given;
                const int extra = room - given;
                width = column.given + (need <= extra ? more : int(qint64(more) * extra / std::max(1, need)));
            } else if (room > least) {
                // Not even the widths for the font fit: between them and the stated widths.
                width = column.least + int(qint64(column.given - column.least) * (room - least) / std::max(1, given - least));
            }
            if (m_grid->columnWidth(column.section) != width)
                m_grid->setColumnWidth(column.section, width);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_grid->viewport())
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_grid;
    QList<Column> m_columns;
};

}

void GridView::applyColumns(QTableView *grid, GridModel *model, const QList<GridColumn> &columns)
{
    if (columns.isEmpty())
        return;
    for (int section = 0; section < model->columnCount(); ++section)
        grid->setColumnHidden(section, true);
    QList<ColumnFitter::Column> sized;
    for (const GridColumn &column : columns) {
        const int section = model->fieldColumn(column.field);
        if (section < 0)
            continue;
        grid->setColumnHidden(section, !column.visible);
        if (column.width > 0 && column.visible) {
            // Never narrower than its title: a cut title says nothing.
            const int given = std::max(Widgets::scaled(grid, column.width), titleWidth(grid, model, section));
            sized.append({section, std::max(column.width, given), given, columnWidth(grid, model, section, column.width)});
        }
    }
    ColumnFitter::of(grid)->setColumns(sized);
}

int GridView::columnWidth(const QTableView *grid, const GridModel *model, int section, int givenWidth)
{
    const int scaledWidth = Widgets::scaled(grid, givenWidth);
    const QFontMetrics metrics = grid->fontMetrics();
    int widest = 0;
    const int rows = std::min(model->rowCount(), 200);
    for (int row = 0; row < rows; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(model->displayText(row, section)) + 12);
    const int title = titleWidth(grid, model, section);
    const int least = std::max(scaledWidth, title);
    return std::clamp(widest, least, std::max(2 * scaledWidth, title));
}

int GridView::titleWidth(const QTableView *grid, const GridModel *model, int section)
{
    // The titles are bold; the header keeps a margin on either side of the text.
    const QHeaderView *header = grid->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const QString &line : model->headerData(section, Qt::Horizontal).toString().split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest == 0 ? 0 : widest + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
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
