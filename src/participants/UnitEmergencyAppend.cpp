/*
 * Builds a form for registering one pupil by hand. The pupil's class is picked from eleven radio
 * buttons, the person fields are laid out by RegistrationWindow, and a button fills the password
 * with a generated one. The data module is wrapped in an EmergencyRegistration member, and both
 * the login lookup and the final write go through it. On the register button, the typed values are
 * gathered into a Pupil and checked for missing fields. They are then passed to registerChecked
 * together with the write, and a success message follows only when that call returns true.
 */
#include "UnitEmergencyAppend.h"

#include "crypto/RandomPassword.h"
#include "data/AUnitDataSC.h"
#include "ui/ActionGuard.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormEmergencyAppend::TFormEmergencyAppend(TDataSC *dataModule, QWidget *parent)
    : RegistrationWindow(QStringLiteral("Экстренная регистрация участника"), parent), m_registration(*dataModule)
{
    Widgets::setClientSize(this, 635, 432);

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
        // Each button's id is its class number, so checkedId() gives 1 to 11 with no offset. The
        // cell is row (cls - 1) % 3 and column (cls - 1) / 3, so class 5 lands at row 1, column 1
        // and class 11 at row 1, column 3.
        m_classGroup->addButton(radio, cls);
        // Four columns, filled down each column first.
        classGrid->addWidget(radio, (cls - 1) % 3, (cls - 1) / 3);
    }
    // Class 1 starts checked, and a QButtonGroup is exclusive by default, so a button stays
    // checked and classStudy() does not fall back to QButtonGroup's -1 for no selection.
    m_classGroup->button(1)->setChecked(true);

    QGridLayout *fields = addPersonFields({
        {"EditSurName", QStringLiteral("Фамилия:"), 64,
         QStringLiteral("Введите фамилию на кириллице - русской раскладке клавиатуры"), {}},
        {"EditName", QStringLiteral("Имя:"), 64, QStringLiteral("Введите имя на кириллице - русской раскладке клавиатуры"), {}},
        {"EditPatronymic", QStringLiteral("Отчество:"), 64,
         QStringLiteral("Введите отчество на кириллице - русской раскладке клавиатуры"), {}},
        {"EditEMail", QStringLiteral("E-Mail (Логин):"), 128, QStringLiteral("Логин - адрес электронной почты (E-Mail)"), {}},
        {"EditPassword", QStringLiteral("Пароль:"), 25,
         QStringLiteral("Введите пароль участника или сгенерируйте кнопкой справа"), {}},
        {"EditPhone", QStringLiteral("Телефон:"), 14,
         QStringLiteral("Номер телефона (На выбор: участника, родителей, законного представителя)"), {}},
    });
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

    QHBoxLayout *bottom = addButtonRow(QStringLiteral("Закрыть окно добавления участников"),
                                       QStringLiteral("Добавить в БД нового пользователя"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(notice);
    layout->addWidget(classBox);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(bottom);
}

int TFormEmergencyAppend::classStudy() const
{
    return m_classGroup->checkedId();
}

EmergencyRegistration::Pupil TFormEmergencyAppend::pupil() const
{
    EmergencyRegistration::Pupil p;
    // The class comes from the radio group, and readPerson fills the rest of p from the person
    // entries.
    p.classStudy = classStudy();
    readPerson(p);
    return p;
}

void TFormEmergencyAppend::SpeedButton1Click()
{
    m_password->setText(RandomPassword::generatePassword(6));
}

bool TFormEmergencyAppend::checkParams()
{
    // firstMissing inspects a freshly built Pupil, and reportMissing turns its answer into the
    // boolean returned here as the check.
    return reportMissing(EmergencyRegistration::firstMissing(pupil()));
}

bool TFormEmergencyAppend::ExistsMail(const QString &login)
{
    return m_registration.loginExists(login);
}

void TFormEmergencyAppend::BitBtn2Click()
{
    // registerChecked takes the check and the write as separate callbacks. The success message,
    // which names the surname as typed, appears only when it returns true.
    if (registerChecked([this] { return checkParams(); }, m_registration, [this] { m_registration.registerPupil(pupil()); }))
        Messages::information(QStringLiteral("Участник ") + m_surname->text() + QStringLiteral(" успешно зарегистрирован в БД"));
}
