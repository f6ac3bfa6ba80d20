/*
 * Two list windows that find records by a part of a surname, and a column of check boxes made at
 * run time. In each window the search field sits in filterArea. A click stores the trimmed text,
 * and bindFilters later binds it as a LIKE operand escaped with '!'. canRead holds reading back
 * until a search has been made. CountedSearchWindow first runs a count statement with the same
 * operand and refuses the search when the count reaches its limit. splitGrid moves the grid into a
 * splitter for the windows that add a panel beside it.
 */
#include "SearchPanels.h"

#include "SearchText.h"

#include "data/AUnitDataSC.h"
#include "ui/ActionGuard.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"
#include "ui/WrappingCheckBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

SurnameSearchWindow::SurnameSearchWindow(TDataSC *dataModule, const QString &statementName, bool findAlwaysEnabled,
                                         QWidget *parent)
    : ListWindow(dataModule, statementName, parent), m_findAlwaysEnabled(findAlwaysEnabled)
{
    // The window is deleted when it is closed, so a pointer to it held elsewhere dangles after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("EditSurName"));
    m_search->setMaxLength(64);
    Widgets::setHint(m_search, QStringLiteral("Веедите символы, входящие в фамилию и нажмите кнопку \"Найти\""));
    auto *clear = Widgets::makeButton(this, QStringLiteral("BitBtn1X"), QStringLiteral("X"),
                                      QStringLiteral("Очистить поле ввода для поиска"));
    clear->setMaximumWidth(Widgets::scaled(clear, 32));
    clear->setAccessibleName(QStringLiteral("Очистить поле поиска"));
    m_find = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Найти"),
                                 QStringLiteral("Найти всех участников удовлетворяющих условию поиска"));
    // Without findAlwaysEnabled, "Найти" stays disabled until the field holds a non-blank
    // character. A field of spaces only trims to empty and leaves it off.
    m_find->setEnabled(findAlwaysEnabled);
    if (!findAlwaysEnabled)
        connect(m_search, &QLineEdit::textChanged, this,
                [this](const QString &text) { m_find->setEnabled(!text.trimmed().isEmpty()); });
    connect(clear, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { clearClick(); }); });
    connect(m_find, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { findClick(); }); });
    // Enter goes through the button, so it obeys the same enabled state and runs through
    // ActionGuard like a click. With the button disabled, Enter does nothing.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_find->isEnabled())
            m_find->click();
    });
    auto *top = new QHBoxLayout;
    // The label names the field for a screen reader, as its buddy.
    auto *searchLabel = new QLabel(QStringLiteral("Поиск участника по фамилии:"), this);
    searchLabel->setBuddy(m_search);
    m_search->setAccessibleName(QStringLiteral("Поиск участника по фамилии"));
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    top->addWidget(clear);
    top->addWidget(m_find);
    filterArea()->addLayout(top);
}

void SurnameSearchWindow::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);
    // Only a show made by the program moves the focus to the search field. A show from the window
    // system, such as restoring a minimized window, leaves the focus where the user left it.
    if (!event->spontaneous())
        m_search->setFocus();
}

void SurnameSearchWindow::clearClick()
{
    m_search->clear();
    m_search->setFocus();
}

bool SurnameSearchWindow::canRead(QString *)
{
    // m_searched is the gate, not the field's text. After one search, emptying the field does not
    // stop later reads, which use the stored m_searchText.
    return m_searched;
}

void SurnameSearchWindow::bindFilters(Statement &statement)
{
    // Binds the text of the last search, not what the field holds now, so editing the field
    // without clicking does not change a refresh. The statement must name '!' as its escape
    // character.
    statement.bind(QStringLiteral("SEARCHSTRING"), SearchText::likeEscaped(m_searchText));
}

void SurnameSearchWindow::findClick()
{
    const QString text = m_search->text().trimmed();
    // findClick is public and can be called while the button is disabled, so the empty case is
    // checked again here. With findAlwaysEnabled an empty text is stored and bound as it is.
    if (text.isEmpty() && !m_findAlwaysEnabled)
        return;
    // Both fields are set before readData; bindFilters and canRead take their values from them.
    m_searchText = text;
    m_searched = true;
    readData();
}

QVBoxLayout *SurnameSearchWindow::splitGrid(Qt::Orientation orientation, const QString &gridHeading,
                                            const QString &panelHeading, int panelSize)
{
    auto *splitter = new QSplitter(orientation, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *gridTitle = new QLabel(gridHeading, left);
    gridTitle->setWordWrap(true);
    leftLayout->addWidget(gridTitle);
    // replaceWidget puts the splitter where the grid stood in the window's layout and returns the
    // item that held the grid. That item is deleted, while the grid itself is moved into the left
    // part on the next line.
    delete layout()->replaceWidget(grid(), splitter);
    leftLayout->addWidget(grid(), 1);
    gridTitle->setBuddy(grid());
    // The grid is named by its heading, without the advice in brackets.
    setListName(gridHeading.section(QStringLiteral(" ("), 0, 0).remove(QLatin1Char(':')).trimmed());
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *panelTitle = new QLabel(panelHeading, right);
    panelTitle->setWordWrap(true);
    rightLayout->addWidget(panelTitle);
    splitter->addWidget(left);
    splitter->addWidget(right);
    const int panel = Widgets::scaled(this, panelSize);
    const int whole = orientation == Qt::Horizontal ? width() : height();
    // Example: a window 1110 pixels wide with a scaled panel of 300 gives sizes {810, 300}. The
    // list part never starts below 100 pixels, even in a window narrower than the panel.
    splitter->setSizes({qMax(100, whole - panel), panel});
    if (orientation == Qt::Horizontal) {
        // In a window narrower than it was made for, the panel gives way first, down to what
        // its controls need, so that the list keeps its columns in sight.
        splitter->setStretchFactor(0, 0);
        splitter->setStretchFactor(1, 1);
    } else {
        // Vertically only the list part takes extra height; the panel keeps its initial share.
        splitter->setStretchFactor(0, 1);
    }
    // The right widget already belongs to the splitter; the caller fills the returned layout with
    // the panel's controls.
    return rightLayout;
}

CountedSearchWindow::CountedSearchWindow(TDataSC *dataModule, const QString &statementName,
                                         const QString &countStatement, int limit, QWidget *parent)
    : ListWindow(dataModule, statementName, parent), m_countStatement(countStatement), m_limit(limit)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMaxLength(64);
    Widgets::setHint(m_search, QStringLiteral("Введите фамилию или часть символов фамилии"));
    m_searchButton = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Начать поиск"),
                                         QStringLiteral("Начать поиск в БД по введенным символам"));
    // Starts disabled because the field starts empty. This window has no option to search with an
    // empty text.
    m_searchButton->setEnabled(false);
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_searchButton->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { searchClick(); }); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_searchButton->isEnabled())
            m_searchButton->click();
    });
    auto *top = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("Строка для поиска:"), this);
    searchLabel->setBuddy(m_search);
    m_search->setAccessibleName(QStringLiteral("Строка для поиска"));
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    top->addWidget(m_searchButton);
    filterArea()->addLayout(top);
}

void CountedSearchWindow::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);
    if (!event->spontaneous())
        m_search->setFocus();
}

bool CountedSearchWindow::canRead(QString *)
{
    // m_searchText is set only after a search passes the count check, so nothing is read before
    // that.
    return !m_searchText.isEmpty();
}

void CountedSearchWindow::bindFilters(Statement &statement)
{
    statement.bind(QStringLiteral("SEARCHSTR"),
                   SearchText::containing(m_searchText));
}

void CountedSearchWindow::searchClick()
{
    const QString text = m_search->text().trimmed();
    if (text.isEmpty()) {
        Messages::information(QStringLiteral("Поиск не возможен\n\rСтрока для поиска пуста"));
        return;
    }
    // The count gets the school id and the same operand that bindFilters binds later, so it is
    // compared against the list's filter. Example: with a limit of 500, a count of 500 is refused
    // and a count of 499 is listed.
    Statement count(dataModule(), m_countStatement);
    count.bind(QStringLiteral("SCHOOLID"), dataModule().schoolID);
    count.bind(QStringLiteral("SEARCHSTR"), SearchText::containing(text));
    count.open();
    const int found = count.intValue(QStringLiteral("countRec"));
    count.close();
    if (found >= m_limit) {
        Messages::information(QStringLiteral("Результат поиска содержит ") + QString::number(found)
                              + QStringLiteral(" записей.\n\rЭто очень много.\n\r")
                              + QStringLiteral("Измените условия поиска (увеличьте количество символов в строке для поиска)"));
        // m_searchText keeps its old value, so a refresh still shows the previous search.
        m_search->setFocus();
        return;
    }
    m_searchText = text;
    readData();
}

CheckColumn::CheckColumn(const QString &namePrefix, QWidget *parent) : QScrollArea(parent), m_prefix(namePrefix)
{
    // The inner widget follows the area's width, which lets the wrapping boxes reflow when the
    // column is resized.
    setWidgetResizable(true);
    // Long captions wrap instead of widening the column.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_inner = new QWidget(this);
    m_layout = new QVBoxLayout(m_inner);
    // The stretch stays the last item so the boxes sit at the top; addBox inserts each box before
    // it.
    m_layout->addStretch(1);
    setWidget(m_inner);
}

void CheckColumn::clearBoxes()
{
    // Deleting the boxes also takes them out of the layout. The stretch stays for the next addBox
    // calls.
    qDeleteAll(m_boxes);
    m_boxes.clear();
}

QCheckBox *CheckColumn::addBox(int id, const QString &caption, const QString &hint)
{
    auto *box = new WrappingCheckBox(m_inner);
    box->setObjectName(m_prefix + QString::number(id));
    box->setText(caption);
    box->setCursor(Qt::PointingHandCursor);
    box->setStyleSheet(QStringLiteral("QCheckBox { padding: 1px; }"));
    Widgets::setHint(box, hint);
    m_layout->insertWidget(m_layout->count() - 1, box);
    m_boxes.append(box);
    return box;
}

QCheckBox *CheckColumn::box(int id) const
{
    // A linear search by the id in the name. With two boxes of the same id, the first one made is
    // returned; with no match, nullptr.
    for (QCheckBox *box : m_boxes) {
        if (idOf(box) == id)
            return box;
    }
    return nullptr;
}

int CheckColumn::idOf(const QCheckBox *box)
{
    // The id is whatever follows the first '_' of the name: prefix "Olymp_" and id 12 give
    // "Olymp_12", and 12 is read back. A prefix without '_', or with a second '_', leaves text
    // that toInt cannot read, and 0 results.
    return box->objectName().section(QLatin1Char('_'), 1).toInt();
}

QList<int> CheckColumn::tickedIds() const
{
    QList<int> ids;
    for (auto it = m_boxes.crbegin(); it != m_boxes.crend(); ++it) {
        if ((*it)->isChecked())
            ids << idOf(*it);
    }
    return ids;
}

void CheckColumn::setAllTicked(bool ticked)
{
    // setChecked emits toggled only for the boxes whose state changes.
    for (QCheckBox *box : m_boxes)
        box->setChecked(ticked);
}

void CheckColumn::tickOnly(const QList<int> &ids)
{
    // Each box whose id is not in ids is unticked; ids that name no box are ignored.
    for (QCheckBox *box : m_boxes)
        box->setChecked(ids.contains(idOf(box)));
}
