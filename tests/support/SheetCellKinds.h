#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

// Reads the first sheet's XML straight from the .xlsx and tells, per cell reference ("E5"), how
// the file stores it: "n" for a number, "s" for a shared string, "str"/"inlineStr"/"b" as
// written. Header-only, so the unit tests that link only the core can use it too.
namespace SheetCellKinds {

struct Cell
{
    QString kind;  // "n", "s", ...
    QString value; // the raw <v> text (a number as the file holds it)
};

inline QHash<QString, Cell> read(const QString &xlsxPath)
{
    QHash<QString, Cell> cells;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(xlsxPath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return cells;
    QByteArray xml;
    if (zip_file_t *file = zip_fopen(archive, "xl/worksheets/sheet1.xml", 0)) {
        char buffer[65536];
        zip_int64_t n = 0;
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
            xml.append(buffer, qsizetype(n));
        zip_fclose(file);
    }
    zip_close(archive);

    QXmlStreamReader reader(xml);
    QString current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("c")) {
            current = reader.attributes().value(QLatin1String("r")).toString();
            const QString kind = reader.attributes().value(QLatin1String("t")).toString();
            cells[current].kind = kind.isEmpty() ? QStringLiteral("n") : kind;
        } else if (reader.isStartElement() && reader.name() == QLatin1String("v") && !current.isEmpty()) {
            cells[current].value = reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("c")) {
            current.clear();
        }
    }
    return cells;
}

}
