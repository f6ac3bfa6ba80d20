/*
 * Two windows for the details of the school's municipal-stage applications. TFormAppCreateEditReg
 * lists the applications of the event chosen in its combo, colours rows that need a hotel, and
 * lets one row or a selected group be edited. Its edit action prefills TFormAppCreateEditRegEdit
 * from the hidden columns of a single row, or shows a group heading for several. After the dialog
 * is accepted, it passes the ids and the dialog's details to MunicipalApplications::setDetails.
 * The dialog only collects and checks the values and writes nothing itself. The list is reread
 * after the write, whether it succeeded or raised an error.
 */
#include "UnitAppCreateEditReg.h"

#include "StayFields.h"

#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>


namespace {

// The row colour for applications whose hidden hotel field is 1, set in the list window's
// constructor.
constexpr quint32 hotelBgr = 10025880; // 98FB98, pale green

}

TFormAppCreateEditRegEdit::TFormAppCreateEditRegEdit(TDataSC &dataModule, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAppCreateEditRegEdit"));
    setWindowTitle(QStringLiteral("Изменение реквизитов заявки"));

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("LabelFIO"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setStyleSheet(QStringLiteral("color: blue;"));

    m_maintainer = new LookupCombo(dataModule, QStringLiteral("GETmaintainer"), QStringLiteral("id"), QStringLiteral("fio"), this);
    m_maintainer->setObjectName(QStringLiteral("DBLookupMaintainer"));
    Widgets::setHint(m_maintainer, QStringLiteral("Назначить сопровождающего"));
    // Loaded now so that setDetails at the end of the constructor finds the items when it sets or
    // clears the choice.
    m_maintainer->reload();
    m_venue = new LookupCombo(dataModule, QStringLiteral("AREAdeleteWork"), QStringLiteral("id"), QStringLiteral("name"), this);
    m_venue->setObjectName(QStringLiteral("DBLookupAreaAction"));
    Widgets::setHint(m_venue, QStringLiteral("Выбор МО, где будет проводиться мероприятие"));
    m_venue->reload();

    auto *hotelBox = new QGroupBox(this);
    hotelBox->setObjectName(QStringLiteral("RadioHotel"));
    Widgets::setHint(hotelBox, QStringLiteral("Нужна ли гостиница участнику"));
    m_hotel = StayFields::makeHotelChoice(hotelBox, this);
    m_dateIn = StayFields::makeDate(this, "DateIn", QStringLiteral("Дата заезда в гостиницу (прибытие к месту проведения мероприятия)"));
    m_dateOut = StayFields::makeDate(this, "DateOut", QStringLiteral("Дата выезда из гостиницы"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Сопровождающий:"), m_maintainer);
    form->addRow(QStringLiteral("Площадка проведения мероприятия:"), m_venue);
    form->addRow(QStringLiteral("Потребность в гостинице:"), hotelBox);
    form->addRow(QStringLiteral("Дата заезда:"), m_dateIn);
    form->addRow(QStringLiteral("Дата выезда:"), m_dateOut);

    auto *buttons = new QDialogButtonBox(this);
    auto *apply = buttons->addButton(QStringLiteral("Применить"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("BitBtn1"));
    Widgets::setHint(apply, QStringLiteral("Записать в БД назначенные изменения"));
    auto *cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    Widgets::setHint(cancel, QStringLiteral("Отмена внесения всех изменений и закрытие окна изменений"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(Widgets::scaled(this, 760));
    // Empty details clear both lookups, set hotel to "Нет" and set both dates to today, the state
    // a group edit starts from.
    setDetails({});
    // Within the screen: on a small one the fields scroll.
    Widgets::fitOnScreen(this);
}

void TFormAppCreateEditRegEdit::setHeading(const QString &text)
{
    m_heading->setText(text);
}

QString TFormAppCreateEditRegEdit::heading() const
{
    return m_heading->text();
}

MunicipalApplications::Details TFormAppCreateEditRegEdit::details() const
{
    MunicipalApplications::Details details;
    // A lookup with nothing chosen gives 0, the value setDetails treats as none.
    details.maintainerID = m_maintainer->hasChoice() ? m_maintainer->currentKeyInt() : 0;
    details.actionareaID = m_venue->hasChoice() ? m_venue->currentKeyInt() : 0;
    // Any id other than 1, including -1 when no button is checked, gives 0.
    details.hotel = m_hotel->checkedId() == 1 ? 1 : 0;
    details.dateIn = m_dateIn->date();
    details.dateOut = m_dateOut->date();
    return details;
}

void TFormAppCreateEditRegEdit::setDetails(const MunicipalApplications::Details &details)
{
    // A key of 0 or less, or a key the lookup does not hold (for example a person no longer
    // listed), leaves the lookup empty, so checkAnswer then asks for a choice.
    if (details.maintainerID <= 0 || !m_maintainer->setCurrentKey(details.maintainerID))
        m_maintainer->setCurrentIndex(-1);
    if (details.actionareaID <= 0 || !m_venue->setCurrentKey(details.actionareaID))
        m_venue->setCurrentIndex(-1);
    m_hotel->button(details.hotel == 1 ? 1 : 0)->setChecked(true);
    // A row with no date yet reads as an invalid QDate and shows today instead.
    m_dateIn->setDate(details.dateIn.isValid() ? details.dateIn : AppEnvironment::today());
    m_dateOut->setDate(details.dateOut.isValid() ? details.dateOut : AppEnvironment::today());
}

bool TFormAppCreateEditRegEdit::checkAnswer()
{
    // Checked in field order: maintainer, venue, then dates. The first failure shows its message,
    // takes the focus and stops.
    if (!m_maintainer->hasChoice()) {
        Messages::error(QStringLiteral("Не определен сопровождающий"));
        m_maintainer->setFocus();
        return false;
    }
    if (!m_venue->hasChoice()) {
        Messages::error(QStringLiteral("Не определена площадка проведения мероприятия"));
        m_venue->setFocus();
        return false;
    }
    return StayFields::datesAccepted(m_dateIn, m_dateOut);
}

void TFormAppCreateEditRegEdit::accept()
{
    // Without a passing check the dialog stays open with the user's values.
    if (checkAnswer())
        QDialog::accept();
}

TFormAppCreateEditReg::TFormAppCreateEditReg(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("GETcreateAppEdit"), parent), m_applications(*dataModule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormAppCreateEditReg"));
    setWindowTitle(QStringLiteral("Заявка на участие (проживание) в региональном этапе"));
    setListName(QStringLiteral("Участники заявки"));
    Widgets::setClientSize(this, 1250, 600);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно детализации"));

    filterArea()->addWidget(new QLabel(QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), this));
    m_events = new LookupCombo(*dataModule, QStringLiteral("GETsubject"), QStringLiteral("id"), QStringLiteral("name"), this);
    m_events->setObjectName(QStringLiteral("DBLookupComboBox1"));
    Widgets::setHint(m_events, QStringLiteral("Выбор олимпиады:"));
    m_events->setEmptyNote(QStringLiteral("Нет общеобразовательных мероприятий"));
    filterArea()->addWidget(m_events);

    addRowButton(addButton(QStringLiteral("BitBtn2"), QStringLiteral("Редактировать"),
                           QStringLiteral("Изменить параметры. Доступно групповое изменение (выделение группы: Ctrl+Left Mouse Key)"),
                           [this] { BitBtn2Click(); }));
    auto *note = new QLabel(QStringLiteral("выделение группы: Ctrl+Left Mouse Key"), this);
    note->setObjectName(QStringLiteral("Label2"));
    note->setStyleSheet(QStringLiteral("color: blue;"));
    // On the right of the button row.
    for (QHBoxLayout *row : findChildren<QHBoxLayout *>()) {
        // Searches the window's horizontal layouts for the one holding the close button and
        // appends the note there, stopping at the first match.
        if (row->indexOf(closeButton()) >= 0) {
            row->addWidget(note);
            break;
        }
    }

    // Multiple selection is what makes group editing possible, because BitBtn2Click acts on every
    // selected row.
    allowMultipleSelection();
    // The hidden id, actionareaID, hotel and maintainerID columns carry the values BitBtn2Click
    // reads to prefill the dialog and to collect the ids.
    setColumns({
        {.field = QStringLiteral("id"), .visible = false},
        {.field = QStringLiteral("fio"), .title = QStringLiteral("ФИО участника"), .width = 300},
        {.field = QStringLiteral("phone"), .title = QStringLiteral("Телефон участника"), .width = 200},
        {.field = QStringLiteral("nameAreaAction"), .title = QStringLiteral("Площадка проведения"), .width = 200},
        {.field = QStringLiteral("hotelSCR"), .title = QStringLiteral("Нужна гост."), .width = 90, .alignment = Qt::AlignCenter},
        {.field = QStringLiteral("dateIn"), .title = QStringLiteral("Заезд")},
        {.field = QStringLiteral("dateOut"), .title = QStringLiteral("Выезд")},
        {.field = QStringLiteral("fioM"), .title = QStringLiteral("ФИО сопровождающего"), .width = 250},
        {.field = QStringLiteral("actionareaID"), .visible = false},
        {.field = QStringLiteral("hotel"), .visible = false},
        {.field = QStringLiteral("maintainerID"), .visible = false},
    });
    RowColours colours;
    // Rows whose hotel field is 1 take the hotelBgr colour.
    colours.add(QStringLiteral("hotel"), 1, hotelBgr);
    setRowColours(colours);

    // Each new event choice rereads the list under ActionGuard.
    connect(m_events, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { readData(); }); });
    // The events are loaded before the first read because canRead needs a chosen event.
    m_events->reload();
    readData();
}

TFormAppCreateEditReg::~TFormAppCreateEditReg() = default;

bool TFormAppCreateEditReg::canRead(QString *note)
{
    // m_events starts as nullptr and is tested first. With no event chosen, the note reports that
    // there are no events and nothing is read.
    if (m_events && m_events->hasChoice())
        return true;
    if (note)
        *note = QStringLiteral("Нет общеобразовательных мероприятий");
    return false;
}

void TFormAppCreateEditReg::bindFilters(Statement &statement)
{
    // The list is narrowed to the chosen event through the EDUID parameter.
    statement.bind(QStringLiteral("EDUID"), m_events->currentKeyInt());
}

void TFormAppCreateEditReg::rowActivated(int)
{
    // Activating a row opens the same edit as the button. The row argument is not used; the
    // selection decides which rows are edited.
    BitBtn2Click();
}

void TFormAppCreateEditReg::BitBtn2Click()
{
    TFormAppCreateEditRegEdit dialog(dataModule(), this);
    // The selection is taken before the dialog opens and used after it closes.
    const QList<int> rows = selectedRows();
    // Only a single row is prefilled. For 2 rows the heading reads "Групповое изменение - 2 чел."
    // and the fields start empty, so every value given overwrites all selected applications.
    if (rows.size() == 1) {
        const int row = rows.first();
        dialog.setHeading(model()->fieldValue(row, QStringLiteral("fio")).toString());
        MunicipalApplications::Details details;
        details.dateIn = model()->fieldValue(row, QStringLiteral("dateIn")).toDate();
        details.dateOut = model()->fieldValue(row, QStringLiteral("dateOut")).toDate();
        details.hotel = model()->fieldValue(row, QStringLiteral("hotel")).toInt();
        details.maintainerID = model()->fieldValue(row, QStringLiteral("maintainerID")).toInt();
        details.actionareaID = model()->fieldValue(row, QStringLiteral("actionareaID")).toInt();
        dialog.setDetails(details);
    } else {
        dialog.setHeading(QStringLiteral("Групповое изменение - %1 чел.").arg(rows.size()));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // With no selection the dialog still opens, headed with 0 people, but accepting it only shows
    // this message and writes nothing.
    if (rows.isEmpty()) {
        Messages::information(QStringLiteral("Нет выбранных кандидатов для изменения реквизитов"));
        return;
    }
    QList<int> ids;
    for (const int row : rows)
        ids << model()->fieldValue(row, QStringLiteral("id")).toInt();
    // On failure the list is reread to show what the database holds, and the error is rethrown to
    // the caller. On success it is reread as well, keeping the current row.
    try {
        m_applications.setDetails(ids, dialog.details());
    } catch (...) {
        refreshKeepingRow();
        throw;
    }
    refreshKeepingRow();
}
