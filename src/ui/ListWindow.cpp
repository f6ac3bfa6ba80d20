#include "ListWindow.h"

#include "ActionGuard.h"
#include "ExportRunner.h"
#include "GridModel.h"
#include "Widgets.h"
#include "data/AUnitDataSC.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

ListWindow::ListWindow(TDataSC *dataModule, const QString &statementName, QWidget *parent)
    : QWidget(parent), m_dataModule(dataModule), m_statement(*dataModule, statementName)
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(16);
    setFont(tahoma);

    m_model = new GridModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(true);
    // Sorting is the statement's own ORDER BY, not the view's.
    m_grid->setSortingEnabled(false);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ActionGuard::run([this, column] { sortByColumn(column); }); });
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { ActionGuard::run([this, index] { rowActivated(index.row()); }); });

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setMinimumWidth(250);
    m_statusLabel = new QLabel(m_progressBar);
    m_statusLabel->setObjectName(QStringLiteral("Lb"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    auto *barLayout = new QHBoxLayout(m_progressBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(m_statusLabel);
    m_statusLabel->hide();

    m_filterArea = new QVBoxLayout;
    m_buttonRow = new QHBoxLayout;
    m_closeButton = addButton(QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"), QStringLiteral("Закрыть окно"),
                              [this] { close(); });
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(m_progressBar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_filterArea);
    layout->addWidget(m_grid, 1);
    layout->addLayout(m_buttonRow);
}

void ListWindow::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    for (const Column &column : columns) {
        m_model->setColumnAlignment(column.field, column.alignment);
        if (!column.title.isEmpty())
            m_model->setColumnTitle(column.field, column.title);
    }
}

void ListWindow::applyColumns()
{
    if (m_columns.isEmpty())
        return;
    for (int section = 0; section < m_model->columnCount(); ++section)
        m_grid->setColumnHidden(section, true);
    for (const Column &column : std::as_const(m_columns)) {
        const int section = m_model->fieldColumn(column.field);
        if (section < 0)
            continue;
        m_grid->setColumnHidden(section, !column.visible);
        if (column.width > 0)
            m_grid->setColumnWidth(section, column.width);
    }
}

void ListWindow::addRowButton(QPushButton *button)
{
    m_rowButtons << button;
    button->setEnabled(m_model->rowCount() > 0);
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
    m_statement.close();
    // Lists of the centre's own data (methodology materials) have no school to bind.
    const QStringList parameters = m_statement.parameterNames();
    if (std::any_of(parameters.cbegin(), parameters.cend(),
                    [](const QString &name) { return name.compare(QLatin1String("schoolID"), Qt::CaseInsensitive) == 0; }))
        m_statement.bind(QStringLiteral("SCHOOLID"), dataModule().schoolID);
    bindFilters(m_statement);
    m_statement.open();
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
    const int row = currentRow();
    readData();
    selectRow(std::min(row, m_model->rowCount() - 1));
}

void ListWindow::sortByColumn(int column)
{
    const QString field = m_model->record().fieldName(column);
    if (field.isEmpty())
        return;
    dataModule().SortSQL(m_statement, field);
    m_model->setRows(m_statement.takeQuery());
    applyColumns();
}

int ListWindow::currentRow() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void ListWindow::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    int column = 0;
    while (column + 1 < m_model->columnCount() && m_grid->isColumnHidden(column))
        ++column;
    m_grid->setCurrentIndex(m_model->index(row, column));
    m_grid->selectRow(row);
}

QVariant ListWindow::currentValue(const QString &field) const
{
    return m_model->fieldValue(currentRow(), field);
}

QList<SheetRow> ListWindow::sheetRows(const QStringList &fields) const
{
    QList<int> columns;
    for (const QString &field : fields)
        columns << m_model->fieldColumn(field);
    QList<SheetRow> rows;
    rows.reserve(m_model->rowCount());
    for (int row = 0; row < m_model->rowCount(); ++row) {
        SheetRow sheetRow;
        for (const int column : std::as_const(columns))
            sheetRow.values << (column >= 0 ? m_model->displayText(row, column) : QString());
        if (m_model->isInactive(row))
            sheetRow.fillBgr = inactiveFillBgr;
        rows << sheetRow;
    }
    return rows;
}

bool ListWindow::exportSheet(const SheetLayout &layout, const QList<SheetRow> &rows, int expected)
{
    ExportRunner runner(m_progressBar, m_statusLabel);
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
