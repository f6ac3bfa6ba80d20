#include "UnitRegistrExpert.h"

#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "ui/ActionGuard.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

TFormRegistrExpert::TFormRegistrExpert(TDataSC *dataModule, QWidget *parent)
    : QWidget(parent), m_dataModule(dataModule), m_registration(*dataModule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Регистрация экспертов школьного этапа олимпиад"));
    resize(720, 640);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(16);
    setFont(tahoma);

    auto *fields = new QGridLayout;
    m_surname = addField(fields, 0, QStringLiteral("Editsurname"), QStringLiteral("Фамилия:"), 64,
                         QStringLiteral("Фамилия эксперта"),
                         QStringLiteral("Поле для ввода фамилии эксперта. Не может быть пустым"), true);
    m_name = addField(fields, 1, QStringLiteral("Editname"), QStringLiteral("Имя:"), 64, QStringLiteral("Имя эксперта"),
                      QStringLiteral("Поле для ввода имени эксперта. Не может быть пустым"), true);
    m_patronymic = addField(fields, 2, QStringLiteral("Editpatronymic"), QStringLiteral("Отчество:"), 64,
                            QStringLiteral("Отчество эксперта"),
                            QStringLiteral("Поле для ввода отчества эксперта. Не может быть пустым"), true);
    m_email = addField(fields, 3, QStringLiteral("EditEMail"), QStringLiteral("E-Mail (Логин):"), 128,
                       QStringLiteral("E-Mail (он же логин)"),
                       QStringLiteral("Поле для ввода электронной почты эксперта. Не может быть пустым"), true);
    m_password = addField(fields, 4, QStringLiteral("EditPassword"), QStringLiteral("Пароль:"), 25,
                          QStringLiteral("Поле для ввода пароля"), QStringLiteral("Поле для ввода пароля"), true);
    m_password->setEchoMode(QLineEdit::Password);
    m_phone = addField(fields, 5, QStringLiteral("EditPhone"), QStringLiteral("Tелефон:"), 32,
                       QStringLiteral("Номер контактного телефона"),
                       QStringLiteral("Необходимо указать контактный телефона"), false);

    auto *note = new QLabel(QStringLiteral("<span style=\"color:blue\">Знаком </span><span style=\"color:red\"><b>*</b></span>"
                                           "<span style=\"color:blue\"> oбозначены обязательные для ввода поля</span>"),
                            this);
    note->setObjectName(QStringLiteral("Label8"));
    QFont small = note->font();
    small.setPixelSize(13);
    note->setFont(small);

    auto *subjectBox = new QGroupBox(QStringLiteral("Предметные области:"), this);
    auto *scroll = new QScrollArea(subjectBox);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget(scroll);
    m_subjectLayout = new QVBoxLayout(inner);
    m_subjectLayout->addStretch();
    scroll->setWidget(inner);
    auto *subjectLayout = new QVBoxLayout(subjectBox);
    subjectLayout->addWidget(scroll);

    auto *close = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                                      QStringLiteral("Закрыть окно регистрации"));
    auto *registerButton = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Зарегистрировать"),
                                               QStringLiteral("Внести в БД сведения об эксперте"));
    connect(close, &QPushButton::clicked, this, [this] { Widgets::closeChildWindow(this); });
    connect(registerButton, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { BitBtn2Click(); }); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(close);
    bottom->addStretch();
    bottom->addWidget(registerButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addWidget(subjectBox, 1);
    layout->addLayout(bottom);

    fillSubject();
}

QLineEdit *TFormRegistrExpert::addField(QGridLayout *grid, int row, const QString &objectName, const QString &label,
                                        int maxLength, const QString &placeholder, const QString &hint, bool mandatory)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    edit->setPlaceholderText(placeholder);
    Widgets::setHint(edit, hint);
    auto *caption = new QLabel(label, this);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0, Qt::AlignRight);
    grid->addWidget(edit, row, 1);
    auto *star = new QLabel(mandatory ? QStringLiteral("*") : QString(), this);
    star->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    grid->addWidget(star, row, 2);
    return edit;
}

void TFormRegistrExpert::fillSubject()
{
    qDeleteAll(m_subjects);
    m_subjects.clear();
    Statement subjects(*m_dataModule, QStringLiteral("viewSubjects"));
    subjects.open();
    for (; !subjects.eof(); subjects.next()) {
        const QString name = subjects.textValue(QStringLiteral("name"));
        auto *box = new QCheckBox(name);
        box->setObjectName(QStringLiteral("check_") + QString::number(subjects.intValue(QStringLiteral("id"))));
        box->setCursor(Qt::PointingHandCursor);
        Widgets::setHint(box, QStringLiteral("Выбрать предметную обрасть ") + name);
        m_subjectLayout->insertWidget(m_subjectLayout->count() - 1, box);
        m_subjects << box;
    }
    subjects.close();
}

void TFormRegistrExpert::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_surname->setFocus();
}

ExpertRegistration::Expert TFormRegistrExpert::expert() const
{
    ExpertRegistration::Expert e;
    e.surname = m_surname->text();
    e.name = m_name->text();
    e.patronymic = m_patronymic->text();
    e.email = m_email->text();
    e.password = m_password->text();
    e.phone = m_phone->text();
    for (const QCheckBox *box : m_subjects) {
        if (box->isChecked())
            e.subjects << box->objectName().section(QLatin1Char('_'), 1).toInt();
    }
    return e;
}

bool TFormRegistrExpert::checkParam()
{
    using Field = ExpertRegistration::Field;
    const Field missing = ExpertRegistration::firstMissing(expert());
    if (missing == Field::None)
        return true;
    Messages::error(ExpertRegistration::missingMessage(missing));
    QLineEdit *const edits[] = {nullptr, nullptr, m_surname, m_name, m_patronymic, m_email, m_password};
    if (QLineEdit *edit = edits[static_cast<int>(missing)])
        edit->setFocus();
    return false;
}

void TFormRegistrExpert::BitBtn2Click()
{
    if (!checkParam())
        return;
    if (m_registration.loginExists(m_email->text().trimmed())) {
        Messages::error(QStringLiteral("Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо."));
        m_email->setFocus();
        return;
    }
    try {
        m_registration.registerExpert(expert());
    } catch (const AppError &e) {
        // Nothing was kept: the reason follows the fixed text.
        Messages::error(QStringLiteral("Ошибка регистрации.\n\r") + e.message());
        return;
    }
    Messages::information(QStringLiteral("Пользователь ") + m_surname->text() + QStringLiteral(" успешно зарегистрирован в БД"));
}
