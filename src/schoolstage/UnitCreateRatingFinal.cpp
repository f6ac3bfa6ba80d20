/*
 * Builds the window in which one olympiad's rating list is shown, filtered by class, gender and
 * ОВЗ, and in which scores and statuses are changed in the grid, from a status menu, in a dialog,
 * from score bands or from a workbook. The constructor lays out the widgets, prefetches the
 * olympiads and the user's area, and then runs the same steps as a change of olympiad:
 * readAheadForOlympiad, readGroup, initGroup, fillWinner, readList and EditNoEdit. m_updating is
 * raised while a group's settings are put into the filter widgets, so that their toggles start no
 * reads of their own. m_editingOpen is set in EditNoEdit, and each write path checks it first;
 * each write goes through m_rating and ends with refreshKeepingRow.
 */
#include "UnitCreateRatingFinal.h"

#include "RatingExport.h"
#include "ScoreImport.h"
#include "UnitCreateRatingFinalEdit.h"
#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "core/LocalNumber.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/StatementCatalogue.h"
#include "export/XlsxReader.h"
#include "ui/ActionGuard.h"
#include "ui/ExportRunner.h"
#include "ui/FileDialogs.h"
#include "ui/GridModel.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QPushButton>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds a titled box of radio buttons, adds it to row and hands it back through box so the caller
// can give it hints or disable it. Each button's id is its position in items, so checkedId() is
// the item index. For items {ВСЕ, Ж, М} with checked 0, the ids are 0 to 2 and "ВСЕ" is on.
QButtonGroup *radioGroup(QWidget *owner, QHBoxLayout *row, const QString &objectName, const QString &title,
                         const QStringList &items, int checked, QWidget **box)
{
    auto *group = new QGroupBox(title, owner);
    group->setObjectName(objectName);
    auto *layout = new QHBoxLayout(group);
    // The group is a child of the box, so it is deleted with it. A QButtonGroup is exclusive by
    // default, so at most one button per box is on.
    auto *buttons = new QButtonGroup(group);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items.at(i), group);
        radio->setObjectName(objectName + QLatin1Char('_') + QString::number(i));
        buttons->addButton(radio, i);
        layout->addWidget(radio);
    }
    // checked must be a valid index into items, because the button is used without a null check.
    buttons->button(checked)->setChecked(true);
    row->addWidget(group);
    *box = group;
    return buttons;
}

} // namespace

// The static list is built on the first call. The status menu and the row colours both take their
// order and ids from it.
const QList<TFormCreateRatingFinal::StatusItem> &TFormCreateRatingFinal::statusItems()
{
    static const QList<StatusItem> items = {
        {RatingRule::Participant, QStringLiteral("Участник школьного этапа"), 0},
        {RatingRule::Winner, QStringLiteral("Победитель школьного этапа"), 0x8080F0},
        {RatingRule::PrizeWinner, QStringLiteral("Призер школьного этапа"), 0xB9DAFF},
        {RatingRule::PastWinner, QStringLiteral("Победитель прошлых лет"), 0x98FB98},
        {RatingRule::Emergency, QStringLiteral("Экстренно добавленный"), 0xD2FAFA},
        {RatingRule::Absent, QStringLiteral("Не прибыл на школьный этап"), 0xC0C0C0},
    };
    return items;
}

// Adds a rule for each status whose bgr is not 0, keyed on the statusparticipantID field.
// Participant has bgr 0, so five of the six statuses are coloured and participants keep the
// default.
RowColours TFormCreateRatingFinal::statusColours()
{
    RowColours colours;
    for (const StatusItem &item : statusItems()) {
        if (item.bgr != 0)
            colours.add(QStringLiteral("statusparticipantID"), item.id, item.bgr, RowColours::noFill);
    }
    return colours;
}

QString TFormCreateRatingFinal::closedNotice()
{
    return QStringLiteral("По этой олимпиаде редактирование закрыто администратором, но Вы можете просматривать и "
                          "экспортировать данные");
}

// The list statement given to ListWindow is the one readList fills. m_rating works on the same
// data module.
TFormCreateRatingFinal::TFormCreateRatingFinal(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("GETcreateRaitngFinal"), parent), m_rating(*dataModule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Формирование окончательного рейтинга муниципального этапа"));
    setListName(QStringLiteral("Рейтинг участников"));
    Widgets::setClientSize(this, 1400, 800);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно детализированного рейтинга"));
    // Every new read of the list is ordered by score; a title click only re-sorts what is shown.
    m_defaultLines = StatementCatalogue::fileLines(QStringLiteral("GETcreateRaitngFinal"));

    m_olympiads = new LookupCombo(*dataModule, QStringLiteral("EDUwoc"), QStringLiteral("id"), QStringLiteral("nameEdu"), this);
    m_olympiads->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_olympiads->setEmptyNote(QStringLiteral("Нет олимпиад"));
    Widgets::setHint(m_olympiads, QStringLiteral("Выбор общеобразовательного мероприятия (олимпиады)"));
    m_groups = new LookupCombo(*dataModule, QStringLiteral("GETgroup"), QStringLiteral("id"), QStringLiteral("groupList"), this);
    m_groups->setObjectName(QStringLiteral("DBLookupComboBox2"));
    m_groups->setEmptyNote(QStringLiteral("Нет регламентированных групп"));
    // Each reload of the groups binds the olympiad that is current at that moment. The olympiad
    // must therefore be chosen before readGroup runs.
    m_groups->setBinder([this](Statement &statement) { statement.bind(QStringLiteral("EDUID"), m_olympiads->currentKeyInt()); });
    Widgets::setHint(m_groups, QStringLiteral("Выбор регламентированной группы для формирования рейтинга"));
    auto *lookups = new QGridLayout;
    lookups->addWidget(new QLabel(QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), this), 0, 0);
    lookups->addWidget(m_olympiads, 0, 1);
    lookups->addWidget(new QLabel(QStringLiteral("Регламентированные группы:"), this), 1, 0);
    lookups->addWidget(m_groups, 1, 1);
    lookups->setColumnStretch(1, 1);
    filterArea()->addLayout(lookups);

    auto *filters = new QHBoxLayout;
    auto *classBox = new QGroupBox(QStringLiteral("Класс обучения:"), this);
    classBox->setObjectName(QStringLiteral("GroupBox1"));
    Widgets::setHint(classBox, QStringLiteral("Назначение классов обучения"));
    auto *classLayout = new QHBoxLayout(classBox);
    // The box at index i is class i+1, and only class 11 starts ticked. Each toggle goes through
    // filterChanged, which does nothing while m_updating is set.
    for (int cls = 1; cls <= 11; ++cls) {
        auto *box = new QCheckBox(QString::number(cls), classBox);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(cls));
        box->setChecked(cls == 11);
        connect(box, &QCheckBox::toggled, this, [this] { filterChanged(); });
        classLayout->addWidget(box);
        m_classes << box;
    }
    filters->addWidget(classBox);
    // The ids are 0 for ВСЕ, 1 for Ж and 2 for М. filter() subtracts 1 from the id, giving -1, 0
    // and 1.
    m_gender = radioGroup(this, filters, QStringLiteral("RadioGroup1"), QStringLiteral("Гендерный признак:"),
                          {QStringLiteral("ВСЕ"), QStringLiteral("Ж"), QStringLiteral("М")}, 0, &m_genderBox);
    Widgets::setHint(m_genderBox, QStringLiteral("Назначение гендерного признака"));
    m_gender->button(1)->setAccessibleName(QStringLiteral("Женский"));
    m_gender->button(2)->setAccessibleName(QStringLiteral("Мужской"));
    m_ovz = radioGroup(this, filters, QStringLiteral("RadioGroup2"), QStringLiteral("Наличие ограниченных возможностей здоровья:"),
                       {QStringLiteral("ВСЕ"), QStringLiteral("Нет ОВЗ"), QStringLiteral("Есть ОВЗ")}, 0, &m_ovzBox);
    // idToggled fires both for the button turned off and for the one turned on. Reacting only when
    // on keeps one switch to one read.
    connect(m_gender, &QButtonGroup::idToggled, this, [this](int, bool on) { if (on) filterChanged(); });
    connect(m_ovz, &QButtonGroup::idToggled, this, [this](int, bool on) { if (on) filterChanged(); });
    filterArea()->addLayout(filters);

    m_thresholdPanel = new QWidget(this);
    m_thresholdPanel->setObjectName(QStringLiteral("Panel3"));
    m_thresholdPanel->setAutoFillBackground(true);
    QPalette cream = m_thresholdPanel->palette();
    cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
    m_thresholdPanel->setPalette(cream);
    auto *panel = new QHBoxLayout(m_thresholdPanel);
    // Creates a narrow line edit on the threshold panel. It is used for each of the three score
    // fields.
    const auto edit = [this](const QString &name) {
        auto *field = new QLineEdit(m_thresholdPanel);
        field->setObjectName(name);
        field->setMaximumWidth(Widgets::scaled(field, 60));
        return field;
    };
    m_winnerMin = edit(QStringLiteral("EditWinnerMin"));
    m_winnerMax = edit(QStringLiteral("EditWinnerMax"));
    m_winner = edit(QStringLiteral("EditWinner"));
    // The labels around the fields ("от", "до") say little alone: each field has its whole meaning.
    m_winnerMin->setAccessibleName(QStringLiteral("Призёр: от (баллов)"));
    m_winnerMax->setAccessibleName(QStringLiteral("Призёр: до (баллов)"));
    m_winner->setAccessibleName(QStringLiteral("Победитель: от (баллов)"));
    panel->addWidget(new QLabel(QStringLiteral("Призер: от"), m_thresholdPanel));
    panel->addWidget(m_winnerMin);
    panel->addWidget(new QLabel(QStringLiteral("до"), m_thresholdPanel));
    panel->addWidget(m_winnerMax);
    panel->addWidget(new QLabel(QStringLiteral("Победитель: от"), m_thresholdPanel));
    panel->addWidget(m_winner);
    panel->addWidget(new QLabel(QStringLiteral("баллов и больше"), m_thresholdPanel));
    m_apply = Widgets::makeButton(m_thresholdPanel, QStringLiteral("BitBtn2"), QStringLiteral("Применить к рейтингу"),
                                  QStringLiteral("Изменить статус участников в соответствии с назначенными проходными баллами"));
    // The click goes through ActionGuard::run, like the other handlers wired to actions in this
    // window.
    connect(m_apply, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { BitBtn2Click(); }); });
    panel->addWidget(m_apply);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("Label7"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    // The notice stays readable while the thresholds are disabled.
    auto *thresholdRow = new QHBoxLayout;
    thresholdRow->addWidget(m_thresholdPanel);
    thresholdRow->addWidget(m_notice, 1);
    filterArea()->addLayout(thresholdRow);
    // Only "до" fills the winner threshold: a text that is no number is reported when applied.
    connect(m_winnerMax, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Only a non-empty result replaces the winner field. Otherwise that field keeps whatever
        // the user typed into it.
        const QString winner = RatingRule::winnerFromPrizeMax(text);
        if (!winner.isEmpty())
            m_winner->setText(winner);
    });

    // The id column is hidden, but its value is read for every write that changes a row.
    setColumns({{.field = QStringLiteral("id"), .visible = false},
                {.field = QStringLiteral("fio"), .title = QStringLiteral("ФИО участника"), .width = 400},
                {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 60, .alignment = Qt::AlignCenter},
                {.field = QStringLiteral("result"), .title = QStringLiteral("Результат"), .width = 90, .alignment = Qt::AlignCenter},
                {.field = QStringLiteral("nameStatus"), .title = QStringLiteral("Статус"), .width = 260}});
    setRowColours(statusColours());

    // Import and Edit start disabled or enabled according to afterRead.
    m_import = addButton(QStringLiteral("BitBtn5"), QStringLiteral("Импорт"), QStringLiteral("Загрузить результаты из внешнего файла Excel"),
                         [this] { BitBtn5Click(); });
    m_edit = addButton(QStringLiteral("BitBtn3"), QStringLiteral("Редактировать"),
                       QStringLiteral("Изменить результат и статус в отдельном диалоговом окне"), [this] { BitBtn3Click(); });
    m_export = addExportButton(QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"),
                               QStringLiteral("Экспорт сводной таблицы в MS Excel"), [this] { BitBtn4Click(); });

    auto *modeRow = new QHBoxLayout;
    // Index 1, "В таблице", is checked at first. EditNoEdit sets it again each time an olympiad is
    // chosen.
    m_editMode = radioGroup(this, modeRow, QStringLiteral("RadioGroup3"), QStringLiteral("Редактировать баллы"),
                            {QStringLiteral("В отдельном окне"), QStringLiteral("В таблице")}, 1, &m_editModeBox);
    Widgets::setHint(m_editModeBox, QStringLiteral("Выбор способа редактирования результатов. Изменить статус отдельного "
                                                   "участника или в отдельном окне, или по клику правой клавиши мыши"));
    modeRow->addStretch();
    // Puts the mode row before the last item of the window's layout. This requires that layout to
    // be a QVBoxLayout, because of the static_cast.
    static_cast<QVBoxLayout *>(layout())->insertLayout(layout()->count() - 1, modeRow);
    // Only the button being turned on switches the mode, so one switch applies it once.
    connect(m_editMode, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            setEditMode(id == 1);
    });

    m_statusMenu = new QMenu(this);
    m_statusMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // Each action is checkable and carries its status id. m_menuRow must be set by
    // prepareStatusMenu before the menu opens.
    for (const StatusItem &item : statusItems()) {
        QAction *action = m_statusMenu->addAction(item.caption);
        action->setCheckable(true);
        action->setObjectName(QStringLiteral("NStatus%1").arg(item.id));
        connect(action, &QAction::triggered, this, [this, id = item.id] {
            ActionGuard::run([this, id] { updateStatus(m_menuRow, id); });
        });
    }
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens only on a "Статус" cell and only while editing is open.
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = grid()->indexAt(pos);
        if (!m_editingOpen || !index.isValid() || model()->fieldName(index.column()) != QLatin1String("nameStatus"))
            return;
        prepareStatusMenu(index.row());
        m_statusMenu->popup(grid()->viewport()->mapToGlobal(pos));
    });
    // In table mode, a click on any column other than result shows which fields can be edited and
    // how.
    connect(grid(), &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (!m_editingOpen || m_editMode->checkedId() != 1)
            return;
        const QString field = model()->fieldName(index.column());
        if (field == QLatin1String("nameStatus"))
            Messages::information(QStringLiteral("Это поле редактируется кликом правой клавиши мыши.\n\rили в табличном режиме."));
        else if (field != QLatin1String("result"))
            Messages::information(QStringLiteral("Это поле не может быть отредактировано в таблице.\n\r"
                                                 "Таблично можно изменить только результат и статус."));
    });

    connect(m_olympiads, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { chooseOlympiad(); }); });
    connect(m_groups, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { chooseGroup(); }); });

    // The window opens in few round trips: what needs no choice (the olympiads, the
    // coordinator's area) in one batch, then what the chosen olympiad needs in another.
    {
        // Both statements are created in the inner block, so they are gone before the lookups are
        // reloaded.
        Statement olympiads(*dataModule, QStringLiteral("EDUwoc"));
        Statement area(*dataModule, QStringLiteral("GETareaUser"));
        area.bind(QStringLiteral("USERID"), dataModule->userID);
        Statement::prefetch({&olympiads, &area});
    }
    m_olympiads->reload();
    m_areaId = m_rating.areaId();
    readAheadForOlympiad();
    // initGroup ticks boxes and checks radio buttons. m_updating keeps each of those changes from
    // starting a read, so readList runs once at the end.
    m_updating = true;
    readGroup();
    initGroup();
    m_updating = false;
    // EditNoEdit runs last because it sets m_editingOpen, which afterRead and the edit mode depend
    // on.
    fillWinner();
    readList();
    EditNoEdit();
}

// Returns class numbers that start at 1. Ticks on boxes 5 and 11 give {5, 11}.
QList<int> TFormCreateRatingFinal::tickedClasses() const
{
    QList<int> classes;
    for (int i = 0; i < m_classes.size(); ++i) {
        if (m_classes.at(i)->isChecked())
            classes << i + 1;
    }
    return classes;
}

// The gender and ОВЗ ids are shifted down by one, so "ВСЕ" becomes -1. Choosing "М" (id 2) gives
// 1.
RatingFilter TFormCreateRatingFinal::filter() const
{
    RatingFilter f;
    f.eduId = m_olympiads->currentKeyInt();
    f.classes = tickedClasses();
    f.gender = m_gender->checkedId() - 1;
    f.ovz = m_ovz->checkedId() - 1;
    return f;
}

void TFormCreateRatingFinal::bindFilters(Statement &statement)
{
    filter().bindList(statement);
}

// With no olympiad to choose, the read is refused and the combo's empty note is given as the
// reason.
bool TFormCreateRatingFinal::canRead(QString *note)
{
    if (m_olympiads->hasChoice())
        return true;
    *note = m_olympiads->emptyNote();
    return false;
}

// Changes made while group settings are being applied (m_updating) start no read.
void TFormCreateRatingFinal::filterChanged()
{
    if (!m_updating)
        ActionGuard::run([this] { readList(); });
}

// With no class ticked, the list is left as it is and no read is sent. The default lines are set
// again before each read.
void TFormCreateRatingFinal::readList()
{
    if (tickedClasses().isEmpty()) {
        Messages::information(QStringLiteral("Не выбран класс обучения"));
        return;
    }
    if (!m_defaultLines.isEmpty())
        statement().setLines(m_defaultLines);
    readData();
}

// m_import is null until the constructor has added the buttons, so a call made before then does
// nothing. Import needs rows and open editing; Edit also needs dialog mode (id 0).
void TFormCreateRatingFinal::afterRead()
{
    if (!m_import)
        return;
    const bool rows = model()->rowCount() > 0;
    m_import->setEnabled(rows && m_editingOpen);
    m_edit->setEnabled(rows && m_editingOpen && m_editMode->checkedId() == 0);
}

// The group cache is cleared first, so it stays empty when no olympiad is chosen. The threshold
// statement binds m_areaId, which must be read before this runs. The four statements are sent as
// one prefetch, and after it the olympiad's groups are cached by id.
void TFormCreateRatingFinal::readAheadForOlympiad()
{
    m_groupSettings.clear();
    if (!m_olympiads->hasChoice())
        return;
    const int eduId = m_olympiads->currentKeyInt();
    Statement groups(dataModule(), QStringLiteral("GETgroup"));
    groups.bind(QStringLiteral("EDUID"), eduId);
    Statement permission(dataModule(), QStringLiteral("GETpermissionR"));
    permission.bind(QStringLiteral("EDUID"), eduId);
    Statement thresholds(dataModule(), QStringLiteral("EDUratingFinal"));
    thresholds.bind(QStringLiteral("AREAID"), m_areaId);
    thresholds.bind(QStringLiteral("EDUID"), eduId);
    Statement settings(dataModule(), QStringLiteral("GETgroupInitAll"));
    settings.bind(QStringLiteral("EDUID"), eduId);
    Statement::prefetch({&groups, &permission, &thresholds, &settings});
    m_groupSettings = m_rating.groups(eduId);
}

// The olympiad's groups and thresholds are shown before its list is read. EditNoEdit comes last
// and resets the edit mode for the new olympiad.
void TFormCreateRatingFinal::chooseOlympiad()
{
    readAheadForOlympiad();
    m_updating = true;
    readGroup();
    fillWinner();
    initGroup();
    m_updating = false;
    readList();
    EditNoEdit();
}

// readAgain forces a fresh read of the chosen group's settings. The list is read again only when
// those settings were applied.
void TFormCreateRatingFinal::chooseGroup()
{
    m_updating = true;
    const bool applied = initGroup(true);
    m_updating = false;
    if (applied)
        readList();
}

void TFormCreateRatingFinal::readGroup()
{
    m_groups->reload();
    // The last group of the olympiad is the one shown first.
    m_groups->setCurrentIndex(m_groups->count() - 1);
}

// A group's settings come from the cache unless readAgain is set or the group is not cached.
// Returns false, leaving the filters unchanged, when no group is chosen or no settings are found.
bool TFormCreateRatingFinal::initGroup(bool readAgain)
{
    if (!m_groups->hasChoice())
        return false;
    // As the olympiad is shown, its groups were read with it; a group the user picks later is
    // read again, as it is now.
    const int groupId = m_groups->currentKeyInt();
    const auto known = m_groupSettings.constFind(groupId);
    const std::optional<SchoolRating::Group> group = !readAgain && known != m_groupSettings.cend()
        ? std::optional<SchoolRating::Group>(*known)
        : m_rating.group(groupId);
    if (!group)
        return false;
    // The stored values -1 to 1 become ids 0 to 2. button() returns null for an id with no button,
    // and in that case the radio choice is left as it is.
    if (QAbstractButton *gender = m_gender->button(group->gender + 1))
        gender->setChecked(true);
    if (QAbstractButton *ovz = m_ovz->button(group->ovz + 1))
        ovz->setChecked(true);
    // Afterwards exactly the group's classes are ticked. A group holding {9, 10} unticks 11.
    for (int i = 0; i < m_classes.size(); ++i)
        m_classes.at(i)->setChecked(group->classes.contains(i + 1));
    return true;
}

// With no olympiad chosen, empty texts clear all three fields.
void TFormCreateRatingFinal::fillWinner()
{
    const SchoolRating::ThresholdTexts texts =
        m_olympiads->hasChoice() ? m_rating.thresholds(m_olympiads->currentKeyInt(), m_areaId) : SchoolRating::ThresholdTexts{};
    m_winnerMin->setText(texts.prizeMin);
    m_winnerMax->setText(texts.prizeMax);
    m_winner->setText(texts.winner);
}

// The mode is always reset to table editing. When editing is closed, setEditMode takes its
// read-only branch and the notice is shown.
void TFormCreateRatingFinal::EditNoEdit()
{
    m_editingOpen = m_olympiads->hasChoice() && m_rating.editingOpen(m_olympiads->currentKeyInt());
    m_thresholdPanel->setEnabled(m_editingOpen);
    m_editModeBox->setEnabled(m_editingOpen);
    m_editMode->button(1)->setChecked(true);
    setEditMode(true);
    m_notice->setText(m_editingOpen ? QString() : closedNotice());
    afterRead();
}

// Table editing is granted only when editing is open, and then only for result. AnyKeyPressed lets
// typing start an edit, and SelectItems selects single cells; otherwise the grid is read-only and
// selects whole rows.
void TFormCreateRatingFinal::setEditMode(bool inTable)
{
    if (inTable && m_editingOpen) {
        model()->setEditableFields({QStringLiteral("result")}, [this](int row, const QString &, const QString &value) {
            bool written = false;
            // written starts false. It becomes true only when writeResult ran through and returned
            // true.
            ActionGuard::run([&] { written = writeResult(row, value); });
            return written;
        });
        grid()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
        grid()->setSelectionBehavior(QAbstractItemView::SelectItems);
    } else {
        model()->setEditableFields({}, {});
        grid()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    afterRead();
}

// A blank cell is stored as a null double, which clears the score. Text that is not a number shows
// an error and returns false, and nothing is written.
bool TFormCreateRatingFinal::writeResult(int row, const QString &text)
{
    QVariant result(QMetaType::fromType<double>());
    if (!text.trimmed().isEmpty()) {
        const std::optional<double> value = RatingRule::parseNumber(text);
        if (!value) {
            Messages::error(LocalNumber::decimalProblem(QStringLiteral("Результат"), text));
            return false;
        }
        result = *value;
    }
    m_rating.setResult(model()->fieldValue(row, QStringLiteral("id")).toInt(), result);
    // The list is re-read after the editor has let go of the cell.
    QTimer::singleShot(0, this, [this] {
        // The deferred re-read is skipped when no class is ticked, because readList would refuse
        // it anyway.
        if (!tickedClasses().isEmpty())
            ActionGuard::run([this] { refreshKeepingRow(); });
    });
    return true;
}

// The row is kept for the menu actions. The action whose caption equals the row's status text is
// checked, so a status name that is not in the list leaves every action unchecked.
void TFormCreateRatingFinal::prepareStatusMenu(int row)
{
    m_menuRow = row;
    const QString current = model()->fieldValue(row, QStringLiteral("nameStatus")).toString();
    for (QAction *action : m_statusMenu->actions())
        action->setChecked(action->text() == current);
}

void TFormCreateRatingFinal::updateStatus(int row, int statusId)
{
    // m_menuRow may no longer exist after a refresh, so a row outside the list is ignored.
    if (!m_editingOpen || row < 0 || row >= model()->rowCount())
        return;
    m_rating.setStatus(model()->fieldValue(row, QStringLiteral("id")).toInt(), statusId);
    // The row is selected before the refresh, so the refresh starts from this participant.
    selectRow(row);
    refreshKeepingRow();
}

// A double click or Enter opens the dialog only in dialog mode (id 0).
void TFormCreateRatingFinal::rowActivated(int)
{
    if (m_editingOpen && m_editMode->checkedId() == 0)
        BitBtn3Click();
}

// The thresholds are checked before anything is written. Then the statuses of the rows matching
// the current filter are set from the bands, and the list is refreshed only when at least one
// participant was rated.
void TFormCreateRatingFinal::BitBtn2Click()
{
    if (!m_editingOpen)
        return;
    const RatingRule::Check check = RatingRule::check(m_winnerMin->text(), m_winnerMax->text(), m_winner->text());
    if (!check.thresholds) {
        // check.focus indexes this array. Value 0 means there is no field to focus; 1 to 3 focus
        // the prize minimum, the prize maximum or the winner field.
        QLineEdit *const fields[] = {nullptr, m_winnerMin, m_winnerMax, m_winner};
        if (QLineEdit *field = fields[static_cast<int>(check.focus)])
            field->setFocus();
        for (const QString &message : check.messages)
            Messages::error(message);
        return;
    }
    if (tickedClasses().isEmpty()) {
        Messages::information(QStringLiteral("Не выбран класс обучения"));
        return;
    }
    statusLabel()->setText(QStringLiteral("Запись проходных баллов"));
    statusLabel()->show();
    const int rated = m_rating.apply(filter(), *check.thresholds);
    statusLabel()->hide();
    if (rated == 0) {
        Messages::information(QStringLiteral("В списке нет ни одного участника: проходные баллы и статусы не изменены"));
        return;
    }
    refreshKeepingRow();
}

// The dialog is seeded with the row's status, name, status id and score. After Apply, both values
// are written and the list is refreshed. The row is then found again by fio, so with two equal
// names the first one is selected.
void TFormCreateRatingFinal::BitBtn3Click()
{
    const int row = currentRow();
    if (!m_editingOpen || row < 0)
        return;
    const QString fio = model()->fieldValue(row, QStringLiteral("fio")).toString();
    TFormCreateRatingFinalEdit dialog(dataModule(), model()->fieldValue(row, QStringLiteral("nameStatus")).toString(), fio,
                                      model()->fieldValue(row, QStringLiteral("statusparticipantID")).toInt(),
                                      model()->fieldValue(row, QStringLiteral("result")), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_rating.setStatusResult(model()->fieldValue(row, QStringLiteral("id")).toInt(), dialog.statusId(), dialog.result());
    refreshKeepingRow();
    for (int r = 0; r < model()->rowCount(); ++r) {
        if (model()->fieldValue(r, QStringLiteral("fio")).toString() == fio) {
            selectRow(r);
            break;
        }
    }
}

// m_lastExport is cleared first, so an empty list or a failed export leaves it empty. The score is
// taken as the grid shows it, not as its raw value. The current row is selected again after the
// export.
void TFormCreateRatingFinal::BitBtn4Click()
{
    m_lastExport.clear();
    if (model()->rowCount() == 0) {
        Messages::information(QStringLiteral("Нет данных для импорта"));
        return;
    }
    QList<RatingExport::ListRow> list;
    list.reserve(model()->rowCount());
    const int resultColumn = model()->fieldColumn(QStringLiteral("result"));
    for (int row = 0; row < model()->rowCount(); ++row) {
        RatingExport::ListRow item;
        item.userId = model()->fieldValue(row, QStringLiteral("userID")).toInt();
        item.fullname = model()->fieldValue(row, QStringLiteral("fullname")).toString();
        item.fio = model()->fieldValue(row, QStringLiteral("fio")).toString();
        item.classStudy = model()->fieldValue(row, QStringLiteral("classStudy")).toString();
        item.result = model()->displayText(row, resultColumn);
        item.nameStatus = model()->fieldValue(row, QStringLiteral("nameStatus")).toString();
        list << item;
    }
    const int eduId = m_olympiads->currentKeyInt();
    const SheetLayout layout = RatingExport::layout(dataModule(), m_olympiads->currentField(QStringLiteral("nameEdu")).toString());
    const QList<SheetRow> rows = RatingExport::rows(dataModule(), eduId, list);
    const int row = currentRow();
    ExportRunner runner(progressBar(), statusLabel());
    if (runner.run(layout, rows))
        m_lastExport = runner.savedPath();
    selectRow(row);
}

// The expected workbook layout is shown before the file dialog opens. Cancelling the dialog gives
// an empty path, and then nothing is imported.
void TFormCreateRatingFinal::BitBtn5Click()
{
    Messages::information(QStringLiteral(
        "Для успешной загрузки файл Excel должен содержать минимум два столбца:\n\rСтолбец A - Фамилия Имя Отчество\n\r"
        "Столбец B - Итоговый балл по олимпиаде\n\rДанные должны быть размещены начиная со второй строки\n\r"
        "Первая строка - наименование столбцов (может быть пустой)\n\rВся информация должна быть размещена на первом листе Excel\n\r"
        "Для отделения мантиссы используйте запятую"));
    const QString path = FileDialogs::openFile(this, {QStringLiteral("Выберите файл MS Excel с результатами олимпиады"),
                                                      AppEnvironment::baseDir(),
                                                      QStringLiteral("Файлы MS Excel (*.xlsx);;Все файлы (*.*)"),
                                                      QStringLiteral("OpenDialog1")});
    if (!path.isEmpty())
        importFile(path);
}

// Import runs only while editing is open, and only the first rows of the sheet are read in
// (ScoreImport::firstRow). Only the participants currently listed, by id and fio, are passed on
// for matching.
void TFormCreateRatingFinal::importFile(const QString &path)
{
    if (!m_editingOpen)
        return;
    statusLabel()->setText(QStringLiteral("Oткрытие файла"));
    statusLabel()->show();
    XlsxReader sheet;
    sheet.setImportScope(ScoreImport::firstRow);
    const bool opened = sheet.open(path);
    statusLabel()->hide();
    if (!opened) {
        Messages::error(QStringLiteral("Ошибка импорта\n\rФайл не прочитан: ") + path + QStringLiteral("\n\r") + sheet.errorString());
        return;
    }
    QList<ScoreImport::Pupil> list;
    for (int row = 0; row < model()->rowCount(); ++row)
        list << ScoreImport::Pupil{model()->fieldValue(row, QStringLiteral("id")).toInt(),
                                   model()->fieldValue(row, QStringLiteral("fio")).toString()};
    ScoreImport import(dataModule());
    ScoreImport::Outcome outcome;
    // An AppError ends the import with a message. The list is refreshed on this path as well.
    try {
        outcome = import.run(sheet, list);
    } catch (const AppError &e) {
        Messages::error(QStringLiteral("Ошибка импорта\n\r") + e.message());
        refreshKeepingRow();
        return;
    }
    // An import that wrote nothing failed, whatever it found; one that wrote scores is complete
    // even when it names rows it left out.
    if (outcome.failed())
        Messages::error(ScoreImport::message(outcome));
    else
        Messages::information(ScoreImport::message(outcome));
    // The list is refreshed after every import that got past opening the file.
    refreshKeepingRow();
}
