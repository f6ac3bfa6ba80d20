/*
 * Builds a modal dialog that picks one school class from 1 to 11 with radio buttons. The
 * constructor lays out a blue heading, a group of eleven radio buttons registered in a button
 * group with their class number as id, and Apply and Cancel buttons wired to accept and reject.
 * choose() sets the texts and the preset class, runs the dialog and reads the checked id back, so
 * that id is what links a button to the returned number.
 */
#include "UnitEditClassStudy.h"

#include "Widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormEditClassStudy::TFormEditClassStudy(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEditClassStudy"));
    setWindowTitle(QStringLiteral("Установить класс обучения"));

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    m_heading->setStyleSheet(QStringLiteral("color: blue;"));

    m_group = new QGroupBox(QStringLiteral("Класс обучения"), this);
    m_group->setObjectName(QStringLiteral("RadioGroup1"));
    m_buttons = new QButtonGroup(this);
    auto *grid = new QGridLayout(m_group);
    // Four columns, filled top to bottom as a radio group does.
    constexpr int columns = 4;
    // Ceiling division: 11 buttons over 4 columns gives 3 rows, so classes 1 to 3 fill the first
    // column, 4 to 6 the second, and 10 and 11 the last.
    constexpr int rows = (11 + columns - 1) / columns;
    for (int classNumber = 1; classNumber <= 11; ++classNumber) {
        auto *radio = new QRadioButton(QString::number(classNumber), m_group);
        radio->setObjectName(QStringLiteral("classStudy_%1").arg(classNumber));
        // The class number doubles as the button id, so button(n) and checkedId() map straight
        // between a class and its radio.
        m_buttons->addButton(radio, classNumber);
        // Example: class 5 goes to row (4 % 3) = 1, column (4 / 3) = 1, the middle of the second
        // column.
        grid->addWidget(radio, (classNumber - 1) % rows, (classNumber - 1) / rows);
    }

    m_apply = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Применить"),
                                  QStringLiteral("Установить класс обучения выбранному участнику"));
    m_apply->setDefault(true);
    QPushButton *cancel = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"),
                                              QStringLiteral("Отменить все изменения и закрыть окно редактирования"));
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_group, 1);
    layout->addLayout(buttons);
    // Comes after the layout is complete, because the fitted size is grown to the finished
    // layout's minimum.
    Widgets::setFixedClientSize(this, 645, 174);
}

void TFormEditClassStudy::setHeading(const QString &text)
{
    m_heading->setText(text);
}

void TFormEditClassStudy::setGroupCaption(const QString &caption)
{
    m_group->setTitle(caption);
}

void TFormEditClassStudy::setClass(int classNumber)
{
    // button() gives null for any id without a radio, so 0, negative numbers and 12 and up fall
    // through to clearing.
    if (QAbstractButton *button = m_buttons->button(classNumber)) {
        button->setChecked(true);
        return;
    }
    // No class: clear the group (exclusive groups keep one checked otherwise).
    m_buttons->setExclusive(false);
    for (QAbstractButton *button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

int TFormEditClassStudy::chosenClass() const
{
    // checkedId() is -1 when nothing is checked; clamping turns that into 0, the value for no
    // class.
    return std::max(0, m_buttons->checkedId());
}

std::optional<int> TFormEditClassStudy::choose(QWidget *parent, const Texts &texts, int currentClass)
{
    TFormEditClassStudy dialog(parent);
    if (!texts.title.isEmpty())
        dialog.setWindowTitle(texts.title);
    if (!texts.groupCaption.isEmpty())
        dialog.setGroupCaption(texts.groupCaption);
    dialog.setHeading(texts.heading);
    dialog.setClass(currentClass);
    // Accepting with no radio checked counts as a cancel, so a caller only ever gets a class from
    // 1 to 11.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenClass() == 0)
        return std::nullopt;
    return dialog.chosenClass();
}
