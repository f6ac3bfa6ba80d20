#include "UnitEmergencyAppend.h"

#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Helpers.h"
#include "ui/ActionGuard.h"
#include "ui/Messages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include "ui/Widgets.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormEmergencyAppend::TFormEmergencyAppend(TDataSC *dataModule, QWidget *parent)
    : QWidget(parent), m_dataModule(dataModule), m_registration(*dataModule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Экстренная регистрация участника"));
    resize(Widgets::scaled(this, 635), Widgets::scaled(this, 432));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(16);
    setFont(tahoma);

    auto *notice = new QLabel(QStringLiteral("Многие функции контроля отключены в этом режиме. Используйте настоящий режим только в самом крайнем случае!"), this);
    notice->setObjectName(QStringLiteral("Label7"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("color: blue;"));

    auto *classBox = new QGroupBox(QStringLiteral("Класс обучения"), this);
    classBox->setObjectName(QStringLiteral("RadioClassStudy"));
    auto *classGrid = new QGridLayout(classBox);
    m_classGroup = new QButtonGroup(this);
    for (int cls = 1; cls <= 11; ++cls) {
        auto *radio = new QRadioButton(QString::number(cls), classBox);
        radio->setObjectName(QStringLiteral("RadioClass_%1").arg(cls));
        m_classGroup->addButton(radio, cls);
        // Four columns, filled down each column first.
        classGrid->addWidget(radio, (cls - 1) % 3, (cls - 1) / 3);
    }
    m_classGroup->button(1)->setChecked(true);

    auto *fields = new QGridLayout;
    m_surname = addField(fields, 0, QStringLiteral("EditSurName"), QStringLiteral("Фамилия:"), 64,
                         QStringLiteral("Введите фамилию на кириллице - русской раскладке клавиатуры"), true);
    m_name = addField(fields, 1, QStringLiteral("EditName"), QStringLiteral("Имя:"), 64,
                      QStringLiteral("Введите имя на кириллице - русской раскладке клавиатуры"), true);
    m_patronymic = addField(fields, 2, QStringLiteral("EditPatronymic"), QStringLiteral("Отчество:"), 64,
                            QStringLiteral("Введите отчество на кириллице - русской раскладке клавиатуры"), true);
    m_email = addField(fields, 3, QStringLiteral("EditEMail"), QStringLiteral("E-Mail (Логин):"), 128,
                       QStringLiteral("Логин - адрес электронной почты (E-Mail)"), true);
    m_password = addField(fields, 4, QStringLiteral("EditPassword"), QStringLiteral("Пароль:"), 25,
                          QStringLiteral("Введите пароль участника или сгенерируйте кнопкой справа"), true);
    m_phone = addField(fields, 5, QStringLiteral("EditPhone"), QStringLiteral("Телефон:"), 14,
                       QStringLiteral("Номер телефона (На выбор: участника, родителей, законного представителя)"), false);
    auto *generate = Widgets::makeButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("..."),
                                QStringLiteral("Сгенерировать случайный пароль"));
    generate->setMaximumWidth(32);
    generate->setAccessibleName(QStringLiteral("Сгенерировать случайный пароль"));
    fields->addWidget(generate, 4, 3);
    connect(generate, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { SpeedButton1Click(); }); });

    auto *note = new QLabel(QStringLiteral("Символм * обозначены поля обязательные для ввода"), this);
    note->setObjectName(QStringLiteral("Label8"));
    QFont small = note->font();
    small.setPixelSize(13);
    note->setFont(small);
    note->setStyleSheet(QStringLiteral("color: red;"));

    auto *close = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                             QStringLiteral("Закрыть окно добавления участников"));
    auto *registerButton = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Зарегистрировать"),
                                      QStringLiteral("Добавить в БД нового пользователя"));
    connect(close, &QPushButton::clicked, this, [this] { Widgets::closeChildWindow(this); });
    connect(registerButton, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { BitBtn2Click(); }); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(close);
    bottom->addStretch();
    bottom->addWidget(registerButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(notice);
    layout->addWidget(classBox);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(bottom);
}

QLineEdit *TFormEmergencyAppend::addField(QGridLayout *grid, int row, const QString &objectName, const QString &label,
                                          int maxLength, const QString &placeholder, bool mandatory)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    edit->setPlaceholderText(placeholder);
    auto *caption = new QLabel(label, this);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0, Qt::AlignRight);
    grid->addWidget(edit, row, 1);
    if (mandatory) {
        auto *star = new QLabel(QStringLiteral("*"), this);
        star->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        grid->addWidget(star, row, 2);
    }
    return edit;
}

int TFormEmergencyAppend::classStudy() const
{
    return m_classGroup->checkedId();
}

EmergencyRegistration::Pupil TFormEmergencyAppend::pupil() const
{
    EmergencyRegistration::Pupil p;
    p.classStudy = classStudy();
    p.surname = m_surname->text();
    p.name = m_name->text();
    p.patronymic = m_patronymic->text();
    p.email = m_email->text();
    p.password = m_password->text();
    p.phone = m_phone->text();
    return p;
}

void TFormEmergencyAppend::SpeedButton1Click()
{
    m_password->setText(Helpers::generatePassword(6));
}

bool TFormEmergencyAppend::checkParams()
{
    using Field = EmergencyRegistration::Field;
    const Field missing = EmergencyRegistration::firstMissing(pupil());
    if (missing == Field::None)
        return true;
    Messages::error(EmergencyRegistration::missingMessage(missing));
    QLineEdit *const edits[] = {nullptr, m_surname, m_name, m_patronymic, m_email, m_password};
    edits[static_cast<int>(missing)]->setFocus();
    return false;
}

bool TFormEmergencyAppend::ExistsMail(const QString &login)
{
    return m_registration.loginExists(login);
}

void TFormEmergencyAppend::BitBtn2Click()
{
    if (!checkParams())
        return;
    if (ExistsMail(m_email->text().trimmed())) {
        Messages::error(QStringLiteral("Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо."));
        m_email->setFocus();
        return;
    }
    try {
        m_registration.registerPupil(pupil());
    } catch (const AppError &e) {
        // Nothing was kept: the reason follows the fixed text.
        Messages::error(QStringLiteral("Ошибка регистрации.\n\r") + e.message());
        return;
    }
    Messages::information(QStringLiteral("Участник ") + m_surname->text() + QStringLiteral(" успешно зарегистрирован в БД"));
}
