/*
 * Turns the Markdown-like guide text into sections of HTML and renders them as one browser page or
 * as HTML for printing. parse splits a text into lines and feeds each to a Parser, which gathers
 * paragraph and list lines and flushes them through closeBlock into the current section. A
 * section's first block goes to firstHtml and everything after it to restHtml. inlineHtml turns
 * the [[…]], **…** and {{…}} marks into HTML and records the menu paths, quoted menu names and
 * control names it meets in the Document. pageHtml and printHtml join the output of sectionHtml,
 * which puts a menu item's picture after the section's first block.
 */
#include "GuideText.h"

#include <QFile>
#include <QRegularExpression>

namespace GuideText {

namespace {

const QChar arrow(0x2192); // →

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Bold text, menu paths and the names of controls inside a line of text, as HTML.
QString inlineHtml(const QString &text, Document &document, Section *section)
{
    // Runs over the raw line before the marks are handled, so a «…» after these words is collected
    // whether or not it also sits inside a mark; the match ignores case.
    static const QRegularExpression quotedMenu(
        QStringLiteral("(?:меню|пункт[а-я]*)\\s+«([^»]+)»"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = quotedMenu.globalMatch(text); it.hasNext();)
        document.quotedMenuNames << it.next().captured(1);

    // Lazy matches of three alternatives, and each match fills only one group, so the branch is
    // chosen by the group that has length. For example, "Нажмите {{Сохранить}}" becomes "Нажмите
    // <span class="control">«Сохранить»</span>", and "Сохранить" is added to the section's
    // controls.
    static const QRegularExpression token(QStringLiteral("\\[\\[(.+?)\\]\\]|\\*\\*(.+?)\\*\\*|\\{\\{(.+?)\\}\\}"));
    QString html;
    qsizetype at = 0;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        html += escaped(text.mid(at, m.capturedStart() - at));
        if (m.capturedLength(1) > 0) {
            const QString path = m.captured(1).trimmed();
            document.menuPaths << path;
            // "Участники→Наставники" is split at the arrow, the parts are trimmed and then joined
            // with a spaced arrow before escaping.
            html += QStringLiteral("<b class=\"menu\">") + escaped(pathParts(path).join(QStringLiteral(" ") + arrow + QLatin1Char(' ')))
                + QStringLiteral("</b>");
        } else if (m.capturedLength(2) > 0) {
            html += QStringLiteral("<b>") + escaped(m.captured(2)) + QStringLiteral("</b>");
        } else {
            // Text before the first heading has no section: the name is shown but not recorded.
            if (section)
                section->controls << m.captured(3).trimmed();
            html += QStringLiteral("<span class=\"control\">«") + escaped(m.captured(3).trimmed()) + QStringLiteral("»</span>");
        }
        at = m.capturedEnd();
    }
    html += escaped(text.mid(at));
    return html;
}

struct Parser
{
    Parser(Document &document, const QString &file) : document(document), file(file) { }

    Document &document;
    QString file;
    Section *section = nullptr;
    bool pastFirst = false;  // the section's first block is written
    QString paragraph;       // text of the open paragraph
    QString listKind;        // "ol" or "ul" while a list is open
    QStringList items;       // its items' text

    // The first block written after a heading lands in firstHtml, which is what lets sectionHtml
    // place the picture after it. With no section open, the HTML is dropped and an error is
    // recorded.
    void put(const QString &html)
    {
        if (!section) {
            document.errors << QStringLiteral("%1: text before the first heading").arg(file);
            return;
        }
        if (!pastFirst) {
            section->firstHtml += html;
            pastFirst = true;
        } else {
            section->restHtml += html;
        }
    }

    // At most one of paragraph and list is open here, because startItem closes a paragraph and
    // line closes a list before either begins the other.
    void closeBlock()
    {
        if (!paragraph.isEmpty()) {
            put(QStringLiteral("<p>") + inlineHtml(paragraph, document, section) + QStringLiteral("</p>\n"));
            paragraph.clear();
        }
        if (!listKind.isEmpty()) {
            QString html = QLatin1Char('<') + listKind + QStringLiteral(">\n");
            for (const QString &item : std::as_const(items))
                html += QStringLiteral("<li>") + inlineHtml(item, document, section) + QStringLiteral("</li>\n");
            html += QStringLiteral("</") + listKind + QStringLiteral(">\n");
            put(html);
            listKind.clear();
            items.clear();
        }
    }

    void line(const QString &raw, int number)
    {
        // Allows one to three '#', a title, and an optional {#id} of ASCII letters, digits and
        // '_'. It is matched against the raw line, so a heading with leading spaces is read as
        // text.
        static const QRegularExpression heading(QStringLiteral("^(#{1,3})\\s+(.*?)\\s*(?:\\{#([A-Za-z0-9_]+)\\})?\\s*$"));
        static const QRegularExpression ordered(QStringLiteral("^\\d+\\.\\s+(.*)$"));
        static const QRegularExpression bullet(QStringLiteral("^[-*]\\s+(.*)$"));
        const QString text = raw.trimmed();
        if (text.isEmpty()) {
            closeBlock();
            return;
        }
        if (const auto m = heading.match(raw); m.hasMatch()) {
            closeBlock();
            const int level = int(m.capturedLength(1));
            // A level-3 heading stays inside the current section as <h4>, so it does not start a
            // new section or reset pastFirst.
            if (level == 3) {
                put(QStringLiteral("<h4>") + inlineHtml(m.captured(2), document, section) + QStringLiteral("</h4>\n"));
                return;
            }
            // The error is recorded, but the section is still appended, so parsing goes on to
            // report any later faults.
            if (level == 2 && m.captured(3).isEmpty())
                document.errors << QStringLiteral("%1:%2: a section without a menu identifier {#…}").arg(file).arg(number);
            document.sections.append(Section{level, m.captured(3), m.captured(2), file, number, {}, {}, {}});
            section = &document.sections.last();
            pastFirst = false;
            return;
        }
        // Only a marker line at column 0 starts an item; an indented marker line continues the
        // open item, or joins the paragraph when no list is open.
        const bool indented = raw.startsWith(QLatin1Char(' ')) || raw.startsWith(QLatin1Char('\t'));
        if (const auto m = ordered.match(text); m.hasMatch() && !indented) {
            startItem(QStringLiteral("ol"), m.captured(1));
            return;
        }
        if (const auto m = bullet.match(text); m.hasMatch() && !indented) {
            startItem(QStringLiteral("ul"), m.captured(1));
            return;
        }
        // items is never empty here, because listKind becomes non-empty only in startItem, right
        // before an item is appended.
        if (!listKind.isEmpty() && indented) {
            items.last() += QLatin1Char(' ') + text;
            return;
        }
        if (!listKind.isEmpty())
            closeBlock();
        // The lines of one paragraph are joined with a single space.
        paragraph += paragraph.isEmpty() ? text : QLatin1Char(' ') + text;
    }

    void startItem(const QString &kind, const QString &text)
    {
        // A change of kind closes the old list: "1. a" followed by "- b" gives an <ol> and then a
        // <ul>.
        if (!paragraph.isEmpty() || (!listKind.isEmpty() && listKind != kind))
            closeBlock();
        listKind = kind;
        items << text;
    }
};

QString sectionHtml(const Section &section, const std::function<Picture(const QString &)> &picture, int maxWidth)
{
    QString html;
    // Headings sit one level below their section level (a chapter gets h2, a menu item h3),
    // leaving h1 for the page title and h4 for ### headings.
    const QString anchor = section.id.isEmpty() ? QString() : QStringLiteral(" id=\"%1\"").arg(section.id);
    html += QStringLiteral("<h%1%2>").arg(section.level + 1).arg(anchor) + escaped(section.title)
        + QStringLiteral("</h%1>\n").arg(section.level + 1);
    html += section.firstHtml;
    // Only sections with an identifier ask for a picture.
    const Picture shot = section.id.isEmpty() ? Picture{} : picture(section.id);
    if (!shot.source.isEmpty()) {
        int width = shot.width;
        int height = shot.height;
        // Scales in proportion, multiplying before dividing so that less is lost to integer
        // truncation: 1200×800 with maxWidth 600 gives 600×400. A maxWidth of 0 keeps the
        // picture's own size.
        if (maxWidth > 0 && width > maxWidth) {
            height = height * maxWidth / width;
            width = maxWidth;
        }
        html += QStringLiteral("<p class=\"shot\"><img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\"></p>\n")
                    .arg(escaped(shot.source)).arg(width).arg(height).arg(escaped(QStringLiteral("Окно «%1»").arg(section.title)));
    }
    html += section.restHtml;
    return html;
}

} // namespace

// Splits at the arrow only; a path without arrows gives a single part.
QStringList pathParts(const QString &path)
{
    QStringList parts;
    for (const QString &part : path.split(arrow))
        parts << part.trimmed();
    return parts;
}

void parse(Document &document, const QString &text, const QString &file)
{
    // The sections live in a list that grows: parse into a document of its own, then append.
    Document part;
    Parser parser(part, file);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Removes the carriage return of CRLF line ends, so no line keeps a trailing '\r'.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        parser.line(line, i + 1);
        // Points the parser at the last section again after every line, since an append inside
        // line() may have moved it.
        parser.section = part.sections.isEmpty() ? nullptr : &part.sections.last();
    }
    // Flushes the last paragraph or list of the text, which no blank line closed.
    parser.closeBlock();
    document.sections += part.sections;
    document.menuPaths += part.menuPaths;
    document.quotedMenuNames += part.quotedMenuNames;
    document.errors += part.errors;
}

Document read(const QStringList &files)
{
    Document document;
    for (const QString &path : files) {
        QFile file(path);
        // An unreadable file adds an error and is skipped; the other files are still read.
        if (!file.open(QIODevice::ReadOnly)) {
            document.errors << QStringLiteral("%1: cannot be read").arg(path);
            continue;
        }
        parse(document, QString::fromUtf8(file.readAll()), path);
    }
    return document;
}

QString pageHtml(const Document &document, const QString &title, const std::function<Picture(const QString &)> &picture)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
        "<style>\n"
        "body { font-family: \"DejaVu Sans\", Arial, sans-serif; max-width: 62em; margin: 1em auto; padding: 0 1em; line-height: 1.45; color: #222; }\n"
        "h1 { font-size: 1.6em; } h2 { margin-top: 2em; border-bottom: 2px solid #2c5d8a; color: #2c5d8a; }\n"
        "h3 { margin-top: 1.6em; } h4 { margin-bottom: 0.3em; }\n"
        "b.menu { white-space: nowrap; color: #2c5d8a; } span.control { font-weight: bold; }\n"
        "p.shot img { max-width: 100%%; height: auto; border: 1px solid #bbb; box-shadow: 2px 2px 6px #ccc; }\n"
        "nav ul { columns: 2; } nav li { margin: 0.15em 0; }\n"
        "</style>\n</head>\n<body>\n<h1>%1</h1>\n"
        "<p><a href=\"help7v3.pdf\">Инструкция одним файлом (PDF)</a></p>\n")
                       .arg(escaped(title));
    // The CSS "100%%" is passed through arg unchanged; this turns it into "100%".
    html.replace(QStringLiteral("%%"), QStringLiteral("%"));
    // Contents: the chapters, each with its menu items.
    html += QStringLiteral("<nav>\n<h2>Содержание</h2>\n<ul>\n");
    for (int i = 0; i < document.sections.size(); ++i) {
        const Section &section = document.sections.at(i);
        // A section without an identifier is linked as "part<i>", with i its index in
        // document.sections, matching the anchor added below.
        const QString target = section.id.isEmpty() ? QStringLiteral("part%1").arg(i) : section.id;
        html += QStringLiteral("<li%1><a href=\"#%2\">%3</a></li>\n")
                    .arg(section.level == 1 ? QStringLiteral(" style=\"font-weight: bold\"") : QStringLiteral(" style=\"margin-left: 1.5em\""),
                         target, escaped(section.title));
    }
    html += QStringLiteral("</ul>\n</nav>\n");
    for (int i = 0; i < document.sections.size(); ++i) {
        Section section = document.sections.at(i);
        // A width of 0 leaves the picture its own size; the page's CSS max-width fits it to the
        // browser.
        QString part = sectionHtml(section, picture, 0);
        if (section.id.isEmpty())
            part.replace(0, 3, QStringLiteral("<h2 id=\"part%1\"").arg(i));
        html += part;
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

QString printHtml(const Document &document, const QString &title, const std::function<Picture(const QString &)> &picture,
                  int maxImageWidth)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n<h1>%1</h1>\n")
                       .arg(escaped(title));
    // Has no contents list or added anchors; every picture is narrowed to maxImageWidth.
    for (const Section &section : document.sections)
        html += sectionHtml(section, picture, maxImageWidth);
    html += QStringLiteral("</body></html>\n");
    return html;
}

}
