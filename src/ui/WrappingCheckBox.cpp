/*
 * Lays out and paints a check box whose caption wraps to the width it is given. textIndent() and
 * textRect() fix where the caption starts and how wide it may run; heightForWidth() measures the
 * wrapped caption in that rectangle, sizeHint() and minimumSizeHint() choose a width and ask it
 * for the height, and paintEvent() draws into the same rectangle, so measuring and painting agree.
 */
#include "WrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr int margin = 2;
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}

WrappingCheckBox::WrappingCheckBox(QWidget *parent) : QCheckBox(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets layouts ask heightForWidth(), so the box grows taller as it is made narrower.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::textIndent() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this) + margin;
}

QRect WrappingCheckBox::textRect(int width) const
{
    // The width is kept at least 1 so measuring never gets an empty rectangle, and the height 1 <<
    // 20 is tall enough that no line is cut while measuring.
    return QRect(textIndent(), margin, std::max(1, width - textIndent() - margin), 1 << 20);
}

int WrappingCheckBox::heightForWidth(int width) const
{
    const QRect needed = fontMetrics().boundingRect(textRect(width), textFlags, text());
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // The taller of the caption and the indicator, plus the margin above and below.
    return std::max(needed.height(), indicator) + 2 * margin;
}

QSize WrappingCheckBox::sizeHint() const
{
    // As wide as the caption on one line, but never asking for more than a column usually has.
    const int oneLine = textIndent() + fontMetrics().horizontalAdvance(text()) + margin;
    // Example: with an average character 7 pixels wide, the caption part of the hint is capped at
    // 280 pixels and longer captions wrap.
    const int width = std::min(oneLine, textIndent() + 40 * fontMetrics().averageCharWidth());
    return QSize(width, heightForWidth(width));
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    // Room for about 8 average characters, so a narrowed box still shows a few letters on each
    // line.
    const int width = textIndent() + 8 * fontMetrics().averageCharWidth();
    return QSize(width, heightForWidth(width));
}

void WrappingCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The text is dropped from the option so the style draws only the box; the caption is drawn on
    // its own, wrapped.
    option.text.clear();
    QStyleOptionButton indicator = option;
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    // The box stands beside the first line of the caption.
    indicator.rect = QRect(QPoint(box.left(), margin + (fontMetrics().height() - box.height()) / 2), box.size());
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
    const QRect captionRect = textRect(width()).intersected(rect());
    painter.drawItemText(captionRect, textFlags, palette(), isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame hugs the wrapped text, one pixel wider on each side and one lower.
        focus.rect = fontMetrics().boundingRect(captionRect, textFlags, text()).adjusted(-1, 0, 1, 1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappingCheckBox::hitButton(const QPoint &pos) const
{
    // Any point inside the widget counts as a click on it, wrapped lines included.
    return rect().contains(pos);
}
