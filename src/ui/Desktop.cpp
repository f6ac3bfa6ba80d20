#include "Desktop.h"

#include <QDesktopServices>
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

bool Desktop::openUrl(const QUrl &url) { return s_handler->openUrl(url); }
bool Desktop::openDocument(const QString &path) { return s_handler->openUrl(QUrl::fromLocalFile(path)); }
bool Desktop::startProgram(const QString &program, const QStringList &arguments)
{
    return s_handler->startProgram(program, arguments);
}

void Desktop::setHandler(DesktopHandler *handler)
{
    s_handler = handler ? handler : &s_system;
}
