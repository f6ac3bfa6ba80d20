/*
 * Sends desktop requests through a replaceable handler pointer. Its default uses QDesktopServices
 * and QProcess::startDetached. openUrl and openDocument warn the user with the full address or
 * native path when the handler fails. startProgram just returns the handler's result.
 */
#include "Desktop.h"

#include "Messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

class SystemDesktop : public DesktopHandler
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

SystemDesktop s_system;
DesktopHandler *s_handler = &s_system;

} // namespace

bool Desktop::openUrl(const QUrl &url)
{
    if (s_handler->openUrl(url))
        return true;
    Messages::warning(QStringLiteral("Не удалось открыть адрес: на компьютере не найдена программа для него.\n\r"
                                     "Откройте его вручную:\n\r%1")
                          .arg(url.toString()));
    return false;
}

bool Desktop::openDocument(const QString &path)
{
    if (s_handler->openUrl(QUrl::fromLocalFile(path)))
        return true;
    Messages::warning(QStringLiteral("Не удалось открыть «%1»: на компьютере не найдена программа для него.\n\r"
                                     "Откройте его вручную:\n\r%2")
                          .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    return false;
}
bool Desktop::startProgram(const QString &program, const QStringList &arguments)
{
    return s_handler->startProgram(program, arguments);
}

void Desktop::setHandler(DesktopHandler *handler)
{
    // nullptr restores the built-in handler, so s_handler is never null.
    s_handler = handler ? handler : &s_system;
}
