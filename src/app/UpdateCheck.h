#pragma once

#include <QString>
#include <QStringList>

class TDataSC;

// Whether a newer workstation is out: the release the centre keeps for role 7 against the
// version this program was built as; and how the external updater is started.
class UpdateCheck
{
public:
    // "v3.0.0 build 10" for version 3.0.0.10.
    static QString FileVersion();
    // The stored release text for role 7; empty when there is none.
    static QString storedVersion(TDataSC &dataModule);
    // Always beside the executable, never looked up through the current folder or the path.
    static QString updaterProgram();
    // The updater's parameters: the running executable's full path, then the main window's handle.
    static QStringList updaterArguments(quintptr mainWindowHandle);
};
