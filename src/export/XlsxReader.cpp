#include "export/XlsxReader.h"

#include "export/CellStyle.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <array>
#include <cmath>

namespace {

constexpr int maxRow = 1048576;
constexpr int maxColumn = 16384;
constexpr int megabyte = 1024 * 1024;
// Limits far above any list or results file anyone exports (a results file of 2,000 pupils
// has a sheet of about 1 MB and a few thousand strings), so that a small hostile file cannot
// make the reader take gigabytes or minutes. The parts are unpacked and parsed as they are
// read, so a part is refused as soon as it passes its limit.
constexpr qint64 maxFileSize = 64 * megabyte;      // the packed file
constexpr qint64 maxSheetSize = 48 * megabyte;     // the sheet, unpacked
constexpr qint64 maxStringsSize = 24 * megabyte;   // the shared strings, unpacked
constexpr qint64 maxOtherPartSize = 4 * megabyte;  // workbook, relationships, styles
constexpr qint64 maxCellsSeen = 500000;            // cells on the sheet, kept or not
constexpr qint64 maxCellsKept = 300000;
constexpr qint64 maxSharedStrings = 300000;
constexpr qsizetype maxTextLength = 32767;         // the longest text a cell may hold
constexpr qint64 maxStyles = 65000;
constexpr int maxImportRows = 50000;
// What the markup of a part may hold. No part of a workbook goes deeper than a dozen levels or
// gives an element more than a few dozen attributes; a document type declaration (and with it
// every entity that could expand to more text than the file holds) a workbook never has.
constexpr int maxDepth = 64;
constexpr int maxAttributes = 256;
constexpr int maxNamespaces = 128;                  // declared on the open elements together
// What the parser reports of a part, one by one (an element's start and end, a text...): far more
// than the cells the sheet may have need, and few enough to be parsed within a second.
constexpr qint64 maxTokens = 6 * 1000 * 1000;
constexpr qint64 maxTokenBytes = megabyte;          // one tag, text, comment or section, packed
constexpr qint64 maxTextTotal = 8 * 1000 * 1000;    // characters of all texts kept, shared or in cells
constexpr qint64 maxRowsSeen = 500000;
constexpr qint64 maxColumnRanges = maxColumn;       // <col> elements: each column is described once
constexpr qint64 maxMerges = 300000;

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

// Looks at the bytes of a part before the XML parser is given them, and stops what would cost
// the parser more than the bytes do: a document type declaration (entities that expand to
// megabytes of text), an element with more attributes than any workbook gives one (the parser
// compares each attribute with every other), and one tag, text run, comment or section longer
// than any cell needs (the parser holds each whole). Linear in the bytes; plain ASCII markers,
// so UTF-8 text passes untouched.
class MarkupGuard
{
public:
    enum class Verdict { Ok, Declaration, Attributes, TooLong };

    Verdict scan(const char *data, qsizetype size)
    {
        for (qsizetype i = 0; i < size; ++i) {
            const char c = data[i];
            if (++m_tokenBytes > maxTokenBytes)
                return Verdict::TooLong;
            switch (m_state) {
            case State::Text:
                if (c == '<')
                    startToken(State::Open);
                break;
            case State::Open:
                if (c == '!') {
                    m_state = State::Bang;
                    m_bang.clear();
                } else if (c == '?') {
                    m_state = State::Instruction;
                    m_marker = 0;
                } else {
                    m_state = State::Tag;
                    m_attributes = 0;
                    if (c == '>')
                        startToken(State::Text);
                }
                break;
            case State::Tag:
                if (c == '"' || c == '\'') {
                    m_state = State::Quoted;
                    m_quote = c;
                } else if (c == '=') {
                    if (++m_attributes > maxAttributes)
                        return Verdict::Attributes;
                } else if (c == '>') {
                    startToken(State::Text);
                }
                break;
            case State::Quoted:
                if (c == m_quote)
                    m_state = State::Tag;
                break;
            case State::Bang: {
                m_bang.append(c);
                static const QByteArray comment("--");
                static const QByteArray section("[CDATA[");
                if (m_bang == comment) {
                    m_state = State::Comment;
                    m_marker = 0;
                } else if (m_bang == section) {
                    m_state = State::Section;
                    m_marker = 0;
                } else if (!comment.startsWith(m_bang) && !section.startsWith(m_bang)) {
                    return Verdict::Declaration; // <!DOCTYPE, <!ENTITY, ...
                }
                break;
            }
            case State::Comment: // ends with "-->"
                endMarker(c, '-');
                break;
            case State::Section: // ends with "]]>"
                endMarker(c, ']');
                break;
            case State::Instruction: // ends with "?>"
                if (c == '>' && m_marker >= 1)
                    startToken(State::Text);
                else
                    m_marker = c == '?' ? 1 : 0;
                break;
            }
        }
        return Verdict::Ok;
    }

private:
    enum class State { Text, Open, Tag, Quoted, Bang, Comment, Section, Instruction };

    void startToken(State state)
    {
        m_state = state;
        m_tokenBytes = 0;
    }
    void endMarker(char c, char twice)
    {
        if (c == '>' && m_marker >= 2)
            startToken(State::Text);
        else
            m_marker = c == twice ? m_marker + 1 : 0;
    }

    State m_state = State::Text;
    char m_quote = 0;
    int m_attributes = 0;
    int m_marker = 0;
    qint64 m_tokenBytes = 0;
    QByteArray m_bang;
};

// The parser's complaint in Russian (its own texts are English and say little to a user).
QString xmlErrorText(const QXmlStreamReader &xml)
{
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("часть обрывается, не закрыв свои элементы");
    const QString english = xml.errorString();
    static const struct { const char *start; const char *russian; } known[] = {
        {"Opening and ending tag mismatch", "закрывающий тег не совпадает с открывающим"},
        {"Premature end of document", "часть обрывается, не закрыв свои элементы"},
        {"Extra content at end of document", "после корневого элемента есть лишнее содержимое"},
        {"Invalid XML character", "недопустимый в XML знак"},
        {"Encountered incorrectly encoded content", "текст в неверной кодировке"},
        {"Invalid XML name", "недопустимое имя элемента или атрибута"},
        {"Invalid character reference", "недопустимая ссылка на знак"},
        {"Attribute '", "атрибут повторяется у одного элемента"},
        {"Entity '", "ссылка на неизвестную сущность"},
        {"Namespace prefix '", "не объявлен префикс пространства имён"},
        {"Illegal namespace declaration", "неверное объявление пространства имён"},
        {"Start tag expected", "нет корневого элемента"},
        {"XML declaration not at start of document", "объявление XML не в начале части"},
        {"Invalid XML version string", "неверная версия XML"},
        {"Unsupported XML version", "неподдерживаемая версия XML"},
        {"Encoding ", "неподдерживаемая кодировка"},
        {"Expected ", "неожиданный знак в разметке"},
        {"Unexpected ", "неожиданный знак в разметке"},
    };
    for (const auto &entry : known)
        if (english.startsWith(QLatin1String(entry.start)))
            return QString::fromUtf8(entry.russian);
    return QStringLiteral("разметка XML нарушена");
}

// Column widths kept as ranges keyed by their first column: the last <col> to name a column
// decides its width, and each range costs the same whatever its span.
void setColumnRange(QMap<int, XlsxColumnRange> &ranges, int first, int last, double width)
{
    // A range that began before `first` keeps its part before it, and its part after `last`.
    auto it = ranges.upperBound(first);
    if (it != ranges.begin()) {
        const auto before = std::prev(it);
        const int beforeFirst = before.key();
        const XlsxColumnRange old = before.value();
        if (old.last >= first) {
            if (beforeFirst == first)
                ranges.remove(beforeFirst);
            else
                ranges[beforeFirst].last = first - 1;
            if (old.last > last)
                ranges.insert(last + 1, old);
        }
    }
    // Ranges that begin inside the new one go, but for a tail past its end.
    it = ranges.lowerBound(first);
    while (it != ranges.end() && it.key() <= last) {
        const XlsxColumnRange old = it.value();
        it = ranges.erase(it);
        if (old.last > last) {
            ranges.insert(last + 1, old);
            break;
        }
    }
    ranges.insert(first, {last, width});
}

struct Relationship
{
    QString type;
    QString target;
};

}

// One part of the package, unpacked and parsed piece by piece: the parser is given the next
// piece only when it has used up the last, so no part is ever whole in memory, and a part that
// unpacks past its limit is refused at that point.
class PartStream
{
public:
    enum class Open { Ok, Missing, Failed };

    PartStream(zip_t *archive, QString name, qint64 limit) : m_archive(archive), m_name(std::move(name)), m_limit(limit) {}
    ~PartStream()
    {
        if (m_file)
            zip_fclose(m_file);
    }
    PartStream(const PartStream &) = delete;
    PartStream &operator=(const PartStream &) = delete;

    Open open()
    {
        const QByteArray entry = m_name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(m_archive, entry.constData(), 0, &stat) != 0)
            return Open::Missing;
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(m_limit)) {
            m_error = tooLarge();
            m_overLimit = true;
            return Open::Failed;
        }
        m_file = zip_fopen(m_archive, entry.constData(), 0);
        if (!m_file) {
            m_error = QStringLiteral("Не удалось прочитать часть книги \"%1\"").arg(m_name);
            return Open::Failed;
        }
        return Open::Ok;
    }

    // The next token; false at the end of the part and on any fault (error() says which).
    bool next()
    {
        for (;;) {
            xml.readNext();
            if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_end) {
                if (!feed())
                    return false;
                continue;
            }
            if (xml.hasError())
                return fault();
            if (++m_tokens > maxTokens) {
                m_error = QStringLiteral("Часть книги \"%1\" состоит из более чем %L2 элементов и текстов — такой файл "
                                         "программа не читает").arg(m_name).arg(maxTokens);
                return false;
            }
            if (xml.isStartElement()) {
                if (++m_depth > maxDepth) {
                    m_error = QStringLiteral("Часть книги \"%1\": элементы вложены глубже %2 уровней — такой файл программа не читает")
                                  .arg(m_name).arg(maxDepth);
                    return false;
                }
                // The parser looks a prefix up through every declaration in force: their number
                // is bounded, so that each element costs the same.
                const int declared = int(xml.namespaceDeclarations().size());
                m_declared[m_depth - 1] = declared;
                m_namespaces += declared;
                if (m_namespaces > maxNamespaces) {
                    m_error = QStringLiteral("В части книги \"%1\" объявлено больше %2 пространств имён — такой файл программа не читает")
                                  .arg(m_name).arg(maxNamespaces);
                    return false;
                }
            } else if (xml.isEndElement()) {
                if (m_depth > 0)
                    m_namespaces -= m_declared[--m_depth];
            } else if (xml.isDTD()) {
                m_error = declarationRefused();
                return false;
            }
            return !xml.atEnd();
        }
    }

    // The text of the element just started, up to its end; false on a fault or a text longer
    // than a cell may hold.
    bool elementText(QString *text)
    {
        text->clear();
        int depth = 1;
        while (depth > 0) {
            if (!next())
                return fault();
            if (xml.isStartElement())
                ++depth;
            else if (xml.isEndElement())
                --depth;
            else if (xml.isCharacters() && !appendText(text, xml.text()))
                return false;
        }
        return true;
    }

    bool appendText(QString *text, QStringView more)
    {
        if (text->size() + more.size() > maxTextLength) {
            m_error = QStringLiteral("В книге есть текст длиннее %L1 знаков — такой файл программа не читает")
                          .arg(maxTextLength);
            return false;
        }
        text->append(more);
        return true;
    }

    // Stops at a fault; a part that ended is a fault too when its element was not closed.
    bool fault()
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Часть книги \"%1\" повреждена (строка %2, знак %3): %4")
                          .arg(m_name).arg(xml.lineNumber()).arg(xml.columnNumber())
                          .arg(xml.hasError() ? xmlErrorText(xml) : QStringLiteral("элемент не закрыт"));
        return false;
    }

    bool failed() const { return !m_error.isEmpty(); }
    bool overLimit() const { return m_overLimit; }
    const QString &error() const { return m_error; }
    void setError(const QString &text) { m_error = text; }
    const QString &name() const { return m_name; }

    QXmlStreamReader xml;

private:
    QString declarationRefused() const
    {
        return QStringLiteral("Часть книги \"%1\" содержит объявление типа документа (DTD) — в книгах .xlsx его не бывает, "
                              "такой файл программа не читает").arg(m_name);
    }

    QString tooLarge() const
    {
        return QStringLiteral("Часть книги \"%1\" в распакованном виде больше %2 МБ — такой файл программа не читает")
            .arg(m_name).arg(m_limit / megabyte);
    }

    bool feed()
    {
        char buffer[65536];
        const zip_int64_t got = zip_fread(m_file, buffer, sizeof buffer);
        if (got < 0) {
            m_error = QStringLiteral("Часть книги \"%1\" повреждена").arg(m_name);
            return false;
        }
        if (got == 0) {
            m_end = true; // the parser now reports a document cut short as an error of its own
            return true;
        }
        m_size += got;
        if (m_size > m_limit) {
            m_error = tooLarge();
            m_overLimit = true;
            return false;
        }
        switch (m_guard.scan(buffer, qsizetype(got))) {
        case MarkupGuard::Verdict::Ok:
            break;
        case MarkupGuard::Verdict::Declaration:
            m_error = declarationRefused();
            return false;
        case MarkupGuard::Verdict::Attributes:
            m_error = QStringLiteral("В части книги \"%1\" у элемента больше %2 атрибутов — такой файл программа не читает")
                          .arg(m_name).arg(maxAttributes);
            return false;
        case MarkupGuard::Verdict::TooLong:
            m_error = QStringLiteral("В части книги \"%1\" есть тег, текст или комментарий длиннее %2 МБ — "
                                     "такой файл программа не читает").arg(m_name).arg(maxTokenBytes / megabyte);
            return false;
        }
        xml.addData(QByteArray::fromRawData(buffer, qsizetype(got)));
        return true;
    }

    zip_t *m_archive;
    QString m_name;
    qint64 m_limit;
    zip_file_t *m_file = nullptr;
    qint64 m_size = 0;
    bool m_end = false;
    bool m_overLimit = false;
    int m_depth = 0;
    int m_namespaces = 0;                   // declared on the open elements
    qint64 m_tokens = 0;
    std::array<int, maxDepth> m_declared{}; // by each open element
    MarkupGuard m_guard;
    QString m_error;
};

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
    // Counts the characters of a text about to be kept against what the reader keeps in all.
    bool keepText(qsizetype characters)
    {
        m_textKept += characters;
        if (m_textKept <= maxTextTotal)
            return true;
        return fail(QStringLiteral("В книге больше %L1 знаков текста — такой файл программа не читает").arg(maxTextTotal));
    }
    // Opens a part; false when it is missing (a fault only when required) or cannot be read.
    bool openPart(PartStream &part, bool required);
    QHash<QString, Relationship> readRelationships(const QString &partPath);
    bool readSharedStrings(PartStream &part);
    bool readStyles(PartStream &part);
    bool readSheet(PartStream &part);
    static bool readText(PartStream &part, QString *text);

    XlsxReader &m_reader;
    zip_t *m_archive;
    QStringList m_sharedStrings;
    QList<int> m_cellXfs; // style index of each cellXfs entry
    qint64 m_textKept = 0;
};

bool XlsxReaderPrivate::openPart(PartStream &part, bool required)
{
    switch (part.open()) {
    case PartStream::Open::Ok:
        return true;
    case PartStream::Open::Missing:
        if (required)
            fail(QStringLiteral("В книге нет части \"%1\"").arg(part.name()));
        return false;
    case PartStream::Open::Failed:
        return fail(part.error());
    }
    return false;
}

QHash<QString, Relationship> XlsxReaderPrivate::readRelationships(const QString &partPath)
{
    QHash<QString, Relationship> result;
    const qsizetype slash = partPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : partPath.left(slash);
    const QString relsPath = (folder.isEmpty() ? QString() : folder + QLatin1Char('/'))
        + QStringLiteral("_rels/") + partPath.mid(slash + 1) + QStringLiteral(".rels");
    PartStream part(m_archive, relsPath, maxOtherPartSize);
    if (!openPart(part, false))
        return result;
    while (part.next()) {
        if (part.xml.isStartElement() && part.xml.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = part.xml.attributes();
            const QString target = a.value(QLatin1String("Target")).toString();
            result.insert(a.value(QLatin1String("Id")).toString(),
                          {a.value(QLatin1String("Type")).toString(), resolvePart(folder, target)});
        }
    }
    // Broken relationships only lose their targets (the usual names are tried), but a part
    // past its size limit stops the reading.
    if (part.overLimit())
        fail(part.error());
    return result;
}

bool XlsxReaderPrivate::readText(PartStream &part, QString *text)
{
    // Inside <si> or <is>: plain <t>, or rich-text runs <r><t>; phonetic hints are skipped.
    text->clear();
    int depth = 1;
    int phoneticDepth = 0;
    bool inText = false;
    while (depth > 0) {
        if (!part.next())
            return part.fault();
        const QXmlStreamReader &xml = part.xml;
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                ++phoneticDepth;
            else if (xml.name() == QLatin1String("t") && phoneticDepth == 0)
                inText = true;
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                --phoneticDepth;
            else if (xml.name() == QLatin1String("t"))
                inText = false;
        } else if (inText && xml.isCharacters() && !part.appendText(text, xml.text())) {
            return false;
        }
    }
    *text = decodeEscapes(*text);
    return true;
}

bool XlsxReaderPrivate::readSharedStrings(PartStream &part)
{
    QString text;
    while (part.next()) {
        if (part.xml.isStartElement() && part.xml.name() == QLatin1String("si")) {
            if (m_sharedStrings.size() >= maxSharedStrings)
                return fail(QStringLiteral("В книге больше %L1 строк текста — такой файл программа не читает")
                                .arg(maxSharedStrings));
            if (!readText(part, &text))
                return fail(part.error());
            if (!keepText(text.size()))
                return false;
            m_sharedStrings.append(text);
        }
    }
    if (part.failed())
        return fail(part.error());
    return true;
}

bool XlsxReaderPrivate::readStyles(PartStream &part)
{
    struct Font { bool bold = false; double size = 0; QString color; };
    QList<Font> fonts;
    QList<QString> fills;
    QList<bool> borders;
    const QXmlStreamReader &xml = part.xml;
    enum class Section { None, Fonts, Fills, Borders, CellXfs } section = Section::None;
    int thinEdges = 0;
    XlsxCellStyle *xf = nullptr;
    while (part.next()) {
        if (fonts.size() + fills.size() + borders.size() + m_reader.m_styles.size() > maxStyles)
            return fail(QStringLiteral("В книге больше %L1 оформлений ячеек — такой файл программа не читает").arg(maxStyles));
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
    if (part.failed())
        return fail(part.error());
    return true;
}

bool XlsxReaderPrivate::readSheet(PartStream &part)
{
    const QXmlStreamReader &xml = part.xml;
    const bool import = m_reader.m_importFirstRow > 0;
    const int firstDataRow = m_reader.m_importFirstRow;
    int nextDataRow = firstDataRow; // an import reads the list until its first empty name
    int dataRows = 0;
    // Past the list's end an import keeps nothing: it only counts the rows that still hold
    // text in its columns, so that the user learns what was left unread.
    bool listOver = false;
    int lastCountedRow = 0;
    qint64 cellsSeen = 0;
    qint64 rowsSeen = 0;
    qint64 columnRanges = 0;
    int row = 0;
    int column = 0;
    QString value;
    // An import's list ends at the row whose name is empty, or at a row the sheet leaves out.
    const auto listEnded = [&]() {
        return row >= firstDataRow && m_reader.cell(row, 1).trimmed().isEmpty();
    };
    while (part.next()) {
        if (xml.isEndElement() && xml.name() == QLatin1String("row")) {
            if (import && !listOver && row >= firstDataRow && row == nextDataRow) {
                if (listEnded()) {
                    listOver = true;
                    m_reader.m_listEndRow = row;
                } else {
                    nextDataRow = row + 1;
                }
            }
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == QLatin1String("row")) {
            if (++rowsSeen > maxRowsSeen)
                return fail(QStringLiteral("На листе больше %L1 строк — такой файл программа не читает").arg(maxRowsSeen));
            bool ok = false;
            const int r = a.value(QLatin1String("r")).toInt(&ok);
            row = ok ? r : row + 1;
            column = 0;
            if (row < 1 || row > maxRow)
                return fail(QStringLiteral("Лист книги повреждён: неверный номер строки"));
            if (import && !listOver && row > nextDataRow && nextDataRow >= firstDataRow && row >= firstDataRow) {
                listOver = true; // the row of the next name is not there: the list has ended
                m_reader.m_listEndRow = nextDataRow;
            }
            if (import && !listOver && row >= firstDataRow && ++dataRows > maxImportRows)
                return fail(QStringLiteral("В списке больше %L1 строк — такой файл программа не читает").arg(maxImportRows));
            if (!import && a.hasAttribute(QLatin1String("ht")))
                m_reader.m_rowHeights.insert(row, a.value(QLatin1String("ht")).toDouble());
        } else if (name == QLatin1String("c")) {
            if (++cellsSeen > maxCellsSeen)
                return fail(QStringLiteral("На листе больше %L1 ячеек — такой файл программа не читает").arg(maxCellsSeen));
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
            const bool wanted = !import || c <= m_reader.m_importLastColumn;
            const QString type = a.value(QLatin1String("t")).toString();
            const int xf = a.value(QLatin1String("s")).toInt();
            if (!import && xf > 0 && xf < m_cellXfs.size())
                m_reader.m_cellStyles.insert(cellKey(r, c), m_cellXfs.at(xf));
            value.clear();
            bool hasValue = false;
            while (part.next()) {
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    if (!part.elementText(&value))
                        return fail(part.error());
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    if (!readText(part, &value))
                        return fail(part.error());
                    hasValue = true;
                }
            }
            if (part.failed())
                return fail(part.error());
            if (!hasValue || !wanted)
                continue;
            const bool shared = type == QLatin1String("s"); // kept once, with the shared strings
            if (shared) {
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
            if (listOver) {
                if (wanted && r > m_reader.m_listEndRow && r != lastCountedRow && !value.trimmed().isEmpty()) {
                    lastCountedRow = r;
                    ++m_reader.m_rowsPastList;
                }
                continue;
            }
            if (type.isEmpty() || type == QLatin1String("n"))
                m_reader.m_numberCells.insert(cellKey(r, c));
            if (m_reader.m_cells.size() >= maxCellsKept)
                return fail(QStringLiteral("На листе больше %L1 заполненных ячеек — такой файл программа не читает")
                                .arg(maxCellsKept));
            if (!shared && !keepText(value.size()))
                return false;
            m_reader.m_cells.insert(cellKey(r, c), value);
            m_reader.m_rowCount = qMax(m_reader.m_rowCount, r);
            m_reader.m_columnCount = qMax(m_reader.m_columnCount, c);
        } else if (import) {
            continue; // an import needs nothing else of the sheet
        } else if (name == QLatin1String("mergeCell")) {
            if (m_reader.m_merges.size() >= maxMerges)
                return fail(QStringLiteral("На листе больше %L1 объединённых ячеек — такой файл программа не читает")
                                .arg(maxMerges));
            const SheetRange range = SheetRange::parse(a.value(QLatin1String("ref")).toString());
            if (range.isValid())
                m_reader.m_merges.append(range);
        } else if (name == QLatin1String("col")) {
            const int first = a.value(QLatin1String("min")).toInt();
            const int last = a.value(QLatin1String("max")).toInt();
            const double width = a.value(QLatin1String("width")).toDouble();
            if (++columnRanges > maxColumnRanges)
                return fail(QStringLiteral("На листе больше %L1 описаний столбцов — такой файл программа не читает")
                                .arg(maxColumnRanges));
            if (first >= 1 && last >= first && last <= maxColumn && a.hasAttribute(QLatin1String("width")))
                setColumnRange(m_reader.m_columnWidths, first, last, width);
        } else if (name == QLatin1String("selection")) {
            m_reader.m_selection = a.value(QLatin1String("activeCell")).toString();
        }
    }
    if (part.failed())
        return fail(part.error());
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

    if (!m_reader.m_error.isEmpty())
        return false;

    QString sheetId;
    {
        PartStream part(m_archive, workbookPath, maxOtherPartSize);
        if (!openPart(part, true))
            return false;
        const QXmlStreamReader &xml = part.xml;
        while (sheetId.isNull() && part.next()) {
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                m_reader.m_sheetName = xml.attributes().value(QLatin1String("name")).toString();
                for (const QXmlStreamAttribute &attribute : xml.attributes())
                    if (attribute.name() == QLatin1String("id"))
                        sheetId = attribute.value().toString();
                if (sheetId.isNull())
                    sheetId = QStringLiteral("");
            }
        }
        if (part.failed())
            return fail(part.error());
        if (sheetId.isNull())
            return fail(QStringLiteral("В книге нет ни одного листа"));
    }

    const QHash<QString, Relationship> rels = readRelationships(workbookPath);
    if (!m_reader.m_error.isEmpty())
        return false;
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

    {
        PartStream part(m_archive, stringsPath, maxStringsSize);
        if (openPart(part, false)) {
            if (!readSharedStrings(part))
                return false;
        } else if (!m_reader.m_error.isEmpty()) {
            return false;
        }
    }
    if (m_reader.m_importFirstRow == 0) { // an import needs no looks
        PartStream part(m_archive, stylesPath, maxOtherPartSize);
        if (openPart(part, false)) {
            if (!readStyles(part))
                return false;
        } else if (!m_reader.m_error.isEmpty()) {
            return false;
        }
    }
    PartStream part(m_archive, sheetPath, maxSheetSize);
    if (!openPart(part, true))
        return false;
    return readSheet(part);
}

void XlsxReader::clear()
{
    const int firstRow = m_importFirstRow;
    const int lastColumn = m_importLastColumn;
    *this = XlsxReader();
    m_importFirstRow = firstRow;
    m_importLastColumn = lastColumn;
}

void XlsxReader::setImportScope(int firstDataRow, int lastColumn)
{
    m_importFirstRow = qMax(1, firstDataRow);
    m_importLastColumn = qBound(1, lastColumn, maxColumn);
}

bool XlsxReader::open(const QString &path)
{
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Не удалось открыть файл \"%1\"").arg(path);
        return false;
    }
    if (file.size() > maxFileSize) {
        m_error = QStringLiteral("Файл \"%1\" больше %2 МБ — такой файл программа не читает").arg(path).arg(maxFileSize / megabyte);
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

bool XlsxReader::isNumber(int row, int column) const
{
    return m_numberCells.contains(cellKey(row, column));
}

double XlsxReader::columnWidth(int column) const
{
    auto range = m_columnWidths.upperBound(column);
    if (range == m_columnWidths.cbegin())
        return 0;
    --range;
    const double stored = range.value().last >= column ? range.value().width : 0;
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
