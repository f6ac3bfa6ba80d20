#pragma once

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

// The user instruction's text: Markdown-like files in doc/guide/, read in name order.
//
//   # Пользователь {#N1}                 a chapter: a top-level menu (by its identifier) or,
//                                        without an identifier, a chapter of its own
//   ## Личные данные {#N102}             a section: one menu item; its window's picture follows
//                                        the section's first paragraph
//   ### Как изменить телефон             a heading inside a section
//   1. step  /  - point                  numbered and plain lists (indented lines continue an item)
//   **bold**, [[Участники → Наставники]]  bold text; a menu path, checked against the menu
//   {{Сохранить}}                        a name the window shows (button, field, column, box),
//                                        checked against the section's window by kevran-guide
//
// Everything else is a paragraph; a blank line ends one.
namespace GuideText {

struct Section
{
    int level = 0;      // 1 chapter, 2 menu item
    QString id;         // the menu item's identifier, empty for a chapter of its own
    QString title;
    QString file;       // where it starts, for messages
    int line = 0;
    QString firstHtml;  // the first paragraph (or list), before the picture
    QString restHtml;   // the rest of the section
    QStringList controls; // every {{…}} name in it
};

struct Document
{
    QList<Section> sections;
    QStringList menuPaths; // every [[…]] path, as written ("Участники → Наставники")
    QStringList quotedMenuNames; // «…» right after the words "меню" or "пункт…"
    QStringList errors;    // "file:line: text"
};

// Reads the files in the order given.
Document read(const QStringList &files);
// Parses one text (`file` names it in messages).
void parse(Document &document, const QString &text, const QString &file);

// The menu path of a [[…]] reference split at its arrows, trimmed.
QStringList pathParts(const QString &path);

// A whole HTML page (for the browser) and the HTML a QTextDocument renders into the PDF. `picture`
// gives each menu item identifier its picture's address and size (absent: no picture).
struct Picture
{
    QString source;
    int width = 0;
    int height = 0;
};
QString pageHtml(const Document &document, const QString &title, const std::function<Picture(const QString &)> &picture);
QString printHtml(const Document &document, const QString &title, const std::function<Picture(const QString &)> &picture,
                  int maxImageWidth);

}
