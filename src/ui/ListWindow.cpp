/*
 * Implements the shared list window: one grid over a named statement, a filter area above it, and
 * a bottom row of buttons with a progress bar at the right. It also has a red note saying why the
 * list is empty and a bar warning that the rows may be stale after the connection dropped.
 * Subclasses steer each read through the virtual hooks canRead, bindFilters, afterRead and
 * rowChanged. readData and sortByColumn set m_reading while they work, so the current-row changes
 * caused by refilling the model do not reach rowChanged, which they call once at the end. Row
 * buttons follow whether the list has rows, and the export turns the model's display texts and
 * colours into sheet rows.
 */
#include "ListWindow.h"

#include "ActionGuard.h"
#include "ExportRunner.h"
#include "GridModel.h"
#include "ProgressWithStatus.h"
#include "Widgets.h"
#include "data/AUnitDataSC.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

ListWindow::ListWindow(TDataSC *dataModule, const QString &statementName, QWidget *parent)
    : QWidget(parent), m_dataModule(dataModule), m_statement(*dataModule, statementName)
{
    Widgets::setPixelFont(this, QStringLiteral("Tahoma"), 16);

    m_model = new GridModel(this);
    m_grid = GridView::make(this, m_model, QStringLiteral("DBGrid1"));
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ActionGuard::run([this, column] { sortByColumn(column); }); });
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { ActionGuard::run([this, index] { rowActivated(index.row()); }); });
    // Changes that arrive while m_reading is set are dropped; readData and sortByColumn report the
    // final row themselves.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (!m_reading)
            ActionGuard::run([this, row = current.row()] { rowChanged(row); });
    });

    m_progressBar = ProgressWithStatus::make(this, m_statusLabel);
    m_progressBar->setMinimumWidth(250);

    m_filterArea = new QVBoxLayout;
    m_buttonRow = new QHBoxLayout;
    m_closeButton = addButton(QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"), QStringLiteral("Закрыть окно"),
                              [this] { closeWindow(); });
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(m_progressBar);
    // Shown by addExportButton: a window without an export has no bar.
    m_progressBar->hide();

    m_noteLabel = new QLabel(this);
    m_noteLabel->setObjectName(QStringLiteral("LabelNote"));
    m_noteLabel->setStyleSheet(QStringLiteral("color: #C00000;"));
    m_noteLabel->setWordWrap(true);
    m_noteLabel->hide();

    // After the connection went away the rows shown may be stale: the window says so and reads
    // them again on request (the program connects anew then), keeping whatever else it shows.
    m_staleBar = new QWidget(this);
    m_staleBar->setObjectName(QStringLiteral("PanelStale"));
    auto *staleLayout = new QHBoxLayout(m_staleBar);
    staleLayout->setContentsMargins(0, 0, 0, 0);
    auto *staleText = new QLabel(QStringLiteral("Связь с сервером базы данных прерывалась: строки списка могли устареть."),
                                 m_staleBar);
    staleText->setObjectName(QStringLiteral("LabelStale"));
    staleText->setStyleSheet(QStringLiteral("color: #C00000;"));
    staleText->setWordWrap(true);
    auto *reread = Widgets::makeButton(m_staleBar, QStringLiteral("ButtonReread"), QStringLiteral("Обновить"),
                                       QStringLiteral("Прочитать список с сервера заново"));
    connect(reread, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { refreshKeepingRow(); }); });
    staleLayout->addWidget(staleText, 1);
    staleLayout->addWidget(reread);
    m_staleBar->hide();
    // Only a window that has read at least once shows the warning. A reconnect does not hide it;
    // the next successful read or sort does.
    connect(dataModule, &TDataSC::connectionChanged, this, [this](bool connected) {
        if (!connected && m_hasRead)
            m_staleBar->show();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_filterArea);
    layout->addWidget(m_staleBar);
    layout->addWidget(m_noteLabel);
    layout->addWidget(m_grid, 1);
    layout->addLayout(m_buttonRow);
}

void ListWindow::setColumns(const QList<GridColumn> &columns)
{
    // The columns are kept so that applyColumns can apply them again after each read or sort.
    m_columns = columns;
    GridView::setColumns(m_model, columns);
}

void ListWindow::setListName(const QString &name)
{
    m_listNamed = true;
    // Once this is set, changeEvent no longer renames the grid when the window title changes.
    m_grid->setAccessibleName(name);
}

void ListWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && !m_listNamed)
        m_grid->setAccessibleName(windowTitle());
}

void ListWindow::applyColumns()
{
    GridView::applyColumns(m_grid, m_model, m_columns);
}

void ListWindow::setRowColours(const RowColours &colours)
{
    m_model->setRowColours(colours);
}

void ListWindow::allowMultipleSelection()
{
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QList<int> ListWindow::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ListWindow::closeWindow()
{
    Widgets::closeChildWindow(this);
}

void ListWindow::addRowButton(QPushButton *button)
{
    m_rowButtons << button;
    // The enabled state is set from the rows shown now; read updates every registered button after
    // each later read.
    button->setEnabled(m_model->rowCount() > 0);
}

QPushButton *ListWindow::addExportButton(const QString &objectName, const QString &caption, const QString &hint,
                                         const std::function<void()> &action)
{
    QPushButton *button = addButton(objectName, caption, hint, action);
    addRowButton(button);
    m_progressBar->show();
    return button;
}

QPushButton *ListWindow::addButton(const QString &objectName, const QString &caption, const QString &hint,
                                   const std::function<void()> &action)
{
    QPushButton *button = Widgets::makeButton(this, objectName, caption, hint);
    connect(button, &QPushButton::clicked, this, [action] { ActionGuard::run(action); });
    // Buttons sit left of the stretch that keeps the progress bar at the right edge.
    const int stretch = m_buttonRow->count() - 2;
    m_buttonRow->insertWidget(stretch >= 0 ? stretch + 1 : m_buttonRow->count(), button);
    return button;
}

void ListWindow::readData()
{
    {
        // The rollback restores m_reading even if read throws. In that case rowChanged is skipped,
        // because the exception leaves the function.
        const QScopedValueRollback<bool> reading(m_reading, true);
        read();
    }
    rowChanged(currentRow());
}

void ListWindow::read()
{
    // A grid no window named yet is named after the window, so a screen reader says more
    // than "table".
    if (m_grid->accessibleName().isEmpty() && !windowTitle().isEmpty())
        m_grid->setAccessibleName(windowTitle());
    // The statement is closed first so it can be rebound. When canRead refuses, it stays closed,
    // the model is emptied, the row buttons are disabled and afterRead still runs; the note is
    // shown only if it is not empty.
    m_statement.close();
    QString note;
    if (!canRead(&note)) {
        m_model->clearRows();
        for (QPushButton *button : std::as_const(m_rowButtons))
            button->setEnabled(false);
        m_noteLabel->setText(note);
        m_noteLabel->setVisible(!note.isEmpty());
        afterRead();
        return;
    }
    m_noteLabel->hide();
    // Lists of the centre's own data (methodology materials) have no school to bind.
    const QStringList parameters = m_statement.parameterNames();
    // The parameter name is matched in any case but is always bound as SCHOOLID.
    if (std::any_of(parameters.cbegin(), parameters.cend(),
                    [](const QString &name) { return name.compare(QLatin1String("schoolID"), Qt::CaseInsensitive) == 0; }))
        m_statement.bind(QStringLiteral("SCHOOLID"), dataModule().schoolID);
    bindFilters(m_statement);
    m_statement.open();
    // m_hasRead is set and the stale bar hidden only after open returns, so a failed open leaves
    // the warning in place.
    m_hasRead = true;
    m_staleBar->hide();
    m_model->setRows(m_statement.takeQuery());
    applyColumns();
    const bool hasRows = m_model->rowCount() > 0;
    for (QPushButton *button : std::as_const(m_rowButtons))
        button->setEnabled(hasRows);
    // As with a freshly opened result, the first row is the current one.
    selectRow(0);
    afterRead();
}

void ListWindow::refreshKeepingRow()
{
    // Example: row 7 was current and the re-read returns 5 rows, so row 4 is selected. With no
    // rows, min(7, -1) passes -1. This selectRow runs outside m_reading, so a row other than the
    // one readData chose reaches rowChanged through the grid's current-row signal.
    const int row = currentRow();
    readData();
    selectRow(std::min(row, m_model->rowCount() - 1));
}

// The list is reordered without rebinding or reopening: SortSQL yields the query in the new order,
// so the bound filters stay as they are.
void ListWindow::sortByColumn(int column)
{
    const QString field = m_model->fieldName(column);
    if (field.isEmpty())
        return;
    {
        const QScopedValueRollback<bool> reading(m_reading, true);
        dataModule().SortSQL(m_statement, field);
        m_staleBar->hide();
        m_model->setRows(m_statement.takeQuery());
        applyColumns();
        // As after any read, the first row is current, so row buttons act on a row that is shown.
        selectRow(0);
    }
    rowChanged(currentRow());
}

int ListWindow::currentRow() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void ListWindow::selectRow(int row)
{
    GridView::selectRow(m_grid, row);
}

QVariant ListWindow::currentValue(const QString &field) const
{
    return m_model->fieldValue(currentRow(), field);
}

QString ListWindow::pupilName(int row) const
{
    // Joins, with single spaces, the trimmed non-empty values of whichever of the four fields the
    // model has. Example: surname "Ivanov", name "Ivan" and an empty patronymic give "Ivanov
    // Ivan"; fields the statement lacks are skipped.
    QStringList parts;
    for (const QString &field : {QStringLiteral("surname"), QStringLiteral("nameP"), QStringLiteral("name"),
                                 QStringLiteral("patronymic")}) {
        if (m_model->fieldColumn(field) < 0)
            continue;
        const QString text = m_model->fieldValue(row, field).toString().trimmed();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

QList<SheetRow> ListWindow::sheetRows(const SheetLayout &layout) const
{
    // Each layout field's column is looked up once. A field the model lacks gives -1 and an empty
    // cell in every row; each row's fill comes from the model's colour rules applied to that row's
    // values.
    QList<int> columns;
    for (const QString &field : SheetLayout::valueFields(layout.columns))
        columns << m_model->fieldColumn(field);
    QList<SheetRow> rows;
    rows.reserve(m_model->rowCount());
    for (int row = 0; row < m_model->rowCount(); ++row) {
        SheetRow sheetRow;
        for (const int column : std::as_const(columns))
            sheetRow.values << (column >= 0 ? m_model->displayText(row, column) : QString());
        sheetRow.fillBgr = m_model->rowColours().exportBgr(m_model->rowValues(row));
        rows << sheetRow;
    }
    return rows;
}

bool ListWindow::exportSheet(const SheetLayout &layout, int expected)
{
    const QList<SheetRow> rows = sheetRows(layout);
    ExportRunner runner(m_progressBar, m_statusLabel);
    // With expected below 0, the whole list goes to the runner at once. Otherwise the runner pulls
    // rows through the callback, which returns false after the last row, and expected sets the
    // bar's maximum.
    if (expected < 0)
        return runner.run(layout, rows);
    qsizetype next = 0;
    return runner.run(layout, expected, [&rows, &next](SheetRow &row) {
        if (next >= rows.size())
            return false;
        row = rows.at(next++);
        return true;
    });
}
