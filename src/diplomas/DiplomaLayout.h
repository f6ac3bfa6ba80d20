#pragma once

#include "DiplomaTemplates.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// The texts of one document, as the coordinator's list holds them (typed-over texts included).
struct DiplomaTexts
{
    QString titleDoc;  // "ДИПЛОМ" / "СЕРТИФИКАТ"
    QString who;       // "ПОБЕДИТЕЛЯ" / "ПРИЗЁРА" / "УЧАСТНИКА"
    QString eventName; // as the drop-down shows it
    QString classLine; // "(9 класс)"
    QString surname;
    QString namePatronymic;
    QString school;    // the school's full name
    QString number;    // "41-1532-2025"
    QString lastLine;  // "Зарьянск, 2025 г."
};

// Where and how each text of a document is drawn on its template. Coordinates are pixels from
// the template's top-left corner, y the top of the text line; sizes are points at 96 dpi.
class DiplomaLayout
{
public:
    using Kind = DiplomaKind; // which event uses which: DiplomaTemplates

    enum class Field { None, TitleDoc, Who, EventName, ClassLine, Surname, NamePatronymic, School, Number, LastLine };
    enum class Action {
        Centred,        // x = (width div 2) - (text width div 2)
        AtX,            // left edge at x
        InRect,         // word-wrapped, centred both ways in a rectangle
        Transparent,    // no background behind text from here on
        WhiteBox,       // white rectangle, then the text centred both ways inside it
    };

    struct Step
    {
        Action action = Action::Centred;
        Field field = Field::None;
        int points = 0;
        quint32 colourBgr = 0;  // 24-bit blue-green-red
        bool bold = false;
        bool times = false;     // switch to the serif face for the rest of the document
        int x = 0;
        int y = 0;
        int marginX = 0;        // InRect: left = marginX, width = surface width - 2 * marginX
        int width = 0;          // WhiteBox
        int height = 0;         // InRect, WhiteBox
        bool boxCentredX = false; // WhiteBox: left = width div 2 - 100
    };

    static QList<Step> steps(Kind kind);
    // The layout and the template of an event's documents, from the table of DiplomaTemplates.
    static Kind kindOf(int eventId, bool elementary) { return DiplomaTemplates::rowFor(eventId, elementary).kind; }
    static QString templatePath(int eventId, bool elementary, int status)
    {
        return DiplomaTemplates::path(eventId, elementary, status);
    }

    // The document head of a status: true for 4, 7 and 10 (the statuses that get a document).
    static bool headTexts(int status, QString *titleDoc, QString *who);

    static int pixelSize(int points) { return qRound(points * 96.0 / 72.0); }
    static QString text(const DiplomaTexts &texts, Field field);
};

// Draws a document onto a copy of its template with QPainter. The faces the layouts ask for
// (Tahoma, Times New Roman) are used when the machine has them; otherwise the packaged serif
// face, and as a last resort the default face, so a text is never left out.
class DiplomaPainter
{
public:
    // The rectangle each field was drawn in (for checks and for the PDF).
    // `rect` is where the layout put the text; `touched` covers every pixel it may have changed
    // (glyphs overhang their advance, a long school name overflows its rectangle).
    struct Drawn { DiplomaLayout::Field field; QRect rect; QRect touched; };

    static QList<Drawn> draw(QImage &surface, DiplomaLayout::Kind kind, const DiplomaTexts &texts);

    static QString defaultFamily(); // for "Tahoma"
    static QString serifFamily();   // for "Times New Roman"
};

// The one drawing surface of a run: a copy of the template made when the template changes.
// Each draw() first puts back, from the template, the pixels the previous document changed,
// which costs far less than a fresh copy of a 35-megapixel page per document.
class DiplomaSurface
{
public:
    void setTemplate(const QImage &templateImage);
    // The document, valid until the next draw() or clear().
    const QImage &draw(DiplomaLayout::Kind kind, const DiplomaTexts &texts);
    void clear();

private:
    QImage m_template;
    QImage m_surface;
    QList<QRect> m_touched;
};
