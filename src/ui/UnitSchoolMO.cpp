/*
 * Builds a modal single-choice list: the caller supplies the lines and a client width and gets
 * back the text of the selected line. The Choose button and a double-click both accept the dialog;
 * choose() then reads the one selected item, and a cancel, no selection or an empty line all give
 * no result.
 */
#include "UnitSchoolMO.h"

#include "Widgets.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormSchoolMO::TFormSchoolMO(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSchoolMO"));
    setWindowTitle(QStringLiteral("Список ОО (школ) Вашего муниципального образования для выбора места работы"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setAccessibleName(QStringLiteral("Список школ муниципального образования"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_choose = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Выбрать"), QStringLiteral("Выбрать ОО (школу)"));
    m_choose->setDefault(true);
    QPushButton *cancel = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"),
                                              QStringLiteral("Отменить выбор и закрыть окно выбора"));
    connect(m_choose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click accepts just as the Choose button does; chosenLine() then reads whatever is
    // selected.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_choose);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // Default width only; choose() sets the caller's width again after filling the lines.
    setClientWidth(1126);
}

void TFormSchoolMO::setClientWidth(int width)
{
    // Only the width varies; the height stays 601, and both are scaled for the font and bounded by
    // the screen before being fixed.
    Widgets::setFixedClientSize(this, width, 601);
}

void TFormSchoolMO::setLines(const QStringList &lines)
{
    // Clearing first keeps a second call from adding to the earlier lines.
    m_list->clear();
    m_list->addItems(lines);
}

QString TFormSchoolMO::chosenLine() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    // Single selection leaves at most one item here; with none, the empty string stands for no
    // choice.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

std::optional<QString> TFormSchoolMO::choose(QWidget *parent, const QStringList &lines, int clientWidth)
{
    TFormSchoolMO picker(parent);
    picker.setLines(lines);
    picker.setClientWidth(clientWidth);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString line = picker.chosenLine();
    // An empty line counts as no choice, the same as Cancel.
    if (line.isEmpty())
        return std::nullopt;
    return line;
}
