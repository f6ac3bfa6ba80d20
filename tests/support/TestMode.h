#pragma once

#include "ui/Desktop.h"
#include "ui/Messages.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// Records every message instead of showing a box; questions are answered from a queue
// (yes when it is empty).
class RecordingMessages : public MessageSink
{
public:
    struct Message { Kind kind; QString text; };

    bool show(Kind kind, const QString &text) override;

    QList<Message> messages;
    QList<bool> answers;

    QStringList texts(Kind kind) const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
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

// The one test-mode switch: recording seams, a temporary base folder and a fixed today.
class TestMode
{
public:
    static QDate fixedToday() { return QDate(2026, 10, 5); }

    TestMode();
    ~TestMode();

    RecordingMessages messages;
    RecordingDesktop desktop;
    QTemporaryDir baseDir;
};

#include <functional>

class QWidget;

// Answers the next modal window (a dialog the code under test opens with exec()) by calling
// `answer` on it once it is shown.
void answerNextModal(std::function<void(QWidget *)> answer);
