#pragma once

#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QScrollArea;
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

// Sizes in the system's descriptions are logical pixels for the program's font (Tahoma,
// 16 pixels). A bigger font scales them, so what they were made to show fits again; a smaller
// one leaves them as they are.
double fontScale(const QWidget *widget);
int scaled(const QWidget *widget, int pixels);

// How a window takes its size. A window opens at its own size (the description's, scaled)
// wherever the room holds it, grown to what its controls need; where the room is smaller, it
// takes the room and its contents scroll inside, each control at least at its minimum.
//
// A resizable window's own size: call in its constructor instead of resize().
void setClientSize(QWidget *window, int width, int height);
// A dialog of fixed size: the given client size scaled, grown to its contents' minimum, never
// larger than the room on the screen it opens on (its contents scroll inside then).
void setFixedClientSize(QWidget *dialog, int width, int height);
// The room for a window of its own on the screen it opens on: the screen's available area
// (without task bars and docks) less the window's frame.
QSize screenRoom(const QWidget *window);
// The size a window opens at in `room`: its own size grown to its contents' minimum, bounded
// by the room. When the contents' minimum does not fit, they are put into a scroll area first.
QSize fitInto(QWidget *window, QSize wanted, QSize room);
// A window of its own (not a child of the main window): fitted to the room on its screen.
void fitOnScreen(QWidget *window);
// Moves the window's contents (its layout) into a scroll area that fills the window; the
// window stays what it was to its callers. Does nothing the second time.
QScrollArea *scrollInside(QWidget *window);
// The scroll area scrollInside() made, or nullptr.
QScrollArea *scrollAreaOf(const QWidget *window);
// The least size the window's contents need, whether they scroll inside or not.
QSize contentsMinimum(const QWidget *window);

// Closes the child window the widget is the content of (its sub-window of the main window),
// or the widget itself when it stands alone.
void closeChildWindow(QWidget *widget);

// Closes a modal window still shown as the active one, as its "Отмена" would: a dialog is
// rejected, any other window closed (for the tools that walk the program's windows).
void dismissModal(QWidget *modal);

}
