/*
 * Builds the municipal-stage list of one event from its school-stage results. A ListMover shows
 * the candidates (GETappCreateFed) on the left and the entered pupils (GETappCreateFedSet) on the
 * right, both bound to the chosen event, and turns each move into a MunicipalApplications call. A
 * strip above it takes a passing score and enters every candidate who reaches it. Choosing an
 * event fills the score from the event's stored passingScore and rereads both lists. Each reading
 * of the lists then enables or disables the score strip.
 */
#include "UnitAppCreateFederal.h"

#include "core/LocalNumber.h"
#include "data/AUnitDataSC.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/ListMover.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

// Maps grid rows to their hidden id values, keeping the order of the rows given.
QList<int> ids(const GridModel &list, const QList<int> &rows)
{
    QList<int> result;
    for (const int row : rows)
        result << list.fieldValue(row, QStringLiteral("id")).toInt();
    return result;
}

}

TFormAppCreateFederal::TFormAppCreateFederal(TDataSC *dataModule, QWidget *parent)
    : QWidget(parent), m_dataModule(*dataModule), m_applications(*dataModule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormAppCreateFederal"));
    setWindowTitle(QStringLiteral("Формирование списка (заявки) на участие в мероприятиях муниципального этапа"));
    Widgets::setClientSize(this, 1180, 600);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), this));
    m_events = new LookupCombo(m_dataModule, QStringLiteral("GETsubject"), QStringLiteral("id"), QStringLiteral("name"), this);
    m_events->setObjectName(QStringLiteral("DBLookupComboBox1"));
    Widgets::setHint(m_events, QStringLiteral("Выбор олимпиады:"));
    m_events->setEmptyNote(QStringLiteral("Нет общеобразовательных мероприятий"));
    layout->addWidget(m_events);

    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Panel2"));
    strip->setAutoFillBackground(true);
    QPalette cream = strip->palette();
    // The strip gets a cream window colour through its palette; autoFillBackground makes that
    // colour be painted.
    cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
    strip->setPalette(cream);
    auto *stripRow = new QHBoxLayout(strip);
    m_scoreLabel = new QLabel(QStringLiteral("Проходной балл:"), strip);
    m_score = new QLineEdit(strip);
    m_score->setObjectName(QStringLiteral("EditPassingScore"));
    m_scoreLabel->setBuddy(m_score);
    m_score->setMaximumWidth(Widgets::scaled(m_score, 80));
    m_apply = Widgets::makeButton(strip, QStringLiteral("BitBtn2"), QStringLiteral("Применить к формированию списка"),
                                  QStringLiteral("Добавить в заявку всех, удовлетворяющих условию проходного балла"));
    connect(m_apply, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { BitBtn2Click(); }); });
    stripRow->addWidget(m_scoreLabel);
    stripRow->addWidget(m_score);
    stripRow->addWidget(m_apply);
    stripRow->addStretch(1);
    layout->addWidget(strip);

    ListMover::Side left{QStringLiteral("GETappCreateFed"), QStringLiteral("Список участников школьного этапа (кандидаты:)"),
                         QStringLiteral("DBGrid1"),
                         {{.field = QStringLiteral("id"), .visible = false},
                          {.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО кандидата"), .width = 300},
                          {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 60, .alignment = Qt::AlignCenter},
                          {.field = QStringLiteral("result"), .title = QStringLiteral("Результат")}}};
    ListMover::Side right{QStringLiteral("GETappCreateFedSet"),
                          QStringLiteral("Список для заявки на участие в муниципальном этапе:"), QStringLiteral("DBGrid2"),
                          {{.field = QStringLiteral("id"), .visible = false}, {.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО участника"), .width = 300}}};
    m_mover = new ListMover(m_dataModule, left, right, ListMover::Texts(), this);
    m_mover->setObjectName(QStringLiteral("ListMover"));
    // The candidate statement takes the event id under both EDUID1 and EDUID2, the entered list
    // only under EDUID1.
    m_mover->setBinder([this](Statement &statement, bool rightList) {
        const int event = m_events->currentKeyInt();
        statement.bind(QStringLiteral("EDUID1"), event);
        if (!rightList)
            statement.bind(QStringLiteral("EDUID2"), event);
    });
    // Each move passes the row's id: a school-stage application id when adding, a municipal
    // application id when removing.
    m_mover->setAddAction([this](const GridModel &list, int row) {
        m_applications.enter(list.fieldValue(row, QStringLiteral("id")).toInt());
    });
    m_mover->setAddAllAction([this](const GridModel &list, const QList<int> &rows) {
        m_applications.enterAll(ids(list, rows));
    });
    m_mover->setRemoveAction([this](const GridModel &list, int row) {
        m_applications.remove(list.fieldValue(row, QStringLiteral("id")).toInt());
    });
    m_mover->setRemoveAllAction([this](const GridModel &list, const QList<int> &rows) {
        m_applications.removeAll(ids(list, rows));
    });
    // Taking everyone out drops their venues, dates and accompanying persons too: ask first.
    m_mover->setRemoveConfirmation([](const GridModel &list, const QList<int> &rows) {
        // Removing fewer than all rows goes ahead without asking. Selecting all 5 of 5 rows asks
        // first, and the answer decides whether the removal runs.
        if (rows.size() < list.rowCount())
            return true;
        return Messages::warningYesNo(
            QStringLiteral("Из заявки будут исключены ВСЕ участники (%1 чел.) вместе с назначенными им площадками, "
                           "датами и сопровождающими.\n\rПродолжить?")
                .arg(rows.size()));
    });
    // After each reading of the lists, the score strip follows the new candidate count.
    connect(m_mover, &ListMover::listsRead, this, &TFormAppCreateFederal::enablePassingScore);
    layout->addWidget(m_mover, 1);

    auto *bottom = new QHBoxLayout;
    auto *close = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                                      QStringLiteral("Закрыть окно формирования списка участников муниципального этапа"));
    connect(close, &QPushButton::clicked, this, [this] { Widgets::closeChildWindow(this); });
    bottom->addWidget(close);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    connect(m_events, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { chooseEvent(); }); });
    m_events->reload();
    // Run once directly so the window opens with the lists of the chosen event, or empty when
    // there is none.
    chooseEvent();
}

TFormAppCreateFederal::~TFormAppCreateFederal() = default;

void TFormAppCreateFederal::chooseEvent()
{
    // With no event, the score and both lists are cleared, and enablePassingScore is called here
    // directly to disable the strip.
    if (!m_events->hasChoice()) {
        m_score->clear();
        m_mover->clear();
        enablePassingScore();
        return;
    }
    const QVariant score = m_events->currentField(QStringLiteral("passingScore"));
    // A null stored score shows an empty field. Otherwise the score is written in the program's
    // number format, which parseScore reads back.
    m_score->setText(score.isNull() ? QString() : LocalNumber::writeDecimal(score.toDouble()));
    m_mover->reload();
}

void TFormAppCreateFederal::enablePassingScore()
{
    // Enabled only with a chosen event and at least one candidate left to enter.
    const bool any = m_events->hasChoice() && m_mover->leftModel()->rowCount() > 0;
    m_scoreLabel->setEnabled(any);
    m_score->setEnabled(any);
    m_apply->setEnabled(any);
}

void TFormAppCreateFederal::BitBtn2Click()
{
    // The same condition as enablePassingScore, checked again at the moment of the click.
    if (!m_events->hasChoice() || m_mover->leftModel()->rowCount() == 0) {
        Messages::information(QStringLiteral("Нет кандидатов для добавления в заявку"));
        return;
    }
    const std::optional<double> score = MunicipalApplications::parseScore(m_score->text());
    // An unreadable score shows LocalNumber's message for the field and returns with the focus on
    // it; nothing is written.
    if (!score) {
        Messages::error(LocalNumber::decimalProblem(QStringLiteral("Проходной балл"), m_score->text()));
        m_score->setFocus();
        return;
    }
    try {
        m_applications.applyPassingScore(m_events->currentKeyInt(), *score);
    } catch (...) {
        m_mover->reload();
        throw;
    }
    // The events combo is reloaded so its passingScore field holds the value just stored, and then
    // the lists show the newly entered pupils.
    m_events->reload();
    m_mover->reload();
}
