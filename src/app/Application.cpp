#include "Application.h"

#include "BuildVersion.h"
#include "FeatureWindows.h"
#include "Pictures.h"
#include "Translations.h"
#include "UnitMainSC.h"
#include "WindowMemory.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "ui/ActionGuard.h"
#include "ui/Messages.h"

#include <QIcon>

KevranApplication::KevranApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("kevran-arm"));
    setApplicationVersion(QString::fromLatin1(BuildVersion::text));
    // The window icon is set by ProgramSession.
    Translations::install();
}

bool KevranApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    ActionGuard::run([&] { result = QApplication::notify(receiver, event); });
    return result;
}

ProgramSession::ProgramSession(const ProfileTable &profiles, WindowMemory *memory, const std::optional<TlsSettings> &tls)
{
    m_mainWindow = std::make_unique<TFormMainSC>();
    // The windows' icon is the packaged one, drawn when the desktop asks for it.
    QApplication::setWindowIcon(Pictures::windowIcon());
    m_dataModule = std::make_unique<TDataSC>(profiles);
    if (tls)
        m_dataModule->setTls(*tls);
    m_mainWindow->setDataModule(m_dataModule.get());
    registerFeatureWindows(*m_mainWindow, *m_dataModule);
    // Between two user actions the program goes back to the first server of a cluster profile
    // once it is healthy again (one writer at a time, see TDataSC::returnToFirstServer).
    ActionGuard::setBeforeAction([dataModule = m_dataModule.get()] { dataModule->returnToFirstServer(); });
    const int net = memory ? memory->lastNet() : int(NetInternet);
    ActionGuard::run([this, net] { m_dataModule->DataModuleCreate(net); });
    if (memory)
        memory->showMainWindow(m_mainWindow.get());
    else
        m_mainWindow->showMaximized();
}

ProgramSession::~ProgramSession()
{
    ActionGuard::setBeforeAction({});
    // The windows go before the data module whose statements they use.
    m_mainWindow.reset();
}
