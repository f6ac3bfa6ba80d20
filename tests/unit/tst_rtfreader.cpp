/*
 * Feeds RTF bytes to RtfReader::load and checks the resulting QTextDocument's text and formats.
 * Helpers load bytes and return the raw text, fetch the format at the first character of a
 * substring, and read a foreground colour that is invalid when none is set. The cases cover a
 * stored announcement, a table of RTF constructs, formatting and its scoping by groups, malformed
 * input that must still give text, input without an RTF start, and reloading into a document that
 * already holds text.
 */
#include "text/RtfReader.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// Announcements as word processors save them, and the broken texts a database column can hold.
class RtfReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void announcementText();
    void announcementFormats();
    void constructs_data();
    void constructs();
    void formats_data();
    void formats();
    void brokenInput_data();
    void brokenInput();
    void notRtf_data();
    void notRtf();
    void replacesPreviousContent();
};

namespace {

QString load(const QByteArray &rtf, QTextDocument &document)
{
    // The raw text keeps U+2029 for paragraph ends and U+2028 for line breaks, so the rows can
    // tell \par from \line.
    RtfReader::load(rtf, &document);
    return document.toRawText();
}

// The format of the first character of `text` in the document.
QTextCharFormat formatOf(const QTextDocument &document, const QString &text)
{
    // Positions in the raw text match document positions, so the index can be used directly as a
    // cursor position.
    const qsizetype at = document.toRawText().indexOf(text);
    if (at < 0)
        return {};
    // QTextCursor needs a non-const document, but it only reads here.
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    // A cursor reports the format of the character before its position, so at + 1 gives the first
    // character of the text.
    cursor.setPosition(int(at) + 1);
    return cursor.charFormat();
}

QColor colourOf(const QTextCharFormat &format)
{
    // Without the property, foreground() is a default brush. An invalid colour lets the tests tell
    // 'no colour set' from black.
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

// A literal that may hold NUL bytes.
template<std::size_t N>
QByteArray bytes(const char (&text)[N])
{
    // N counts the literal's terminating NUL, so one byte is taken off, and the embedded NULs are
    // kept.
    return QByteArray(text, qsizetype(N) - 1);
}

QByteArray announcement()
{
    // A missing file gives empty bytes, and the checks that follow then fail.
    QFile file(QStringLiteral(KEVRAN_TEST_DATA_DIR "/announcement.rtf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

void RtfReaderTest::announcementText()
{
    const QByteArray rtf = announcement();
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    // All bytes are 7-bit, so any Cyrillic in the file reaches the reader only through escapes.
    for (const char c : rtf)
        QVERIFY2(uchar(c) < 0x80, "the stored announcement is 7-bit RTF");

    QTextDocument document;
    RtfReader::load(rtf, &document);
    const QString expected = QStringLiteral(
        "Уважаемые координаторы!\n"
        "Школьный этап олимпиады школьников в 2024/2025 учебном году пройдёт с 23 сентября "
        "по 25 октября — по графику, утверждённому приказом № 214.\n"
        "Списки участников внесите в систему до 16 сентября.\n"
        "Протоколы проверки загружайте не позднее трёх дней после тура. Задания и ключи "
        "появятся в разделе «Олимпиады» накануне тура.\n"
        "Внимание! Без списка участников коды для работ не выдаются.\n"
        "По всем вопросам обращайтесь в олимпиадный центр: olymp@example.ru, тел. 8 (800) 555-01-23.\n"
        "С уважением,\n"
        "олимпиадный центр");
    // toPlainText turns both separators into line feeds, so each \line also shows as \n here.
    QCOMPARE(document.toPlainText(), expected);
    // Seven paragraphs: the closing \par adds no empty one, \line stays inside its paragraph.
    QCOMPARE(document.blockCount(), 7);
}

void RtfReaderTest::announcementFormats()
{
    QTextDocument document;
    RtfReader::load(announcement(), &document);

    const QTextCharFormat title = formatOf(document, QStringLiteral("Уважаемые"));
    QVERIFY(title.font().bold());
    QCOMPARE(title.fontPointSize(), 16.0);
    // The first block's centring shows that paragraph formats are applied as well as character
    // formats.
    QCOMPARE(document.begin().blockFormat().alignment(), Qt::Alignment(Qt::AlignHCenter));

    const QTextCharFormat body = formatOf(document, QStringLiteral("Школьный"));
    QVERIFY(!body.font().bold());
    QCOMPARE(body.fontPointSize(), 14.0);
    // The body text carries no colour at all, which is different from black.
    QVERIFY(!colourOf(body).isValid());

    QVERIFY(formatOf(document, QStringLiteral("Списки участников")).font().bold());
    // The bold run covers both ends of the sentence, and the next sentence is plain again.
    QVERIFY(formatOf(document, QStringLiteral("сентября.")).font().bold());
    QVERIFY(!formatOf(document, QStringLiteral("Протоколы")).font().bold());

    QVERIFY(formatOf(document, QStringLiteral("не позднее")).fontItalic());
    // The checked character is the space just after the italic run, so the run ends exactly there.
    QVERIFY(!formatOf(document, QStringLiteral(" трёх")).fontItalic());

    QCOMPARE(colourOf(formatOf(document, QStringLiteral("Внимание!"))), QColor(192, 0, 0));
    // The colour likewise stops at the character after the red run.
    QVERIFY(!colourOf(formatOf(document, QStringLiteral(" Без списка"))).isValid());

    const QTextCharFormat mail = formatOf(document, QStringLiteral("olymp@"));
    QVERIFY(mail.fontUnderline());
    QCOMPARE(colourOf(mail), QColor(0, 70, 140));
    QVERIFY(!formatOf(document, QStringLiteral(", тел.")).fontUnderline());

    // Alignment is kept per paragraph: the last block is right-aligned while the first is centred.
    QCOMPARE(document.lastBlock().blockFormat().alignment(), Qt::Alignment(Qt::AlignRight));
    QVERIFY(formatOf(document, QStringLiteral("С уважением")).fontItalic());
}

void RtfReaderTest::constructs_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // Without \ansicpg the hex escapes are decoded with code page 1252.
    QTest::newRow("default code page is 1252") << QByteArray("{\\rtf1\\ansi caf\\'e9 \\'80}")
                                               << QStringLiteral("café €");
    QTest::newRow("code page 1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}")
                                    << QStringLiteral("Привет");
    // 8-bit bytes outside escapes are decoded with the document's code page, just like hex
    // escapes.
    QTest::newRow("raw 8-bit bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xb8\xb9}")
                                     << QStringLiteral("Прё№");
    // The \fcharset of the font chosen by \f takes precedence over \ansicpg, and switching back to
    // \f0 returns to the other charset.
    QTest::newRow("font charset overrides code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                      "{\\f1\\fnil\\fcharset204 Arial;}}\\f1\\'c4\\'e0 \\f0\\'c4}")
        << QStringLiteral("Да Ä");
    QTest::newRow("unicode with fallback") << QByteArray("{\\rtf1 a\\u1046?b}") << QStringLiteral("aЖb");
    // The fallback can be a hex escape, which counts as one character to skip.
    QTest::newRow("fallback is an escape") << QByteArray("{\\rtf1\\ansicpg1251\\u8470\\'b9 5}")
                                           << QStringLiteral("№ 5");
    // A negative value is a signed 16-bit unit: -3913 + 65536 = 61623, which is 0xF0B7.
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1\\u-3913?}") << QString(QChar(0xF0B7));
    // -10179 + 65536 = 55357 and -8704 + 65536 = 56832, the same units as in the positive row,
    // which join into one code point.
    QTest::newRow("surrogate pair negative") << QByteArray("{\\rtf1\\u-10179?\\u-8704?}")
                                             << QStringLiteral("😀");
    QTest::newRow("surrogate pair positive") << QByteArray("{\\rtf1\\u55357?\\u56832?}")
                                             << QStringLiteral("😀");
    QTest::newRow("uc2 skips two") << QByteArray("{\\rtf1\\uc2\\u1046??x}") << QStringLiteral("Жx");
    QTest::newRow("uc0 skips none") << QByteArray("{\\rtf1\\uc0\\u1046 x}") << QStringLiteral("Жx");
    QTest::newRow("control word counts as one fallback")
        << QByteArray("{\\rtf1\\uc2\\u1046\\'3f\\bullet x}") << QStringLiteral("Жx");
    // A closing brace stops the skipping even though three characters were still due, so the x
    // outside is kept.
    QTest::newRow("fallback ends with the group") << QByteArray("{\\rtf1{\\uc3\\u1046}x}")
                                                  << QStringLiteral("Жx");
    QTest::newRow("uc belongs to its group") << QByteArray("{\\rtf1{\\uc0}\\u1046?}")
                                             << QStringLiteral("Ж");
    // \~ maps to a non-breaking space, \- to a soft hyphen and \_ to a non-breaking hyphen.
    QTest::newRow("control symbols") << QByteArray("{\\rtf1 a\\\\b\\{c\\}d\\~e\\-f\\_g}")
                                     << QStringLiteral("a\\b{c}d\u00A0e\u00ADf\u2011g");
    QTest::newRow("typography words")
        << QByteArray("{\\rtf1\\lquote a\\rquote  \\ldblquote b\\rdblquote \\emdash\\endash\\bullet}")
        << QStringLiteral("\u2018a\u2019 \u201Cb\u201D\u2014\u2013\u2022");
    QTest::newRow("par line tab") << QByteArray("{\\rtf1 a\\par b\\line c\\tab d}")
                                  << QStringLiteral("a\u2029b\u2028c\td");
    // Only the first space after a control word delimits it, and the second one is text.
    QTest::newRow("delimiting space only once") << QByteArray("{\\rtf1 a\\b  b}") << QStringLiteral("a b");
    // CR and LF in the file are ignored, but a backslash right before a line feed counts as \par.
    QTest::newRow("line breaks in the file are not text") << QByteArray("{\\rtf1 a\r\nb\nc}")
                                                           << QStringLiteral("abc");
    QTest::newRow("backslash before line feed is par") << QByteArray("{\\rtf1 a\\\nb}")
                                                       << QStringLiteral("a\u2029b");
    // Unknown control words are dropped together with their numeric parameters, negative ones
    // included.
    QTest::newRow("unknown words skipped") << QByteArray("{\\rtf1 a\\foo123 b\\bar-5 c\\lang1049 d}")
                                           << QStringLiteral("abcd");
    // Font, colour and style tables, document info, \* destinations, pictures, headers and footers
    // all produce no text.
    QTest::newRow("tables and metadata hidden")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
                      "{\\stylesheet{Normal;}}{\\info{\\author Me}{\\title T}}{\\*\\unknown hidden}"
                      "{\\pict\\wmetafile8 0102ff}{\\header Head}{\\footer Foot}text}")
        << QStringLiteral("text");
    // A field's instruction stays hidden and only its result shows.
    QTest::newRow("field shows its result") << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}"
                                                          "{\\fldrslt link}}}")
                                            << QStringLiteral("link");
    // \bin3 takes the next three bytes as data, here three closing braces, and the fourth brace
    // closes the picture. \bin2 at the top level then drops xy.
    QTest::newRow("bin skips its bytes") << QByteArray("{\\rtf1 a{\\pict\\bin3 }}}}b\\bin2 xyc}")
                                         << QStringLiteral("abc");
    // A final \par adds no empty trailing paragraph.
    QTest::newRow("trailing par adds no line") << QByteArray("{\\rtf1 a\\par}") << QStringLiteral("a");
    // Consecutive \par still make empty paragraphs, and only the last one is dropped.
    QTest::newRow("empty paragraphs kept") << QByteArray("{\\rtf1 a\\par\\par\\par b\\par}")
                                           << QStringLiteral("a\u2029\u2029\u2029b");
    // A UTF-8 byte order mark and whitespace before the opening brace are skipped.
    QTest::newRow("blank lines and BOM before the document") << QByteArray("\xEF\xBB\xBF\r\n {\\rtf1 a}")
                                                             << QStringLiteral("a");
    // Reading stops when the outermost group closes.
    QTest::newRow("text after the document ignored") << QByteArray("{\\rtf1 a}b{c}")
                                                     << QStringLiteral("a");
    // A destination word directly in the outermost group would otherwise hide the whole document,
    // so it is not treated as one there.
    QTest::newRow("destination word at top level hides nothing") << QByteArray("{\\rtf1\\info a}")
                                                                 << QStringLiteral("a");
}

void RtfReaderTest::constructs()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    QCOMPARE(load(rtf, document), text);
}

void RtfReaderTest::formats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("at");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<double>("points");
    QTest::addColumn<QColor>("colour");

    // Shared by two rows. Inside the group, b is bold and italic at 10 points, since \fs20 counts
    // half points. After the group, c is back to bold alone at the 12-point default.
    const QByteArray nested("{\\rtf1\\b a{\\i\\fs20 b}c}");
    QTest::newRow("group adds") << nested << "b" << true << true << false << 10.0 << QColor();
    QTest::newRow("group end restores") << nested << "c" << true << false << false << 12.0 << QColor();
    QTest::newRow("b0 i0") << QByteArray("{\\rtf1\\b\\i a\\b0\\i0 b}") << "b" << false << false << false
                           << 12.0 << QColor();
    const QByteArray underline("{\\rtf1\\ul a\\ul0 b\\uldb c\\ulnone d}");
    QTest::newRow("ul0") << underline << "b" << false << false << false << 12.0 << QColor();
    QTest::newRow("other underline styles") << underline << "c" << false << false << true << 12.0 << QColor();
    QTest::newRow("ulnone") << underline << "d" << false << false << false << 12.0 << QColor();
    // \plain resets bold, italic, underline, colour and size at once.
    QTest::newRow("plain resets") << QByteArray("{\\rtf1{\\colortbl;\\red9\\green9\\blue9;}\\b\\i\\ul\\cf1\\fs40 a\\plain b}")
                                  << "b" << false << false << false << 12.0 << QColor();
    // \fs counts half points, so 21 gives 10.5.
    QTest::newRow("half points") << QByteArray("{\\rtf1\\fs21 a}") << "a" << false << false << false << 10.5
                                 << QColor();
    // An oversized value is clamped to 1638 points.
    QTest::newRow("huge size clamped") << QByteArray("{\\rtf1\\fs99999999999 a}") << "a" << false << false
                                       << false << 1638.0 << QColor();
    // A size of zero is raised to 1 point.
    QTest::newRow("zero size clamped") << QByteArray("{\\rtf1\\fs0 a}") << "a" << false << false << false
                                       << 1.0 << QColor();
    // The table holds an empty entry 0, the colour (10,20,30) at 1 and an empty entry 2. \cf7 and
    // \cf-3 fall outside it and give no colour.
    const QByteArray colours("{\\rtf1{\\colortbl;\\red10\\green20\\blue30;;}\\cf1 a\\cf0 b\\cf2 c\\cf7 d\\cf-3 e}");
    QTest::newRow("colour") << colours << "a" << false << false << false << 12.0 << QColor(10, 20, 30);
    QTest::newRow("cf0 is auto") << colours << "b" << false << false << false << 12.0 << QColor();
    QTest::newRow("empty entry is auto") << colours << "c" << false << false << false << 12.0 << QColor();
    QTest::newRow("index past the table") << colours << "d" << false << false << false << 12.0 << QColor();
    QTest::newRow("negative index") << colours << "e" << false << false << false << 12.0 << QColor();
    // Components are clamped to 0..255, so 999 becomes 255 and -4 becomes 0.
    QTest::newRow("components clamped")
        << QByteArray("{\\rtf1{\\colortbl;\\red999\\green-4\\blue128;}\\cf1 a}") << "a" << false << false
        << false << 12.0 << QColor(255, 0, 128);
}

void RtfReaderTest::formats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, at);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(double, points);
    QFETCH(QColor, colour);

    QTextDocument document;
    RtfReader::load(rtf, &document);
    // formatOf returns an empty format when the text is missing, so the text is checked for first.
    QVERIFY(document.toRawText().contains(at));
    const QTextCharFormat format = formatOf(document, at);
    QCOMPARE(format.font().bold(), bold);
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(format.fontUnderline(), underline);
    QCOMPARE(format.fontPointSize(), points);
    QCOMPARE(colourOf(format), colour);
}

void RtfReaderTest::brokenInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // Every row must load without a crash and keep the text that comes before the damage.
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("header only") << QByteArray("{\\rtf") << QString();
    // Groups left open at the end still give their text.
    QTest::newRow("groups never closed") << QByteArray("{\\rtf1 abc{\\b def") << QStringLiteral("abcdef");
    // Nothing after the outermost closing brace is read, however many extra braces follow.
    QTest::newRow("too many closing braces") << QByteArray("{\\rtf1 abc}}}def") << QStringLiteral("abc");
    QTest::newRow("closing brace first") << QByteArray("{\\rtf1}}") << QString();
    QTest::newRow("hex escape cut at end") << QByteArray("{\\rtf1 a\\'4") << QStringLiteral("a");
    QTest::newRow("hex escape without digits at end") << QByteArray("{\\rtf1 a\\'") << QStringLiteral("a");
    // A hex escape with fewer than two hex digits is dropped along with its digit, and the
    // following non-hex letters stay as text.
    QTest::newRow("hex escape with one digit") << QByteArray("{\\rtf1 a\\'4x}") << QStringLiteral("ax");
    QTest::newRow("hex escape with no digits") << QByteArray("{\\rtf1 a\\'zz}") << QStringLiteral("azz");
    QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
    QTest::newRow("u at end") << QByteArray("{\\rtf1 a\\u") << QStringLiteral("a");
    QTest::newRow("u without number") << QByteArray("{\\rtf1 a\\u b}") << QStringLiteral("ab");
    // A minus with nothing after it is kept as text.
    QTest::newRow("u minus at end") << QByteArray("{\\rtf1 a\\u-") << QStringLiteral("a-");
    // A value outside the 16-bit range becomes U+FFFD, and its fallback is still skipped.
    QTest::newRow("u hugely negative") << QByteArray("{\\rtf1 a\\u-99999999?b}")
                                       << QStringLiteral("a\uFFFDb");
    QTest::newRow("u huge") << QByteArray("{\\rtf1 a\\u99999999999999999999?b}") << QStringLiteral("a\uFFFDb");
    // A surrogate half without its partner becomes U+FFFD.
    QTest::newRow("lone high surrogate") << QByteArray("{\\rtf1\\u55357?a}") << QStringLiteral("\uFFFDa");
    QTest::newRow("lone low surrogate") << QByteArray("{\\rtf1 a\\u56832?}") << QStringLiteral("a\uFFFD");
    QTest::newRow("huge uc") << QByteArray("{\\rtf1{\\uc99999999999\\u1046 abc}d}") << QStringLiteral("Жd");
    // A \bin count past the end of the data consumes the rest.
    QTest::newRow("bin longer than the rest") << QByteArray("{\\rtf1 a\\bin99999999999 bcd}")
                                              << QStringLiteral("a");
    // A negative \bin count skips nothing.
    QTest::newRow("bin negative") << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");
    // NUL and control bytes add no text, whether raw or written as hex escapes.
    QTest::newRow("nul and control bytes") << bytes("{\\rtf1 a\0b\x01\\'00\\'0a\\'0dc}")
                                           << QStringLiteral("abc");
    // An unknown or negative code page still decodes the escape as é.
    QTest::newRow("unknown code page") << QByteArray("{\\rtf1\\ansicpg99999 caf\\'e9}") << QStringLiteral("café");
    QTest::newRow("negative code page") << QByteArray("{\\rtf1\\ansicpg-1 caf\\'e9}") << QStringLiteral("café");
    // A 100000-letter control word is consumed whole, and the text after it is kept.
    QTest::newRow("endless control word")
        << QByteArray("{\\rtf1 \\" + QByteArray(100000, 'a') + " x}") << QStringLiteral("x");
    // A nesting depth of 100000 still loads, whether or not the groups close.
    QTest::newRow("deep nesting never closed")
        << QByteArray("{\\rtf1 " + QByteArray(100000, '{') + "\\b deep") << QStringLiteral("deep");
    QTest::newRow("deep nesting closed")
        << QByteArray("{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}")
        << QStringLiteral("xy");
    // A colour table left open swallows everything to the end.
    QTest::newRow("colour table never closed") << QByteArray("{\\rtf1{\\colortbl;\\red255") << QString();
    // The 1001 backslashes form 500 escaped pairs, and the single backslash left at the end is
    // dropped.
    QTest::newRow("all backslashes") << QByteArray(1001, '\\').prepend("{\\rtf1 ")
                                     << QString(500, u'\\');
}

void RtfReaderTest::brokenInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    QCOMPARE(load(rtf, document), text);
}

void RtfReaderTest::notRtf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Input that does not open with {\rtf, apart from leading blanks and a byte order mark, is
    // loaded as plain text. Valid UTF-8 is decoded as such.
    QTest::newRow("utf-8") << QStringLiteral("Привет,\nкоординатор").toUtf8()
                           << QStringLiteral("Привет,\nкоординатор");
    // Invalid UTF-8 is read as Latin-1, and any RTF-like text in it stays literal.
    QTest::newRow("not utf-8 reads as latin-1") << QByteArray("caf\xe9 {\\b x}")
                                                << QStringLiteral("café {\\b x}");
    // Both the misspelt header and a header further in fail the opening test, so the whole input
    // shows as plain text.
    QTest::newRow("almost rtf") << QByteArray("{\\rtx1 a}") << QStringLiteral("{\\rtx1 a}");
    QTest::newRow("rtf further in") << QByteArray("x{\\rtf1 a}") << QStringLiteral("x{\\rtf1 a}");
}

void RtfReaderTest::notRtf()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTextDocument document;
    RtfReader::load(bytes, &document);
    // The plain-text rows hold real line feeds, which toPlainText returns unchanged.
    QCOMPARE(document.toPlainText(), text);
}

void RtfReaderTest::replacesPreviousContent()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("old text"));
    RtfReader::load("{\\rtf1\\b new}", &document);
    // The old text is replaced, not appended to.
    QCOMPARE(document.toPlainText(), QStringLiteral("new"));
    QVERIFY(formatOf(document, QStringLiteral("new")).font().bold());
    // Loading is not an edit the reader could undo.
    QVERIFY(!document.isUndoAvailable());
    // Undo stays switched on for later edits after the load.
    QVERIFY(document.isUndoRedoEnabled());

    // Empty bytes leave the document empty.
    RtfReader::load(QByteArray(), &document);
    QVERIFY(document.isEmpty());
    // A null document is accepted, and the call just returns.
    RtfReader::load("{\\rtf1 x}", nullptr);
}

QTEST_MAIN(RtfReaderTest)
#include "tst_rtfreader.moc"
