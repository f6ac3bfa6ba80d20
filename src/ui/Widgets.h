#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Small pieces every window builds the same way.
namespace Widgets {

// A hint shows as the tooltip and on the main window's hint line.
void setHint(QWidget *widget, const QString &hint);

// The font of a window as the system sets it: a family at a size in pixels.
void setPixelFont(QWidget *widget, const QString &family, int pixelSize);

QPushButton *makeButton(QWidget *parent, const QString &objectName, const QString &caption, const QString &hint);

// The label of a field, as a screen reader says it and as its Alt shortcut moves to it: the
// label whose buddy the field is, else the label just before the field in the layout that holds
// it (it becomes the field's buddy then); nullptr when there is none.
QLabel *labelOf(QWidget *field);

// Sizes in the system's descriptions are pixels for a small 8-point font. Scaled by the font
// the widget uses, what they were made to show fits again.
double fontScale(const QWidget *widget);
int scaled(const QWidget *widget, int pixels);
// A dialog of fixed size: the given client size scaled, never larger than the screen it opens on.
void setFixedClientSize(QWidget *dialog, int width, int height);

// Closes the child window the widget is the content of (its sub-window of the main window),
// or the widget itself when it stands alone.
void closeChildWindow(QWidget *widget);

}
