// Writes what the centre's file server serves in the demo and in the tests: the diploma
// templates (artwork of our own, at the sizes the layouts' coordinates need), the help page and
// the user instruction (copied from what kevran-guide made) and the methodology materials.
//
//     kevran-fileserver-content OUTDIR [METHODOLOGY-FILE ...]

#include "diplomas/DiplomaTemplates.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextStream>

#include <cstdio>

namespace {

const QColor paper(251, 247, 236);
const QColor gold(184, 146, 60);
const QColor ink(60, 52, 40);

QFont face(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void centredLine(QPainter &p, int width, int y, int pixels, const QString &text, const QColor &colour, bool bold = false)
{
    p.setFont(face(pixels, bold));
    p.setPen(colour);
    p.drawText(QRect(0, y, width, pixels * 2), Qt::AlignHCenter | Qt::AlignTop, text);
}

// A frame of two lines with rosettes in the corners, and the heading of the centre on top.
// `unit` scales everything with the picture (1 for the smallest template).
QImage artwork(int width, int height, double unit, int headingY, int signatureY)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(paper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const int m = int(40 * unit);
    p.setPen(QPen(gold, 6 * unit));
    p.drawRect(QRectF(m, m, width - 2 * m, height - 2 * m));
    p.setPen(QPen(gold, 2 * unit));
    p.drawRect(QRectF(m + 14 * unit, m + 14 * unit, width - 2 * m - 28 * unit, height - 2 * m - 28 * unit));
    for (const QPointF corner : {QPointF(m, m), QPointF(width - m, m), QPointF(m, height - m), QPointF(width - m, height - m)}) {
        p.setBrush(gold);
        p.drawEllipse(corner, 22 * unit, 22 * unit);
        p.setBrush(paper);
        p.drawEllipse(corner, 11 * unit, 11 * unit);
    }
    // A pale band of waves along the top (the bottom is left to the last line of the layouts).
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(226, 212, 172), 3 * unit));
    for (int band : {int(m + 60 * unit)}) {
        QPainterPath wave;
        wave.moveTo(m + 40 * unit, band);
        for (double x = m + 40 * unit; x < width - m - 40 * unit; x += 40 * unit)
            wave.quadTo(x + 20 * unit, band + ((int(x / (40 * unit)) % 2) ? 12 : -12) * unit, x + 40 * unit, band);
        p.drawPath(wave);
    }

    centredLine(p, width, headingY, int(26 * unit), QStringLiteral("Министерство образования Зарьянской области"), ink);
    centredLine(p, width, headingY + int(40 * unit), int(30 * unit), QStringLiteral("Образовательный центр «Кевран»"), ink, true);

    p.setPen(QPen(ink, 2 * unit));
    p.setFont(face(int(18 * unit)));
    const int left = int(width * 0.12);
    const int right = int(width * 0.88);
    p.drawText(QPoint(left, signatureY), QStringLiteral("Директор"));
    p.drawLine(QPoint(int(width * 0.5), signatureY + int(4 * unit)), QPoint(right - int(160 * unit), signatureY + int(4 * unit)));
    p.drawText(QPoint(right - int(150 * unit), signatureY), QStringLiteral("И. О. Фамилия"));
    return image;
}

bool save(const QImage &image, const QString &path)
{
    if (!image.save(path, "JPG", 90)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The instruction's page, PDF and pictures, as the guide tool left them.
bool copyGuide(const QString &from, const QString &to)
{
    const QDir source(from);
    QStringList names{QStringLiteral("index.htm"), QStringLiteral("help7v3.pdf")};
    for (const QString &image : QDir(source.filePath(QStringLiteral("images"))).entryList({QStringLiteral("*.png")}, QDir::Files))
        names << QStringLiteral("images/") + image;
    QDir(to).mkpath(QStringLiteral("images"));
    bool ok = true;
    for (const QString &name : names) {
        const QString target = QDir(to).filePath(name);
        QFile::remove(target);
        if (!QFile::copy(source.filePath(name), target)) {
            std::fprintf(stderr, "cannot copy the instruction's %s from %s\n", qPrintable(name), qPrintable(from));
            ok = false;
        }
    }
    return ok;
}

bool writePdf(const QString &path, const QString &title, const QStringList &lines)
{
    QPdfWriter pdf(path);
    pdf.setTitle(title);
    pdf.setResolution(96);
    QPainter p(&pdf);
    if (!p.isActive())
        return false;
    p.setFont(face(24, true));
    p.drawText(QRect(0, 0, 700, 60), Qt::AlignLeft | Qt::TextWordWrap, title);
    p.setFont(face(14));
    int y = 90;
    for (const QString &line : lines) {
        const QRect box = p.boundingRect(QRect(0, y, 700, 1000), Qt::TextWordWrap, line);
        p.drawText(box, Qt::TextWordWrap, line);
        y += box.height() + 12;
    }
    return true;
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kevran-fileserver-content OUTDIR [METHODOLOGY-FILE ...]\n");
        return 2;
    }
    const QDir out(args.at(1));
    for (const char *sub : {"Images", "help7v3", "MethodologyMaterials"})
        out.mkpath(QString::fromLatin1(sub));
    bool ok = true;

    // One picture for every row of the template table, at the size its layout is written for
    // (A4 at 600, 300 and 150 dpi: the default layout reaches y 6666, the named ones y 3260,
    // the elementary one y 1622).
    const auto templateArtwork = [](const QSize &size) {
        const double unit = qRound(size.width() / 1240.0);
        return artwork(size.width(), size.height(), unit, int(170 * unit), int(size.height() * 0.865));
    };
    // Elementary events carry the document's title in the template, one per status; the demo's
    // elementary events are 27 to 29.
    const struct { int status; const char *title; const char *who; QColor colour; } heads[] = {
        {4, "СЕРТИФИКАТ", "участника", QColor(40, 110, 60)},
        {7, "ДИПЛОМ", "победителя", QColor(160, 30, 40)},
        {10, "ДИПЛОМ", "призёра", QColor(30, 70, 150)},
    };
    for (const DiplomaTemplates::Row &row : DiplomaTemplates::rows()) {
        if (!row.elementary) {
            QImage image = templateArtwork(row.size);
            if (!row.caption.isEmpty()) {
                QPainter p(&image);
                const double unit = qRound(row.size.width() / 1240.0);
                centredLine(p, image.width(), int(260 * unit), int(22 * unit), row.caption, QColor(0, 151, 205), true);
            }
            ok &= save(image, out.filePath(QStringLiteral("Images/") + row.file));
            continue;
        }
        for (const int event : {27, 28, 29}) {
            for (const auto &head : heads) {
                QImage image = templateArtwork(row.size);
                QPainter p(&image);
                centredLine(p, image.width(), 640, 76, QString::fromUtf8(head.title), head.colour, true);
                centredLine(p, image.width(), 760, 40, QString::fromUtf8(head.who), head.colour);
                centredLine(p, image.width(), 860, 24, QStringLiteral("регионального этапа олимпиады для начальной школы"), ink);
                p.end();
                ok &= save(image, out.filePath(DiplomaTemplates::path(event, true, head.status).mid(1)));
            }
        }
    }

    // The user instruction with the pictures of the windows, made by kevran-guide before this tool.
    ok &= copyGuide(QStringLiteral(KEVRAN_GUIDE_DIR), out.filePath(QStringLiteral("help7v3")));
    for (int i = 2; i < args.size(); ++i) {
        const QString name = args.at(i);
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.')))
            continue;
        ok &= writePdf(out.filePath(QStringLiteral("MethodologyMaterials/") + name), QStringLiteral("Методические материалы"),
                       {name, QStringLiteral("Задания и критерии оценивания (демонстрационный образец).")});
    }
    return ok ? 0 : 1;
}
