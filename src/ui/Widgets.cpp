#include "Widgets.h"

#include <QPushButton>

void Widgets::setHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

QPushButton *Widgets::makeButton(QWidget *parent, const QString &objectName, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    setHint(button, hint);
    return button;
}
