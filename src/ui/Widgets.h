#pragma once

#include <QString>

class QPushButton;
class QWidget;

// Small pieces every window builds the same way.
namespace Widgets {

// A hint shows as the tooltip and on the main window's hint line.
void setHint(QWidget *widget, const QString &hint);

QPushButton *makeButton(QWidget *parent, const QString &objectName, const QString &caption, const QString &hint);

}
