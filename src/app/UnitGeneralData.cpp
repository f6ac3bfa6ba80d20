/*
 * Edits the coordinator's surname, name, patronymic and mobile phone, and shows the e-mail login
 * as read-only text. addNameField builds the three name fields, and every edit re-judges the
 * changed field through CheckSymbol, which enables or disables Save. Save runs accept, which
 * closes the dialog only when checkParams finds every name filled, passing checkCyr, and fitting
 * the columns. Callers fill the dialog with setData and read the values back after it is accepted.
 */
#include "UnitGeneralData.h"

#include "ui/Messages.h"
#include "ui/NameChecks.h"
#include "ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString starred(const QString &label)
{
    // QLabel shows this markup as a red star after the label's text.
    return label + QStringLiteral(" <span style=\"color:red\">*</span>");
}

} // namespace

TFormGeneralData::TFormGeneralData(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGeneralData"));
    setWindowTitle(QStringLiteral("Редактирование основных личных данных школьного координатора"));
    m_fields = new QGridLayout;

    m_surname = addNameField(QStringLiteral("Editsurname"), QStringLiteral("Фамилия:"),
        QStringLiteral("Введите свою фамилию на кириллице (русской раскладке клавиатуры). Латиница и цифры не допустимы. Разрешено использование дефиса"),
        QStringLiteral("Введите свою фамилию на кириллице - русской раскладке клавиатуры"), 0);
    m_name = addNameField(QStringLiteral("Editname"), QStringLiteral("Имя:"),
        QStringLiteral("Введите своё имя на кириллице - русской раскладке клавиатуры. Латиница и цифры не допустимы. Разрешено использование дефиса"),
        QStringLiteral("Введите своё имя на кириллице - русской раскладке клавиатуры"), 1);
    // The patronymic gets no hint, because an empty hint is skipped, but it is still starred and
    // checkParams still requires it.
    m_patronymic = addNameField(QStringLiteral("Editpatronymic"), QStringLiteral("Отчество:"), QString(),
        QStringLiteral("Введите своё отчество на кириллице - русской раскладке клавиатуры"), 2);

    m_fields->addWidget(new QLabel(QStringLiteral("E-Mail (Логин):"), this), 3, 0);
    m_email = new QLabel(this);
    m_email->setObjectName(QStringLiteral("LabelEmail"));
    m_fields->addWidget(m_email, 3, 1);

    m_fields->addWidget(new QLabel(QStringLiteral("№ сотового телефона (На выбор:\r\nличный, любой другой контактный):"), this), 4, 0);
    m_phone = new QLineEdit(this);
    m_phone->setObjectName(QStringLiteral("EditPhone"));
    m_phone->setAccessibleName(QStringLiteral("№ сотового телефона"));
    // "(+7)" is part of the value; "_" marks a place still empty.
    m_phone->setInputMask(QStringLiteral("(+7)0000000000;_"));
    m_phone->setPlaceholderText(QStringLiteral("10 последних цифр номера телефона"));
    Widgets::setHint(m_phone, QStringLiteral("Введите номер телефона (10 последних цифр номера телефона)"));
    m_fields->addWidget(m_phone, 4, 1);

    auto *note = new QLabel(QStringLiteral("Примечание: Символом <span style=\"color:red\">*</span>Обозначены обязательные для ввода поля"), this);
    note->setObjectName(QStringLiteral("LabelNote"));
    note->setAccessibleName(QStringLiteral("Примечание: Символом * Обозначены обязательные для ввода поля"));

    m_save = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Сохранить"), QStringLiteral("Сохранить в БД внесенные изменения"));
    m_save->setDefault(true);
    auto *cancel = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QStringLiteral("Отмена"));
    cancel->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(buttons);
    Widgets::setFixedClientSize(this, 1014, 322);
}

QLineEdit *TFormGeneralData::addNameField(const QString &objectName, const QString &label, const QString &hint,
                                          const QString &placeholder, int row)
{
    auto *caption = new QLabel(starred(label), this);
    // Screen readers get the words, not the markup that colours the star.
    caption->setAccessibleName(label + QStringLiteral(" *"));
    auto *field = new QLineEdit(this);
    // The colon is dropped from the accessible name: "Фамилия:" becomes "Фамилия (обязательное
    // поле)".
    field->setAccessibleName(QString(label).remove(QLatin1Char(':')) + QStringLiteral(" (обязательное поле)"));
    field->setObjectName(objectName);
    NameChecks::limitLength(field, NameChecks::personNameLength);
    field->setPlaceholderText(placeholder);
    if (!hint.isEmpty())
        Widgets::setHint(field, hint);
    caption->setBuddy(field);
    // Save's state follows whichever field changed last: a good character typed in one field
    // enables Save again, even if another field was judged bad before.
    connect(field, &QLineEdit::textChanged, this, [this, field] { CheckSymbol(field); });
    m_fields->addWidget(caption, row, 0);
    m_fields->addWidget(field, row, 1);
    return field;
}

void TFormGeneralData::setData(const QString &surname, const QString &name, const QString &patronymic,
                               const QString &phone, const QString &email)
{
    // setText on each name field fires textChanged, so after setData, Save's state follows the
    // patronymic, the last name field set; the phone field has no such connection.
    m_email->setText(email);
    m_surname->setText(surname);
    m_name->setText(name);
    m_patronymic->setText(patronymic);
    m_phone->setText(phone);
}

QString TFormGeneralData::surname() const { return m_surname->text(); }
QString TFormGeneralData::name() const { return m_name->text(); }
QString TFormGeneralData::patronymic() const { return m_patronymic->text(); }
// Only the phone is trimmed here; the names come back exactly as typed, and checkParams trims them
// only for its own checks.
QString TFormGeneralData::phone() const { return m_phone->text().trimmed(); }

bool TFormGeneralData::checkCyr(const QString &text)
{
    return NameChecks::checkCyr(text);
}

bool TFormGeneralData::checkParams()
{
    // Each row pairs a field with its message for an empty text and its message for bad
    // characters. The first failing field, in the order surname, name, patronymic, is reported and
    // given the focus, and checking stops there.
    const struct { QLineEdit *field; const char16_t *empty; const char16_t *latin; } checks[] = {
        {m_surname, u"Не введена фамилия", u"В фамилии используются недопустимые символы"},
        {m_name, u"Не введено имя", u"В имени используются недопустимые символы"},
        {m_patronymic, u"Не введено отчество", u"В отчестве используются недопустимые символы"},
    };
    for (const auto &check : checks) {
        const QString text = check.field->text().trimmed();
        // A text of only spaces is empty after trimming and gets the empty-field message first. A
        // true result from checkCyr counts as a failure and picks the bad-characters message.
        const char16_t *failure = text.isEmpty() ? check.empty : checkCyr(text) ? check.latin : nullptr;
        if (failure) {
            Messages::error(QString::fromUtf16(failure));
            check.field->setFocus();
            return false;
        }
    }
    // Only when all three fields pass does NameChecks::fitColumns judge the dialog, and its result
    // is the result here.
    return NameChecks::fitColumns(this);
}

void TFormGeneralData::CheckSymbol(QLineEdit *field)
{
    // The last character decides, as the field is judged while it is typed.
    m_save->setEnabled(NameChecks::CheckSymbol(field));
}

void TFormGeneralData::accept()
{
    // Because accept is overridden, Enter on the default Save button also goes through the checks;
    // when they fail, the dialog stays open with the failing field focused.
    if (checkParams())
        QDialog::accept();
}

void TFormGeneralData::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_surname->setFocus();
}
