#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Hands web addresses, documents and folders to the desktop's default programs and starts
// external programs. Tests install a handler that records the calls.
class DesktopHandler
{
public:
    virtual ~DesktopHandler() = default;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
};

namespace Desktop {

// When no program on the desktop takes the address or the file, the user is told so, with the
// full address or path to open by hand; the result is then false.
bool openUrl(const QUrl &url);
bool openDocument(const QString &path); // a file or a folder
bool startProgram(const QString &program, const QStringList &arguments = {});

// Installs a handler (not owned); nullptr returns to the desktop's own.
void setHandler(DesktopHandler *handler);

}
