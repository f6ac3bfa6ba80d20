/*
 * Installs itself as `StatementRunner`'s waiter. `wait` spins a nested event loop until the
 * pending statement reports it is done. Meanwhile an application-wide filter swallows user input,
 * a cancellable progress dialog appears after `dialogDelayMs`, and after a cancel the connection
 * is cut once `cancelGraceMs` passes without the statement finishing.
 */
#include "StatementWait.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <mutex>

namespace {

// Until the dialog shows, the user's clicks and keys do not reach the windows, so nothing
// starts a second action on the connection that is busy; painting and the rest go on.
class InputHold : public QObject
{
public:
    // The filter lives exactly as long as the object, which `wait` keeps for the whole wait.
    explicit InputHold(QWidget *allowed = nullptr) : m_allowed(allowed) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }
    void allow(QWidget *dialog) { m_allowed = dialog; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        // Input and close events are swallowed unless they go to the allowed dialog or one of its
        // children; a Close sent to a non-widget object passes.
        case QEvent::Close: {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (m_allowed && widget && (widget == m_allowed || m_allowed->isAncestorOf(widget)))
                return false;
            if (event->type() == QEvent::Close && !widget)
                return false;
            event->ignore();
            return true;
        }
        default:
            return false;
        }
    }

private:
    // `QPointer` turns null if the dialog is deleted, so the filter never compares against a freed
    // widget.
    QPointer<QWidget> m_allowed;
};

StatementWait s_wait;

} // namespace

void StatementWait::install()
{
    StatementRunner::setWaiter(&s_wait);
}

void StatementWait::uninstall()
{
    StatementRunner::setWaiter(nullptr);
}

void StatementWait::wait(StatementRunner::Pending &pending)
{
    QEventLoop loop;
    // The worker says it is done through the loop; the loop may be gone by then only after
    // isDone(), which the loop checks first.
    struct Link
    {
        // The mutex guards `loop` between the worker's callback and this thread clearing it.
        std::mutex mutex;
        QEventLoop *loop = nullptr;
    };
    auto link = std::make_shared<Link>();
    link->loop = &loop;
    // The callback may run on the worker thread, so it quits the loop through a queued call in the
    // loop's own thread.
    pending.setDoneCallback([link] {
        std::lock_guard lock(link->mutex);
        if (link->loop)
            QMetaObject::invokeMethod(link->loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    InputHold hold;
    std::unique_ptr<QProgressDialog> dialog;
    QTimer showDialog;
    showDialog.setSingleShot(true);
    QTimer cut;
    cut.setSingleShot(true);
    // The cut timer is started only from the cancel handler, so the connection is cut only when a
    // cancel has not finished within the grace time.
    QObject::connect(&cut, &QTimer::timeout, [&pending] { pending.cutConnection(); });
    QObject::connect(&showDialog, &QTimer::timeout, [&] {
        dialog = std::make_unique<QProgressDialog>(
            QStringLiteral("Ожидание ответа сервера базы данных…\n(%1)").arg(pending.what()),
            QStringLiteral("Отмена"), 0, 0, QApplication::activeWindow());
        dialog->setObjectName(QStringLiteral("StatementWait"));
        dialog->setWindowTitle(QStringLiteral("Запрос к серверу"));
        dialog->setWindowModality(Qt::ApplicationModal);
        // A range of 0 to 0 shows a busy indicator. With auto close and auto reset off, the dialog
        // stays open until `wait` returns and destroys it.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        if (auto *button = dialog->findChild<QPushButton *>())
            button->setObjectName(QStringLiteral("ButtonCancelWait"));
        QObject::connect(dialog.get(), &QProgressDialog::canceled, [&] {
            dialog->setLabelText(QStringLiteral("Запрос отменяется…"));
            pending.cancel();
            cut.start(cancelGraceMs);
        });
        // From now on, clicks and keys reach the dialog, so its cancel button works.
        hold.allow(dialog.get());
        dialog->show();
    });
    showDialog.start(dialogDelayMs);
    // `isDone` is checked before each `exec`, so a statement that is already done never enters the
    // loop, and the loop is re-entered if it quits before the statement is done.
    while (!pending.isDone())
        loop.exec();
    {
        // Clearing the pointer under the lock keeps a late callback from queuing a quit to a loop
        // that is about to be destroyed.
        std::lock_guard lock(link->mutex);
        link->loop = nullptr;
    }
}
