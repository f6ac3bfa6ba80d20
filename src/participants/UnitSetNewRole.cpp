/*
 * Builds the dialog that offers a user a new role: a centred heading, a lookup list filled by the
 * "GETrole" statement with the current role bound as its parameter, and buttons that accept or
 * reject. The caller reads the chosen role through roles() after exec returns.
 */
#include "UnitSetNewRole.h"

#include "ui/LookupCombo.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormSetNewRole::TFormSetNewRole(TDataSC &dataModule, int currentRole, const QString &heading, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSetNewRole"));
    setWindowTitle(QStringLiteral("Назначение новой роли пользователю"));
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(heading, this);
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    layout->addWidget(new QLabel(QStringLiteral("Новая роль:"), this));
    m_roles = new LookupCombo(dataModule, QStringLiteral("GETrole"), QStringLiteral("id"), QStringLiteral("name"), this);
    m_roles->setObjectName(QStringLiteral("DBLookupComboBox1"));
    Widgets::setHint(m_roles, QStringLiteral("Выбор новой роли для пользователя"));
    // The binder must be set before reload() reads the list; the lambda keeps its own copy of
    // currentRole, so a later re-read still binds the same value after the constructor has
    // returned.
    m_roles->setBinder([currentRole](Statement &statement) { statement.bind(QStringLiteral("SETROLEID"), currentRole); });
    m_roles->reload();
    // Picking the first row means a choice exists whenever the statement returned any role, which
    // the assign button's state below depends on.
    if (m_roles->count() > 0)
        m_roles->setCurrentIndex(0);
    layout->addWidget(m_roles);
    layout->addStretch(1);
    auto *assign = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Назначить"),
                                       QStringLiteral("Назначить выбранному пользователю новую роль в АИС"));
    // The state is set once, right after the read: when no role came back the dialog can only be
    // cancelled.
    assign->setEnabled(m_roles->hasChoice());
    auto *cancel = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"),
                                       QStringLiteral("Отмена всех изменений и закрытие окно назначения новой роли"));
    connect(assign, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(assign);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    Widgets::setFixedClientSize(this, 420, 170);
}
