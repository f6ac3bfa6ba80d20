#pragma once

#include <QString>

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
};

namespace Messages {

void information(const QString &text);
void warning(const QString &text);
void error(const QString &text);
bool question(const QString &text);          // "Да" / "Нет"
bool warningYesCancel(const QString &text);  // "Да" / "Отмена"
bool warningYesNo(const QString &text);      // "Да" / "Нет", with the warning icon

// Texts keep their "\n\r" and "\r\n" as written; shown, they become line breaks.
QString displayText(const QString &text);

// Installs a sink (not owned); nullptr returns to message boxes.
void setSink(MessageSink *sink);

}
