#include "TestMode.h"

#include "core/AppEnvironment.h"

bool RecordingMessages::show(Kind kind, const QString &text)
{
    messages.append({kind, text});
    const bool asks = kind == Kind::Question || kind == Kind::WarningYesCancel || kind == Kind::WarningYesNo;
    return asks && !answers.isEmpty() ? answers.takeFirst() : true;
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

TestMode::TestMode()
{
    Messages::setSink(&messages);
    Desktop::setHandler(&desktop);
    AppEnvironment::setBaseDir(baseDir.path());
    AppEnvironment::setToday(fixedToday());
}

TestMode::~TestMode()
{
    Messages::setSink(nullptr);
    Desktop::setHandler(nullptr);
    AppEnvironment::setBaseDir({});
    AppEnvironment::setToday({});
}

#include <QApplication>
#include <QTimer>
#include <QWidget>

void answerNextModal(std::function<void(QWidget *)> answer)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer = std::move(answer)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            qWarning("answerNextModal: no modal window appeared");
        }
    });
    timer->start(10);
}
