/*
 * Combines a surname search over pupils with a list of olympiads as checkable items. "Найти"
 * stores the trimmed text, which bindFilters escapes for a LIKE match. Each read clears the ticks
 * and forgets the pupil. Selecting a row reads that pupil's chosen olympiads through
 * OlympiadChoice and ticks the matching items. "Сохранить" passes the ticked ids, the choice as
 * read and a question callback to OlympiadChoice::save. The pupil's id, class, name and read
 * choice are set together in selectPupil and are used by the save.
 */
#include "UnitSetEduUser.h"

#include "SearchText.h"
#include "data/Transaction.h"

#include "core/AppError.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include "ui/Widgets.h"

#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

TFormSetEduUser::TFormSetEduUser(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("searchUser4SetEduu"), parent), m_choice(*dataModule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Заявки на участие в олимпиадах"));
    Widgets::setClientSize(this, 984, 619);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно просмотра и редактирования списка заявок"));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("EditSurName"));
    m_search->setAccessibleName(QStringLiteral("Поиск участника по фамилии"));
    Widgets::setHint(m_search, QStringLiteral("Веедите символы, входящие в фамилию и нажмите кнопку \"Найти\""));
    auto *clear = Widgets::makeButton(this, QStringLiteral("BitBtn1X"), QStringLiteral("X"),
                             QStringLiteral("Очистить поле ввода для поиска"));
    clear->setMaximumWidth(32);
    clear->setAccessibleName(QStringLiteral("Очистить поле поиска"));
    m_find = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Найти"),
                        QStringLiteral("Найти всех участников удовлетворяющих условию поиска"));
    // The button stays disabled until the field holds a character other than a space.
    m_find->setEnabled(false);
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_find->setEnabled(!text.trimmed().isEmpty()); });
    connect(clear, &QPushButton::clicked, m_search, &QLineEdit::clear);
    // Enter acts as a click only while the button is enabled, so a blank search is never started
    // from the keyboard.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_find->isEnabled())
            m_find->click();
    });
    connect(m_find, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { BitBtnFindClick(); }); });
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Поиск участника по фамилии:"), this));
    top->addWidget(m_search, 1);
    top->addWidget(clear);
    top->addWidget(m_find);
    filterArea()->addLayout(top);

    setColumns({{.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 60},
                {.field = QStringLiteral("surname"), .title = QStringLiteral("Фамилия"), .width = 200},
                {.field = QStringLiteral("nameP"), .title = QStringLiteral("Имя"), .width = 200},
                {.field = QStringLiteral("patronymic"), .title = QStringLiteral("Отчество"), .width = 200}});

    // The grid moves into the left side of a splitter; the olympiads are on its right.
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("Список участников"), left));
    // The grid's place in the window layout goes to the splitter. The layout item that
    // replaceWidget returns is deleted, and the grid is then added to the splitter's left side.
    delete layout()->replaceWidget(grid(), splitter);
    leftLayout->addWidget(grid());
    setListName(QStringLiteral("Список участников"));
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new QLabel(QStringLiteral("Олимпиады"), right));
    m_olympiads = new QListWidget(right);
    m_olympiads->setObjectName(QStringLiteral("CheckListBox1"));
    m_olympiads->setAccessibleName(QStringLiteral("Олимпиады"));
    Widgets::setHint(m_olympiads, QStringLiteral("Список доступных олимпиад"));
    rightLayout->addWidget(m_olympiads, 1);
    m_save = Widgets::makeButton(right, QStringLiteral("BitBtn3"), QStringLiteral("Сохранить"),
                        QStringLiteral("Сохранить в БД назначенные заявки для участия"));
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { BitBtnSaveClick(); }); });
    rightLayout->addWidget(m_save);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // The right side with the olympiads starts 420 pixels wide, and the grid takes the rest of the
    // window's width.
    splitter->setSizes({width() - 420, 420});

    for (const auto &[id, name] : m_choice.offered()) {
        // The item text begins with the olympiad id and a dot, because the id is later read back
        // from that text. For example, "12. Name" gives 12.
        auto *item = new QListWidgetItem(QString::number(id) + QStringLiteral(". ") + name, m_olympiads);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TFormSetEduUser::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);
    // Only a show that the program starts, not one from the window system such as a restore,
    // empties the search field.
    if (!event->spontaneous())
        m_search->clear();
}

void TFormSetEduUser::bindFilters(Statement &statement)
{
    // The stored text is escaped for LIKE before binding, so its wildcard characters match
    // literally.
    statement.bind(QStringLiteral("SEARCHSTRING"), SearchText::likeEscaped(m_searchText));
}

void TFormSetEduUser::BitBtnFindClick()
{
    m_searchText = m_search->text().trimmed();
    // An empty search text does not read anything.
    if (m_searchText.isEmpty())
        return;
    readData();
}

void TFormSetEduUser::afterRead()
{
    // A new list never keeps the previous pupil's ticks: the first pupil found is shown.
    clearTicks();
    // With no pupil set, the save does nothing until a row is selected.
    m_pupilId = -1;
    m_save->setEnabled(model()->rowCount() > 0);
}

void TFormSetEduUser::rowChanged(int row)
{
    selectPupil(row);
}

void TFormSetEduUser::clearTicks()
{
    for (int i = 0; i < m_olympiads->count(); ++i)
        m_olympiads->item(i)->setCheckState(Qt::Unchecked);
}

void TFormSetEduUser::selectPupil(int row)
{
    // A row outside the grid leaves the current ticks and pupil as they are.
    if (row < 0 || row >= model()->rowCount())
        return;
    clearTicks();
    // The pupil is forgotten before the read, so if chosen throws, no earlier pupil remains paired
    // with cleared ticks.
    m_pupilId = -1;
    const int pupil = model()->fieldValue(row, QStringLiteral("id")).toInt();
    const QList<int> chosen = m_choice.chosen(pupil);
    for (int i = 0; i < m_olympiads->count(); ++i) {
        QListWidgetItem *item = m_olympiads->item(i);
        // The id is taken from the text before the first dot. For example, "7. Name" gives 7, and
        // that item is ticked if 7 is among the pupil's olympiads.
        if (chosen.contains(item->text().section(QLatin1Char('.'), 0, 0).toInt()))
            item->setCheckState(Qt::Checked);
    }
    // The pupil's fields are set only after the ticks match their choice.
    m_pupilId = pupil;
    m_readChoice = chosen;
    m_pupilClass = model()->fieldValue(row, QStringLiteral("classStudy")).toInt();
    m_pupilName = pupilName(row);
}

QList<int> TFormSetEduUser::tickedOlympiads() const
{
    QList<int> ids;
    for (int i = 0; i < m_olympiads->count(); ++i) {
        const QListWidgetItem *item = m_olympiads->item(i);
        if (item->checkState() == Qt::Checked)
            ids << item->text().section(QLatin1Char('.'), 0, 0).toInt();
    }
    return ids;
}

void TFormSetEduUser::BitBtnSaveClick()
{
    const QList<int> ids = tickedOlympiads();
    // An empty selection is refused with a message, so this window cannot save a pupil with no
    // olympiads.
    if (ids.isEmpty()) {
        Messages::information(QStringLiteral("Нет выбранных олимпиад."));
        return;
    }
    // The save only runs for a pupil whose row was selected after the last read.
    if (m_pupilId < 0)
        return;
    try {
        // Another window may have saved this pupil's olympiads since they were read here: the
        // user is shown both and decides.
        if (!m_choice.save(m_pupilId, m_pupilClass, ids, m_readChoice, &Messages::question))
            return;
    } catch (const AppError &e) {
        // The database error is shown together with the transaction's outcome.
        Messages::error(Transaction::withOutcome(QStringLiteral("При записи в БД возникла ошибка."), e));
        return;
    }
    // The saved ids become the new choice as read, so the next save compares against them.
    m_readChoice = ids;
    Messages::information(QStringLiteral("Данные обновленв в БД.\n\rОбучающийся: ") + m_pupilName);
}
