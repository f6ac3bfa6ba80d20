#include "UserSearchListWindow.h"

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
    setAttribute(Qt::WA_DeleteOnClose);
    auto *caption = new QLabel(QStringLiteral("Строка для поиска:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMaxLength(64);
    Widgets::setHint(m_search, QStringLiteral("Введите фамилию или часть символов фамилии"));
    m_searchButton = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Начать поиск"), QStringLiteral("Начать поиск в БД по введенным символам"));
    m_searchButton->setEnabled(false);
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_searchButton->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { searchClick(); }); });
    connect(m_search, &QLineEdit::returnPressed, m_searchButton, &QPushButton::click);
    auto *top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(m_search, 1);
    top->addWidget(m_searchButton);
    filterArea()->addLayout(top);

    setColumns({{QStringLiteral("id"), {}, 0, false},
                {QStringLiteral("surname"), QStringLiteral("Фамилия"), 200},
                {QStringLiteral("name"), QStringLiteral("Имя"), 200},
                {QStringLiteral("patronymic"), QStringLiteral("Отчество"), 200},
                {lastField, lastTitle, lastWidth}});

    // A confirmed edit re-reads the list, which must not happen inside the editor's commit.
    model()->setEditableFields(
        {QStringLiteral("surname"), QStringLiteral("name"), QStringLiteral("patronymic"), lastField},
        [this](int row, const QString &field, const QString &value) {
            const bool written = ActionGuard::run([&] { writeRow(row, field, value); });
            QTimer::singleShot(0, this, [this] { ActionGuard::run([this] { researchKeepingRow(); }); });
            return written;
        });
    grid()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);

    auto *noteLabel = new QLabel(note, this);
    noteLabel->setObjectName(QStringLiteral("Label2"));
    layout()->addWidget(noteLabel);
}

void UserSearchListWindow::bindFilters(Statement &statement)
{
    statement.bind(QStringLiteral("SEARCHSTRING"), QLatin1Char('%') + m_searchText + QLatin1Char('%'));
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
    if (m_searchText.isEmpty())
        return;
    refreshKeepingRow();
}

QString UserSearchListWindow::rowText(int row, const QString &field, const QString &changedField,
                                      const QString &value) const
{
    return field == changedField ? value : model()->fieldValue(row, field).toString();
}
