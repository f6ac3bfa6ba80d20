/*
 * Builds a dialog that edits one participant's status and score. The caller seeds it, runs exec(),
 * and after Accepted reads statusId() and result(). Apply closes the dialog only when the score is
 * blank or a number; Cancel rejects it.
 */
#include "UnitCreateRatingFinalEdit.h"

#include "core/LocalNumber.h"
#include "schoolstage/RatingRule.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// statusId is the row's current status. result is that row's score, which may be null.
TFormCreateRatingFinalEdit::TFormCreateRatingFinalEdit(TDataSC &dataModule, const QString &nameStatus, const QString &fio,
                                                       int statusId, const QVariant &result, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCreateRatingFinalEdit"));
    setWindowTitle(QStringLiteral("Редактирование (изменение) результата и статуса"));
    Widgets::setPixelFont(this, QStringLiteral("Tahoma"), 16);

    auto *status = new QLabel(nameStatus, this);
    status->setObjectName(QStringLiteral("Label1"));
    status->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(fio, this);
    name->setObjectName(QStringLiteral("Label2"));
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("color: blue;"));

    m_status = new LookupCombo(dataModule, QStringLiteral("GETstatus"), QStringLiteral("id"), QStringLiteral("nameStatus"), this);
    m_status->setObjectName(QStringLiteral("DBLookupComboBox1"));
    Widgets::setHint(m_status, QStringLiteral("Назначение нового статуса участнику"));
    // The status list is loaded before the key is set, so setCurrentKey has entries to search.
    m_status->reload();
    m_status->setCurrentKey(statusId);
    m_result = new QLineEdit(this);
    m_result->setObjectName(QStringLiteral("Edit1"));
    Widgets::setHint(m_result, QStringLiteral("Ввод значения результата"));
    // A null score shows an empty field. Any other score is shown through
    // RatingRule::formatNumber.
    m_result->setText(result.isNull() ? QString() : RatingRule::formatNumber(result.toDouble()));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Статус участника:"), this), 0, 0);
    fields->addWidget(m_status, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Результат:"), this), 1, 0);
    fields->addWidget(m_result, 1, 1);

    auto *apply = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Применить"),
                                      QStringLiteral("Записать в БД изменения"));
    auto *cancel = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"),
                                       QStringLiteral("Отмена всех внеченных изменений и закрытие окна"));
    connect(apply, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addWidget(name);
    layout->addLayout(fields);
    Widgets::labelOf(m_result); // "Результат:" names the field
    layout->addLayout(buttons);
    Widgets::setFixedClientSize(this, 480, 200);
}

// Focus goes to the score once the dialog is on screen, after the base show handling.
void TFormCreateRatingFinalEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_result->setFocus();
}

int TFormCreateRatingFinalEdit::statusId() const
{
    return m_status->currentKeyInt();
}

// A blank field gives a null double, which clears the score. A number gives its value. Anything
// else gives an invalid QVariant, which BitBtn1Click checks for.
QVariant TFormCreateRatingFinalEdit::result() const
{
    if (m_result->text().trimmed().isEmpty())
        return QVariant(QMetaType::fromType<double>());
    const std::optional<double> value = RatingRule::parseNumber(m_result->text());
    return value ? QVariant(*value) : QVariant();
}

// The dialog is accepted only with a valid result. Otherwise it stays open with the focus on the
// score.
void TFormCreateRatingFinalEdit::BitBtn1Click()
{
    // A wrong score keeps the dialog open, so that nothing typed is lost.
    if (!result().isValid()) {
        Messages::error(LocalNumber::decimalProblem(QStringLiteral("Результат"), m_result->text()));
        m_result->setFocus();
        return;
    }
    accept();
}
