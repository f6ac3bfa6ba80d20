/*
 * A fixed-size modal choice between two networks, shown as two radio buttons in one group with
 * Internet checked at the start. OK accepts and "Отмена" rejects. N157Click reads selectedNet only
 * after exec returns Accepted.
 */
#include "UnitNetSelect.h"

#include "ui/Widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormNetSelect::TFormNetSelect(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormNetSelect"));
    setWindowTitle(QStringLiteral("Выбор сети"));

    auto *group = new QGroupBox(QStringLiteral("Сеть:"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto *columns = new QHBoxLayout(group);
    m_internet = new QRadioButton(QStringLiteral("Интернет"), group);
    m_internet->setObjectName(QStringLiteral("RadioGroup1Item0"));
    m_intranet = new QRadioButton(QStringLiteral("Интрасеть \"Кевран\""), group);
    m_intranet->setObjectName(QStringLiteral("RadioGroup1Item1"));
    columns->addWidget(m_internet);
    columns->addWidget(m_intranet);
    // Both buttons share the group as parent, so they exclude each other; selectedNet stays 0
    // unless the user picks the intranet.
    m_internet->setChecked(true);

    auto *ok = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"), QStringLiteral("Назначить сеть для работы"));
    // As the default button, OK is what Enter presses in the dialog.
    ok->setDefault(true);
    auto *cancel = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QStringLiteral("Отмена назначения и закрытие окна"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TFormNetSelect::selectedNet() const
{
    // 1 only when the intranet button is checked, 0 otherwise; N157Click passes it to changeNET.
    return m_intranet->isChecked() ? 1 : 0;
}
