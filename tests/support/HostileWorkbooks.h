#pragma once

// Workbooks made to exhaust a reader: a few hundred kilobytes on disk that unpack to hundreds
// of megabytes of tiny cells or strings, or a million rows; markup that costs a parser more
// than its bytes (entities that expand, elements nested or attributed without end, ranges of
// columns that cover the sheet again and again). Each part is made in memory and
// let go once the file is written. Header-only: the tests and the reader's benchmark use it.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <zip.h>

#include <functional>

namespace HostileWorkbooks {

// The bytes of a part: head, then piece(0) .. piece(count - 1), then tail.
struct Generated
{
    QByteArray head;
    qint64 count = 0;
    std::function<QByteArray(qint64)> piece;
    QByteArray tail;
};

namespace detail {

inline Generated fixed(const QByteArray &text)
{
    return Generated{text, 0, {}, {}};
}

inline const QByteArray spreadsheetNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

} // namespace detail

// A workbook of one sheet whose parts are given; the shared strings part only when given.
inline bool write(const QString &path, const Generated &sheet, const Generated *sharedStrings = nullptr)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    const QByteArray workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + detail::spreadsheetNs
        + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray workbookRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/></Relationships>";
    QList<QByteArray> kept; // the library reads the buffers when it closes the archive
    const auto add = [archive, &kept](const char *name, const Generated &part) {
        QByteArray bytes = part.head;
        for (qint64 i = 0; i < part.count; ++i)
            bytes += part.piece(i);
        bytes += part.tail;
        kept.append(bytes);
        zip_source_t *source = zip_source_buffer(archive, kept.last().constData(), zip_uint64_t(kept.last().size()), 0);
        if (!source)
            return false;
        if (zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    };
    bool ok = add("[Content_Types].xml", detail::fixed(types)) && add("_rels/.rels", detail::fixed(rels))
        && add("xl/workbook.xml", detail::fixed(workbook)) && add("xl/_rels/workbook.xml.rels", detail::fixed(workbookRels))
        && add("xl/worksheets/sheet1.xml", sheet);
    if (ok && sharedStrings)
        ok = add("xl/sharedStrings.xml", *sharedStrings);
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

inline Generated sheetOf(qint64 count, std::function<QByteArray(qint64)> piece)
{
    return Generated{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + detail::spreadsheetNs + "><sheetData>", count,
                     std::move(piece), "</sheetData></worksheet>"};
}

// Rows of `columns` tiny numeric cells each, `megabytes` of sheet in all.
inline bool tinyCells(const QString &path, qint64 megabytes, int columns = 100)
{
    QByteArray row = "<row>";
    for (int c = 0; c < columns; ++c)
        row += "<c><v>1</v></c>";
    row += "</row>";
    const qint64 rows = megabytes * 1024 * 1024 / row.size();
    return write(path, sheetOf(rows, [row](qint64) { return row; }));
}

// `count` shared strings of one letter each, and a sheet that uses the first.
inline bool manyStrings(const QString &path, qint64 count)
{
    const Generated strings{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + detail::spreadsheetNs + ">", count,
                            [](qint64) { return QByteArray("<si><t>a</t></si>"); }, "</sst>"};
    return write(path, sheetOf(1, [](qint64) { return QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"); }),
                 &strings);
}

// `count` shared strings of `length` letters each, and a sheet that uses the first.
inline bool longStrings(const QString &path, qint64 count, int length)
{
    const QByteArray piece = "<si><t>" + QByteArray(length, 'a') + "</t></si>";
    const Generated strings{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + detail::spreadsheetNs + ">", count,
                            [piece](qint64) { return piece; }, "</sst>"};
    return write(path, sheetOf(1, [](qint64) { return QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"); }),
                 &strings);
}

// A list of `rows` pupils with a score each, from row 2 on under a heading row, as an import
// expects it; every name is a distinct inline text.
inline bool longList(const QString &path, qint64 rows)
{
    return write(path, sheetOf(rows + 1, [](qint64 i) {
        const QByteArray r = QByteArray::number(i + 1);
        if (i == 0)
            return QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ФИО</t></is></c>"
                              "<c r=\"B1\" t=\"inlineStr\"><is><t>Балл</t></is></c></row>");
        return "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>Участник " + r + "</t></is></c><c r=\"B" + r
            + "\"><v>" + QByteArray::number(i % 100) + "</v></c></row>";
    }));
}

// Shared strings that each repeat an entity of `entityLength` letters `perString` times,
// `strings` of them: a couple of kilobytes packed, hundreds of megabytes once expanded.
inline bool entityExpansion(const QString &path, qint64 strings = 10000, int entityLength = 4000, int perString = 8)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE sst [<!ENTITY e \""
        + QByteArray(entityLength, 'x') + "\">]><sst " + detail::spreadsheetNs + ">";
    const QByteArray piece = "<si><t>" + QByteArray("&e;").repeated(perString) + "</t></si>";
    const Generated sharedStrings{head, strings, [piece](qint64) { return piece; }, "</sst>"};
    return write(path, sheetOf(1, [](qint64) { return QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"); }),
                 &sharedStrings);
}

// A cell inside `depth` elements that are never closed.
inline bool deepNesting(const QString &path, qint64 depth)
{
    return write(path, Generated{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + detail::spreadsheetNs
                                     + "><sheetData><row r=\"1\">",
                                 depth, [](qint64) { return QByteArray("<c>"); }, {}});
}

// One row element with `count` attributes.
inline bool manyAttributes(const QString &path, qint64 count)
{
    return write(path, Generated{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + detail::spreadsheetNs
                                     + "><sheetData><row r=\"1\"",
                                 count, [](qint64 i) { return " a" + QByteArray::number(i) + "=\"1\""; },
                                 "><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>"});
}

// `count` <col> elements, each giving every column of the sheet a width.
inline bool manyColumnRanges(const QString &path, qint64 count)
{
    return write(path, Generated{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + detail::spreadsheetNs + "><cols>",
                                 count, [](qint64 i) {
                                     return "<col min=\"1\" max=\"16384\" width=\"" + QByteArray::number(8 + i % 20) + "\"/>";
                                 },
                                 "</cols><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>"});
}

// `megabytes` of empty elements the reader has no use for, after one cell.
inline bool ignoredElements(const QString &path, qint64 megabytes)
{
    const QByteArray piece = QByteArray("<x/>").repeated(1024);
    return write(path, Generated{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + detail::spreadsheetNs
                                     + "><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData><extLst>",
                                 megabytes * 256, [piece](qint64) { return piece; }, "</extLst></worksheet>"});
}

// `levels` nested elements that each declare `perElement` namespace prefixes, then `megabytes`
// of empty elements named with the first prefix: each name is looked up through every
// declaration in force.
inline bool manyNamespaces(const QString &path, int perElement, int levels, qint64 megabytes)
{
    QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + detail::spreadsheetNs
        + "><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>";
    QByteArray tail;
    for (int level = 0; level < levels; ++level) {
        head += "<extLst";
        for (int i = 0; i < perElement; ++i)
            head += " xmlns:a" + QByteArray::number(level * perElement + i) + "=\"urn:" + QByteArray::number(level) + ":"
                + QByteArray::number(i) + "\"";
        head += ">";
        tail += "</extLst>";
    }
    const QByteArray piece = QByteArray("<a0:x/>").repeated(1024);
    return write(path, Generated{head, megabytes * 1024 * 1024 / piece.size(), [piece](qint64) { return piece; },
                                 tail + "</worksheet>"});
}

// A cell whose text is one attribute value of `megabytes`, which no part of the reader keeps.
inline bool longAttribute(const QString &path, qint64 megabytes)
{
    return write(path, Generated{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + detail::spreadsheetNs
                                     + "><sheetData><row r=\"1\"><c r=\"A1\" x=\"",
                                 megabytes, [](qint64) { return QByteArray(1024 * 1024, 'x'); },
                                 "\"><v>1</v></c></row></sheetData></worksheet>"});
}

} // namespace HostileWorkbooks
