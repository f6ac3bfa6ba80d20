/*
 * Draws one line of text inside a frame and fits it to whatever width the layout gives. Line
 * breaks become spaces, and a text too long for the contents width is cut at the end with an
 * ellipsis. setText stores the text and asks for a repaint, and paintEvent then draws what
 * shownText works out at that moment, so the cut follows every resize.
 */
#include "ElidedLabel.h"

#include <QPainter>

namespace {
constexpr int textMargin = 2;
}

ElidedLabel::ElidedLabel(QWidget *parent)
    : QFrame(parent)
{
    // The Ignored horizontal policy lets the layout give the label any width, even less than its
    // text needs.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    update();
}

QString ElidedLabel::shownText() const
{
    QString oneLine = m_text;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return fontMetrics().elidedText(oneLine, Qt::ElideRight, contentsRect().width() - 2 * textMargin);
}

QSize ElidedLabel::sizeHint() const
{
    return minimumSizeHint();
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins frame = contentsMargins();
    // The width hint is only the frame's margins, so the text never widens its parent; the height
    // is one line of the font plus the margins.
    return {frame.left() + frame.right(), fontMetrics().height() + frame.top() + frame.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect().adjusted(textMargin, 0, -textMargin, 0), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
