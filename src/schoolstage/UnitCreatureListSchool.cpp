/*
 * Builds the window where a coordinator picks an olympiad and moves pupils between the candidate
 * list and the olympiad's school-stage application list. The olympiad combo drives everything: its
 * key is bound as EDUID into both list queries and into every insert, and choosing another
 * olympiad rereads both lists. ListMover owns the two grids and calls the add, remove, remove-all
 * and confirmation callbacks set here. Each callback runs a named statement on the data module.
 * Before a removal, a database count of already scored applications decides whether the user is
 * asked to confirm.
 */
#include "UnitCreatureListSchool.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "schoolstage/RatingRule.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/ListMover.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The applications of the given rows of a list.
QList<int> applicationIds(const GridModel &list, const QList<int> &rows)
{
    // Reads the hidden "id" field of each given row, in the given order. For example, rows {0, 2}
    // holding ids 17 and 40 give {17, 40}. An empty row list gives an empty id list.
    QList<int> ids;
    ids.reserve(rows.size());
    for (const int row : rows)
        ids << list.fieldValue(row, QStringLiteral("id")).toInt();
    return ids;
}

} // namespace

TFormCreatureListSchool::TFormCreatureListSchool(TDataSC *dataModule, QWidget *parent)
    : QWidget(parent), m_dataModule(dataModule)
{
    // The window is deleted when it is closed, so each opening builds a fresh one with freshly
    // read lists.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Формирование списка участников школьного этапа"));
    Widgets::setClientSize(this, 1400, 640);
    Widgets::setPixelFont(this, QStringLiteral("Tahoma"), 16);

    // Olympiads come from "GETsubject", keyed by "id" and shown by "name"; the key is what every
    // statement below binds as EDUID.
    m_olympiads = new LookupCombo(*dataModule, QStringLiteral("GETsubject"), QStringLiteral("id"), QStringLiteral("name"), this);
    m_olympiads->setObjectName(QStringLiteral("DBLookupComboBox1"));
    Widgets::setHint(m_olympiads, QStringLiteral("Выбор олимпиады:"));
    m_olympiads->setEmptyNote(QStringLiteral("Нет олимпиад"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), this));
    top->addWidget(m_olympiads, 1);

    // The hidden "id" column is what the add action reads as the candidate's user id. "classStudy"
    // is copied into the new application.
    const ListMover::Side left{QStringLiteral("GETappCreateReg"), QStringLiteral("Список кандидатов, подавших заявки:"),
                               QStringLiteral("DBGrid1"),
                               {{.field = QStringLiteral("id"), .visible = false},
                                {.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО кандидата"), .width = 400},
                                {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 60, .alignment = Qt::AlignCenter}}};
    const ListMover::Side right{QStringLiteral("GETappCreateRegSet"),
                                QStringLiteral("Список для заявки на участие в школьном этапе:"), QStringLiteral("DBGrid2"),
                                {{.field = QStringLiteral("id"), .visible = false},
                                 {.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО участника"), .width = 300},
                                 {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 60, .alignment = Qt::AlignCenter}}};
    ListMover::Texts texts;
    texts.addHint = QStringLiteral("Для добавления выбранных кандидатов нажмите кнопку или на ФИО двойной клик");
    texts.removeHint = QStringLiteral("Для удаления из списка выбранных участников нажмите кнопку  или на ФИО двойной клик");
    m_mover = new ListMover(*dataModule, left, right, texts, this);

    // The same EDUID binding is used for both sides, since the side flag is ignored, so both lists
    // always show the currently chosen olympiad.
    m_mover->setBinder([this](Statement &statement, bool) { statement.bind(QStringLiteral("EDUID"), m_olympiads->currentKeyInt()); });
    // Adds one application per moved row, recording the candidate, the chosen olympiad, the
    // logged-in user's id as KOORDID and the candidate's class.
    m_mover->setAddAction([this](const GridModel &list, int row) {
        Statement insert(*m_dataModule, QStringLiteral("GETappCreateRegIns"));
        insert.bind(QStringLiteral("USERID"), list.fieldValue(row, QStringLiteral("id")));
        insert.bind(QStringLiteral("EDUID"), m_olympiads->currentKeyInt());
        insert.bind(QStringLiteral("KOORDID"), m_dataModule->userID);
        insert.bind(QStringLiteral("CLASSSTUDY"), list.fieldValue(row, QStringLiteral("classStudy")));
        insert.exec();
    });
    // On the right side, "id" is the application's id, so a removal deletes that application
    // rather than the pupil.
    m_mover->setRemoveAction([this](const GridModel &list, int row) {
        Statement remove(*m_dataModule, QStringLiteral("GETappCreateRegRemove"));
        remove.bind(QStringLiteral("ID"), list.fieldValue(row, QStringLiteral("id")));
        remove.exec();
    });
    // Removing everything sends all the ids in one statement through bindIds, instead of one
    // statement per row.
    m_mover->setRemoveAllAction([this](const GridModel &list, const QList<int> &rows) {
        Statement remove(*m_dataModule, QStringLiteral("DELappCreateRegList"));
        remove.bindIds(QStringLiteral("IDLIST"), applicationIds(list, rows));
        remove.exec();
    });
    // Removing an application deletes its score and status with it. They are counted in the
    // database, since another window may have scored the pupils since the list was read.
    m_mover->setRemoveConfirmation([this](const GridModel &list, const QList<int> &rows) {
        // With nothing selected there is nothing to count, so the removal goes ahead without a
        // query.
        if (rows.isEmpty())
            return true;
        // The count is taken from the database rather than from the grid, so scores entered
        // elsewhere since the list was read are included.
        Statement scored(*m_dataModule, QStringLiteral("countAppCreateRegScored"));
        scored.bind(QStringLiteral("STATUSID"), RatingRule::Participant);
        scored.bindIds(QStringLiteral("IDLIST"), applicationIds(list, rows));
        scored.open();
        const int count = scored.intValue(QStringLiteral("scored"));
        scored.close();
        // A count of 0 removes without asking. With 3 scored pupils the user sees
        // removeQuestion(3), and only a Yes lets the removal proceed.
        return count == 0 || Messages::warningYesNo(removeQuestion(count));
    });

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(8);
    m_progress->setValue(0);
    // The mover reports the progress of long adds and removes through this bar.
    m_mover->setProgressBar(m_progress);

    auto *close = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                                      QStringLiteral("Закрыть окно формирования списка участников регионального этапа"));
    connect(close, &QPushButton::clicked, this, [this] { Widgets::closeChildWindow(this); });
    auto *group = new QLabel(QStringLiteral("Выделение группы: Ctrl+left Mouse Key"), this);
    group->setStyleSheet(QStringLiteral("color: blue;"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(close);
    bottom->addStretch();
    bottom->addWidget(group);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_mover, 1);
    layout->addWidget(m_progress);
    layout->addLayout(bottom);

    // Each new choice rereads the lists inside ActionGuard::run. The first read, in the
    // constructor, is made directly.
    connect(m_olympiads, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { readLists(); }); });
    // The combo is loaded before the first readLists, so a choice exists whenever any olympiads
    // do.
    m_olympiads->reload();
    readLists();
}

QString TFormCreatureListSchool::removeQuestion(int scored)
{
    // The count fills %1, so 3 gives "У 3 из исключаемых участников…"; "\n\r" breaks the text into
    // lines.
    return QStringLiteral("У %1 из исключаемых участников уже выставлен результат или статус.\n\r"
                          "При исключении из списка они будут удалены.\n\rПродолжить?")
        .arg(scored);
}

void TFormCreatureListSchool::readLists()
{
    // Without a chosen olympiad (for example, when none exist) both grids are emptied instead of
    // being queried with no key.
    if (!m_olympiads->hasChoice()) {
        m_mover->clear();
        return;
    }
    m_mover->reload();
}
