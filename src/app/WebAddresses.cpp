#include "WebAddresses.h"

#include "BuildMailProfile.h"
#include "data/AUnitDataSC.h"
#include "data/ConnectionProfile.h"

QUrl WebAddresses::website()
{
    return QUrl(QString::fromUtf8(BuildMailProfile::website));
}

QString WebAddresses::fileServer(const TDataSC &dataModule)
{
    const QString host = parameterValue({dataModule.ConnectSRV[NetInternet][ItemServer]}, QStringLiteral("Server"));
    return QStringLiteral("http://%1:%2").arg(host).arg(BuildMailProfile::fileServerPort);
}

QUrl WebAddresses::onlineHelp(const TDataSC &dataModule)
{
    return QUrl(fileServer(dataModule) + QStringLiteral("/help7v3/index.htm"));
}

QUrl WebAddresses::instruction(const TDataSC &dataModule)
{
    return QUrl(fileServer(dataModule) + QStringLiteral("/help7v3/help7v3.pdf"));
}

QUrl WebAddresses::methodologyFile(const TDataSC &dataModule, const QString &bodyFile)
{
    // The address is the folder, a backslash and the file name, unchanged. A URL cannot carry a
    // bare backslash (it would go out as %5C, a name the file server does not have); a browser
    // given the text reads the backslash as a path separator, so the address says so itself.
    return QUrl(methodologyAddress(dataModule, bodyFile).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QString WebAddresses::methodologyAddress(const TDataSC &dataModule, const QString &bodyFile)
{
    return fileServer(dataModule) + QStringLiteral("/MethodologyMaterials\\") + bodyFile;
}
