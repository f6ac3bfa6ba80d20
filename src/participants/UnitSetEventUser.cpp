/*
 * Does for regional events what the olympiad application window does, built on
 * SurnameSearchWindow. The grid is split by splitGrid, and the events sit in a CheckColumn keyed
 * by id and filled from OlympiadChoice::offered. Selecting a row ticks exactly that pupil's events
 * and records the pupil's id, class and name. saveClick refuses an empty selection and a pupil
 * without a class, then passes the ticked ids and the choice as read to save with a question
 * callback, and returns true only when the data was written.
 */
#include "UnitSetEventUser.h"

#include "data/Transaction.h"

#include "core/AppError.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>


TFormSetEventUser::TFormSetEventUser(TDataSC *dataModule, QWidget *parent)
    : SurnameSearchWindow(dataModule, QStringLiteral("searchUser4SetEduu"), false, parent), m_choice(*dataModule)
{
    setObjectName(QStringLiteral("FormSetEventUser"));
    setWindowTitle(QStringLiteral("Заявки школьников на участие в региональных мероприятиях"));
    Widgets::setClientSize(this, 1437, 559);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно просмотра и редактирования списка заявок"));
    // The id column is hidden but stays in the model, where selectPupil reads it.
    setColumns({{.field = QStringLiteral("id"), .visible = false},
                {.field = QStringLiteral("surname"), .title = QStringLiteral("Фамилия"), .width = 250},
                {.field = QStringLiteral("nameP"), .title = QStringLiteral("Имя"), .width = 250},
                {.field = QStringLiteral("patronymic"), .title = QStringLiteral("Отчество"), .width = 250},
                {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 85, .alignment = Qt::AlignCenter}});

    // splitGrid returns the layout of the right-hand panel, and the event boxes and the save
    // button go into that panel.
    QVBoxLayout *panel = splitGrid(Qt::Horizontal, QStringLiteral("Список участников"),
                                   QStringLiteral("Региональные мероприятия"), 557);
    m_events = new CheckColumn(QStringLiteral("check_"), panel->parentWidget());
    m_events->setObjectName(QStringLiteral("ScrollBox1"));
    panel->addWidget(m_events, 1);
    m_save = Widgets::makeButton(panel->parentWidget(), QStringLiteral("BitBtn3"), QStringLiteral("Сохранить"),
                                 QStringLiteral("Сохранить в БД назначенные заявки для участия"));
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { saveClick(); }); });
    panel->addWidget(m_save);

    fillSubject();
}

void TFormSetEventUser::fillSubject()
{
    m_events->clearBoxes();
    for (const auto &[id, caption] : m_choice.offered()) {
        QCheckBox *box = m_events->addBox(id, caption, QStringLiteral("Выбрать мероприятие ") + caption);
        // Each box is named "check_" followed by its event id.
        box->setObjectName(QStringLiteral("check_") + QString::number(id));
    }
}

void TFormSetEventUser::afterRead()
{
    // A new list never keeps the previous pupil's ticks: the first pupil found is shown.
    m_events->setAllTicked(false);
    // With no pupil set, saveClick returns false until a row is selected.
    m_pupilId = -1;
    m_save->setEnabled(model()->rowCount() > 0);
}

void TFormSetEventUser::rowChanged(int row)
{
    selectPupil(row);
}

void TFormSetEventUser::selectPupil(int row)
{
    if (row < 0 || row >= model()->rowCount())
        return;
    m_events->setAllTicked(false);
    // The pupil is forgotten before the read, so if chosen throws, no earlier pupil remains paired
    // with cleared ticks.
    m_pupilId = -1;
    const int pupil = model()->fieldValue(row, QStringLiteral("id")).toInt();
    m_readChoice = m_choice.chosen(pupil);
    // Only the pupil's events are ticked, and the ids read are kept as the baseline for the save.
    m_events->tickOnly(m_readChoice);
    m_pupilId = pupil;
    // The class is kept as a QVariant so that a missing value stays distinguishable as null.
    m_pupilClass = model()->fieldValue(row, QStringLiteral("classStudy"));
    m_pupilName = pupilName(row);
}

bool TFormSetEventUser::saveClick()
{
    const QList<int> ids = m_events->tickedIds();
    if (ids.isEmpty()) {
        Messages::error(QStringLiteral("Не определено мероприятие"));
        return false;
    }
    if (m_pupilId < 0)
        return false;
    // A null class is refused, and so is any class below 1, such as 0.
    if (m_pupilClass.isNull() || m_pupilClass.toInt() < 1) {
        Messages::error(QStringLiteral("У выбранного участника не указан класс обучения.\n\r"
                                       "Укажите его в дополнительных сведениях об участнике и повторите запись."));
        return false;
    }
    try {
        // Another window may have saved this pupil's events since they were read here: the user
        // is shown both and decides.
        if (!m_choice.save(m_pupilId, m_pupilClass.toInt(), ids, m_readChoice, &Messages::question))
            return false;
    } catch (const AppError &e) {
        Messages::error(Transaction::withOutcome(QStringLiteral("Ошибка записи в БД"), e));
        return false;
    }
    // The saved ids become the baseline for the next comparison.
    m_readChoice = ids;
    Messages::information(QStringLiteral("Данные обновлены\n\rОбучающийся: ") + m_pupilName);
    return true;
}
