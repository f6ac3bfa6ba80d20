/*
 * Provides a window that finds users by part of the surname and lets the names and one extra field
 * be edited in the grid. The search text is taken from the line edit only when a search is started
 * and is kept in m_searchText, which bindFilters passes to the statement escaped for LIKE, so
 * every later re-read repeats that search. An edit in the grid is handed to the subclass's
 * writeRow, and the list is then re-read at the same row number. Subclasses call placeNote after
 * adding their bottom buttons.
 */
#include "UserSearchListWindow.h"

#include "SearchText.h"

#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

UserSearchListWindow::UserSearchListWindow(TDataSC *dataModule, const QString &statementName, const QString &lastField,
                                           const QString &lastTitle, int lastWidth, const QString &note, QWidget *parent)
    : ListWindow(dataModule, statementName, parent)
{
    // Closing the window frees it, so no caller may keep a plain pointer to it past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *caption = new QLabel(QStringLiteral("Строка для поиска:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    caption->setBuddy(m_search);
    m_search->setAccessibleName(QStringLiteral("Строка для поиска"));
    m_search->setMaxLength(64);
    Widgets::setHint(m_search, QStringLiteral("Введите фамилию или часть символов фамилии"));
    m_searchButton = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Начать поиск"), QStringLiteral("Начать поиск в БД по введенным символам"));
    // Disabled until the trimmed text is non-empty; searchClick still checks, because it is public
    // and can be called without the button.
    m_searchButton->setEnabled(false);
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_searchButton->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { searchClick(); }); });
    // Enter goes through the button, so it runs under the same guard; click() on a disabled button
    // does nothing, so Enter in a blank field is ignored.
    connect(m_search, &QLineEdit::returnPressed, m_searchButton, &QPushButton::click);
    auto *top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(m_search, 1);
    top->addWidget(m_searchButton);
    filterArea()->addLayout(top);

    // The fifth column comes from the subclass; its width also widens the window below.
    setColumns({{.field = QStringLiteral("id"), .visible = false},
                {.field = QStringLiteral("surname"), .title = QStringLiteral("Фамилия"), .width = 200},
                {.field = QStringLiteral("name"), .title = QStringLiteral("Имя"), .width = 200},
                {.field = QStringLiteral("patronymic"), .title = QStringLiteral("Отчество"), .width = 200},
                {lastField, lastTitle, lastWidth}});

    // A confirmed edit re-reads the list, which must not happen inside the editor's commit.
    model()->setEditableFields(
        {QStringLiteral("surname"), QStringLiteral("name"), QStringLiteral("patronymic"), lastField},
        [this](int row, const QString &field, const QString &value) {
            // The guard's result is returned to the model as the outcome of the write.
            const bool written = ActionGuard::run([&] { writeRow(row, field, value); });
            // Queued with a zero delay so that the re-read runs only after the editor's commit has
            // returned; it is queued whether or not the write went through.
            QTimer::singleShot(0, this, [this] { ActionGuard::run([this] { researchKeepingRow(); }); });
            return written;
        });
    grid()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);

    m_note = new QLabel(note, this);
    m_note->setObjectName(QStringLiteral("Label2"));
    // No size is given for these windows: room for the four columns and a page of rows.
    Widgets::setClientSize(this, 660 + lastWidth, 520);
}

namespace {

// The box layout that holds `widget` directly, searched from `layout` down.
QBoxLayout *rowOf(QLayout *layout, QWidget *widget)
{
    // Depth-first search: a box that holds the widget itself wins, otherwise each child layout is
    // searched in turn; widget items have no layout and end their branch.
    if (!layout)
        return nullptr;
    auto *box = qobject_cast<QBoxLayout *>(layout);
    if (box && box->indexOf(widget) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout *found = rowOf(layout->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

} // namespace

void UserSearchListWindow::placeNote()
{
    // The note stands right of the last button of the bottom row.
    QBoxLayout *row = rowOf(layout(), closeButton());
    // When the close button sits in no box layout, the note is simply added to the end of the
    // window's layout.
    if (!row) {
        layout()->addWidget(m_note);
        return;
    }
    int after = row->indexOf(closeButton());
    // The note goes after the last push button of that row, not only after the close button: for
    // items [stretch, Print, Close] the loop ends with after = 2 and the note is inserted at 3.
    for (int i = 0; i < row->count(); ++i) {
        if (qobject_cast<QPushButton *>(row->itemAt(i)->widget()))
            after = i;
    }
    row->insertWidget(after + 1, m_note);
}

void UserSearchListWindow::bindFilters(Statement &statement)
{
    // The saved text is bound, not the edit's current text, so a refresh after the field was
    // changed still repeats the last search.
    statement.bind(QStringLiteral("SEARCHSTRING"), SearchText::likeEscaped(m_searchText));
}

void UserSearchListWindow::searchClick()
{
    const QString text = m_search->text().trimmed();
    if (text.isEmpty()) {
        Messages::information(QStringLiteral("Поиск не возможен\n\rСтрока для поиска пуста"));
        return;
    }
    m_searchText = text;
    readData();
}

void UserSearchListWindow::researchKeepingRow()
{
    // Before any search there is no list, so nothing is read.
    if (m_searchText.isEmpty())
        return;
    refreshKeepingRow();
}

QString UserSearchListWindow::rowText(int row, const QString &field, const QString &changedField,
                                      const QString &value) const
{
    // Gives the new value for the field being edited and the model's value for every other field,
    // so a subclass can build a whole row from one changed cell.
    return field == changedField ? value : model()->fieldValue(row, field).toString();
}
