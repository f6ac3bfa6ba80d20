/*
 * Lays out and paints the texts of a diploma or certificate onto a template picture.
 * DiplomaLayout::steps turns a layout kind into an ordered list of drawing steps, each with a
 * field, size, colour, position and action. DiplomaPainter::draw walks that list and fits each
 * text into its room. For each step it reports the box it filled and a wider box its ink may
 * reach. DiplomaSurface keeps one copy of the template and, before each document, copies back only
 * the boxes the last one touched. Lines are drawn from cached glyph images through GlyphLines, and
 * Qt's own text drawing takes over when the face lacks a glyph.
 */
#include "DiplomaLayout.h"

#include "core/ParticipantStatus.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <limits>

namespace {

using Step = DiplomaLayout::Step;
using Action = DiplomaLayout::Action;
using Field = DiplomaLayout::Field;

// Colours are stored as blue-green-red integers and turned into QColor by fromBgr.
constexpr quint32 teal = 10329602;     // 9D9E02
constexpr quint32 indigo = 8859964;    // 87313C
constexpr quint32 blue = 13473536;     // CD9700
constexpr quint32 nearBlack = 1447445; // 161615
constexpr quint32 grey = 0x808080;
constexpr quint32 navy = 0x800000;
constexpr quint32 black = 0;

// Every step factory starts from centred(), so atX and inRect keep its field, size, colour and y
// and change only the action and their own geometry.
Step centred(Field field, int points, quint32 colour, int y, bool bold = false, bool times = false)
{
    Step s;
    s.action = Action::Centred;
    s.field = field;
    s.points = points;
    s.colourBgr = colour;
    s.y = y;
    s.bold = bold;
    s.times = times;
    return s;
}

Step atX(Field field, int points, quint32 colour, int x, int y)
{
    Step s = centred(field, points, colour, y);
    s.action = Action::AtX;
    s.x = x;
    return s;
}

// inRect always uses the School field. Its y is the rectangle's top, and marginX is kept free on
// both sides.
Step inRect(int points, quint32 colour, int marginX, int top, int height)
{
    Step s = centred(Field::School, points, colour, top);
    s.action = Action::InRect;
    s.marginX = marginX;
    s.height = height;
    return s;
}

// A Transparent step draws nothing. In DiplomaPainter::draw, it stops the white backing for every
// step after it.
Step transparent()
{
    Step s;
    s.action = Action::Transparent;
    return s;
}

// The named layouts differ only in their y values and the school's rectangle.
QList<Step> namedLayout(int title, int who, int cls, int surname, int name, int schoolTop, int number)
{
    // In both named layouts, the surname and name lines ask for the serif family in bold, and the
    // last line sits at the same y.
    return {
        centred(Field::TitleDoc, 78, blue, title),
        centred(Field::Who, 56, blue, who),
        centred(Field::ClassLine, 36, nearBlack, cls),
        transparent(),
        centred(Field::Surname, 56, black, surname, true, true),
        centred(Field::NamePatronymic, 56, black, name, true, true),
        inRect(48, nearBlack, 320, schoolTop, 500),
        atX(Field::Number, 28, blue, 884, number),
        centred(Field::LastLine, 38, black, 3260),
    };
}

// Takes red from bits 0–7, green from 8–15 and blue from 16–23. For example, grey 0x808080 gives
// (128, 128, 128).
QColor fromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QString firstAvailable(const QStringList &families)
{
    // Names are compared case-insensitively against the installed families. When none matches, the
    // system's general font is used.
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : families) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}


// Lines of large text drawn from glyph pictures made once per face, size, colour and glyph.
// Above 64 pixels Qt fills every glyph's outline anew for each document; the pictures make
// the drawing a matter of copying a few hundred small images per document.
class GlyphLines
{
public:
    // false when the face lacks a glyph for a character (the caller then lets Qt draw the line,
    // with its font fallback).
    static bool measure(const QFont &font, const QString &text, int *width)
    {
        // The raw font comes from the same cache that draw() uses, so the measured glyphs and
        // advances are those that will be painted.
        const QRawFont &raw = rawFont(font);
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        // Counts code points, taking a surrogate pair as one. The check below expects one glyph
        // per code point, and treats a mismatch or glyph index 0 (the missing glyph) as a face
        // that cannot show the text.
        int codePoints = 0;
        for (int i = 0; i < text.size(); ++i, ++codePoints) {
            if (text.at(i).isHighSurrogate())
                ++i;
        }
        if (!raw.isValid() || glyphs.size() != codePoints || glyphs.contains(0u))
            return false;
        qreal total = 0;
        for (const QPointF &advance : raw.advancesForGlyphIndexes(glyphs))
            total += advance.x();
        *width = qRound(total);
        return true;
    }

    static void draw(QPainter &painter, const QFont &font, const QColor &colour, int x, int baseline, const QString &text)
    {
        const QRawFont &raw = rawFont(font);
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        // The pen moves in fractional pixels and is rounded only for each glyph's position, so
        // rounding does not add up along the line.
        qreal pen = x;
        for (int i = 0; i < glyphs.size(); ++i) {
            const Picture &picture = glyph(font, raw, colour, glyphs.at(i));
            // A glyph with an empty outline, such as a blank, has no image and only moves the pen.
            if (!picture.image.isNull())
                painter.drawImage(QPoint(qRound(pen) + picture.offset.x(), baseline + picture.offset.y()), picture.image);
            pen += advances.at(i).x();
        }
    }

private:
    struct Picture { QImage image; QPoint offset; };

    static QString faceKey(const QFont &font)
    {
        // The colour is not part of this key; glyph() appends it for the picture cache.
        return font.family() + QLatin1Char('|') + QString::number(font.pixelSize()) + QString::fromLatin1(font.bold() ? "|b" : "|r");
    }

    static const QRawFont &rawFont(const QFont &font)
    {
        // Faces are kept for the whole process, one per family, pixel size and weight.
        static QHash<QString, QRawFont> faces;
        const QString key = faceKey(font);
        auto it = faces.find(key);
        if (it == faces.end())
            it = faces.insert(key, QRawFont::fromFont(font));
        return *it;
    }

    static const Picture &glyph(const QFont &font, const QRawFont &raw, const QColor &colour, quint32 index)
    {
        static QHash<QString, Picture> pictures;
        // The picture cache is dropped whole once it passes 4000 entries, which bounds its memory.
        // Pictures are then rebuilt as they are asked for.
        if (pictures.size() > 4000)
            pictures.clear();
        const QString key = faceKey(font) + QLatin1Char('|') + QString::number(colour.rgb()) + QLatin1Char('|') + QString::number(index);
        auto it = pictures.find(key);
        if (it != pictures.end())
            return *it;
        Picture picture;
        const QPainterPath outline = raw.pathForGlyph(index);
        // The outline's bounds are widened by one pixel on each side so the antialiased edge is
        // not cut off. The offset records where the image's top-left lies from the pen position
        // and baseline.
        const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        if (!outline.isEmpty()) {
            picture.image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
            picture.image.fill(Qt::transparent);
            QPainter p(&picture.image);
            p.setRenderHint(QPainter::Antialiasing);
            // The outline's coordinates are relative to the glyph origin, so shifting by the
            // bounds' top-left puts the glyph inside the image starting at (0,0).
            p.translate(-bounds.topLeft());
            p.fillPath(outline, colour);
            picture.offset = bounds.topLeft();
        }
        return *pictures.insert(key, picture);
    }
};

// Splits a text into lines no wider than `width` at blanks; a word wider than that stands alone.
QStringList wrapWords(const QFont &font, const QString &text, int width, bool *drawable)
{
    QStringList lines;
    QString line;
    *drawable = true;
    // Runs of blanks are skipped, so several blanks between words become one.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        int w = 0;
        // Each candidate line is measured whole. A single unmeasurable candidate marks the whole
        // text as not drawable from glyph pictures and returns no lines.
        if (!GlyphLines::measure(font, candidate, &w)) {
            *drawable = false;
            return {};
        }
        // An empty line takes the next word even when it is too wide. For example, a 900-pixel
        // word in a 600-pixel width becomes a line of its own.
        if (w <= width || line.isEmpty()) {
            line = candidate;
        } else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

int lineWidth(const QFont &font, const QString &text, bool *cached)
{
    int width = 0;
    *cached = GlyphLines::measure(font, text, &width);
    // When the glyph cache cannot measure the text, Qt's metrics are used instead, and *cached
    // tells the caller which way to draw.
    if (!*cached)
        width = QFontMetrics(font).horizontalAdvance(text);
    return width;
}

int widestLine(const QFont &font, const QStringList &lines)
{
    int widest = 0;
    bool cached = false;
    // Only the widths matter here, so whether each line could use glyph pictures is discarded.
    for (const QString &line : lines)
        widest = std::max(widest, lineWidth(font, line, &cached));
    return widest;
}

// The line at its font when it fits `room`; otherwise the font becomes the largest smaller
// size at which it fits. Returns the line's width at the font it leaves.
int fitLine(QFont &font, const QString &text, int room, bool *cached)
{
    int width = lineWidth(font, text, cached);
    // A room of zero or less leaves the font unchanged, since no size could fit it.
    if (width <= room || room <= 0)
        return width;
    const int given = font.pixelSize();
    // A first guess in proportion, then a pixel at a time to the largest size that fits.
    int size = std::clamp(int(qint64(given) * room / std::max(1, width)), 1, given - 1);
    font.setPixelSize(size);
    width = lineWidth(font, text, cached);
    // Shrinks one pixel at a time while the line is still too wide, stopping at 1 pixel even if it
    // never fits.
    while (width > room && size > 1) {
        font.setPixelSize(--size);
        width = lineWidth(font, text, cached);
    }
    // Then grows while the next size up still fits, staying below the given size. *cached follows
    // the size that is kept, because another size may be measured the other way.
    while (size + 1 < given) {
        QFont larger = font;
        larger.setPixelSize(size + 1);
        bool largerCached = false;
        const int largerWidth = lineWidth(larger, text, &largerCached);
        if (largerWidth > room)
            break;
        font = larger;
        ++size;
        width = largerWidth;
        *cached = largerCached;
    }
    return width;
}

}

QList<DiplomaLayout::Step> DiplomaLayout::steps(Kind kind)
{
    // Each layout's Transparent step splits the steps painted on white from those painted straight
    // onto the template.
    switch (kind) {
    case Kind::Default:
        return {
            centred(Field::TitleDoc, 128, teal, 2100),
            centred(Field::Who, 100, indigo, 2400),
            transparent(),
            centred(Field::EventName, 100, black, 3185),
            centred(Field::ClassLine, 100, black, 3340),
            centred(Field::Surname, 100, indigo, 3710, true, true),
            centred(Field::NamePatronymic, 100, indigo, 3890, true, true),
            inRect(100, black, 730, 4100, 1000),
            atX(Field::Number, 78, black, 1920, 4940),
            centred(Field::LastLine, 100, teal, 6666),
        };
    // The two named kinds share namedLayout and differ only in their y values and the school's
    // rectangle.
    case Kind::Maxwell:
        return namedLayout(1130, 1290, 1562, 1750, 1850, 1950, 2252);
    case Kind::Ailer:
        return namedLayout(1200, 1400, 1710, 1900, 2000, 2120, 2390);
    case Kind::Elementary: {
        // The Elementary layout ends with a WhiteBox for the last line: a white box of fixed size
        // with its text centred in it.
        Step box;
        box.action = Action::WhiteBox;
        box.field = Field::LastLine;
        box.points = 16;
        box.colourBgr = navy;
        box.boxCentredX = true;
        box.y = 1622;
        box.width = 202;
        box.height = 28;
        return {
            transparent(),
            centred(Field::ClassLine, 20, black, 980),
            centred(Field::Surname, 30, black, 1060, true, true),
            centred(Field::NamePatronymic, 30, black, 1100, true, true),
            inRect(20, grey, 200, 1150, 100),
            atX(Field::Number, 15, black, 685, 1248),
            box,
        };
    }
    }
    // Reached only for a value outside the enumeration; an empty list draws nothing.
    return {};
}

bool DiplomaLayout::headTexts(int status, QString *titleDoc, QString *who)
{
    // For any other status, both outputs are left untouched and false tells the caller that no
    // head texts apply.
    switch (status) {
    case ParticipantStatus::Certificate:
        *who = QStringLiteral("УЧАСТНИКА");
        *titleDoc = QStringLiteral("СЕРТИФИКАТ");
        return true;
    case ParticipantStatus::RegionalWinner:
        *who = QStringLiteral("ПОБЕДИТЕЛЯ");
        *titleDoc = QStringLiteral("ДИПЛОМ");
        return true;
    case ParticipantStatus::RegionalPrizeWinner:
        *who = QStringLiteral("ПРИЗЁРА");
        *titleDoc = QStringLiteral("ДИПЛОМ");
        return true;
    default:
        return false;
    }
}

QString DiplomaLayout::text(const DiplomaTexts &t, Field field)
{
    switch (field) {
    case Field::TitleDoc: return t.titleDoc;
    case Field::Who: return t.who;
    case Field::EventName: return t.eventName;
    case Field::ClassLine: return t.classLine;
    case Field::Surname: return t.surname;
    case Field::NamePatronymic: return t.namePatronymic;
    case Field::School: return t.school;
    case Field::Number: return t.number;
    case Field::LastLine: return t.lastLine;
    // Field::None gives an empty text.
    case Field::None: break;
    }
    return {};
}

QString DiplomaPainter::defaultFamily()
{
    // The family is chosen once per process, on first use, from whichever of these is installed.
    static const QString family = firstAvailable({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Serif"),
                                                  QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Sans")});
    return family;
}

QString DiplomaPainter::serifFamily()
{
    static const QString family = firstAvailable({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                                                  QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")});
    return family;
}

// Paints the steps in order onto the given surface. Each appended Drawn holds the step's field,
// the box its text occupies, and a larger box, clipped to the surface, that its ink may reach.
QList<DiplomaPainter::Drawn> DiplomaPainter::draw(QImage &surface, DiplomaLayout::Kind kind, const DiplomaTexts &texts)
{
    QList<Drawn> drawn;
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QString family = defaultFamily();
    // Starts true, so steps before the first Transparent step get a white backing that hides the
    // template beneath them.
    bool opaque = true;
    const int width = surface.width();
    const QList<Step> steps = DiplomaLayout::steps(kind);
    // The top of the next text below a given line: a wrapped text must end above it.
    const auto nextTop = [&steps](int y) {
        // For example, in the Default layout the school rectangle starts at 4100, and the next top
        // below it is the number's 4940.
        int next = std::numeric_limits<int>::max();
        for (const Step &other : steps) {
            if (other.action != Action::Transparent && other.y > y)
                next = std::min(next, other.y);
        }
        return next;
    };

    for (const Step &step : steps) {
        if (step.action == Action::Transparent) {
            opaque = false;
            continue;
        }
        // family is not reset between steps, so once a step asks for the serif family, every later
        // step uses it too.
        if (step.times)
            family = serifFamily();
        QFont font(family);
        font.setPixelSize(DiplomaLayout::pixelSize(step.points));
        font.setBold(step.bold);
        painter.setFont(font);
        painter.setPen(fromBgr(step.colourBgr));
        const QString text = DiplomaLayout::text(texts, step.field);

        QRect rect;
        QRect touched;
        // The touched box grows by half the pixel size plus 4 on every side, for example 34 pixels
        // at size 60, so ink reaching past the measured box is restored with it.
        const int overhang = font.pixelSize() / 2 + 4;
        switch (step.action) {
        case Action::Centred:
        case Action::AtX: {
            // A line wider than the picture (a very long surname) keeps its place and its own
            // line, at the largest size that fits; a line that fits is drawn as laid out.
            const int room = step.action == Action::Centred ? width : width - step.x;
            bool cached = false;
            const int textWidth = fitLine(font, text, room, &cached);
            painter.setFont(font);
            const QFontMetrics metrics(font);
            const int x = step.action == Action::Centred ? width / 2 - textWidth / 2 : step.x;
            rect = QRect(x, step.y, textWidth, metrics.height());
            // The white backing covers only the text's own box, not the whole width.
            if (opaque)
                painter.fillRect(rect, Qt::white);
            if (cached)
                GlyphLines::draw(painter, font, painter.pen().color(), x, step.y + metrics.ascent(), text);
            else
                painter.drawText(QPoint(x, step.y + metrics.ascent()), text);
            touched = rect.adjusted(-overhang, -overhang, overhang, overhang);
            break;
        }
        case Action::InRect: {
            rect = QRect(step.marginX, step.y, width - 2 * step.marginX, step.height);
            // A long name may not run into the text below (the document number): the room ends
            // above it, and the face gets smaller until every line fits that room.
            const int gap = std::max(4, font.pixelSize() / 8);
            // For example, in the Default layout at a pixel size of 80, the gap is 10 and the
            // school rectangle's bottom moves up from 5099 to 4930.
            rect.setBottom(std::min(rect.bottom(), nextTop(step.y) - gap));
            bool cached = false;
            QStringList lines = wrapWords(font, text, rect.width(), &cached);
            // Shrinking for height stops at half the starting size or at 8 pixels. If wrapping
            // failed, lines is empty and the loop ends at once, leaving the text to Qt.
            const int smallest = std::max(8, font.pixelSize() / 2);
            while (font.pixelSize() > smallest
                   && QFontMetrics(font).height() * int(lines.size()) > rect.height()) {
                font.setPixelSize(font.pixelSize() - 1);
                lines = wrapWords(font, text, rect.width(), &cached);
            }
            // A word wider than the rectangle (the only line that wrapping cannot shorten) makes
            // the face smaller still, down to the size at which it fits.
            while (cached && font.pixelSize() > 1 && widestLine(font, lines) > rect.width()) {
                font.setPixelSize(font.pixelSize() - 1);
                lines = wrapWords(font, text, rect.width(), &cached);
            }
            painter.setFont(font);
            const QFontMetrics fitted(font);
            if (cached) {
                const int lineHeight = fitted.height();
                // Lines are centred vertically in the room but never start above its top when they
                // overflow it.
                const int top = rect.y() + std::max(0, (rect.height() - lineHeight * int(lines.size())) / 2);
                QRect bounds;
                QList<QPair<int, int>> placed; // x, width
                for (const QString &line : lines) {
                    int w = 0;
                    GlyphLines::measure(font, line, &w);
                    placed.append({rect.x() + (rect.width() - w) / 2, w});
                    // bounds gathers every line's box, so the white backing and the reported rect
                    // cover only the area holding ink.
                    bounds |= QRect(placed.last().first, top + lineHeight * int(placed.size() - 1), w, lineHeight);
                }
                if (opaque)
                    painter.fillRect(bounds.intersected(rect), Qt::white);
                for (int i = 0; i < lines.size(); ++i)
                    GlyphLines::draw(painter, font, painter.pen().color(), placed.at(i).first,
                                     top + lineHeight * i + fitted.ascent(), lines.at(i));
                // touched also includes the whole room, so restoring it before the next document
                // clears everything this text could have covered.
                touched = bounds.united(rect).adjusted(-overhang, -overhang, overhang, overhang);
                rect = bounds;
            } else {
                const int flags = Qt::AlignCenter | Qt::TextWordWrap;
                // Qt's bounding box of the wrapped text decides the white backing, just as the
                // line boxes do in the branch above.
                const QRect bounds = painter.boundingRect(rect, flags, text);
                if (opaque)
                    painter.fillRect(bounds.intersected(rect), Qt::white);
                painter.drawText(rect, flags, text);
                touched = bounds.united(rect).adjusted(-overhang, -overhang, overhang, overhang);
                rect = bounds.intersected(rect);
            }
            break;
        }
        case Action::WhiteBox: {
            // The box's left edge is fixed at 100 pixels left of the centre, while its width comes
            // from the step.
            rect = QRect(width / 2 - 100, step.y, step.width, step.height);
            // This white fill is painted whether or not a Transparent step came before.
            painter.fillRect(rect, Qt::white);
            painter.setPen(fromBgr(step.colourBgr));
            painter.drawText(rect, Qt::AlignCenter, text);
            touched = rect.united(painter.boundingRect(rect, Qt::AlignCenter, text)).adjusted(-overhang, -overhang, overhang, overhang);
            break;
        }
        case Action::Transparent:
            break;
        }
        // touched is clipped to the surface, so DiplomaSurface copies back only pixels that exist.
        drawn.append({step.field, rect, touched.intersected(surface.rect())});
    }
    return drawn;
}

void DiplomaSurface::setTemplate(const QImage &templateImage)
{
    // The template is recognised by its cacheKey, so setting the same image again keeps the
    // surface and its touched boxes. A null surface forces a rebuild.
    if (!m_surface.isNull() && templateImage.cacheKey() == m_template.cacheKey())
        return;
    m_template = templateImage;
    m_surface = QImage(); // the old surface goes before the new one is made
    m_surface = templateImage.copy();
    m_touched.clear();
}

const QImage &DiplomaSurface::draw(DiplomaLayout::Kind kind, const DiplomaTexts &texts)
{
    // Copies back from the template each box the previous document touched. CompositionMode_Source
    // replaces the pixels, alpha included, instead of blending the template over the old ink.
    if (!m_touched.isEmpty()) {
        QPainter painter(&m_surface);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &rect : std::as_const(m_touched))
            painter.drawImage(rect.topLeft(), m_template, rect);
        m_touched.clear();
    }
    for (const DiplomaPainter::Drawn &item : DiplomaPainter::draw(m_surface, kind, texts))
        m_touched << item.touched;
    // The reference is to the member surface, which the next draw changes in place.
    return m_surface;
}

void DiplomaSurface::clear()
{
    // After clear(), the surface is null, so the next setTemplate always rebuilds.
    m_surface = QImage();
    m_template = QImage();
    m_touched.clear();
}
