/*
 * Renders the program's pictures into transparent pixmaps sized in logical pixels times the
 * screen's density. The program icon comes from one SVG renderer, created on first use. Both
 * programIcon and the icon engine behind windowIcon share it, and the engine draws at whatever
 * size Qt asks for, at the moment it asks. The logo and the connection lamp are painted from plain
 * shapes, a gradient and text on fixed coordinates.
 */
#include "Pictures.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>

#include <cmath>

namespace {

// A picture of `size` logical pixels with the pixels of the density.
QPixmap blank(QSize size, qreal devicePixelRatio)
{
    // A density of zero or less falls back to 1. The pixel size is rounded up, so 16 logical
    // pixels at 1.5 give 24 device pixels, and 15 at 1.5 give 23 (22.5 rounded up).
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap pixmap(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QSvgRenderer &iconDrawing()
{
    // This function-local static is loaded from the resources on the first call and kept for the
    // rest of the run.
    static QSvgRenderer renderer(QStringLiteral(":/icons/kevran-arm.svg"));
    return renderer;
}

// Draws the packaged icon at the size a window manager, a task bar or a dialog asks for, at
// that moment: nothing is drawn at start-up.
class ProgramIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        iconDrawing().render(painter, QRectF(rect));
        // In the disabled state, half-opaque white is laid only over pixels the drawing has
        // already painted (SourceAtop), so the transparent surroundings stay transparent.
        if (mode == QIcon::Disabled) {
            painter->setCompositionMode(QPainter::CompositionMode_SourceAtop);
            painter->fillRect(rect, QColor(255, 255, 255, 128));
        }
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // `size` is in the device's pixels already.
        QPixmap pixmap = this->pixmap(size, mode, state);
        // With the ratio set, the pixmap counts as size / scale logical pixels; for example, 64
        // device pixels at scale 2 count as 32.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // The result is always a square with the shorter side: asking for 48 x 32 gives 32 x 32.
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    }

    QString key() const override { return QStringLiteral("kevran-arm"); }
    QIconEngine *clone() const override { return new ProgramIconEngine; }
};

}

QPixmap Pictures::programIcon(int side, qreal devicePixelRatio)
{
    QPixmap pixmap = blank(QSize(side, side), devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    iconDrawing().render(&p, QRectF(0, 0, side, side));
    return pixmap;
}

QIcon Pictures::windowIcon()
{
    return QIcon(new ProgramIconEngine);
}

QPixmap Pictures::logo(qreal devicePixelRatio)
{
    // The coordinates below are logical pixels on the 560 x 464 canvas. The painter scales them to
    // device pixels through the ratio that blank set.
    QPixmap pixmap = blank(QSize(560, 464), devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor blue(0x1F, 0x4E, 0x8C);
    const QColor gold(0xE0, 0xA8, 0x2E);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(QPointF(280, 170), 140, 140);
    p.setBrush(gold);
    // An open book: the centre's emblem.
    QPolygonF left({QPointF(170, 150), QPointF(275, 175), QPointF(275, 255), QPointF(170, 230)});
    QPolygonF right({QPointF(390, 150), QPointF(285, 175), QPointF(285, 255), QPointF(390, 230)});
    p.drawPolygon(left);
    p.drawPolygon(right);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(280, 110), 22, 22);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(56);
    title.setBold(true);
    p.setFont(title);
    p.setPen(blue);
    p.drawText(QRect(0, 320, 560, 70), Qt::AlignCenter, QStringLiteral("КЕВРАН"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(22);
    p.setFont(subtitle);
    p.drawText(QRect(0, 390, 560, 60), Qt::AlignCenter, QStringLiteral("Образовательный центр"));
    return pixmap;
}

QPixmap Pictures::lamp(bool connected, qreal devicePixelRatio)
{
    QPixmap pixmap = blank(QSize(16, 16), devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = connected ? QColor(0x2E, 0xB8, 0x2E) : QColor(0xD8, 0x20, 0x20);
    // The gradient's centre at (6, 6) lies up and left of the disk's centre at (8, 8), so the
    // light part sits off-centre. The rim pen is the colour darkened further than the gradient's
    // edge.
    QRadialGradient glow(QPointF(6, 6), 9);
    glow.setColorAt(0, colour.lighter(170));
    glow.setColorAt(1, colour.darker(130));
    p.setPen(QPen(colour.darker(200), 1));
    p.setBrush(glow);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return pixmap;
}
