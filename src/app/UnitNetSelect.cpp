#include "UnitNetSelect.h"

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
    m_internet->setChecked(true);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setToolTip(QStringLiteral("Назначить сеть для работы"));
    ok->setStatusTip(ok->toolTip());
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setToolTip(QStringLiteral("Отмена назначения и закрытие окна"));
    cancel->setStatusTip(cancel->toolTip());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TFormNetSelect::selectedNet() const
{
    return m_intranet->isChecked() ? 1 : 0;
}
