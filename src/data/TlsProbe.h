#pragma once

#include <QString>

// The TLS settings of the database connection, built in (CMake cache variables
// KEVRAN_DB_TLS_CA_FILE and KEVRAN_DB_TLS_VERIFY_NOTHING_UNSAFE). By default TLS is required and
// the server's certificate checked: against the system's authorities, or the built-in one when
// given. Only a build named unsafe uses TLS whenever the server offers it and takes any
// certificate, which keeps no one from posing as the server.
struct TlsSettings
{
    bool required = false; // refuse a server without TLS or with a certificate the system does not trust
    QString caFile;        // set: TLS is required and the server's certificate is checked against it

    bool verify() const { return !caFile.isEmpty(); }
    bool mustHaveTls() const { return required || verify(); }
    static TlsSettings builtIn();
    // The settings this build was configured with, whatever overrideBuiltIn says.
    static TlsSettings compiledIn();
    // What builtIn() returns from now on in this process: for test programs whose servers carry
    // certificates made for the run (each test states the settings it is about).
    static void overrideBuiltIn(const TlsSettings &settings);
};

// Looks at the server before the database client logs in: does it offer TLS, and, when the
// certificate is checked, is it signed by a trusted authority, valid today and issued to the
// host the profile names. Only to name the fault in plain words: the login connection itself
// refuses such a server (see LoginGuard.h).
class TlsProbe
{
public:
    enum class Result { Ok, Unreachable, NoGreeting, NoTls, BadCertificate, BadCaFile };

    TlsProbe(QString host, int port, TlsSettings settings, int timeoutMs);

    Result run();
    // A Russian text for everything but Ok and Unreachable.
    const QString &message() const { return m_message; }

    // What is said of a server that did not greet within the time given.
    QString silentMessage() const;

private:

    QString m_host;
    int m_port;
    TlsSettings m_settings;
    int m_timeoutMs;
    QString m_message;
};
