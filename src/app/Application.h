#pragma once

#include "data/ConnectionProfile.h"
#include "data/TlsProbe.h"

#include <QApplication>
#include <memory>
#include <optional>

class TDataSC;
class TFormMainSC;
class WindowMemory;

// The QApplication of the program: an error that escapes an event handler anyway is shown
// in an error box instead of ending the program.
class KevranApplication : public QApplication
{
public:
    KevranApplication(int &argc, char **argv);
    ~KevranApplication() override;
    bool notify(QObject *receiver, QEvent *event) override;
};

// The start-up order: the main window first, then the data module, which connects through
// the Internet profile (or the one the user's window memory remembers). A failed connection is
// shown and the program opens signed out. With a window memory the windows open where the user
// left them; without one (tests) the main window opens maximised.
class ProgramSession
{
public:
    // `memory` remembers windows and the network between sessions (none in tests); `tls`
    // replaces the built-in TLS settings (the benchmarks point the program at a server of
    // their own, with an authority of its own).
    explicit ProgramSession(const ProfileTable &profiles = builtInProfiles(), WindowMemory *memory = nullptr,
                            const std::optional<TlsSettings> &tls = std::nullopt);
    ~ProgramSession();

    TFormMainSC *mainWindow() const { return m_mainWindow.get(); }
    TDataSC *dataModule() const { return m_dataModule.get(); }

private:
    std::unique_ptr<TDataSC> m_dataModule;
    std::unique_ptr<TFormMainSC> m_mainWindow;
};
