/*
 * Loads RTF bytes into a QTextDocument. load drops a UTF-8 BOM and leading whitespace, and sends
 * anything that does not start with "{\rtf" to setPlainText. Otherwise Parser walks the bytes
 * once. It keeps the current GroupState, pushes a copy at each '{' and restores it at '}', so
 * formatting set inside a group ends with it. Control words go through wordTable into applyWord,
 * and the font and colour tables fill m_fontCodePage and m_colours as they are read. Text bytes
 * are gathered under one code page, decoded, and inserted in runs that share one CharProps, and
 * paragraph blocks are opened only when more text follows.
 */
#include "RtfReader.h"

#include "CodePages.h"

#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QList>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Used when the document has no \ansicpg, and for any font that has no code page of its own.
constexpr int DefaultCodePage = 1252;
constexpr int DefaultHalfPoints = 24; // 12 pt
constexpr int MaxFallbackSkip = 0xFFFF;

// Where the current group's text goes. Text goes into the document, FontTable and ColorTable feed
// the tables, and Skip discards it.
enum class Destination { Text, FontTable, ColorTable, Skip };

// The look of one text run. The defaulted == decides when a pending run must be flushed. colour
// indexes m_colours.
struct CharProps
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int halfPoints = DefaultHalfPoints;
    int colour = 0;

    bool operator==(const CharProps &) const = default;
};

struct GroupState
{
    CharProps chars;
    int font = -1; // -1: the document's default font
    Qt::Alignment alignment = Qt::AlignLeft;
    int fallbackLength = 1;
    Destination destination = Destination::Text;
};

enum class Word {
    Unknown,
    AnsiCodePage, DefaultFont, Font, Charset, FontCodePage,
    FontTable, ColorTable, SkippedDestination,
    Red, Green, Blue,
    Par, Line, Tab, Cell,
    Bold, Italic, Underline, UnderlineNone, StrikeOut, FontSize, Colour, Plain, Pard,
    AlignLeft, AlignCenter, AlignRight, AlignJustify,
    Unicode, FallbackLength, Binary,
    LQuote, RQuote, LDblQuote, RDblQuote, EmDash, EnDash, Bullet, EmSpace, EnSpace,
};

// Built once on first call as a function-local static. Several names share a Word: \sect, \page
// and \row all end a paragraph like \par, and \nestcell acts as \cell.
const QHash<QByteArray, Word> &wordTable()
{
    static const QHash<QByteArray, Word> table = [] {
        QHash<QByteArray, Word> t{
            {"ansicpg", Word::AnsiCodePage}, {"deff", Word::DefaultFont}, {"f", Word::Font},
            {"fcharset", Word::Charset}, {"cpg", Word::FontCodePage},
            {"fonttbl", Word::FontTable}, {"colortbl", Word::ColorTable},
            {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue},
            {"par", Word::Par}, {"sect", Word::Par}, {"page", Word::Par}, {"row", Word::Par},
            {"line", Word::Line}, {"tab", Word::Tab}, {"cell", Word::Cell}, {"nestcell", Word::Cell},
            {"b", Word::Bold}, {"i", Word::Italic}, {"ulnone", Word::UnderlineNone},
            {"strike", Word::StrikeOut}, {"fs", Word::FontSize}, {"cf", Word::Colour},
            {"plain", Word::Plain}, {"pard", Word::Pard},
            {"ql", Word::AlignLeft}, {"qc", Word::AlignCenter}, {"qr", Word::AlignRight},
            {"qj", Word::AlignJustify},
            {"u", Word::Unicode}, {"uc", Word::FallbackLength}, {"bin", Word::Binary},
            {"lquote", Word::LQuote}, {"rquote", Word::RQuote}, {"ldblquote", Word::LDblQuote},
            {"rdblquote", Word::RDblQuote}, {"emdash", Word::EmDash}, {"endash", Word::EnDash},
            {"bullet", Word::Bullet}, {"emspace", Word::EmSpace}, {"enspace", Word::EnSpace},
        };
        // All the underline styles read as plain underline.
        for (const char *name : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                 "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                                 "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.insert(name, Word::Underline);
        // Destinations whose text is not part of the announcement.
        for (const char *name : {"stylesheet", "info", "pict", "header", "headerl", "headerr",
                                 "headerf", "footer", "footerl", "footerr", "footerf", "footnote",
                                 "fldinst", "xe", "tc", "txe", "object", "objdata", "nonshppict",
                                 "shp", "shpinst", "listtable", "listoverridetable", "revtbl",
                                 "filetbl", "rsidtbl", "generator", "themedata",
                                 "colorschememapping", "latentstyles", "datastore", "private",
                                 "bkmkstart", "bkmkend", "pn", "pntxta", "pntxtb", "annotation",
                                 "atnid", "atnauthor", "template", "docvar", "userprops"})
            t.insert(name, Word::SkippedDestination);
        return t;
    }();
    return table;
}

bool isLetter(char c)
{
    // ASCII only, so the locale never matters. A control word's name ends at the first byte that
    // is not a letter.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for a non-hex byte, which ends a \' escape early.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One pass over the bytes with an explicit group stack, so nesting depth costs memory, not
// call stack.
class Parser
{
public:
    // The view does not own the bytes, so the data must outlive run(). The cursor starts at the
    // document's beginning.
    Parser(QByteArrayView data, QTextDocument *document) : m_data(data), m_cursor(document) {}

    void run()
    {
        // One edit for the whole load: the document lays itself out once, not per piece.
        m_cursor.beginEditBlock();
        // Stops at the end of the data, or as soon as closeGroup marks the root group closed.
        while (m_pos < m_data.size() && !m_finished) {
            const char c = m_data[m_pos++];
            switch (c) {
            case '{':
                m_fallbackLeft = 0;
                // Pushes a copy of the current state, so every change made inside the group is
                // undone by closeGroup.
                m_stack.push_back(m_state);
                break;
            case '}':
                m_fallbackLeft = 0;
                closeGroup();
                break;
            case '\\':
                readControl();
                break;
            // Raw line breaks are not text in RTF. Only \par and its kin, or a backslash before a
            // line break, make a paragraph.
            case '\r':
            case '\n':
                break;
            default:
                if (!takeFallback())
                    textByte(c);
                break;
            }
        }
        // finish runs before endEditBlock so the last pending text lands inside the same edit.
        finish();
        m_cursor.endEditBlock();
    }

private:
    void closeGroup()
    {
        // A '}' with no open group is unbalanced input, and parsing ends there.
        if (m_stack.empty()) {
            m_finished = true;
            return;
        }
        m_state = m_stack.back();
        m_stack.pop_back();
        // Whatever follows the document's own closing brace is not part of it.
        if (m_stack.empty())
            m_finished = true;
    }

    // The root group never becomes a destination: a stray \info there would hide everything.
    void enterDestination(Destination destination)
    {
        // After "{\rtf1" the stack holds one entry, so only groups nested inside the root can
        // switch destination.
        if (m_stack.size() > 1)
            m_state.destination = destination;
    }

    // A character written after \uN as fallback for readers without Unicode.
    bool takeFallback()
    {
        if (m_fallbackLeft <= 0)
            return false;
        --m_fallbackLeft;
        return true;
    }

    void readControl()
    {
        // A backslash at the very end of the data is dropped.
        if (m_pos >= m_data.size())
            return;
        const char c = m_data[m_pos];
        if (isLetter(c)) {
            readWord();
            return;
        }
        ++m_pos;
        // Up to two hex digits are read. "\'e9" queues byte 0xE9, which is decoded later under the
        // current code page. "\'e" produces nothing, yet it still uses up a pending fallback
        // character.
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_pos < m_data.size()) {
                const int h = hexValue(m_data[m_pos]);
                if (h < 0)
                    break;
                value = value * 16 + h;
                ++digits;
                ++m_pos;
            }
            if (!takeFallback() && digits == 2)
                textByte(char(value));
            return;
        }
        if (takeFallback())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            textByte(c);
            break;
        case '~':
            textChar(QChar(0x00A0));
            break;
        case '-':
            textChar(QChar(0x00AD));
            break;
        case '_':
            textChar(QChar(0x2011));
            break;
        // \* skips the rest of the group. A known destination word after it, such as \fonttbl,
        // still overwrites the destination.
        case '*':
            enterDestination(Destination::Skip);
            break;
        // A backslash followed by a line break is read as \par.
        case '\r':
        case '\n':
            paragraph();
            break;
        default:
            break;
        }
    }

    void readWord()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && isLetter(m_data[m_pos]))
            ++m_pos;
        // The name is the letters only, so "\fs24" gives the name "fs" with parameter 24.
        const QByteArray name = m_data.sliced(start, m_pos - start).toByteArray();

        bool hasParameter = false;
        bool negative = false;
        qint64 magnitude = 0;
        // A minus counts only when a digit follows it. Otherwise it is left in the data.
        if (m_pos < m_data.size() && m_data[m_pos] == '-' && m_pos + 1 < m_data.size()
            && isDigit(m_data[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
            hasParameter = true;
            // Saturate: the value is clamped to int below anyway.
            if (magnitude < qint64(1) << 40)
                magnitude = magnitude * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        // One space after a control word is its delimiter, not text.
        if (m_pos < m_data.size() && m_data[m_pos] == ' ')
            ++m_pos;
        const qint64 wide = negative ? -magnitude : magnitude;
        const int parameter = int(std::clamp<qint64>(wide, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));

        const Word word = wordTable().value(name, Word::Unknown);
        // \binN skips N raw bytes, capped at what is left. With no parameter it skips nothing. The
        // whole \bin counts as one fallback character.
        if (word == Word::Binary) {
            // The data is skipped whatever the state: it is never shown.
            const qsizetype length = hasParameter ? std::max(0, parameter) : 0;
            m_pos += std::min(length, m_data.size() - m_pos);
            takeFallback();
            return;
        }
        if (takeFallback())
            return;
        applyWord(word, hasParameter, parameter);
    }

    void applyWord(Word word, bool hasParameter, int parameter)
    {
        CharProps &chars = m_state.chars;
        // Toggles are on when they have no parameter or a nonzero one. "\b" and "\b1" set bold,
        // and "\b0" clears it.
        const bool on = !hasParameter || parameter != 0;
        switch (word) {
        case Word::Unknown:
        case Word::Binary:
            break;
        case Word::AnsiCodePage:
            if (hasParameter && parameter > 0)
                m_codePage = parameter;
            break;
        case Word::DefaultFont:
            // \deff without a number sets the default font to 0.
            m_defaultFont = parameter;
            break;
        case Word::Font:
            // Inside the font table, \fN picks the entry that the following \fcharset or \cpg
            // describe. In text it sets the run's font. Anywhere else it is ignored.
            if (m_state.destination == Destination::FontTable)
                m_tableFont = parameter;
            else if (m_state.destination == Destination::Text)
                m_state.font = parameter;
            break;
        case Word::Charset:
            if (m_state.destination == Destination::FontTable) {
                // A charset that maps to 0 stores nothing, so that font keeps using m_codePage.
                if (const int codePage = CodePages::ofCharset(parameter))
                    m_fontCodePage.insert(m_tableFont, codePage);
            }
            break;
        case Word::FontCodePage:
            // insert overwrites, so the later of \fcharset and \cpg in one entry wins.
            if (m_state.destination == Destination::FontTable && parameter > 0)
                m_fontCodePage.insert(m_tableFont, parameter);
            break;
        case Word::FontTable:
            enterDestination(Destination::FontTable);
            break;
        case Word::ColorTable:
            enterDestination(Destination::ColorTable);
            break;
        case Word::SkippedDestination:
            enterDestination(Destination::Skip);
            break;
        case Word::Red:
        case Word::Green:
        case Word::Blue:
            // Components count only inside the colour table and are clamped to 0..255.
            if (m_state.destination == Destination::ColorTable) {
                const int value = std::clamp(parameter, 0, 255);
                if (word == Word::Red)
                    m_entry.setRed(value);
                else if (word == Word::Green)
                    m_entry.setGreen(value);
                else
                    m_entry.setBlue(value);
                m_entryHasValue = true;
            }
            break;
        case Word::Par:
            paragraph();
            break;
        case Word::Line:
            // \line breaks the line inside the same block rather than starting a new paragraph.
            textChar(QChar(QChar::LineSeparator));
            break;
        case Word::Tab:
        // Cells become tab-separated, and \row ends the line as a paragraph.
        case Word::Cell:
            textChar(QLatin1Char('\t'));
            break;
        case Word::Bold:
            chars.bold = on;
            break;
        case Word::Italic:
            chars.italic = on;
            break;
        case Word::Underline:
            chars.underline = on;
            break;
        case Word::UnderlineNone:
            chars.underline = false;
            break;
        case Word::StrikeOut:
            chars.strikeOut = on;
            break;
        case Word::FontSize:
            if (hasParameter)
                chars.halfPoints = std::clamp(parameter, 2, 3276);
            break;
        case Word::Colour:
            // A negative index becomes 0. An index past the table is ignored later in charFormat.
            chars.colour = std::max(0, parameter);
            break;
        case Word::Plain:
            // \plain resets the character look and the font but not the alignment. \pard resets
            // only the alignment.
            chars = CharProps();
            m_state.font = -1;
            break;
        case Word::Pard:
            m_state.alignment = Qt::AlignLeft;
            break;
        case Word::AlignLeft:
            m_state.alignment = Qt::AlignLeft;
            break;
        case Word::AlignCenter:
            m_state.alignment = Qt::AlignHCenter;
            break;
        case Word::AlignRight:
            m_state.alignment = Qt::AlignRight;
            break;
        case Word::AlignJustify:
            m_state.alignment = Qt::AlignJustify;
            break;
        case Word::Unicode:
            if (hasParameter) {
                // A signed 16-bit value: negative ones stand for the upper half.
                const qint64 code = parameter < 0 ? qint64(parameter) + 65536 : parameter;
                textChar(code >= 0 && code <= 0xFFFF ? QChar(char16_t(code))
                                                      : QChar(QChar::ReplacementCharacter));
                m_fallbackLeft = m_state.fallbackLength;
            }
            break;
        case Word::FallbackLength:
            if (hasParameter)
                m_state.fallbackLength = std::clamp(parameter, 0, MaxFallbackSkip);
            break;
        case Word::LQuote:
            textChar(QChar(0x2018));
            break;
        case Word::RQuote:
            textChar(QChar(0x2019));
            break;
        case Word::LDblQuote:
            textChar(QChar(0x201C));
            break;
        case Word::RDblQuote:
            textChar(QChar(0x201D));
            break;
        case Word::EmDash:
            textChar(QChar(0x2014));
            break;
        case Word::EnDash:
            textChar(QChar(0x2013));
            break;
        case Word::Bullet:
            textChar(QChar(0x2022));
            break;
        case Word::EmSpace:
            textChar(QChar(0x2003));
            break;
        case Word::EnSpace:
            textChar(QChar(0x2002));
            break;
        }
    }

    int currentCodePage() const
    {
        // Uses the run's font if one is set, or else \deff. That font's code page is taken from
        // the font table, or the document's \ansicpg when the table has none.
        const int font = m_state.font >= 0 ? m_state.font : m_defaultFont;
        return m_fontCodePage.value(font, m_codePage);
    }

    // Pending text is kept together while its look stays the same and goes to the document
    // in one piece when it changes.
    void prepareText()
    {
        // A pending run with a different look is flushed first. A new, empty run then records the
        // look now in force.
        if ((!m_text.isEmpty() || !m_bytes.isEmpty()) && !(m_state.chars == m_textChars))
            flushText();
        if (m_text.isEmpty() && m_bytes.isEmpty())
            m_textChars = m_state.chars;
    }

    void textByte(char c)
    {
        // Each ';' closes one colour table entry. An entry with no \red, \green or \blue is stored
        // as an invalid QColor. "{\colortbl;\red255\green0\blue0;}" gives [invalid, red], so \cf1
        // is red and \cf0 keeps the default colour.
        if (m_state.destination == Destination::ColorTable) {
            if (c == ';') {
                m_colours.append(m_entryHasValue ? m_entry : QColor());
                m_entry = QColor(0, 0, 0);
                m_entryHasValue = false;
            }
            return;
        }
        if (m_state.destination != Destination::Text)
            return;
        prepareText();
        const int codePage = currentCodePage();
        // Bytes under different code pages are decoded separately. A font switch in mid-run
        // decodes the earlier bytes under their own page.
        if (!m_bytes.isEmpty() && codePage != m_bytesCodePage)
            flushBytes();
        m_bytesCodePage = codePage;
        m_bytes.append(c);
    }

    void textChar(QChar c)
    {
        if (m_state.destination != Destination::Text)
            return;
        prepareText();
        // Queued bytes are decoded before the character is added, which keeps the text in order.
        flushBytes();
        m_text += c;
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        m_text += CodePages::decode(m_bytes, m_bytesCodePage);
        m_bytes.clear();
    }

    void flushText()
    {
        flushBytes();
        if (m_text.isEmpty())
            return;
        // Drop what the document would take for structure (raw line feeds, its own markers)
        // and replace halves of surrogate pairs that came without their partner.
        QString clean;
        clean.reserve(m_text.size());
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            if (c.isHighSurrogate() && i + 1 < m_text.size() && m_text.at(i + 1).isLowSurrogate()) {
                clean += c;
                clean += m_text.at(++i);
            } else if (c.isSurrogate() || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) {
                clean += QChar(QChar::ReplacementCharacter);
            } else if (c.unicode() >= 0x20 || c == QLatin1Char('\t')) {
                clean += c;
            }
        }
        m_text.clear();
        if (clean.isEmpty())
            return;
        openPendingBlock();
        m_cursor.insertText(clean, charFormat(m_textChars));
    }

    QTextCharFormat charFormat(const CharProps &chars) const
    {
        QTextCharFormat format;
        format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(chars.italic);
        format.setFontUnderline(chars.underline);
        format.setFontStrikeOut(chars.strikeOut);
        // RTF sizes are half points, so 24 gives 12.0 pt and 21 gives 10.5 pt.
        format.setFontPointSize(chars.halfPoints / 2.0);
        // An index past the table, or an invalid auto entry, sets no foreground, so the text keeps
        // the document's default colour.
        if (chars.colour < m_colours.size() && m_colours.at(chars.colour).isValid())
            format.setForeground(m_colours.at(chars.colour));
        return format;
    }

    // A paragraph's block is opened only when something follows it, so the closing \par
    // that word processors write leaves no empty line at the end.
    void openPendingBlock()
    {
        if (!m_blockPending)
            return;
        m_cursor.insertBlock();
        m_blockPending = false;
    }

    void applyBlockFormat()
    {
        // Alignment is set on the block the cursor is in when the paragraph ends, so the \qc or
        // \qr in force at \par decides it, not the one at the paragraph's start.
        QTextBlockFormat format = m_cursor.blockFormat();
        format.setAlignment(m_state.alignment);
        m_cursor.setBlockFormat(format);
    }

    void paragraph()
    {
        if (m_state.destination != Destination::Text)
            return;
        flushText();
        openPendingBlock();
        applyBlockFormat();
        // Marks the next block as owed. openPendingBlock inserts it only when more text or another
        // \par arrives.
        m_blockPending = true;
    }

    void finish()
    {
        // If the text ended with \par, its block is already aligned. Otherwise the last,
        // unterminated paragraph gets the alignment in force at the end.
        flushText();
        if (!m_blockPending)
            applyBlockFormat();
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_finished = false;
    QTextCursor m_cursor;

    GroupState m_state;
    // Saved states of the open groups. Its size is the current nesting depth.
    std::vector<GroupState> m_stack;
    int m_fallbackLeft = 0;

    int m_codePage = DefaultCodePage;
    int m_defaultFont = 0;
    int m_tableFont = 0;
    // Font number to code page, filled only while inside the font table.
    QHash<int, int> m_fontCodePage;

    // Colours indexed by \cf, with an invalid QColor for each auto entry.
    QList<QColor> m_colours;
    QColor m_entry{0, 0, 0};
    bool m_entryHasValue = false;

    // Raw text bytes not yet decoded, all of them under m_bytesCodePage.
    QByteArray m_bytes;
    int m_bytesCodePage = DefaultCodePage;
    QString m_text;
    // The look of m_text and m_bytes together, used when they are inserted.
    CharProps m_textChars;
    bool m_blockPending = false;
};

QString plainText(QByteArrayView bytes)
{
    // Strict UTF-8 first. Any invalid sequence makes the whole text fall back to Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

} // namespace

void RtfReader::load(const QByteArray &rtf, QTextDocument *document)
{
    if (!document)
        return;
    // Like setPlainText(): the loaded text is the start of history, not an undoable edit.
    const bool undo = document->isUndoRedoEnabled();
    // The guard restores the previous undo setting on every return path.
    document->setUndoRedoEnabled(false);
    const auto restoreUndo = qScopeGuard([document, undo] { document->setUndoRedoEnabled(undo); });
    // The document is cleared before either the plain-text path or the RTF path fills it.
    document->clear();

    // Tolerate what a database column may carry before the document proper.
    QByteArrayView data(rtf);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    qsizetype start = 0;
    while (start < data.size() && (data[start] == ' ' || data[start] == '\t' || data[start] == '\r'
                                   || data[start] == '\n'))
        ++start;
    if (!data.sliced(start).startsWith("{\\rtf")) {
        document->setPlainText(plainText(rtf));
        return;
    }
    // The parser gets the view that starts at "{\rtf", so the BOM and leading blanks are never
    // parsed.
    Parser(data.sliced(start), document).run();
}
