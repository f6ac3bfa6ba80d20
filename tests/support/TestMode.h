#pragma once

#include "ui/Desktop.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// Records every message instead of showing a box; questions are answered from a queue
// (yes when it is empty). A message with a scrolling detail keeps it apart from its text.
class RecordingMessages : public MessageSink
{
public:
    struct Message { Kind kind; QString text; QString detail = {}; };

    bool show(Kind kind, const QString &text) override;
    bool showWithDetail(Kind kind, const QString &text, const QString &detail) override;

    QList<Message> messages;
    QList<bool> answers;

    QStringList texts(Kind kind) const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    QString lastDetail() const { return messages.isEmpty() ? QString() : messages.last().detail; }
    void clear() { messages.clear(); }
};

// Records what would have been handed to the desktop.
class RecordingDesktop : public DesktopHandler
{
public:
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;

    QList<QUrl> urls;
    QStringList programs;
};

// Answers file dialogs from a queue of paths (an empty path, or an empty queue, is "Отмена")
// and keeps what each dialog asked.
class RecordingFiles : public FileChooser
{
public:
    QString openFile(QWidget *parent, const Request &request) override;

    QList<Request> requests;
    QStringList answers;
};

// The one test-mode switch: recording seams, a temporary base folder and a fixed today.
class TestMode
{
public:
    static QDate fixedToday() { return QDate(2026, 10, 5); }

    TestMode();
    ~TestMode();

    RecordingMessages messages;
    RecordingDesktop desktop;
    RecordingFiles files;
    QTemporaryDir baseDir;
};

#include <functional>

class QWidget;

// Answers the next modal window that the code under test opens with exec(): `answer` runs
// inside the modal's own event loop once the window is shown and active, so a test never
// guesses how long the code takes to get there. Answers are used in the order they were
// given; one given in an earlier test function is dropped, never applied to this test's
// windows. A dialog that the answer leaves open (a failed check inside it) goes to the next
// answer given in this test function, or is rejected, so a failure never hangs the test.
void answerNextModal(std::function<void(QWidget *)> answer);

// Where a test saves a picture of a window for a look: "shots/<test program>/<name>.png"
// beside the test program (the folder is made).
QString shotPath(const QString &name);

// How many answers given in the current test function are still waiting for their window.
int pendingModalAnswers();
