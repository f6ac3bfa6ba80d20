#include "Widgets.h"


#include <QFontInfo>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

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
    // Enter presses the focused button in a child window too, not only in a dialog.
    button->setAutoDefault(true);
    return button;
}

double Widgets::fontScale(const QWidget *widget)
{
    // The sizes were made for an 8-point font, 11 pixels high at 96 dpi; a bigger font scales
    // them by the ratio of the heights.
    constexpr double designPixels = 11.0;
    const QFont font = widget->font();
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return pixels > designPixels ? pixels / designPixels : 1.0;
}

int Widgets::scaled(const QWidget *widget, int pixels)
{
    return int(std::lround(pixels * fontScale(widget)));
}

void Widgets::closeChildWindow(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            sub->close();
            return;
        }
    }
    widget->close();
}

void Widgets::setFixedClientSize(QWidget *dialog, int width, int height)
{
    QSize size(scaled(dialog, width), scaled(dialog, height));
    // The layout's own needs win over a size made for another font.
    size = size.expandedTo(dialog->minimumSizeHint());
    if (const QScreen *screen = dialog->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    dialog->setFixedSize(size);
}
