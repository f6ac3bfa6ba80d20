/*
 * Provides the coordinator's list of accompanying persons and the dialog that adds or edits one.
 * TFormMaintainer is a ListWindow over the Maintainer statement, filtered by the area id that
 * MunicipalApplications reports. It has buttons to edit, (de)activate, add, delete and export to a
 * sheet, and it colours rows from hidden columns. Adding and editing open TFormMaintainerEdit,
 * with the form filled through setPerson when editing. When the dialog is accepted, person() is
 * read back and passed to MunicipalApplications, and the list is reloaded. The dialog's OK goes
 * through checkParams, so the dialog closes as accepted only when the required fields are filled
 * and the column and date checks pass.
 */
#include "UnitMaintainer.h"

#include "StayFields.h"

#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "export/SheetLayout.h"
#include "export/Workbook.h"
#include "text/NameCase.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"
#include "ui/NameChecks.h"
#include "ui/UnitSchoolMO.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>


namespace {

// Both colours are handed to RowColours in the TFormMaintainer constructor.
constexpr quint32 hotelBgr = 8421616;       // 8080F0, light red
constexpr quint32 inactiveSheetBgr = 12632256; // C0C0C0

// A maxLength of zero or less skips NameChecks::limitLength. Every call in this file passes a
// positive limit.
QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength, const QString &placeholder)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        NameChecks::limitLength(edit, maxLength);
    edit->setPlaceholderText(placeholder);
    return edit;
}

}

TFormMaintainerEdit::TFormMaintainerEdit(MunicipalApplications &applications, const QString &title, QWidget *parent)
    : QDialog(parent), m_applications(applications)
{
    setObjectName(QStringLiteral("FormMaintainerEdit"));
    setWindowTitle(title);
    auto *form = new QFormLayout;
    m_surname = makeEdit(this, "Editsurname", 32, QStringLiteral("Фамилия сопровождающего"));
    m_name = makeEdit(this, "EditName", 32, QStringLiteral("Имя сопровождающего"));
    m_patronymic = makeEdit(this, "Editpatronymic", 32, QStringLiteral("Отчество сопровождающего"));
    m_placeOfWork = makeEdit(this, "EditplaceOfwork", 255,
                             QStringLiteral("Место работы сопровождающего (или выберите ОО из списка)"));
    m_post = makeEdit(this, "Editpost", 124, QStringLiteral("Занимаемая должность сопровождающего"));
    m_email = makeEdit(this, "Editemail", 124, QStringLiteral("Адрес электронной почты"));
    // The table keeps 16 characters of a phone number.
    m_phone = makeEdit(this, "EditPhone", 16, QStringLiteral("Контактный № тел."));
    m_dateIn = StayFields::makeDate(this, "DateIn", QStringLiteral("Дата прибытия к месту проведения олимпиады"));
    m_dateOut = StayFields::makeDate(this, "DateOut", QStringLiteral("Дата убытия"));

    auto *work = new QHBoxLayout;
    work->addWidget(m_placeOfWork, 1);
    auto *pick = Widgets::makeButton(this, QStringLiteral("BitBtnOO"), QStringLiteral("..."), QString());
    pick->setMaximumWidth(Widgets::scaled(this, 28));
    Widgets::setHint(pick, QStringLiteral("Выбрать место работы из списка школ"));
    pick->setAccessibleName(QStringLiteral("Выбрать место работы из списка школ"));
    connect(pick, &QPushButton::clicked, this, &TFormMaintainerEdit::choosePlaceOfWork);
    work->addWidget(pick);

    auto *hotelBox = new QGroupBox(QStringLiteral("Нужна ли гостиница"), this);
    hotelBox->setObjectName(QStringLiteral("RadioGroupHotel"));
    Widgets::setHint(hotelBox, QStringLiteral("Нужна ли гостиница (общежитие) для проживания на период проведения олимпиады"));
    // person() and setPerson treat button id 1 as needing a hotel and any other state as not.
    m_hotel = StayFields::makeHotelChoice(hotelBox, this);

    form->addRow(QStringLiteral("Фамилия:"), m_surname);
    form->addRow(QStringLiteral("Имя:"), m_name);
    form->addRow(QStringLiteral("Отчество:"), m_patronymic);
    form->addRow(QStringLiteral("Место работы:"), work);
    if (auto *caption = qobject_cast<QLabel *>(form->labelForField(work)))
        caption->setBuddy(m_placeOfWork); // the row holds the button too: its caption names the field
    form->addRow(QStringLiteral("Должность:"), m_post);
    form->addRow(QStringLiteral("E-Mail:"), m_email);
    form->addRow(QStringLiteral("№ телефона:"), m_phone);
    form->addRow(QStringLiteral("Дата заезда:"), m_dateIn);
    form->addRow(QStringLiteral("Дата выезда:"), m_dateOut);
    form->addRow(hotelBox);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(Widgets::scaled(this, 560));
    // Within the screen: on a small one the fields scroll.
    Widgets::fitOnScreen(this);
    // Focus is queued with a zero-delay timer, so it runs once exec() has shown the dialog. With
    // m_surname as the context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, m_surname, [this] { m_surname->setFocus(); });
}

// Text is copied as typed, without trimming. hotel becomes 1 only when button 1 is checked, so no
// checked button (checkedId -1) also gives 0.
MunicipalApplications::Maintainer TFormMaintainerEdit::person() const
{
    MunicipalApplications::Maintainer person;
    person.surname = m_surname->text();
    person.name = m_name->text();
    person.patronymic = m_patronymic->text();
    person.educationalOrg = m_placeOfWork->text();
    person.post = m_post->text();
    person.eMail = m_email->text();
    person.phone = m_phone->text();
    person.dateIn = m_dateIn->date();
    person.dateOut = m_dateOut->date();
    person.hotel = m_hotel->checkedId() == 1 ? 1 : 0;
    return person;
}

// Invalid dates, such as an empty date column read from the list, are replaced by today, so both
// date editors always hold a date. Any hotel value other than 1 checks button 0.
void TFormMaintainerEdit::setPerson(const MunicipalApplications::Maintainer &person)
{
    m_surname->setText(person.surname);
    m_name->setText(person.name);
    m_patronymic->setText(person.patronymic);
    m_placeOfWork->setText(person.educationalOrg);
    m_post->setText(person.post);
    m_email->setText(person.eMail);
    m_phone->setText(person.phone);
    m_dateIn->setDate(person.dateIn.isValid() ? person.dateIn : AppEnvironment::today());
    m_dateOut->setDate(person.dateOut.isValid() ? person.dateOut : AppEnvironment::today());
    m_hotel->button(person.hotel == 1 ? 1 : 0)->setChecked(true);
}

// Fields are checked in the listed order and the check stops at the first blank one. If surname
// and post are both blank, only the surname message appears and focus goes to the surname. Text
// made only of spaces counts as blank, and e-mail is not required. NameChecks::fitColumns then
// runs, and StayFields::datesAccepted runs only if fitColumns passes.
bool TFormMaintainerEdit::checkParams()
{
    const QList<QPair<QLineEdit *, QString>> required{
        {m_surname, QStringLiteral("Не введена фамилия")},
        {m_name, QStringLiteral("Не введено имя")},
        {m_patronymic, QStringLiteral("Не введено отчество")},
        {m_placeOfWork, QStringLiteral("Не введено место работы")},
        {m_post, QStringLiteral("Не введена должность")},
        {m_phone, QStringLiteral("Не введен номер телефона")},
    };
    for (const auto &[field, message] : required) {
        if (field->text().trimmed().isEmpty()) {
            Messages::error(message);
            field->setFocus();
            return false;
        }
    }
    return NameChecks::fitColumns(this) && StayFields::datesAccepted(m_dateIn, m_dateOut);
}

// The override makes OK and every other accept call go through checkParams. A failed check leaves
// the dialog open.
void TFormMaintainerEdit::accept()
{
    if (checkParams())
        QDialog::accept();
}

// The schools come from areaSchools. If it throws an AppError, the message is shown and the field
// is left as it was. If choose returns nothing, or an empty name, the typed text is also kept.
void TFormMaintainerEdit::choosePlaceOfWork()
{
    QStringList schools;
    try {
        schools = m_applications.areaSchools();
    } catch (const AppError &error) {
        Messages::error(error.message());
        return;
    }
    const auto chosen = TFormSchoolMO::choose(this, schools);
    if (chosen && !chosen->isEmpty())
        m_placeOfWork->setText(*chosen);
}

TFormMaintainer::TFormMaintainer(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("Maintainer"), parent), m_applications(*dataModule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormMaintainer"));
    setWindowTitle(QStringLiteral("Формирование списка сопровождающих"));
    setListName(QStringLiteral("Сопровождающие"));
    Widgets::setClientSize(this, 1200, 560);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно"));

    addRowButton(addButton(QStringLiteral("BitBtn3"), QStringLiteral("Редактировать"), QString(), [this] { BitBtn3Click(); }));
    addRowButton(addButton(QStringLiteral("BitBtn2"), QStringLiteral("(Де)Активировать"), QString(), [this] { BitBtn2Click(); }));
    addButton(QStringLiteral("BitBtn5"), QStringLiteral("Добавить"), QStringLiteral("Добавить в БД нового сопровождющего"),
              [this] { BitBtn5Click(); });
    addRowButton(addButton(QStringLiteral("BitBtn6"), QStringLiteral("Удалить"), QStringLiteral("Удалить из БД сопровождающего"),
                           [this] { BitBtn6Click(); }));
    addExportButton(QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), QStringLiteral("Экспорт сводной таблицы в MS Excel"),
                    [this] { BitBtn4Click(); });

    // id, isActive and hotel1 are hidden but still loaded, because the code reads them. id is used
    // for edit, toggle and delete, hotel1 for the edit dialog and the colours, and isActive for
    // the colours.
    setColumns({
        {.field = QStringLiteral("surname"), .title = QStringLiteral("Фамилия"), .width = 200},
        {.field = QStringLiteral("name"), .title = QStringLiteral("Имя"), .width = 200},
        {.field = QStringLiteral("patronymic"), .title = QStringLiteral("Отчество"), .width = 200},
        {.field = QStringLiteral("post"), .title = QStringLiteral("Должность"), .width = 200},
        {.field = QStringLiteral("educationalOrg"), .title = QStringLiteral("Место работы"), .width = 250},
        {.field = QStringLiteral("eMail"), .title = QStringLiteral("E-Mail"), .width = 200},
        {.field = QStringLiteral("phone"), .title = QStringLiteral("№ телефона")},
        {.field = QStringLiteral("hotel"), .title = QStringLiteral("Нужна гост-ца"), .alignment = Qt::AlignCenter},
        {.field = QStringLiteral("dateIn"), .title = QStringLiteral("Заезд"), .alignment = Qt::AlignCenter},
        {.field = QStringLiteral("dateOut"), .title = QStringLiteral("Выезд"), .alignment = Qt::AlignCenter},
        {.field = QStringLiteral("isActive"), .visible = false},
        {.field = QStringLiteral("id"), .visible = false},
        {.field = QStringLiteral("hotel1"), .visible = false},
        {.field = QStringLiteral("isActiveCRT"), .title = QStringLiteral("Активн."), .alignment = Qt::AlignCenter},
    });
    // A row whose hotel1 is 1 gets hotelBgr. A row whose isActive is 0 gets the silver colour,
    // with inactiveSheetBgr passed as the second colour of that rule.
    RowColours colours;
    colours.add(QStringLiteral("hotel1"), 1, hotelBgr)
        .add(QStringLiteral("isActive"), 0, RowColours::silverBgr, inactiveSheetBgr);
    setRowColours(colours);
    readData();
}

TFormMaintainer::~TFormMaintainer() = default;

void TFormMaintainer::bindFilters(Statement &statement)
{
    // Only persons of the area id that MunicipalApplications reports are listed, bound as AREAID.
    statement.bind(QStringLiteral("AREAID"), m_applications.getAreaID());
}

void TFormMaintainer::rowActivated(int)
{
    // Activating a row opens the edit dialog, as the "Редактировать" button does. The row argument
    // is ignored and currentRow() is used instead.
    BitBtn3Click();
}

void TFormMaintainer::BitBtn2Click()
{
    // With no current row the button does nothing. Otherwise the person with the row's id is
    // toggled and the list is reloaded, keeping the row.
    if (currentRow() < 0)
        return;
    m_applications.toggleMaintainer(currentValue(QStringLiteral("id")).toInt());
    refreshKeepingRow();
}

void TFormMaintainer::BitBtn6Click()
{
    if (currentRow() < 0)
        return;
    // deleteMaintainer returns false when the person cannot be removed. The user is then told the
    // person is assigned, and the list is not refreshed.
    if (!m_applications.deleteMaintainer(currentValue(QStringLiteral("id")).toInt())) {
        Messages::information(QStringLiteral("Сопровождающий назначен.\n\rУдаление не возможно"));
        return;
    }
    refreshKeepingRow();
}

// After adding, the whole list is reloaded and the first row whose surname equals
// NameCase::my_ucfirst of the typed surname is selected. With two people of the same surname the
// earlier row wins. If no row matches, the selection stays as readData left it.
void TFormMaintainer::BitBtn5Click()
{
    TFormMaintainerEdit dialog(m_applications, QStringLiteral("Добавление в БД сопровождающего"), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const MunicipalApplications::Maintainer person = dialog.person();
    m_applications.addMaintainer(person);
    readData();
    const QString surname = NameCase::my_ucfirst(person.surname);
    for (int row = 0; row < model()->rowCount(); ++row) {
        if (model()->fieldValue(row, QStringLiteral("surname")).toString() == surname) {
            selectRow(row);
            break;
        }
    }
}

void TFormMaintainer::BitBtn3Click()
{
    const int row = currentRow();
    // An empty model also returns early, so currentValue is never read from a list with no rows.
    if (row < 0 || model()->rowCount() == 0)
        return;
    TFormMaintainerEdit dialog(m_applications, QStringLiteral("Редактирование реквизитов сопровождающего"), this);
    MunicipalApplications::Maintainer person;
    person.surname = currentValue(QStringLiteral("surname")).toString();
    person.name = currentValue(QStringLiteral("name")).toString();
    person.patronymic = currentValue(QStringLiteral("patronymic")).toString();
    person.educationalOrg = currentValue(QStringLiteral("educationalOrg")).toString();
    person.post = currentValue(QStringLiteral("post")).toString();
    person.eMail = currentValue(QStringLiteral("eMail")).toString();
    person.phone = currentValue(QStringLiteral("phone")).toString();
    // hotel is read from the hidden hotel1 column rather than the shown hotel column, because
    // setPerson expects 1 for a hotel.
    person.hotel = currentValue(QStringLiteral("hotel1")).toInt();
    person.dateIn = currentValue(QStringLiteral("dateIn")).toDate();
    person.dateOut = currentValue(QStringLiteral("dateOut")).toDate();
    dialog.setPerson(person);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The id is read again after the modal dialog closes. The dialog blocks the list while it is
    // open, so the current row is the one that was edited.
    m_applications.updateMaintainer(currentValue(QStringLiteral("id")).toInt(), dialog.person());
    refreshKeepingRow();
}

// The area name comes from the area id and goes into the second title row. The sheet starts with a
// running number column, then the shown list fields, with isActiveCRT last. The hidden id,
// isActive and hotel1 columns are left out. The file goes to the folder "Списки" through the
// ListWindow's exportSheet.
void TFormMaintainer::BitBtn4Click()
{
    const QString area = m_applications.areaName(m_applications.getAreaID());
    SheetLayout layout;
    layout.folder = QStringLiteral("Списки");
    layout.caption = QStringLiteral(" Сопровождающие ");
    layout.filePrefix = QStringLiteral(" Сопровождающие ");
    layout.titleRows = {QStringLiteral("Министерство образования Зарьянской области"),
                        QStringLiteral("Образовательный центр \"Кевран\"\n\rМуниципальное образование: ") + area,
                        QStringLiteral("Список сопровождающих")};
    const HAlign centre = HAlign::Centre;
    layout.columns = {
        {.heading = QStringLiteral("№ п/п"), .width = 4, .running = true, .alignment = centre},
        {.heading = QStringLiteral("Фамилия"), .width = 20, .field = QStringLiteral("surname")},
        {.heading = QStringLiteral("Имя"), .width = 20, .field = QStringLiteral("name")},
        {.heading = QStringLiteral("Отчество"), .width = 20, .field = QStringLiteral("patronymic")},
        {.heading = QStringLiteral("Место работы"), .width = 60, .field = QStringLiteral("educationalOrg")},
        {.heading = QStringLiteral("Должность"), .width = 30, .field = QStringLiteral("post")},
        {.heading = QStringLiteral("Электронная почта"), .width = 30, .field = QStringLiteral("eMail")},
        {.heading = QStringLiteral("№ телефона"), .width = 15, .field = QStringLiteral("phone")},
        {.heading = QStringLiteral("Нужна гостиница"), .width = 6, .field = QStringLiteral("hotel"), .alignment = centre},
        {.heading = QStringLiteral("Дата заезда"), .width = 10, .field = QStringLiteral("dateIn"), .alignment = centre},
        {.heading = QStringLiteral("Дата выезда"), .width = 10, .field = QStringLiteral("dateOut"), .alignment = centre},
        {.heading = QStringLiteral("Акт-ть"), .width = 6, .field = QStringLiteral("isActiveCRT"), .alignment = centre},
    };
    layout.rowHeights = {{2, 40}, {3, 40}};
    exportSheet(layout);
}
