#include "Widgets.h"


#include <QFontInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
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

void Widgets::setPixelFont(QWidget *widget, const QString &family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    widget->setFont(font);
}

namespace {

QLabel *labelBefore(QLayout *layout, QWidget *field)
{
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
            return label;
    }
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == field) {
            QLayoutItem *previous = i > 0 ? layout->itemAt(i - 1) : nullptr;
            return previous ? qobject_cast<QLabel *>(previous->widget()) : nullptr;
        }
        if (item->layout()) {
            if (QLabel *label = labelBefore(item->layout(), field))
                return label;
        }
    }
    return nullptr;
}

} // namespace

QLabel *Widgets::labelOf(QWidget *field)
{
    QWidget *parent = field->parentWidget();
    if (!parent)
        return nullptr;
    for (QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == field)
            return label;
    }
    QLabel *label = parent->layout() ? labelBefore(parent->layout(), field) : nullptr;
    // Only a label beside the field in the same parent, and not another field's, names it.
    if (!label || label->parentWidget() != parent || label->buddy())
        return nullptr;
    label->setBuddy(field);
    return label;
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
