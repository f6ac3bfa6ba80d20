#include "TestMode.h"

#include "core/AppEnvironment.h"

bool RecordingMessages::show(Kind kind, const QString &text)
{
    messages.append({kind, text});
    return kind == Kind::Question && !answers.isEmpty() ? answers.takeFirst() : true;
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
