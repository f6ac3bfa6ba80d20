#pragma once

#include <QString>

// The TLS settings of the database connection, built in (CMake cache variables
// KEVRAN_DB_TLS_REQUIRED and KEVRAN_DB_TLS_CA_FILE). Without them the connection still uses
// TLS whenever the server offers it, but takes any certificate.
struct TlsSettings
{
    bool required = false; // refuse a server that offers no TLS
    QString caFile;        // set: TLS is required and the server's certificate is checked

    bool verify() const { return !caFile.isEmpty(); }
    bool mustHaveTls() const { return required || verify(); }
    static TlsSettings builtIn();
};

// Looks at the server before the database client logs in: does it offer TLS, and, when the
// certificate is checked, is it signed by the built-in authority, valid today and issued to
// the host the profile names. The client library of the driver checks the authority and the
// dates itself but not the host name, and it falls back to plain text silently when the
// server offers no TLS; both are caught here, before the password hash leaves the machine.
class TlsProbe
{
public:
    enum class Result { Ok, Unreachable, NoGreeting, NoTls, BadCertificate, BadCaFile };

    TlsProbe(QString host, int port, TlsSettings settings, int timeoutMs);

    Result run();
    // A Russian text for everything but Ok and Unreachable.
    const QString &message() const { return m_message; }

private:
    QString silentMessage() const;

    QString m_host;
    int m_port;
    TlsSettings m_settings;
    int m_timeoutMs;
    QString m_message;
};
