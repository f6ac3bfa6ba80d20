/*
 * Starts the relay script bench/link-proxy.py under python3, learns its two ports from the first
 * line it prints, and then steers it through the control port. Every control call opens a new
 * loopback connection, sends one line and reads one line back. The destructor ends the relay by
 * closing its standard input and kills it only if it does not exit within three seconds.
 */
#include "LinkProxy.h"

#include <QTcpSocket>

#ifndef KEVRAN_SOURCE_DIR
#error KEVRAN_SOURCE_DIR must name the source tree, where bench/link-proxy.py is
#endif

LinkProxy::LinkProxy(int serverPort, int delayMs)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(KEVRAN_SOURCE_DIR "/bench/link-proxy.py"), QString::number(serverPort),
                     QString::number(delayMs)});
    // If the interpreter does not start within five seconds, both ports stay 0 and isRunning() is
    // false.
    if (!m_process.waitForStarted(5000))
        return;
    // Waits for the whole first line; if the relay exits first, the read gives nothing and the
    // ports stay 0.
    while (m_process.state() == QProcess::Running && !m_process.canReadLine())
        m_process.waitForReadyRead(5000);
    const QStringList words = QString::fromLatin1(m_process.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The line must be "ports <relay> <control>": "ports 40123 40124\n" gives m_port 40123 and,
    // once the line break is trimmed, m_control 40124.
    if (words.size() == 3 && words[0] == QLatin1String("ports")) {
        m_port = words[1].toInt();
        m_control = words[2].trimmed().toInt();
    }
}

LinkProxy::~LinkProxy()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The relay ends when its standard input closes.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString LinkProxy::command(const QString &line)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_control));
    if (!socket.waitForConnected(3000))
        return {};
    socket.write(line.toLatin1() + '\n');
    socket.waitForBytesWritten(3000);
    // Each wait may last three seconds; the loop ends when a full line is there or a wait fails.
    while (!socket.canReadLine() && socket.waitForReadyRead(3000)) {
    }
    return QString::fromLatin1(socket.readLine()).trimmed();
}

LinkProxy::Stats LinkProxy::stats()
{
    const QStringList words = command(QStringLiteral("stats")).split(QLatin1Char(' '));
    Stats s;
    // Any reply that is not four words, such as the empty one from a failed connection, leaves
    // every counter at zero.
    if (words.size() == 4) {
        s.roundTrips = words[0].toInt();
        s.connections = words[1].toInt();
        s.bytesUp = words[2].toLongLong();
        s.bytesDown = words[3].toLongLong();
    }
    return s;
}

void LinkProxy::reset() { command(QStringLiteral("reset")); }
void LinkProxy::setDelay(int ms) { command(QStringLiteral("delay %1").arg(ms)); }
void LinkProxy::stall() { command(QStringLiteral("stall")); }
void LinkProxy::resume() { command(QStringLiteral("resume")); }
void LinkProxy::drop() { command(QStringLiteral("drop")); }
