/*
 * Checks a MySQL-protocol database server before login, so a failure can be named in plain words.
 * run() connects a plain QSslSocket, reads the server's greeting and looks at its capability bits
 * for TLS. When the settings demand TLS, it sends the protocol's TLS request and runs a Qt TLS
 * handshake to check the certificate. TlsSettings says what is demanded: builtIn() returns either
 * the process-wide override or the build's compiled-in values. A single deadline covers
 * connecting, reading, writing and the handshake, and run() leaves a message only for results that
 * need one.
 */
#include "TlsProbe.h"

#include <optional>

#include "BuildProfiles.h"
#include "core/AppEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QtEndian>

namespace {

// Capability bits of the MySQL protocol's greeting and of the client's reply.
constexpr quint32 clientLongPassword = 0x00000001;
constexpr quint32 clientProtocol41 = 0x00000200;
constexpr quint32 clientSsl = 0x00000800;
constexpr quint32 clientSecureConnection = 0x00008000;
constexpr quint8 charsetUtf8mb4 = 45;

// The first error of a kind it knows, in list order, gives the text, and unknown kinds are
// skipped. If none is known, the first error's own text is quoted. An empty list means the
// handshake failed without any certificate error.
QString certificateProblem(const QList<QSslError> &errors, const QString &host)
{
    for (const QSslError &error : errors) {
        switch (error.error()) {
        case QSslError::CertificateExpired:
            return QStringLiteral("срок действия сертификата сервера истёк");
        case QSslError::CertificateNotYetValid:
            return QStringLiteral("сертификат сервера ещё не действует");
        case QSslError::HostNameMismatch:
            return QStringLiteral("сертификат выдан не серверу «%1»").arg(host);
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
        case QSslError::CertificateSignatureFailed:
            return QStringLiteral("сертификат сервера подписан не тем удостоверяющим центром, которому доверяет программа");
        case QSslError::CertificateRevoked:
            return QStringLiteral("сертификат сервера отозван");
        default:
            break;
        }
    }
    return errors.isEmpty() ? QStringLiteral("защищённое соединение не установлено")
                            : QStringLiteral("сертификат сервера не прошёл проверку (%1)").arg(errors.first().errorString());
}

} // namespace

namespace {
// Empty until overrideBuiltIn is called. Once set, builtIn() returns it for the rest of the
// process and never the compiled-in values again.
std::optional<TlsSettings> g_builtInOverride;
}

void TlsSettings::overrideBuiltIn(const TlsSettings &settings)
{
    g_builtInOverride = settings;
}

TlsSettings TlsSettings::builtIn()
{
    return g_builtInOverride ? *g_builtInOverride : compiledIn();
}

TlsSettings TlsSettings::compiledIn()
{
    TlsSettings settings;
    settings.required = BuildProfiles::tlsRequired;
    QString ca = QString::fromUtf8(BuildProfiles::tlsCaFile);
    // A relative name is a file beside the executable, so a build can carry its authority.
    if (!ca.isEmpty() && QFileInfo(ca).isRelative())
        ca = AppEnvironment::programDir() + ca;
    settings.caFile = ca;
    return settings;
}

TlsProbe::TlsProbe(QString host, int port, TlsSettings settings, int timeoutMs)
    : m_host(std::move(host)), m_port(port), m_settings(std::move(settings)), m_timeoutMs(timeoutMs)
{
}

QString TlsProbe::silentMessage() const
{
    // Whole seconds by integer division: 5000 ms gives 5, and 2500 ms gives 2.
    return QStringLiteral("Сервер базы данных %1:%2 не ответил за %3 с.").arg(m_host).arg(m_port).arg(m_timeoutMs / 1000);
}

TlsProbe::Result TlsProbe::run()
{
    m_message.clear();
    QList<QSslCertificate> authorities;
    if (m_settings.verify()) {
        authorities = QSslCertificate::fromPath(m_settings.caFile, QSsl::Pem);
        // A missing file, an unreadable file and a file with no PEM certificate all give an empty
        // list, and the probe stops before touching the network.
        if (authorities.isEmpty()) {
            m_message = QStringLiteral("Не удалось прочитать сертификат удостоверяющего центра «%1», "
                                       "которым проверяется сервер базы данных.").arg(m_settings.caFile);
            return Result::BadCaFile;
        }
    }

    // One deadline covers the whole probe, so each wait gets only what remains of m_timeoutMs.
    const QDeadlineTimer deadline(m_timeoutMs);
    QSslSocket socket;
    socket.connectToHost(m_host, quint16(m_port));
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        // A host that swallows the connect would keep the client library waiting as long again.
        if (socket.error() == QAbstractSocket::SocketTimeoutError) {
            m_message = silentMessage();
            return Result::NoGreeting;
        }
        return Result::Unreachable; // refused or unknown host: the client library says why, in the usual words
    }

    // The greeting: a 4-byte header (length, sequence) and the handshake packet.
    QByteArray greeting;
    qsizetype wanted = 4;
    // Reads until the 4-byte header and the whole packet it announces have arrived. A wait that
    // times out leaves the loop with too few bytes.
    while (greeting.size() < wanted) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        greeting += socket.readAll();
        if (greeting.size() >= 4)
            wanted = 4 + (quint8(greeting[0]) | quint8(greeting[1]) << 8 | quint8(greeting[2]) << 16);
        if (wanted > 64 * 1024)
            return Result::Ok; // not a database server's greeting: the client library will say so
    }
    if (greeting.size() < wanted) {
        m_message = silentMessage();
        return Result::NoGreeting;
    }
    const QByteArray packet = greeting.mid(4, wanted - 4);
    // A handshake packet starts with protocol version 10. Anything else, or an empty payload, is
    // left for the client library to report.
    if (packet.isEmpty() || quint8(packet[0]) != 10)
        return Result::Ok; // an error packet (too many connections, host blocked): the client library reports it
    // Protocol version, server version (NUL-terminated), thread id, 8 bytes of scramble, a
    // filler, then the lower capability bits.
    const qsizetype versionEnd = packet.indexOf('\0', 1);
    // For example, with the version's NUL at index 7, the capabilities start at 7 + 1 + 4 + 8 + 1
    // = 21, so the packet needs at least 23 bytes.
    const qsizetype capsAt = versionEnd + 1 + 4 + 8 + 1;
    if (versionEnd < 0 || packet.size() < capsAt + 2)
        return Result::Ok;
    // Only the lower 16 capability bits are read, and they include the SSL bit.
    const quint16 capabilities = qFromLittleEndian<quint16>(packet.constData() + capsAt);
    if (!(capabilities & clientSsl)) {
        if (!m_settings.mustHaveTls())
            return Result::Ok;
        m_message = QStringLiteral("Сервер базы данных %1:%2 не предлагает защищённое соединение (TLS), "
                                   "а без него программа не подключается. Пароль на сервер не передавался.")
                        .arg(m_host).arg(m_port);
        return Result::NoTls;
    }
    // A server that offers TLS passes without a handshake when the settings do not demand TLS.
    if (!m_settings.mustHaveTls())
        return Result::Ok;

    // Ask for TLS as the client library would, then check the certificate the server shows.
    QByteArray request(4 + 32, '\0');
    request[0] = 32;
    request[3] = 1;
    qToLittleEndian<quint32>(clientLongPassword | clientProtocol41 | clientSsl | clientSecureConnection,
                             request.data() + 4);
    qToLittleEndian<quint32>(16 * 1024 * 1024, request.data() + 8);
    request[12] = char(charsetUtf8mb4);
    socket.write(request);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) {
        m_message = silentMessage();
        return Result::NoGreeting;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (m_settings.verify())
        configuration.setCaCertificates(authorities); // otherwise the system's
    // Peer verification is on whether or not a CA file is given. Without one, the default
    // configuration's authorities stay in place.
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    socket.setSslConfiguration(configuration);
    socket.setPeerVerifyName(m_host);
    socket.startClientEncryption();
    if (!socket.waitForEncrypted(int(deadline.remainingTime()))) {
        const QList<QSslError> errors = socket.sslHandshakeErrors();
        m_message = QStringLiteral("Защищённое соединение с сервером базы данных %1:%2 не установлено: %3. "
                                   "Пароль на сервер не передавался.")
                        .arg(m_host).arg(m_port).arg(certificateProblem(errors, m_host));
        // No certificate error together with a timed-out socket means the server just stopped
        // answering, so the timeout text replaces the certificate text.
        if (errors.isEmpty() && socket.error() == QAbstractSocket::SocketTimeoutError)
            m_message = silentMessage();
        return Result::BadCertificate;
    }
    // The probe never logs in: the connection is dropped as soon as the certificate has passed.
    socket.abort();
    return Result::Ok;
}
