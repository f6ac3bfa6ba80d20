/*
 * Registers a school-stage expert: the person fields come from RegistrationWindow, plus one
 * checkbox per subject. fillSubject builds the checkboxes from "viewSubjects" and stores each
 * subject's id in the box's object name. expert() gathers the typed fields and the ids of the
 * checked boxes. On registration, registerChecked first runs checkParam, which reports the first
 * missing item. It then runs m_registration.registerExpert, and the success message appears only
 * when registerChecked returns true.
 */
#include "UnitRegistrExpert.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"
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
    : RegistrationWindow(QStringLiteral("Регистрация экспертов школьного этапа олимпиад"), parent), m_dataModule(dataModule),
      m_registration(*dataModule)
{
    Widgets::setClientSize(this, 720, 640);

    QGridLayout *fields = addPersonFields({
        {"Editsurname", QStringLiteral("Фамилия:"), 64, QStringLiteral("Фамилия эксперта"),
         QStringLiteral("Поле для ввода фамилии эксперта. Не может быть пустым")},
        {"Editname", QStringLiteral("Имя:"), 64, QStringLiteral("Имя эксперта"),
         QStringLiteral("Поле для ввода имени эксперта. Не может быть пустым")},
        {"Editpatronymic", QStringLiteral("Отчество:"), 64, QStringLiteral("Отчество эксперта"),
         QStringLiteral("Поле для ввода отчества эксперта. Не может быть пустым")},
        {"EditEMail", QStringLiteral("E-Mail (Логин):"), 128, QStringLiteral("E-Mail (он же логин)"),
         QStringLiteral("Поле для ввода электронной почты эксперта. Не может быть пустым")},
        {"EditPassword", QStringLiteral("Пароль:"), 25, QStringLiteral("Поле для ввода пароля"),
         QStringLiteral("Поле для ввода пароля")},
        {"EditPhone", QStringLiteral("Tелефон:"), 32, QStringLiteral("Номер контактного телефона"),
         QStringLiteral("Необходимо указать контактный телефона")},
    });
    // The password field hides what is typed.
    m_password->setEchoMode(QLineEdit::Password);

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
    // The trailing stretch is added first, and fillSubject inserts each box before it, so the
    // boxes stay packed at the top of the scroll area.
    m_subjectLayout = new QVBoxLayout(inner);
    m_subjectLayout->addStretch();
    scroll->setWidget(inner);
    auto *subjectLayout = new QVBoxLayout(subjectBox);
    subjectLayout->addWidget(scroll);

    QHBoxLayout *bottom = addButtonRow(QStringLiteral("Закрыть окно регистрации"),
                                       QStringLiteral("Внести в БД сведения об эксперте"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addWidget(subjectBox, 1);
    layout->addLayout(bottom);

    fillSubject();
}

void TFormRegistrExpert::fillSubject()
{
    // The old boxes are deleted first, so calling fillSubject again rebuilds the list instead of
    // duplicating it.
    qDeleteAll(m_subjects);
    m_subjects.clear();
    Statement subjects(*m_dataModule, QStringLiteral("viewSubjects"));
    subjects.open();
    for (; !subjects.eof(); subjects.next()) {
        const QString name = subjects.textValue(QStringLiteral("name"));
        auto *box = new QCheckBox(name);
        // The subject id is kept in the object name, for example "check_12", and expert() reads it
        // back from there.
        box->setObjectName(QStringLiteral("check_") + QString::number(subjects.intValue(QStringLiteral("id"))));
        box->setCursor(Qt::PointingHandCursor);
        Widgets::setHint(box, QStringLiteral("Выбрать предметную обрасть ") + name);
        // Inserting at count() - 1 puts each box just above the stretch, in query order.
        m_subjectLayout->insertWidget(m_subjectLayout->count() - 1, box);
        m_subjects << box;
    }
    subjects.close();
}

void TFormRegistrExpert::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimised window.
    // Focus moves to the surname only on a show made by the program, so a restore keeps the user's
    // place.
    if (!event->spontaneous())
        m_surname->setFocus();
}

ExpertRegistration::Expert TFormRegistrExpert::expert() const
{
    ExpertRegistration::Expert e;
    readPerson(e);
    for (const QCheckBox *box : m_subjects) {
        // "check_12".section('_', 1) gives "12", so subject 12 is added.
        if (box->isChecked())
            e.subjects << box->objectName().section(QLatin1Char('_'), 1).toInt();
    }
    return e;
}

bool TFormRegistrExpert::checkParam()
{
    // Whatever ExpertRegistration::firstMissing finds in the gathered data goes to reportMissing,
    // whose result decides whether registration continues.
    return reportMissing(ExpertRegistration::firstMissing(expert()));
}

void TFormRegistrExpert::BitBtn2Click()
{
    // The message names the expert by the surname as typed.
    if (registerChecked([this] { return checkParam(); }, m_registration, [this] { m_registration.registerExpert(expert()); }))
        Messages::information(QStringLiteral("Пользователь ") + m_surname->text() + QStringLiteral(" успешно зарегистрирован в БД"));
}
