#include "export/XlsxReader.h"

#include "export/CellStyle.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>

namespace {

constexpr int maxRow = 1048576;
constexpr int maxColumn = 16384;
// A part larger than this is not a list anyone exports; refusing it keeps a zip bomb small.
constexpr zip_uint64_t maxPartSize = 256u * 1024u * 1024u;

quint64 cellKey(int row, int column)
{
    return (quint64(quint32(row)) << 32) | quint32(column);
}

// "_x000D_" is how a workbook spells a control character inside a text.
QString decodeEscapes(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x'
            && text.at(i + 6) == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(text.at(i));
    }
    return out;
}

// "B12" -> row 12, column 2.
bool parseCellReference(QStringView ref, int *row, int *column)
{
    int c = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 128) {
        c = c * 26 + (ref.at(i).toUpper().unicode() - u'A' + 1);
        if (c > maxColumn)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > maxRow)
        return false;
    *row = r;
    *column = c;
    return true;
}

QString rgbOf(const QXmlStreamAttributes &attributes)
{
    const QString rgb = attributes.value(QLatin1String("rgb")).toString();
    if (rgb.size() == 8)
        return rgb.mid(2).toUpper(); // ARGB
    if (rgb.size() == 6)
        return rgb.toUpper();
    return {};
}

// Joins "xl/" and "worksheets/sheet1.xml", or takes "/xl/worksheets/sheet1.xml" as it is.
QString resolvePart(const QString &baseFolder, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = baseFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
        {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != QLatin1String(".")) {
            parts.append(part);
        }
    }
    return parts.join(QLatin1Char('/'));
}

struct Relationship
{
    QString type;
    QString target;
};

}

// The parts of the package, read one after another into the reader's members.
class XlsxReaderPrivate
{
public:
    XlsxReaderPrivate(XlsxReader &reader, zip_t *archive) : m_reader(reader), m_archive(archive) {}

    bool read();

private:
    bool fail(const QString &text)
    {
        m_reader.m_error = text;
        return false;
    }
    bool readPart(const QString &name, QByteArray *data, bool required);
    QHash<QString, Relationship> readRelationships(const QString &partPath);
    bool readSharedStrings(const QByteArray &xml);
    bool readStyles(const QByteArray &xml);
    bool readSheet(const QByteArray &xml);
    static QString readText(QXmlStreamReader &xml);
    static QString brokenPart(const QString &part, const QXmlStreamReader &xml);

    XlsxReader &m_reader;
    zip_t *m_archive;
    QStringList m_sharedStrings;
    QList<int> m_cellXfs; // style index of each cellXfs entry
};

bool XlsxReaderPrivate::readPart(const QString &name, QByteArray *data, bool required)
{
    const QByteArray entry = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_archive, entry.constData(), 0, &stat) != 0) {
        if (required)
            fail(QStringLiteral("В книге нет части \"%1\"").arg(name));
        return false;
    }
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > maxPartSize)
        return fail(QStringLiteral("Часть книги \"%1\" слишком велика").arg(name));
    zip_file_t *file = zip_fopen(m_archive, entry.constData(), 0);
    if (!file)
        return fail(QStringLiteral("Не удалось прочитать часть книги \"%1\"").arg(name));
    data->clear();
    char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        if (zip_uint64_t(data->size()) + zip_uint64_t(got) > maxPartSize) {
            zip_fclose(file);
            return fail(QStringLiteral("Часть книги \"%1\" слишком велика").arg(name));
        }
        data->append(buffer, qsizetype(got));
    }
    zip_fclose(file);
    if (got < 0)
        return fail(QStringLiteral("Часть книги \"%1\" повреждена").arg(name));
    return true;
}

QString XlsxReaderPrivate::brokenPart(const QString &part, const QXmlStreamReader &xml)
{
    return QStringLiteral("Часть книги \"%1\" повреждена (строка %2): %3")
        .arg(part).arg(xml.lineNumber()).arg(xml.errorString());
}

QHash<QString, Relationship> XlsxReaderPrivate::readRelationships(const QString &partPath)
{
    QHash<QString, Relationship> result;
    const qsizetype slash = partPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : partPath.left(slash);
    const QString relsPath = (folder.isEmpty() ? QString() : folder + QLatin1Char('/'))
        + QStringLiteral("_rels/") + partPath.mid(slash + 1) + QStringLiteral(".rels");
    QByteArray data;
    if (!readPart(relsPath, &data, false))
        return result;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString target = a.value(QLatin1String("Target")).toString();
            result.insert(a.value(QLatin1String("Id")).toString(),
                          {a.value(QLatin1String("Type")).toString(), resolvePart(folder, target)});
        }
    }
    return result;
}

QString XlsxReaderPrivate::readText(QXmlStreamReader &xml)
{
    // Inside <si> or <is>: plain <t>, or rich-text runs <r><t>; phonetic hints are skipped.
    QString text;
    int depth = 1;
    bool inPhonetic = false;
    while (!xml.atEnd() && depth > 0) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                inPhonetic = true;
            else if (xml.name() == QLatin1String("t") && !inPhonetic) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                inPhonetic = false;
        }
    }
    return decodeEscapes(text);
}

bool XlsxReaderPrivate::readSharedStrings(const QByteArray &data)
{
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            m_sharedStrings.append(readText(xml));
    }
    if (xml.hasError())
        return fail(brokenPart(QStringLiteral("sharedStrings.xml"), xml));
    return true;
}

bool XlsxReaderPrivate::readStyles(const QByteArray &data)
{
    struct Font { bool bold = false; double size = 0; QString color; };
    QList<Font> fonts;
    QList<QString> fills;
    QList<bool> borders;
    QXmlStreamReader xml(data);
    enum class Section { None, Fonts, Fills, Borders, CellXfs } section = Section::None;
    int thinEdges = 0;
    XlsxCellStyle *xf = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            const QXmlStreamAttributes a = xml.attributes();
            if (name == QLatin1String("fonts")) section = Section::Fonts;
            else if (name == QLatin1String("fills")) section = Section::Fills;
            else if (name == QLatin1String("borders")) section = Section::Borders;
            else if (name == QLatin1String("cellXfs")) section = Section::CellXfs;
            else if (name == QLatin1String("cellStyleXfs") || name == QLatin1String("dxfs")
                     || name == QLatin1String("cellStyles")) section = Section::None;
            else if (section == Section::Fonts) {
                if (name == QLatin1String("font")) fonts.append(Font());
                else if (fonts.isEmpty()) continue;
                else if (name == QLatin1String("b"))
                    fonts.last().bold = a.value(QLatin1String("val")) != QLatin1String("0");
                else if (name == QLatin1String("sz"))
                    fonts.last().size = a.value(QLatin1String("val")).toDouble();
                else if (name == QLatin1String("color")) {
                    fonts.last().color = rgbOf(a);
                    if (a.hasAttribute(QLatin1String("indexed"))) {
                        const int index = a.value(QLatin1String("indexed")).toInt();
                        // Indexed colours 8..63 are the standard palette from its first entry.
                        if (index >= 8 && index < 64)
                            fonts.last().color = QStringLiteral("%1").arg(
                                SheetColors::paletteRgb(index - 7), 6, 16, QLatin1Char('0')).toUpper();
                    }
                }
            } else if (section == Section::Fills) {
                if (name == QLatin1String("fill")) fills.append(QString());
                else if (fills.isEmpty()) continue;
                else if (name == QLatin1String("patternFill"))
                    fills.last() = a.value(QLatin1String("patternType")) == QLatin1String("solid")
                        ? QStringLiteral("?") : QString();
                else if (name == QLatin1String("fgColor") && fills.last() == QLatin1String("?"))
                    fills.last() = rgbOf(a);
            } else if (section == Section::Borders) {
                if (name == QLatin1String("border")) {
                    borders.append(false);
                    thinEdges = 0;
                } else if (!borders.isEmpty()
                           && (name == QLatin1String("left") || name == QLatin1String("right")
                               || name == QLatin1String("top") || name == QLatin1String("bottom"))) {
                    if (a.value(QLatin1String("style")) == QLatin1String("thin"))
                        ++thinEdges;
                    borders.last() = thinEdges == 4;
                }
            } else if (section == Section::CellXfs) {
                if (name == QLatin1String("xf")) {
                    XlsxCellStyle style;
                    const int fontId = a.value(QLatin1String("fontId")).toInt();
                    const int fillId = a.value(QLatin1String("fillId")).toInt();
                    const int borderId = a.value(QLatin1String("borderId")).toInt();
                    if (fontId >= 0 && fontId < fonts.size()) {
                        style.bold = fonts.at(fontId).bold;
                        style.fontSize = fonts.at(fontId).size;
                        style.fontColorRgb = fonts.at(fontId).color;
                    }
                    if (fillId >= 0 && fillId < fills.size() && fills.at(fillId) != QLatin1String("?"))
                        style.fillRgb = fills.at(fillId);
                    if (borderId >= 0 && borderId < borders.size())
                        style.thinBorders = borders.at(borderId);
                    m_reader.m_styles.append(style);
                    m_cellXfs.append(int(m_reader.m_styles.size() - 1));
                    xf = &m_reader.m_styles.last();
                } else if (name == QLatin1String("alignment") && xf) {
                    xf->horizontal = a.value(QLatin1String("horizontal")).toString();
                    xf->vertical = a.value(QLatin1String("vertical")).toString();
                    const QStringView wrap = a.value(QLatin1String("wrapText"));
                    xf->wrap = wrap == QLatin1String("1") || wrap == QLatin1String("true");
                    xf->rotation = a.value(QLatin1String("textRotation")).toInt();
                }
            }
        } else if (xml.isEndElement()) {
            const QStringView name = xml.name();
            if (name == QLatin1String("xf"))
                xf = nullptr;
            else if (name == QLatin1String("fonts") || name == QLatin1String("fills")
                     || name == QLatin1String("borders") || name == QLatin1String("cellXfs"))
                section = Section::None;
        }
    }
    if (xml.hasError())
        return fail(brokenPart(QStringLiteral("styles.xml"), xml));
    return true;
}

bool XlsxReaderPrivate::readSheet(const QByteArray &data)
{
    QXmlStreamReader xml(data);
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == QLatin1String("row")) {
            bool ok = false;
            const int r = a.value(QLatin1String("r")).toInt(&ok);
            row = ok ? r : row + 1;
            column = 0;
            if (row < 1 || row > maxRow)
                return fail(QStringLiteral("Лист книги повреждён: неверный номер строки"));
            if (a.hasAttribute(QLatin1String("ht")))
                m_reader.m_rowHeights.insert(row, a.value(QLatin1String("ht")).toDouble());
        } else if (name == QLatin1String("c")) {
            int r = row;
            int c = column + 1;
            if (a.hasAttribute(QLatin1String("r"))
                && !parseCellReference(a.value(QLatin1String("r")), &r, &c))
                return fail(QStringLiteral("Лист книги повреждён: неверный адрес ячейки \"%1\"")
                                .arg(a.value(QLatin1String("r")).toString().left(20)));
            if (r < 1 || c < 1 || c > maxColumn)
                return fail(QStringLiteral("Лист книги повреждён: ячейка вне листа"));
            row = r;
            column = c;
            const QString type = a.value(QLatin1String("t")).toString();
            const int xf = a.value(QLatin1String("s")).toInt();
            if (xf > 0 && xf < m_cellXfs.size())
                m_reader.m_cellStyles.insert(cellKey(r, c), m_cellXfs.at(xf));
            QString value;
            bool hasValue = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    value = readText(xml);
                    hasValue = true;
                }
            }
            if (!hasValue)
                continue;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.trimmed().toInt(&ok);
                if (!ok || index < 0 || index >= m_sharedStrings.size())
                    return fail(QStringLiteral("Лист книги повреждён: нет строки с номером \"%1\"")
                                    .arg(value.left(20)));
                value = m_sharedStrings.at(index);
            } else if (type == QLatin1String("b")) {
                value = value.trimmed() == QLatin1String("1") ? QStringLiteral("ИСТИНА")
                                                               : QStringLiteral("ЛОЖЬ");
            } else if (type == QLatin1String("str") || type == QLatin1String("inlineStr")
                       || type == QLatin1String("e")) {
                value = decodeEscapes(value);
            } else {
                // A number is given back as it reads, without a binary tail ("0.30000000000000004").
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (ok && std::isfinite(number))
                    value = QString::number(number, 'g', 15);
            }
            if (value.isEmpty())
                continue;
            m_reader.m_cells.insert(cellKey(r, c), value);
            m_reader.m_rowCount = qMax(m_reader.m_rowCount, r);
            m_reader.m_columnCount = qMax(m_reader.m_columnCount, c);
        } else if (name == QLatin1String("mergeCell")) {
            const SheetRange range = SheetRange::parse(a.value(QLatin1String("ref")).toString());
            if (range.isValid())
                m_reader.m_merges.append(range);
        } else if (name == QLatin1String("col")) {
            const int first = a.value(QLatin1String("min")).toInt();
            const int last = a.value(QLatin1String("max")).toInt();
            const double width = a.value(QLatin1String("width")).toDouble();
            if (first >= 1 && last >= first && last <= maxColumn && a.hasAttribute(QLatin1String("width")))
                for (int c = first; c <= last; ++c)
                    m_reader.m_columnWidths.insert(c, width);
        } else if (name == QLatin1String("selection")) {
            m_reader.m_selection = a.value(QLatin1String("activeCell")).toString();
        }
    }
    if (xml.hasError())
        return fail(brokenPart(QStringLiteral("лист 1"), xml));
    return true;
}

bool XlsxReaderPrivate::read()
{
    const QLatin1String officeDocument("/officeDocument");
    QString workbookPath = QStringLiteral("xl/workbook.xml");
    const QHash<QString, Relationship> packageRels = readRelationships(QStringLiteral(".rels"));
    for (const Relationship &rel : packageRels)
        if (rel.type.endsWith(officeDocument))
            workbookPath = rel.target;

    QByteArray data;
    if (!readPart(workbookPath, &data, true))
        return false;
    QString sheetId;
    {
        QXmlStreamReader xml(data);
        while (!xml.atEnd() && sheetId.isNull()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                m_reader.m_sheetName = xml.attributes().value(QLatin1String("name")).toString();
                for (const QXmlStreamAttribute &attribute : xml.attributes())
                    if (attribute.name() == QLatin1String("id"))
                        sheetId = attribute.value().toString();
                if (sheetId.isNull())
                    sheetId = QStringLiteral("");
            }
        }
        if (xml.hasError())
            return fail(brokenPart(QStringLiteral("workbook.xml"), xml));
        if (sheetId.isNull())
            return fail(QStringLiteral("В книге нет ни одного листа"));
    }

    const QHash<QString, Relationship> rels = readRelationships(workbookPath);
    const qsizetype slash = workbookPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : workbookPath.left(slash);
    QString sheetPath = rels.value(sheetId).target;
    if (sheetPath.isEmpty())
        sheetPath = resolvePart(folder, QStringLiteral("worksheets/sheet1.xml"));
    QString stringsPath = resolvePart(folder, QStringLiteral("sharedStrings.xml"));
    QString stylesPath = resolvePart(folder, QStringLiteral("styles.xml"));
    for (const Relationship &rel : rels) {
        if (rel.type.endsWith(QLatin1String("/sharedStrings")))
            stringsPath = rel.target;
        else if (rel.type.endsWith(QLatin1String("/styles")))
            stylesPath = rel.target;
    }

    if (readPart(stringsPath, &data, false)) {
        if (!readSharedStrings(data))
            return false;
    } else if (!m_reader.m_error.isEmpty()) {
        return false;
    }
    if (readPart(stylesPath, &data, false)) {
        if (!readStyles(data))
            return false;
    } else if (!m_reader.m_error.isEmpty()) {
        return false;
    }
    if (!readPart(sheetPath, &data, true))
        return false;
    return readSheet(data);
}

void XlsxReader::clear()
{
    *this = XlsxReader();
}

bool XlsxReader::open(const QString &path)
{
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Не удалось открыть файл \"%1\"").arg(path);
        return false;
    }
    if (file.size() > qint64(maxPartSize)) {
        m_error = QStringLiteral("Файл \"%1\" слишком велик").arg(path);
        return false;
    }
    const QByteArray data = file.readAll();
    if (!openData(data)) {
        m_error = QStringLiteral("Файл \"%1\": %2").arg(path, m_error);
        return false;
    }
    return true;
}

bool XlsxReader::openData(const QByteArray &data)
{
    clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source)
            zip_source_free(source);
        m_error = QStringLiteral("Файл не является книгой .xlsx (повреждённый или не zip-архив)");
        return false;
    }
    XlsxReaderPrivate reader(*this, archive);
    const bool ok = reader.read();
    zip_discard(archive);
    if (!ok) {
        const QString message = m_error;
        clear();
        m_error = message;
    }
    return ok;
}

QString XlsxReader::cell(int row, int column) const
{
    return m_cells.value(cellKey(row, column));
}

double XlsxReader::columnWidth(int column) const
{
    const double stored = m_columnWidths.value(column, 0);
    if (stored <= 0)
        return 0;
    // The file keeps the width padded to whole pixels of a 7-pixel digit plus 5 pixels.
    const double pixels = std::round(stored * 7);
    return pixels < 12 ? pixels / 12 : (pixels - 5) / 7;
}

XlsxCellStyle XlsxReader::cellStyle(int row, int column) const
{
    const auto found = m_cellStyles.constFind(cellKey(row, column));
    return found == m_cellStyles.constEnd() ? XlsxCellStyle() : m_styles.value(found.value());
}
