#include "Widgets.h"


#include <QFontInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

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
    // The sizes were made for the program's font, 16 pixels high; a bigger font scales them by
    // the ratio of the heights.
    constexpr double designPixels = 16.0;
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

void Widgets::dismissModal(QWidget *modal)
{
    if (QApplication::activeModalWidget() != modal || !modal->isVisible())
        return;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

namespace {

// What a window's frame (title bar and borders) takes on a desktop; the screen's available area
// less this is the room for the window's client area.
QSize frameAllowance(const QWidget *window)
{
    const int title = std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 24);
    const int border = 4;
    return {2 * border, title + 2 * border};
}

// A scroll area whose contents keep at least their minimum size and show the control that
// gets the focus.
class FittingScrollArea : public QScrollArea
{
public:
    explicit FittingScrollArea(QWidget *parent)
        : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("WindowScrollArea"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        viewport()->setAutoFillBackground(false);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && widget() && widget()->isAncestorOf(now) && (horizontalScrollBar()->isVisible() || verticalScrollBar()->isVisible()))
                ensureWidgetVisible(now);
        });
    }

    QSize sizeHint() const override
    {
        // As big as the contents want: the window decides how much of it shows.
        const QSize contents = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize();
        return contents + QSize(2 * frameWidth(), 2 * frameWidth());
    }
};

} // namespace

QScrollArea *Widgets::scrollAreaOf(const QWidget *window)
{
    return window->findChild<QScrollArea *>(QStringLiteral("WindowScrollArea"), Qt::FindDirectChildrenOnly);
}

QScrollArea *Widgets::scrollInside(QWidget *window)
{
    if (QScrollArea *area = scrollAreaOf(window))
        return area;
    QLayout *layout = window->layout();
    if (!layout)
        return nullptr;
    // A child of the window from the start: the widgets keep their order of focus.
    auto *contents = new QWidget(window);
    contents->setObjectName(QStringLiteral("WindowContents"));
    // The layout moves with every widget it holds; the window keeps its other children.
    contents->setLayout(layout);
    auto *area = new FittingScrollArea(window);
    area->setWidget(contents);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    return area;
}

QSize Widgets::contentsMinimum(const QWidget *window)
{
    const QWidget *contents = window;
    if (const QScrollArea *area = scrollAreaOf(window))
        contents = area->widget();
    const QSize hint = contents->minimumSizeHint();
    return hint.expandedTo(contents->minimumSize()).expandedTo(window->minimumSize());
}

QSize Widgets::screenRoom(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (window->parentWidget() && window->parentWidget()->window()->screen())
        screen = window->parentWidget()->window()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return screen->availableGeometry().size() - frameAllowance(window);
}

QSize Widgets::fitInto(QWidget *window, QSize wanted, QSize room)
{
    const QSize least = contentsMinimum(window);
    if (least.width() > room.width() || least.height() > room.height())
        scrollInside(window);
    return wanted.expandedTo(least).boundedTo(room);
}

void Widgets::setClientSize(QWidget *window, int width, int height)
{
    window->resize(scaled(window, width), scaled(window, height));
}

void Widgets::fitOnScreen(QWidget *window)
{
    const QSize wanted = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    window->resize(fitInto(window, wanted, screenRoom(window)));
}

void Widgets::setFixedClientSize(QWidget *dialog, int width, int height)
{
    // The layout's own needs win over a size made for another font; the screen's room wins
    // over both, and then the contents scroll.
    const QSize size = fitInto(dialog, QSize(scaled(dialog, width), scaled(dialog, height)), screenRoom(dialog));
    dialog->setFixedSize(size);
}
