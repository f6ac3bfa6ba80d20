/*
 * Builds the school-requisites dialog and the static command that drives it. N13Click loads the
 * record for dataModule.schoolID through SchoolRequisites::load, fills the widgets with setRecord,
 * runs the dialog modally, and on acceptance stores record() through SchoolRequisites::save.
 * accept() is the gate: it runs SchoolRequisites::check on the collected record and keeps the
 * dialog open until check reports no failing field. A save that raises AppError ends in an error
 * message; success ends in an information message.
 */
#include "UnitListSchoolAdminEdit.h"

#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A multi-line field of fixed, scaled height. Tab moves focus instead of typing a tab, so the
// dialog can be walked through by keyboard.
QPlainTextEdit *makeMemo(QWidget *parent, const char *name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    memo->setFixedHeight(Widgets::scaled(memo, 70));
    // At most 250 characters, as the column holds.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString text = memo->toPlainText();
        // setPlainText inside the handler emits textChanged again, but the second pass finds
        // exactly 250 characters and stops, so there is no loop. Pasting 300 characters keeps the
        // first 250, and moveCursor puts the caret back at the end after the text is replaced.
        if (text.size() > 250) {
            memo->setPlainText(text.left(250));
            memo->moveCursor(QTextCursor::End);
        }
    });
    return memo;
}

}

TFormListSchoolAdminEdit::TFormListSchoolAdminEdit(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormListSchoolAdminEdit"));
    setWindowTitle(QStringLiteral("Редактирование реквизитов образовательной организации"));
    Widgets::setPixelFont(this, QStringLiteral("Tahoma"), 16);

    m_name = makeMemo(this, "Memo1");
    m_fullName = makeMemo(this, "Memo2");
    m_adress = makeMemo(this, "Memo3");
    m_adress->setPlaceholderText(QString::fromUtf8(SchoolRequisites::undefinedText));

    auto *group = new QGroupBox(QStringLiteral("Статус ОО:"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    m_status = new QButtonGroup(this);
    auto *groupLayout = new QHBoxLayout(group);
    const QStringList kinds = {QStringLiteral("Городская"), QStringLiteral("Сельская")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto *radio = new QRadioButton(kinds.at(i), group);
        radio->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        // Ids start at 1, so "Городская" is 1 and "Сельская" is 2, matching statusID. No button
        // has id 0, so 0 can stand for "none chosen" in record() and setRecord.
        m_status->addButton(radio, i + 1);
        groupLayout->addWidget(radio, 1);
    }

    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("Edit1"));
    m_email->setMaxLength(64);
    m_email->setPlaceholderText(QString::fromUtf8(SchoolRequisites::undefinedText));
    m_phone = new QLineEdit(this);
    m_phone->setObjectName(QStringLiteral("Edit2"));
    m_phone->setMaxLength(32);
    m_phone->setPlaceholderText(QString::fromUtf8(SchoolRequisites::undefinedText));

    auto *ok = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Изменить"),
                                   QStringLiteral("Внести изменения в БД"));
    ok->setDefault(true);
    auto *cancel = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"),
                                       QStringLiteral("Отмена всех внесенных изменений и закрытие окна редактирования"));
    connect(ok, &QPushButton::clicked, this, &TFormListSchoolAdminEdit::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    // Close rows, as the dialog was laid out: its size holds the fields at their heights.
    layout->setSpacing(3);
    layout->addWidget(new QLabel(QStringLiteral("Краткое наименование ОО:"), this));
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(QStringLiteral("Полное наименование ОО:"), this));
    layout->addWidget(m_fullName);
    layout->addWidget(new QLabel(QStringLiteral("Адрес ОО:"), this));
    layout->addWidget(m_adress);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("Адрес электронной почты (E-Mail):"), this));
    layout->addWidget(m_email);
    layout->addWidget(new QLabel(QStringLiteral("№ телефона ОО:"), this));
    layout->addWidget(m_phone);
    // Each field is named by the label above it.
    for (QWidget *field : std::initializer_list<QWidget *>{m_name, m_fullName, m_adress, m_email, m_phone})
        Widgets::labelOf(field);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    Widgets::setFixedClientSize(this, 723, 461);
    m_name->setFocus();
}

void TFormListSchoolAdminEdit::setRecord(const SchoolRecord &record)
{
    m_name->setPlainText(record.name);
    m_fullName->setPlainText(record.fullname);
    m_adress->setPlainText(record.adress);
    m_email->setText(record.email);
    m_phone->setText(record.phone);
    // A statusID with no button, such as 0, clears every button. An exclusive group will not let
    // its checked button be unchecked, so exclusivity is turned off for the loop and turned back
    // on afterwards.
    if (QAbstractButton *button = m_status->button(record.statusID)) {
        button->setChecked(true);
    } else {
        m_status->setExclusive(false);
        for (QAbstractButton *b : m_status->buttons())
            b->setChecked(false);
        m_status->setExclusive(true);
    }
}

SchoolRecord TFormListSchoolAdminEdit::record() const
{
    SchoolRecord record;
    record.name = m_name->toPlainText();
    record.fullname = m_fullName->toPlainText();
    record.adress = m_adress->toPlainText();
    record.email = m_email->text();
    record.phone = m_phone->text();
    // checkedId() is -1 when nothing is checked, and max turns that into 0. A checked "Сельская"
    // gives 2.
    record.statusID = std::max(0, m_status->checkedId());
    return record;
}

void TFormListSchoolAdminEdit::accept()
{
    QString message;
    // check returns the first field that fails and fills message. Field::None means the record
    // passed.
    const SchoolRequisites::Field field = SchoolRequisites::check(record(), &message);
    if (field != SchoolRequisites::Field::None) {
        Messages::error(message);
        // Focus moves to the failing widget. Any field value without a case here leaves focus
        // where it was.
        switch (field) {
        case SchoolRequisites::Field::Name: m_name->setFocus(); break;
        case SchoolRequisites::Field::FullName: m_fullName->setFocus(); break;
        case SchoolRequisites::Field::Adress: m_adress->setFocus(); break;
        case SchoolRequisites::Field::Status:
            if (!m_status->buttons().isEmpty())
                m_status->buttons().constFirst()->setFocus();
            break;
        default: break;
        }
        return;
    }
    QDialog::accept();
}

void TFormListSchoolAdminEdit::N13Click(TDataSC &dataModule, QWidget *parent)
{
    // The dialog is a stack object, so it is still alive after exec() and record() can be read
    // from it. If the load fails, it is never shown.
    TFormListSchoolAdminEdit dialog(parent);
    const std::optional<SchoolRecord> record = SchoolRequisites::load(dataModule, dataModule.schoolID);
    if (!record) {
        Messages::error(QStringLiteral("Образовательная организация не найдена в БД"));
        return;
    }
    dialog.setRecord(*record);
    dialog.m_name->setFocus();
    // Because accept() closes only after check passes, a record that reaches save has already
    // passed check.
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        // The record is read from the widgets after exec, so it holds the user's edits rather than
        // the loaded values.
        SchoolRequisites::save(dataModule, dataModule.schoolID, dialog.record());
    } catch (const AppError &) {
        Messages::error(QStringLiteral("При изменении реквизитов ОО возникла ошибка"));
        return;
    }
    Messages::information(QStringLiteral("Данные обновлены"));
}
