#pragma once

#include <QString>
#include <QStringList>

// Every message box of the program goes through here. The program shows QMessageBox; tests
// install a sink that records the texts and answers questions as the test says.
class MessageSink
{
public:
    // Question: a question with "Да"/"Нет"; WarningYesCancel and WarningYesNo: a warning box
    // with "Да"/"Отмена" or "Да"/"Нет" (the kinds the windows ask before they delete).
    enum class Kind { Information, Warning, Error, Question, WarningYesCancel, WarningYesNo };
    virtual ~MessageSink() = default;
    // Returns the answer to a question (true = yes); ignored for the other kinds.
    virtual bool show(Kind kind, const QString &text) = 0;
    // The same with a long list kept apart from the text: `detail` is shown in a scrolling area
    // under it, so the box never grows past the screen. A sink that keeps no details is given
    // the two joined.
    virtual bool showWithDetail(Kind kind, const QString &text, const QString &detail)
    {
        return show(kind, detail.isEmpty() ? text : text + QStringLiteral("\n\r") + detail);
    }
};

namespace Messages {

void information(const QString &text);
void warning(const QString &text);
void error(const QString &text);
bool question(const QString &text);          // "Да" / "Нет"
bool warningYesCancel(const QString &text);  // "Да" / "Отмена"
bool warningYesNo(const QString &text);      // "Да" / "Нет", with the warning icon

// The same kinds with a detail (a list of rows, names, files) shown in a scrolling area under
// the text; an empty detail shows the text alone.
void information(const QString &text, const QString &detail);
void warning(const QString &text, const QString &detail);
void error(const QString &text, const QString &detail);
bool show(MessageSink::Kind kind, const QString &text, const QString &detail);

// A text followed by a list, one item a line: a short list of short lines is shown in the text
// as before; a longer one goes into the scrolling detail, and the text says how many lines it
// has.
bool showList(MessageSink::Kind kind, const QString &text, const QStringList &lines);
// How many lines, and how long, a list may be to stay in the text.
inline constexpr int linesInText = 10;
inline constexpr int lineLengthInText = 120;

// Texts keep their "\n\r" and "\r\n" as written; shown, they become line breaks.
QString displayText(const QString &text);

// Installs a sink (not owned); nullptr returns to message boxes.
void setSink(MessageSink *sink);

}
