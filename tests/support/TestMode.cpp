/*
 * A TestMode object points the message, desktop and file-dialog seams at its recording members and
 * fixes the base folder and today's date; its destructor resets each of them. The recorders answer
 * questions and file dialogs from queues that tests fill beforehand. ModalAnswers is a single
 * object made on first use. It keeps answers for modal windows in the order they were given and
 * filters application events only while answers are pending. It answers a window through queued
 * calls, so each answer runs inside that window's own exec() loop. Each answer carries the test
 * function that gave it and is dropped once another function runs.
 */
#include "TestMode.h"

#include "core/AppEnvironment.h"

bool RecordingMessages::show(Kind kind, const QString &text)
{
    messages.append({kind, text});
    const bool asks = kind == Kind::Question || kind == Kind::WarningYesCancel || kind == Kind::WarningYesNo;
    // Only the three asking kinds take from the queue, so information and error messages never use
    // up an answer. With answers [false], an error followed by a question gives true for the error
    // and false for the question; an empty queue gives true.
    return asks && !answers.isEmpty() ? answers.takeFirst() : true;
}

bool RecordingMessages::showWithDetail(Kind kind, const QString &text, const QString &detail)
{
    const bool answer = show(kind, text);
    // show() always appends, so last() is the message just recorded.
    messages.last().detail = detail;
    return answer;
}

QStringList RecordingMessages::texts(Kind kind) const
{
    QStringList result;
    for (const Message &m : messages) {
        if (m.kind == kind)
            result << m.text;
    }
    return result;
}

bool RecordingDesktop::openUrl(const QUrl &url)
{
    urls << url;
    return true;
}

bool RecordingDesktop::startProgram(const QString &program, const QStringList &)
{
    programs << program;
    return true;
}

QString RecordingFiles::openFile(QWidget *, const Request &request)
{
    requests << request;
    // An exhausted queue gives an empty path, the same answer as a cancelled dialog.
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

TestMode::TestMode()
{
    Messages::setSink(&messages);
    Desktop::setHandler(&desktop);
    FileDialogs::setChooser(&files);
    // The QTemporaryDir member is already constructed when the body runs, so its folder exists
    // here.
    AppEnvironment::setBaseDir(baseDir.path());
    AppEnvironment::setToday(fixedToday());
}

TestMode::~TestMode()
{
    // Resetting every seam keeps later code from reaching these members after they are destroyed.
    Messages::setSink(nullptr);
    Desktop::setHandler(nullptr);
    FileDialogs::setChooser(nullptr);
    AppEnvironment::setBaseDir({});
    AppEnvironment::setToday({});
}

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// Watches the whole application for modal windows and hands each to the oldest answer.
class ModalAnswers : public QObject
{
public:
    struct Pending
    {
        std::function<void(QWidget *)> answer;
        QByteArray testFunction;
    };

    static ModalAnswers &instance()
    {
        static auto *answers = new ModalAnswers; // lives as long as the application
        return *answers;
    }

    void add(std::function<void(QWidget *)> answer)
    {
        // The filter is installed only when the first answer arrives; dropStale and answer remove
        // it once the list is empty again.
        m_pending.append({std::move(answer), currentTest()});
        if (m_pending.size() == 1)
            qApp->installEventFilter(this);
    }

    int pendingHere() const
    {
        int count = 0;
        for (const Pending &p : m_pending)
            count += p.testFunction == currentTest() ? 1 : 0;
        return count;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::WindowActivate)
            return false;
        auto *window = qobject_cast<QWidget *>(watched);
        // The window being answered is skipped, so showing or activating it again does not queue a
        // second answer for it.
        if (!window || !window->isWindow() || !window->isModal() || window == m_answering)
            return false;
        // An inactive window gets its answer on WindowActivate; the 2000 ms timer covers a
        // platform that never activates it.
        if (event->type() == QEvent::Show && !window->isActiveWindow()) {
            // Answered when it becomes active; a platform that never activates it still gets
            // it answered once the window has been shown for a while.
            QPointer<QWidget> shown(window);
            QTimer::singleShot(2000, this, [this, shown] {
                if (shown && shown->isVisible() && shown != m_answering && !shown->isActiveWindow())
                    answerSoon(shown);
            });
            return false;
        }
        answerSoon(window);
        return false;
    }

private:
    static QByteArray currentTest()
    {
        const char *name = QTest::currentTestFunction();
        return name ? QByteArray(name) : QByteArray();
    }

    void dropStale()
    {
        // Stale answers are removed only from the front, because answers are used strictly in the
        // order they were given.
        while (!m_pending.isEmpty() && m_pending.constFirst().testFunction != currentTest()) {
            qWarning("answerNextModal: an answer given in %s found no window there; dropped",
                     m_pending.constFirst().testFunction.constData());
            m_pending.removeFirst();
        }
        if (m_pending.isEmpty())
            qApp->removeEventFilter(this);
    }

    void answerSoon(QWidget *window)
    {
        dropStale();
        if (m_pending.isEmpty())
            return;
        // m_answering is set before the queued call, so events that arrive in between do not
        // answer the same window again.
        m_answering = window;
        QPointer<QWidget> target(window);
        // Queued: the window finishes showing before the answer touches it.
        QMetaObject::invokeMethod(this, [this, target] { answer(target); }, Qt::QueuedConnection);
    }

    void answer(QPointer<QWidget> window)
    {
        dropStale();
        // A window closed before the queued call runs uses up no answer, which stays for the next
        // window.
        if (!window || !window->isVisible() || m_pending.isEmpty()) {
            m_answering = nullptr;
            return;
        }
        // The answer is taken, and the filter removed when it was the last one, before the answer
        // runs. A modal opened from inside the answer is therefore matched to the next answer.
        const Pending pending = m_pending.takeFirst();
        if (m_pending.isEmpty())
            qApp->removeEventFilter(this);
        pending.answer(window);
        if (window && window->isVisible()) {
            // The answer left the window open. The next answer of this test function gets the same
            // window; with none, a dialog is rejected or another window closed, so exec() returns
            // and the test goes on.
            if (!m_pending.isEmpty() && m_pending.constFirst().testFunction == currentTest()) {
                QMetaObject::invokeMethod(this, [this, window] { answer(window); }, Qt::QueuedConnection);
                return;
            }
            if (auto *dialog = qobject_cast<QDialog *>(window.data()))
                dialog->reject();
            else
                window->close();
        }
        m_answering = nullptr;
    }

    QList<Pending> m_pending;
    QPointer<QWidget> m_answering;
};

} // namespace

QString shotPath(const QString &name)
{
    QDir folder(QCoreApplication::applicationDirPath());
    const QString sub = QStringLiteral("shots/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    folder.mkpath(sub);
    return folder.filePath(sub + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void answerNextModal(std::function<void(QWidget *)> answer)
{
    ModalAnswers::instance().add(std::move(answer));
}

int pendingModalAnswers()
{
    return ModalAnswers::instance().pendingHere();
}
