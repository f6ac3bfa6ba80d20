/*
 * Builds two side-by-side grids over named statements with four arrow buttons between them, and
 * moves rows from the left list to the right or back through actions the owner installs. Each List
 * holds its statement, column layout, model, grid and caption. The constructor wires header clicks
 * to re-sorting, and buttons and double clicks to the four move methods, each through
 * ActionGuard::run. A move collects row numbers, can ask for confirmation when removing, and runs
 * the bulk or per-row action inside Transaction::run. It then calls reload, which rebinds and
 * reopens both statements and enables the buttons by whether each side has rows; after a failure
 * the lists are re-read or emptied, and the exception is rethrown.
 */
#include "ListMover.h"

#include "ActionGuard.h"
#include "GridModel.h"
#include "GridView.h"
#include "Messages.h"
#include "Widgets.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// One side of the mover. The statement and columns come from its Side; the model, grid and caption
// stay null until the constructor's build step creates them as children of the mover.
struct ListMover::List
{
    List(TDataSC &dataModule, const Side &side) : statement(dataModule, side.statement), columns(side.columns) {}

    Statement statement;
    QList<GridColumn> columns;
    GridModel *model = nullptr;
    QTableView *grid = nullptr;
    QLabel *caption = nullptr;

    // Returns the selected whole rows as model row numbers in ascending order, whatever order they
    // were clicked in, so a per-row action walks the list from top to bottom. The result is empty
    // when nothing is selected.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex &index : grid->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

namespace {

// Makes a narrow, bold blue arrow button. It starts disabled, and enableButtons turns it on once
// its list has rows to move.
QPushButton *moverButton(QWidget *parent, const QString &objectName, const QString &caption, const QString &hint)
{
    QPushButton *button = Widgets::makeButton(parent, objectName, caption, hint);
    button->setStyleSheet(QStringLiteral("QPushButton { color: blue; font-weight: bold; }"));
    button->setFixedWidth(Widgets::scaled(button, 33));
    button->setEnabled(false);
    return button;
}

} // namespace

ListMover::ListMover(TDataSC &dataModule, const Side &left, const Side &right, const Texts &texts, QWidget *parent)
    : QWidget(parent), m_dataModule(dataModule), m_left(std::make_unique<List>(dataModule, left)),
      m_right(std::make_unique<List>(dataModule, right)), m_texts(texts)
{
    // Creates the model, grid and caption of one side. The header lambda captures the List by
    // reference, which stays valid because m_left and m_right own it for as long as the mover
    // lives.
    const auto build = [this](List &list, const Side &side, bool rightList) {
        list.model = new GridModel(this);
        GridView::setColumns(list.model, side.columns);
        list.grid = GridView::make(this, list.model, side.gridName);
        list.grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.caption = new QLabel(side.caption, this);
        list.caption->setBuddy(list.grid);
        // A screen reader names a grid by its accessible name only, never by its label.
        QString listName = side.caption;
        // Strips the mnemonic marker and any trailing colons or spaces, so a caption "&Candidates:
        // " becomes the name "Candidates".
        listName.remove(QLatin1Char('&'));
        while (listName.endsWith(QLatin1Char(':')) || listName.endsWith(QLatin1Char(' ')))
            listName.chop(1);
        list.grid->setAccessibleName(listName);
        connect(list.grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, &list, rightList](int column) {
            ActionGuard::run([this, &list, rightList, column] {
                const QString field = list.model->fieldName(column);
                // A column without a field name cannot be sorted, so a click on its title does
                // nothing.
                if (field.isEmpty())
                    return;
                // SortSQL reorders the side's statement. Its rows then replace the model's, so the
                // previous selection is lost and row 0 becomes current.
                m_dataModule.SortSQL(list.statement, field);
                list.model->setRows(list.statement.takeQuery());
                GridView::applyColumns(list.grid, list.model, list.columns);
                GridView::selectRow(list.grid, 0);
                Q_UNUSED(rightList);
            });
        });
    };
    build(*m_left, left, false);
    build(*m_right, right, true);

    m_addButton = moverButton(this, QStringLiteral("SpeedButton1"), QStringLiteral(">"), texts.addHint);
    m_addAllButton = moverButton(this, QStringLiteral("SpeedButton2"), QStringLiteral(">>"), texts.addAllHint);
    m_removeAllButton = moverButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("<<"), texts.removeAllHint);
    m_removeButton = moverButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("<"), texts.removeHint);
    // The arrows say nothing to a screen reader: each is named after what it does.
    m_addButton->setAccessibleName(QStringLiteral("Добавить выбранных"));
    m_addAllButton->setAccessibleName(QStringLiteral("Добавить всех"));
    m_removeAllButton->setAccessibleName(QStringLiteral("Убрать всех"));
    m_removeButton->setAccessibleName(QStringLiteral("Убрать выбранных"));
    // A double click on the left grid adds its selection and one on the right grid removes it, the
    // same as ">" and "<".
    connect(m_addButton, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { addSelected(); }); });
    connect(m_addAllButton, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { addAll(); }); });
    connect(m_removeAllButton, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { removeAll(); }); });
    connect(m_removeButton, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { removeSelected(); }); });
    connect(m_left->grid, &QTableView::doubleClicked, this, [this] { ActionGuard::run([this] { addSelected(); }); });
    connect(m_right->grid, &QTableView::doubleClicked, this, [this] { ActionGuard::run([this] { removeSelected(); }); });

    // Buttons are stacked in creation order between two stretches, which keeps them centred
    // vertically: >, >>, <<, <.
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {m_addButton, m_addAllButton, m_removeAllButton, m_removeButton})
        buttons->addWidget(button);
    buttons->addStretch();

    // Three columns: left grid, button column, right grid. The grids share the extra width
    // equally, row 1 takes the extra height, and the captions sit above the grids.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_left->caption, 0, 0);
    layout->addWidget(m_right->caption, 0, 2);
    layout->addWidget(m_left->grid, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(m_right->grid, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(1, 1);
}

ListMover::~ListMover() = default;

GridModel *ListMover::leftModel() const { return m_left->model; }
GridModel *ListMover::rightModel() const { return m_right->model; }
QTableView *ListMover::leftGrid() const { return m_left->grid; }
QTableView *ListMover::rightGrid() const { return m_right->grid; }
QLabel *ListMover::leftCaption() const { return m_left->caption; }
QLabel *ListMover::rightCaption() const { return m_right->caption; }

// Reopens one side. The schoolID parameter is bound whatever case the statement spells it in, then
// the owner's binder fills that side's filters, with rightList saying which side. The rows are
// then loaded into the model and row 0 becomes current.
void ListMover::readList(List &list, bool rightList)
{
    list.statement.close();
    for (const QString &name : list.statement.parameterNames()) {
        if (name.compare(QLatin1String("schoolID"), Qt::CaseInsensitive) == 0)
            list.statement.bind(name, m_dataModule.schoolID);
    }
    // The binder runs after schoolID is bound, so it can also set that parameter.
    if (m_binder)
        m_binder(list.statement, rightList);
    list.statement.open();
    list.model->setRows(list.statement.takeQuery());
    GridView::applyColumns(list.grid, list.model, list.columns);
    GridView::selectRow(list.grid, 0);
}

void ListMover::reload()
{
    // The left list is read before the right. If the left read throws, the right list and the
    // buttons keep their old state and listsRead is not emitted.
    readList(*m_left, false);
    readList(*m_right, true);
    enableButtons();
    Q_EMIT listsRead();
}

void ListMover::clear()
{
    m_left->model->clearRows();
    m_right->model->clearRows();
    enableButtons();
}

// ">" and ">>" need a row on the left, "<" and "<<" a row on the right. The selection is not
// checked here; an empty selection is answered by the information messages instead.
void ListMover::enableButtons()
{
    const bool candidates = m_left->model->rowCount() > 0;
    const bool entered = m_right->model->rowCount() > 0;
    m_addButton->setEnabled(candidates);
    m_addAllButton->setEnabled(candidates);
    m_removeAllButton->setEnabled(entered);
    m_removeButton->setEnabled(entered);
}

void ListMover::reloadAfterFailure()
{
    // The failure itself is what the user must read; a list that cannot be read now (the
    // server went away) is emptied rather than left showing what may no longer be true.
    try {
        reload();
    } catch (const AppError &) {
        clear();
    }
}

// With all set and a bulk action present, that action runs once with every row. Otherwise the row
// action runs for each row in the given order, and nothing runs if neither action is set. Example:
// addSelected with rows {2,5,7} and a progress bar sets the bar's range to 0..3 and processes
// events after each row, leaving out user input, so the bar repaints during the move.
void ListMover::move(List &from, const QList<int> &rows, bool all, const RowAction &each, const BulkAction &bulk,
                     bool removing)
{
    // A refused confirmation returns before any transaction starts and without re-reading the
    // lists.
    if (removing && m_confirmRemove && !m_confirmRemove(*from.model, rows))
        return;
    try {
        // A conflict with another coordinator's change of the same rows runs it once more.
        Transaction::run(m_dataModule, [&] {
            if (all && bulk) {
                bulk(*from.model, rows);
            } else if (each) {
                if (m_progress)
                    m_progress->setRange(0, int(rows.size()));
                int done = 0;
                for (const int row : rows) {
                    each(*from.model, row);
                    if (m_progress) {
                        m_progress->setValue(done++);
                        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    }
                }
            }
        });
    } catch (...) {
        // The bar is reset and the lists re-read, or emptied, before the exception goes on to the
        // caller.
        if (m_progress)
            m_progress->setValue(0);
        reloadAfterFailure();
        throw;
    }
    if (m_progress)
        m_progress->setValue(0);
    // After success both lists are read again, so each one shows what its statement now returns.
    reload();
}

void ListMover::addSelected()
{
    const QList<int> rows = m_left->selectedRows();
    if (rows.isEmpty()) {
        Messages::information(m_texts.noSelectedToAdd);
        return;
    }
    // No bulk action is passed, so even a selection of many rows runs the row action once per row.
    move(*m_left, rows, false, m_add, {}, false);
}

void ListMover::addAll()
{
    if (m_left->model->rowCount() == 0) {
        Messages::information(m_texts.noCandidates);
        return;
    }
    // Every row number from 0 to rowCount-1 is collected. The bulk action receives them too, along
    // with the model.
    QList<int> rows;
    for (int row = 0; row < m_left->model->rowCount(); ++row)
        rows << row;
    move(*m_left, rows, true, m_add, m_addAll, false);
}

void ListMover::removeSelected()
{
    const QList<int> rows = m_right->selectedRows();
    if (rows.isEmpty()) {
        Messages::information(m_texts.noSelectedToRemove);
        return;
    }
    move(*m_right, rows, false, m_remove, {}, true);
}

void ListMover::removeAll()
{
    if (m_right->model->rowCount() == 0) {
        Messages::information(m_texts.noParticipants);
        return;
    }
    // Same as addAll for the right list. Unlike adding, removing all still goes through the
    // confirmation step in move.
    QList<int> rows;
    for (int row = 0; row < m_right->model->rowCount(); ++row)
        rows << row;
    move(*m_right, rows, true, m_remove, m_removeAll, true);
}
