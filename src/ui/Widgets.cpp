#include "Widgets.h"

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
    return button;
}

double Widgets::fontScale(const QWidget *widget)
{
    // The descriptions were made with 8-point Tahoma at 96 dots per inch, whose digits are
    // 6 pixels wide.
    constexpr double originalDigitWidth = 6.0;
    const double digit = widget->fontMetrics().horizontalAdvance(QStringLiteral("0123456789")) / 10.0;
    return std::max(1.0, digit / originalDigitWidth);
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
