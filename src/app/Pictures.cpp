#include "Pictures.h"

#include <QFont>
#include <QPainter>
#include <QRadialGradient>

QPixmap Pictures::logo()
{
    QPixmap pixmap(560, 464);
    pixmap.fill(Qt::transparent);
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

QPixmap Pictures::lamp(bool connected)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = connected ? QColor(0x2E, 0xB8, 0x2E) : QColor(0xD8, 0x20, 0x20);
    QRadialGradient glow(QPointF(6, 6), 9);
    glow.setColorAt(0, colour.lighter(170));
    glow.setColorAt(1, colour.darker(130));
    p.setPen(QPen(colour.darker(200), 1));
    p.setBrush(glow);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return pixmap;
}
