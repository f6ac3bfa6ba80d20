/*
 * Pairs a surname search list of pupils on the left with an edit form of their additional data on
 * the right. Moving to a row empties the form, fills it from GeneralDataApp and keeps the values
 * as read in m_read. "Сохранить" validates the form with checkParams, then gives StaleCheck::save
 * two steps: one re-reads the row with GeneralDataAppLock and lists columns another window
 * changed, the other writes with UPDGeneralDataApp. Empty optional text fields and blank dates are
 * written as NULL; combo boxes store item indexes, with the class offset by one. m_rowId stays -1
 * while no pupil is loaded, which blocks saving.
 */
#include "UnitEmergencyAdd.h"

#include "core/AppError.h"
#include "data/StaleCheck.h"
#include "data/Statement.h"

#include <tuple>

#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "ui/GridModel.h"
#include "ui/ActionGuard.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/NameChecks.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>


namespace {

// A date picker shows an empty date as a blank: its minimum date stands for "not given".
const QDate noDate(1900, 1, 1);

// Returns what NameChecks::checkCyr returns; checkParams rejects a field whenever this is true.
bool hasLatin(const QString &text)
{
    return NameChecks::checkCyr(text);
}

// Builds a named line edit with a hint and placeholder; a maxLength of 0 leaves the length
// unlimited, as for СНИЛС and ИНН.
QLineEdit *textField(QWidget *parent, const char *name, int maxLength, const QString &hint, const QString &placeholder)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        NameChecks::limitLength(edit, maxLength);
    Widgets::setHint(edit, hint);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// Builds a named combo box from fixed items; the hint also serves as placeholder text, shown while
// no item is chosen (index -1).
QComboBox *choiceList(QWidget *parent, const char *name, const QStringList &items, const QString &hint)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    Widgets::setHint(combo, hint);
    combo->setPlaceholderText(hint);
    return combo;
}

// A field that may stay empty: empty means not given (NULL), as before it was filled.
QVariant optionalText(const QLineEdit *edit)
{
    // A typed null QString, so the bound parameter is NULL of string type rather than an empty
    // string.
    return edit->text().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(edit->text());
}

// The columns "Сохранить" writes.
QStringList savedColumns()
{
    // These keys must match the column names in saveClick's values list, because m_read is filled
    // and looked up by them.
    return {QStringLiteral("citizenship"), QStringLiteral("gender"), QStringLiteral("classStudy"),
            QStringLiteral("birthday"), QStringLiteral("snils"), QStringLiteral("INN"),
            QStringLiteral("usersTypeDocID"), QStringLiteral("seriesDoc"), QStringLiteral("numberDoc"),
            QStringLiteral("issuedData"), QStringLiteral("issued"), QStringLiteral("ovz")};
}

// The minimum date noDate is shown as a single space, so an unset date looks blank and the picker
// can't go below it.
QDateEdit *datePicker(QWidget *parent, const char *name, const QString &hint)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    edit->setMinimumDate(noDate);
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(noDate);
    Widgets::setHint(edit, hint);
    return edit;
}

} // namespace

TFormEmergencyAdd::TFormEmergencyAdd(TDataSC *dataModule, QWidget *parent)
    : SurnameSearchWindow(dataModule, QStringLiteral("searchUser4"), true, parent)
{
    setObjectName(QStringLiteral("FormEmergencyAdd"));
    setWindowTitle(QStringLiteral("Дополнительные сведения об участнике"));
    Widgets::setClientSize(this, 1119, 586);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно редактирования"));
    setColumns({{.field = QStringLiteral("id"), .visible = false},
                {.field = QStringLiteral("surname"), .title = QStringLiteral("Фамилия"), .width = 120},
                {.field = QStringLiteral("nameP"), .title = QStringLiteral("Имя"), .width = 120},
                {.field = QStringLiteral("patronymic"), .title = QStringLiteral("Отчество"), .width = 120},
                {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .alignment = Qt::AlignCenter}});

    // Splits the window, with the grid on the left and a titled panel on the right; every form
    // widget is parented to the panel's widget.
    QVBoxLayout *panel = splitGrid(Qt::Horizontal, QStringLiteral("Участники"),
                                   QStringLiteral("Дополнительные сведения выбранного участника"), 639);
    QWidget *right = panel->parentWidget();
    auto *form = new QFormLayout;
    // Adds one form row: the stretched control, then a fixed-width star label. The star is red for
    // mandatory fields and empty for the others, so all controls end at the same width.
    const auto add = [&](const QString &label, QWidget *control, bool mandatory) {
        auto *row = new QHBoxLayout;
        row->addWidget(control, 1);
        auto *star = new QLabel(mandatory ? QStringLiteral("*") : QString(), right);
        star->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        star->setMinimumWidth(Widgets::scaled(right, 10));
        row->addWidget(star);
        form->addRow(label, row);
        // The field is named by its caption (the caption's buddy), a mandatory one says so.
        if (auto *caption = qobject_cast<QLabel *>(form->itemAt(form->rowCount() - 1, QFormLayout::LabelRole)->widget()))
            caption->setBuddy(control);
        if (mandatory)
            control->setAccessibleName(QString(label).remove(QLatin1Char(':')) + QStringLiteral(" (обязательное поле)"));
    };
    m_citizenship = textField(right, "Editcitizenship", 32, QStringLiteral("Ввод гражданства"), QStringLiteral("Ввод гражданства"));
    // A new form starts with "РФ", but selectPupil clears it and reloads it from the chosen row.
    m_citizenship->setText(QStringLiteral("РФ"));
    m_gender = choiceList(right, "ComboBoxgender", {QStringLiteral("Ж"), QStringLiteral("М")},
                          QStringLiteral("Выбор гендерной принадлежности (пол)"));
    // Preselects "М". The index is what gets saved: 0 for "Ж", 1 for "М".
    m_gender->setCurrentIndex(1);
    QStringList classes;
    // Classes 1 to 11 sit at indexes 0 to 10: selectPupil subtracts one from the stored class, and
    // saveClick adds it back.
    for (int c = 1; c <= 11; ++c)
        classes << QString::number(c);
    m_classStudy = choiceList(right, "ComboBoxclassStudy", classes, QStringLiteral("Выбор класса обучения"));
    m_birthday = datePicker(right, "Datebirthday", QStringLiteral("Ввод даты Вашего рождения в формате dd-mm-yyyy"));
    m_snils = textField(right, "MaskEditsnils", 0,
                        QStringLiteral("Ввод номера СНИЛС в формате XXX-XXX-XXX XX, где X - цифры 0 до 9"),
                        QStringLiteral("Ввод номера СНИЛС в формате XXX-XXX-XXX XX, где X - цифры 0 до 9"));
    // The mask takes digits only, shown as XXX-XXX-XXX XX with "_" for blanks. hasAcceptableInput
    // stays false until all 11 digits are typed.
    m_snils->setInputMask(QStringLiteral("000-000-000 00;_"));
    m_inn = textField(right, "Editinn", 0, QStringLiteral("Введите индивидуальный номер налогоплательщика (ИНН)"),
                      QStringLiteral("номер ИНН"));
    m_typeDoc = new LookupCombo(*dataModule, QStringLiteral("TypeDoc"), QStringLiteral("id"), QStringLiteral("nameDoc"), right);
    m_typeDoc->setObjectName(QStringLiteral("ComboBoxTypeDoc"));
    Widgets::setHint(m_typeDoc, QStringLiteral("Выберите тип документа, удостоверяющего личность"));
    // Loads the document types from TypeDoc, with id as key and nameDoc as text, before any pupil
    // is shown.
    m_typeDoc->reload();
    m_seriesDoc = textField(right, "EditseriesDoc", 16, QStringLiteral("Введите серию документа, удостоверяющего личность"),
                            QStringLiteral("Серия документа"));
    m_numberDoc = textField(right, "EditnumberDoc", 16, QStringLiteral("Введите номер документа, удостоверяющего личность"),
                            QStringLiteral("Номер документа"));
    m_issuedData = datePicker(right, "DateissuedData",
                              QStringLiteral("Ввод даты выдачи документа, удостоверяющего личность, в формате dd-mm-yyyy"));
    m_issued = textField(right, "Editissued", 128,
                         QStringLiteral("Ввод организации, выдавшей документ, удостоверяющего личность"),
                         QStringLiteral("Ввод организации, выдавшей документ, удостоверяющего личность"));
    m_ovz = choiceList(right, "ComboBoxovz", {QStringLiteral("НЕТ"), QStringLiteral("ДА")},
                       QStringLiteral("Наличие ограниченных возможностей здоровья (ОВЗ)"));
    // Replaces the placeholder that choiceList took from the hint with a shorter one.
    m_ovz->setPlaceholderText(QStringLiteral("Наличие ОВЗ"));

    add(QStringLiteral("Гражданство:"), m_citizenship, true);
    add(QStringLiteral("Пол:"), m_gender, true);
    add(QStringLiteral("Класс обучения:"), m_classStudy, true);
    add(QStringLiteral("Дата рождения:"), m_birthday, true);
    add(QStringLiteral("Номер СНИЛС:"), m_snils, true);
    add(QStringLiteral("ИНН:"), m_inn, false);
    add(QStringLiteral("Документ подтверждающий лчность:"), m_typeDoc, true);
    add(QStringLiteral("Серия документа:"), m_seriesDoc, false);
    add(QStringLiteral("Номер документа:"), m_numberDoc, false);
    add(QStringLiteral("Дата выдачи документа:"), m_issuedData, false);
    add(QStringLiteral("Кем выдан документ:"), m_issued, false);
    add(QStringLiteral("Наличие ограниченных возможностей:"), m_ovz, true);
    panel->addLayout(form);
    auto *note = new QLabel(QStringLiteral("Примечание: Символом * Обозначены обязательные для ввода поля"), right);
    note->setWordWrap(true);
    panel->addWidget(note);
    m_save = Widgets::makeButton(right, QStringLiteral("BitBtnSave"), QStringLiteral("Сохранить"),
                                 QStringLiteral("Сохранить в БД изменения"));
    // Nothing to write until a pupil is loaded.
    m_save->setEnabled(false);
    // The save runs through ActionGuard::run; saveClick's bool result is not used here.
    connect(m_save, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { saveClick(); }); });
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(m_save);
    panel->addLayout(saveRow);
    panel->addStretch(1);

    // A click goes on to the form; keys keep the focus in the list.
    connect(grid(), &QTableView::clicked, this, [this] { m_citizenship->setFocus(); });
}

// Every change of the current row, by mouse or by keys, reloads the form.
void TFormEmergencyAdd::rowChanged(int row)
{
    selectPupil(row);
}

void TFormEmergencyAdd::setDate(QDateEdit *edit, const QVariant &value)
{
    const QDate date = value.toDate();
    // A null or invalid value shows as blank through noDate.
    edit->setDate(date.isValid() ? date : noDate);
}

QVariant TFormEmergencyAdd::dateValue(const QDateEdit *edit) const
{
    // The blank date noDate is written as a typed null QDate, that is NULL; any other date is
    // written as itself.
    return edit->date() == noDate ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(edit->date());
}

void TFormEmergencyAdd::selectPupil(int row)
{
    // Never the previous pupil's data beside another pupil's row: the form is emptied first.
    m_rowId = -1;
    m_read.clear();
    m_pupilName.clear();
    m_save->setEnabled(false);
    for (QLineEdit *edit : {m_citizenship, m_snils, m_inn, m_seriesDoc, m_numberDoc, m_issued})
        edit->clear();
    for (QComboBox *box : {m_gender, m_classStudy, m_ovz})
        box->setCurrentIndex(-1);
    m_typeDoc->setCurrentIndex(-1);
    setDate(m_birthday, QVariant());
    setDate(m_issuedData, QVariant());
    // An out-of-range row, such as -1 after the list empties, leaves the form blank with saving
    // disabled.
    if (row < 0 || row >= model()->rowCount())
        return;
    Statement data(dataModule(), QStringLiteral("GeneralDataApp"));
    data.bind(QStringLiteral("USERSID"), model()->fieldValue(row, QStringLiteral("id")));
    data.open();
    // If the pupil has no data row, the form stays empty and m_rowId stays -1, so nothing can be
    // saved.
    if (data.eof())
        return;
    m_citizenship->setText(data.textValue(QStringLiteral("citizenship")));
    // Gender and ОВЗ are stored as item indexes, and NULL shows as no choice.
    m_gender->setCurrentIndex(data.isNull(QStringLiteral("gender")) ? -1 : data.intValue(QStringLiteral("gender")));
    // A stored class of 7 selects index 6, item "7"; a stored 0 gives index -1, a blank box.
    m_classStudy->setCurrentIndex(data.intValue(QStringLiteral("classStudy")) - 1);
    setDate(m_birthday, data.value(QStringLiteral("birthday")));
    m_snils->setText(data.textValue(QStringLiteral("snils")));
    m_inn->setText(data.textValue(QStringLiteral("INN")));
    // A key not found among the types clears the choice instead of keeping an earlier one.
    if (!m_typeDoc->setCurrentKey(data.value(QStringLiteral("usersTypeDocID"))))
        m_typeDoc->setCurrentIndex(-1);
    m_seriesDoc->setText(data.textValue(QStringLiteral("seriesDoc")));
    m_numberDoc->setText(data.textValue(QStringLiteral("numberDoc")));
    setDate(m_issuedData, data.value(QStringLiteral("issuedData")));
    m_issued->setText(data.textValue(QStringLiteral("issued")));
    m_ovz->setCurrentIndex(data.isNull(QStringLiteral("ovz")) ? -1 : data.intValue(QStringLiteral("ovz")));
    // This is the id of the data row, not the user id from the grid, and saving targets it.
    m_rowId = data.intValue(QStringLiteral("id"));
    m_read.clear();
    // Keeps the values as read, column by column, so saving can tell which ones another window
    // changed since.
    for (const QString &column : savedColumns())
        m_read.insert(column, data.value(column));
    m_pupilName = pupilName(row);
    // Saving is enabled only now, once a pupil is fully loaded.
    m_save->setEnabled(true);
}

bool TFormEmergencyAdd::fail(QWidget *control, const QString &message)
{
    // Shows the error, moves focus to the offending control and returns false, so each check can
    // end with return fail(...).
    Messages::error(message);
    control->setFocus();
    return false;
}

bool TFormEmergencyAdd::snilsControlSumValid(const QString &digits)
{
    // Only an 11-digit string is checked; any other length fails.
    if (digits.size() != 11)
        return false;
    const int number = digits.left(9).toInt();
    // Numbers up to 001-001-998 carry no control sum and pass: "00100199800" is accepted whatever
    // its last two digits.
    if (number <= 1001998)
        return true;
    int sum = 0;
    // The first nine digits are weighted 9 down to 1 from the left. For 112-233-445 95 the sum is
    // 1·9+1·8+2·7+2·6+3·5+3·4+4·3+4·2+5·1 = 95.
    for (int i = 0; i < 9; ++i)
        sum += digits.at(i).digitValue() * (9 - i);
    // A sum above 101 is taken modulo 101, and 100 or 101 gives control 0. Otherwise the sum
    // itself must equal the last two digits, so 95 matches "95" and the number passes.
    while (sum > 101)
        sum %= 101;
    const int control = (sum == 100 || sum == 101) ? 0 : sum;
    return control == digits.right(2).toInt();
}

bool TFormEmergencyAdd::checkParams()
{
    // Checks run field by field in form order and stop at the first failure, which focuses that
    // field.
    const QString citizenship = m_citizenship->text().trimmed();
    if (citizenship.isEmpty())
        return fail(m_citizenship, QStringLiteral("Не указано гражанство"));
    if (hasLatin(citizenship))
        return fail(m_citizenship, QStringLiteral("Поле гражданство содержит недопустимые символы"));
    const QString gender = m_gender->currentText().trimmed();
    if (gender.isEmpty())
        return fail(m_gender, QStringLiteral("Не выбрана гендерная принадлежность (пол)"));
    if (hasLatin(gender))
        return fail(m_gender, QStringLiteral("Поле выбора пола содержатся недопустимые символы"));
    const QString classStudy = m_classStudy->currentText().trimmed();
    if (classStudy.isEmpty())
        return fail(m_classStudy, QStringLiteral("Не указан класс обучения"));
    if (hasLatin(classStudy))
        return fail(m_classStudy, QStringLiteral("Поле класс обучения содержит недопустимые символы"));
    QString snils = m_snils->text();
    snils.remove(QLatin1Char('-'));
    // Once the dashes are dropped, a text of only spaces counts as no СНИЛС.
    if (snils.trimmed().isEmpty())
        return fail(m_snils, QStringLiteral("Не введен СНИЛС"));
    // A number with digits missing or one that fails its control sum is a typing error.
    QString digits = snils;
    digits.remove(QLatin1Char(' '));
    // The mask must be fully filled and exactly 11 digits must remain before the control sum is
    // checked.
    if (!m_snils->hasAcceptableInput() || digits.size() != 11)
        return fail(m_snils, QStringLiteral("Номер СНИЛС введен не полностью: нужны все 11 цифр в формате XXX-XXX-XXX XX"));
    if (!snilsControlSumValid(digits))
        return fail(m_snils, QStringLiteral("Номер СНИЛС введен с ошибкой: не сходится контрольное число"));
    const QDate today = AppEnvironment::today();
    // An unset date (noDate) passes; only a set date later than today fails.
    if (m_birthday->date() != noDate && m_birthday->date() > today)
        return fail(m_birthday, QStringLiteral("Дата рождения не может быть позже сегодняшней даты"));
    if (hasLatin(m_seriesDoc->text().trimmed()))
        return fail(m_seriesDoc, QStringLiteral("В поле серия документа используются недопустимые символы"));
    if (m_issuedData->date() != noDate && m_issuedData->date() > today)
        return fail(m_issuedData, QStringLiteral("Дата выдачи документа не может быть позже сегодняшней даты"));
    if (hasLatin(m_issued->text().trimmed()))
        return fail(m_issued, QStringLiteral("В поле организации выдавшей документ используются недопустимые символы"));
    const QString ovz = m_ovz->currentText().trimmed();
    if (ovz.isEmpty())
        return fail(m_ovz, QStringLiteral("Не указано наличие ОВЗ"));
    if (hasLatin(ovz))
        return fail(m_ovz, QStringLiteral("Поле наличие ОВЗ содержит недопустимые символы"));
    // All checks in this method have passed, so the result of NameChecks::fitColumns on the window
    // decides.
    return NameChecks::fitColumns(this);
}

QString TFormEmergencyAdd::shownValue(const QString &column, const QVariant &value) const
{
    // NULL shows as an empty string, so NULL and an empty text compare as equal.
    if (value.isNull())
        return {};
    // Dates and date-times compare by day as dd.MM.yyyy, so a QDateTime from the database matches
    // the QDate from the picker.
    if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Gender and ОВЗ indexes show as their item text, so 1 shows as "М"; an out-of-range index
    // falls through to the plain number.
    if (column == QLatin1String("gender") && value.toInt() >= 0 && value.toInt() < m_gender->count())
        return m_gender->itemText(value.toInt());
    if (column == QLatin1String("ovz") && value.toInt() >= 0 && value.toInt() < m_ovz->count())
        return m_ovz->itemText(value.toInt());
    return value.toString();
}

bool TFormEmergencyAdd::saveClick()
{
    // With no loaded pupil or a failed check, nothing is written.
    if (m_rowId < 0 || !checkParams())
        return false;
    // What the save writes, column by column, with the names the question uses.
    const QList<std::tuple<QString, QString, QVariant>> values = {
        {QStringLiteral("citizenship"), QStringLiteral("Гражданство"), m_citizenship->text()},
        {QStringLiteral("gender"), QStringLiteral("Пол"), m_gender->currentIndex()},
        {QStringLiteral("classStudy"), QStringLiteral("Класс обучения"), m_classStudy->currentIndex() + 1},
        {QStringLiteral("birthday"), QStringLiteral("Дата рождения"), dateValue(m_birthday)},
        {QStringLiteral("snils"), QStringLiteral("СНИЛС"), m_snils->text()},
        {QStringLiteral("INN"), QStringLiteral("ИНН"), optionalText(m_inn)},
        {QStringLiteral("usersTypeDocID"), QStringLiteral("Тип документа"),
         m_typeDoc->hasChoice() ? m_typeDoc->currentKey() : QVariant(QMetaType(QMetaType::Int))},
        {QStringLiteral("seriesDoc"), QStringLiteral("Серия документа"), optionalText(m_seriesDoc)},
        {QStringLiteral("numberDoc"), QStringLiteral("Номер документа"), optionalText(m_numberDoc)},
        {QStringLiteral("issuedData"), QStringLiteral("Дата выдачи"), dateValue(m_issuedData)},
        {QStringLiteral("issued"), QStringLiteral("Кем выдан"), optionalText(m_issued)},
        {QStringLiteral("ovz"), QStringLiteral("ОВЗ"), m_ovz->currentIndex()},
    };
    // Another window may have saved this pupil since the row was read here: writing every column
    // as the window always did would put back the values it still shows. So the save looks at
    // the row first, in its transaction, and asks when it changed.
    const auto changed = [&]() -> QList<StaleCheck::ChangedValue> {
        // Re-reads the row by m_rowId; if the row is missing, AppError is thrown with the message
        // that nothing was saved.
        Statement now(dataModule(), QStringLiteral("GeneralDataAppLock"));
        now.bind(QStringLiteral("ID"), m_rowId);
        now.open();
        if (now.eof())
            throw AppError(QStringLiteral("Сведения об обучающемся удалены из БД. Изменения не сохранены."));
        QList<StaleCheck::ChangedValue> changes;
        for (const auto &[column, label, value] : values) {
            const QString held = shownValue(column, now.value(column));
            // A column is reported only when the stored value differs both from what was read and
            // from what is about to be written. If the form read "РФ", still shows "РФ" and the
            // row now holds another value, it is reported; if the form also shows that new value,
            // the two saves agree and nothing is asked.
            if (held != shownValue(column, m_read.value(column)) && held != shownValue(column, value))
                changes.append({label, held, shownValue(column, value)});
        }
        return changes;
    };
    const auto write = [&] {
        Statement update(dataModule(), QStringLiteral("UPDGeneralDataApp"));
        for (const auto &[column, label, value] : values)
            update.bind(column.toUpper(), value);
        update.bind(QStringLiteral("ID"), m_rowId);
        update.exec();
    };
    // StaleCheck::save gets the check, the write and Messages::question for asking; when it
    // returns false, m_read is left as it was.
    if (!StaleCheck::save(dataModule(), changed, write, &Messages::question))
        return false;
    // The written values become the new read state, so a second save compares against them and not
    // the values loaded earlier.
    for (const auto &[column, label, value] : values)
        m_read.insert(column, value);
    // m_pupilName, set when the pupil was loaded, names the pupil in the confirmation.
    Messages::information(QStringLiteral("Данные обновлены.\n\rОбучающийся: ") + m_pupilName);
    return true;
}
