/*
 * A dialog that edits one mentor record. It holds a kind chosen from a lookup over mentorType,
 * three name fields, place of work with a picker of schools in the user's area, post, phone and
 * e-mail. Values go in through setMentor and come out through mentor(), which normalises them.
 * While typing, examine() colours a field red and sets the save button from that one field alone.
 * The overridden accept() reruns the full checks, so the dialog closes as accepted only when they
 * pass.
 */
#include "UnitMentorEdit.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "text/NameCase.h"
#include "ui/ActionGuard.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/NameChecks.h"
#include "ui/UnitSchoolMO.h"
#include "ui/Widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Makes one entry for the form with its object name, a length limit through NameChecks, a hint
// through Widgets and placeholder text. The caller places it, and the parent widget owns it.
QLineEdit *field(QWidget *parent, const char *name, int maxLength, const QString &hint, const QString &placeholder)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    NameChecks::limitLength(edit, maxLength);
    Widgets::setHint(edit, hint);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// Applied to a field whose text fails the Latin-letter check; setting an empty style sheet removes
// it again.
const QString redField = QStringLiteral("QLineEdit { background: red; color: white; }");

} // namespace

bool TFormMentorEdit::hasLatin(const QString &text)
{
    // Returns what NameChecks::checkCyr reports for the text. Both examine() and checkParams()
    // treat true as a failure.
    return NameChecks::checkCyr(text);
}

TFormMentorEdit::TFormMentorEdit(TDataSC &dataModule, QWidget *parent) : QDialog(parent), m_dataModule(dataModule)
{
    setObjectName(QStringLiteral("FormMentorEdit"));
    setWindowTitle(QStringLiteral("Изменение сведений о наставнике"));
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);

    // reload() fills the list here, before setMentor tries to select a stored type key.
    m_type = new LookupCombo(dataModule, QStringLiteral("mentorType"), QStringLiteral("id"), QStringLiteral("namementor"), this);
    m_type->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_type->reload();
    m_surname = field(this, "EditSurName", 32,
                      QStringLiteral("Введите фамилию наставника на кириллице (русской раскладке клавиатуры). Латиница и цифры не допустимы. Разрешено использование дефиса"),
                      QStringLiteral("Введите фамилию наставника на кириллице - русской раскладке клавиатуры"));
    m_name = field(this, "EditName", 32,
                   QStringLiteral("Введите имя наставника на кириллице (русской раскладке клавиатуры). Латиница и цифры не допустимы. Разрешено использование дефиса"),
                   QStringLiteral("Введите имя наставника на кириллице - русской раскладке клавиатуры"));
    m_patronymic = field(this, "EditPatronymic", 32,
                         QStringLiteral("Введите отчество наставника на кириллице (русской раскладке клавиатуры). Латиница и цифры не допустимы. Разрешено использование дефиса"),
                         QStringLiteral("Введите отчество наставника на кириллице - русской раскладке клавиатуры"));
    m_placeOfwork = field(this, "EditPlaceOfwork", 128, QStringLiteral("Введите или выберите из списка место работы наставника"),
                          QStringLiteral("Введите или выберите из списка место работы наставника"));
    m_postWork = field(this, "EditPostWork", 64, QStringLiteral("Введите должность наставника"),
                       QStringLiteral("Введите должность наставника"));
    m_phone = field(this, "EditPhone", 32, QStringLiteral("Номер телефона наставника"),
                    QStringLiteral("Введите номер телефона наставника"));
    m_email = field(this, "EditEmail", 128, QStringLiteral("Адрес электронной почты наставника"),
                    QStringLiteral("Введите адрес электронной почты наставника"));

    auto *form = new QFormLayout;
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(m_type, 1);
    auto *star = new QLabel(QStringLiteral("*"), this);
    star->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    typeRow->addWidget(star);
    form->addRow(QStringLiteral("Тип наставника:"), typeRow);
    form->addRow(QStringLiteral("Фамилия:"), m_surname);
    form->addRow(QStringLiteral("Имя:"), m_name);
    form->addRow(QStringLiteral("Отчество:"), m_patronymic);
    auto *workRow = new QHBoxLayout;
    workRow->addWidget(m_placeOfwork, 1);
    auto *schools = Widgets::makeButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("..."),
                                        QStringLiteral("Список ОО (школ) Вашего муниципального образования для выбора места работы"));
    connect(schools, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { chooseSchool(); }); });
    workRow->addWidget(schools);
    schools->setAccessibleName(QStringLiteral("Выбрать место работы из списка школ"));
    form->addRow(QStringLiteral("Место работы:"), workRow);
    // Rows that hold more than the field: their captions name the fields all the same.
    if (auto *caption = qobject_cast<QLabel *>(form->labelForField(typeRow)))
        caption->setBuddy(m_type);
    if (auto *caption = qobject_cast<QLabel *>(form->labelForField(workRow)))
        caption->setBuddy(m_placeOfwork);
    form->addRow(QStringLiteral("Должность:"), m_postWork);
    form->addRow(QStringLiteral("Телефон:"), m_phone);
    form->addRow(QStringLiteral("E_Mail:"), m_email);
    layout->addLayout(form);
    auto *note = new QLabel(QStringLiteral("Примечание: Символом <span style=\"color:red\">*</span>Обозначены обязательные для ввода поля"), this);
    layout->addWidget(note);
    layout->addStretch(1);

    m_save = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Сохранить"),
                                 QStringLiteral("Сохранить в БД сведения о наставнике"));
    auto *cancel = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"),
                                       QStringLiteral("Отмена всех изменений и закрытие формы редактирования сведений"));
    // "Сохранить" goes through the overridden accept(), so the checks run before the dialog
    // closes. "Отмена" rejects without any checks.
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Each of these five entries is examined on its own text as it changes.
    for (QLineEdit *edit : {m_surname, m_name, m_patronymic, m_placeOfwork, m_postWork})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { examine(edit); });
    // Phone and e-mail are never checked for Latin letters. A change in either re-examines the
    // post field instead, so the save button keeps following the post.
    for (QLineEdit *edit : {m_phone, m_email})
        connect(edit, &QLineEdit::textChanged, this, [this] { examine(m_postWork); });
    Widgets::setFixedClientSize(this, 658, 404);
}

void TFormMentorEdit::examine(QLineEdit *edit)
{
    const QString text = edit->text();
    // The save button reflects only the field just examined: it is disabled when that text fails
    // the check or is empty. For example, clearing the patronymic disables saving until another
    // examined field gets valid text.
    const bool latin = hasLatin(text);
    edit->setStyleSheet(latin ? redField : QString());
    m_save->setEnabled(!latin && !text.isEmpty());
}

void TFormMentorEdit::setHeading(const QString &text)
{
    m_heading->setText(text);
}

void TFormMentorEdit::setMentor(const Mentor &mentor)
{
    // setCurrentKey reports failure for a type id missing from the list. In that case the first
    // entry is chosen, provided the list has any.
    if (!m_type->setCurrentKey(mentor.typeId) && m_type->count() > 0)
        m_type->setCurrentIndex(0);
    // Filling counts as typing: the button follows the post, examined last.
    m_surname->setText(mentor.surname);
    m_name->setText(mentor.name);
    m_patronymic->setText(mentor.patronymic);
    m_placeOfwork->setText(mentor.placeOfwork);
    m_postWork->setText(mentor.postWork);
    m_phone->setText(mentor.phone);
    m_email->setText(mentor.email);
    // setText emits textChanged only when the text differs, so an unchanged post would never be
    // examined. This call sets the button from the post whatever the fields held before.
    examine(m_postWork);
}

TFormMentorEdit::Mentor TFormMentorEdit::mentor() const
{
    Mentor m;
    m.typeId = m_type->currentKeyInt();
    m.surname = NameCase::my_ucfirst(m_surname->text());
    m.name = NameCase::my_ucfirst(m_name->text());
    m.patronymic = NameCase::my_ucfirst(m_patronymic->text());
    m.placeOfwork = m_placeOfwork->text().trimmed();
    m.postWork = m_postWork->text().trimmed();
    m.phone = m_phone->text().trimmed();
    m.email = m_email->text().trimmed();
    return m;
}

void TFormMentorEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The surname field gets the focus each time the dialog is shown.
    m_surname->setFocus();
}

bool TFormMentorEdit::checkParams()
{
    // The checks run in this order. The first failure shows its message, focuses its field and
    // stops. Text is trimmed before the Latin check.
    const QList<QPair<QLineEdit *, QString>> checks = {
        {m_surname, QStringLiteral("В фамилии используются недопустимые символы")},
        {m_name, QStringLiteral("В имени используются недопустимые символы")},
        {m_patronymic, QStringLiteral("В отчестве используются недопустимые символы")},
        {m_placeOfwork, QStringLiteral("В поле места работы используются недопустимые символы")},
        {m_postWork, QStringLiteral("В поле должности используются недопустимые символы")},
    };
    for (const auto &[edit, message] : checks) {
        if (hasLatin(edit->text().trimmed())) {
            Messages::error(message);
            edit->setFocus();
            return false;
        }
    }
    // The mentor's kind and surname are what the lists show; without them the row says nothing.
    if (!m_type->hasChoice()) {
        Messages::error(QStringLiteral("Не выбран тип наставника"));
        m_type->setFocus();
        return false;
    }
    if (m_surname->text().trimmed().isEmpty()) {
        Messages::error(QStringLiteral("Не указана фамилия наставника"));
        m_surname->setFocus();
        return false;
    }
    // fitColumns runs only after every named check has passed, and its result is the final answer.
    return NameChecks::fitColumns(this);
}

void TFormMentorEdit::accept()
{
    // When the checks fail, the dialog stays open with focus on the field that failed.
    if (checkParams())
        QDialog::accept();
}

void TFormMentorEdit::chooseSchool()
{
    // The user's area comes from GETareaUser by userID. schoolMO then lists the full names of the
    // schools in that area.
    Statement area(m_dataModule, QStringLiteral("GETareaUser"));
    area.bind(QStringLiteral("USERID"), m_dataModule.userID);
    area.open();
    Statement schools(m_dataModule, QStringLiteral("schoolMO"));
    schools.bind(QStringLiteral("AREAID"), area.value(QStringLiteral("areaID")));
    schools.open();
    QStringList lines;
    for (; !schools.eof(); schools.next())
        lines << schools.textValue(QStringLiteral("fullname"));
    // Both statements are closed before the picker runs.
    schools.close();
    area.close();
    // An empty optional means nothing was chosen, and the field keeps its text. A choice replaces
    // the text and, through textChanged, is examined like typing.
    if (const std::optional<QString> school = TFormSchoolMO::choose(this, lines, 1500))
        m_placeOfwork->setText(*school);
}
