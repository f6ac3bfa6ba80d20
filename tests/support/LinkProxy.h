#pragma once

#include <QProcess>
#include <QString>

// A slow link of our own between the program and a database server on loopback
// (bench/link-proxy.py): every burst the client sends arrives the given milliseconds later, and
// the round trips are counted. It can stall (nothing passes either way, as a server that stopped
// answering looks to the client) and drop every connection (a lost link). Stopped with the object.
class LinkProxy
{
public:
    struct Stats
    {
        int roundTrips = 0;
        int connections = 0;
        qint64 bytesUp = 0;
        qint64 bytesDown = 0;
    };

    LinkProxy(int serverPort, int delayMs = 0);
    ~LinkProxy();

    bool isRunning() const { return m_port > 0; }
    // The port the program connects to instead of the server's.
    int port() const { return m_port; }

    Stats stats();
    void reset();
    void setDelay(int ms);
    void stall();
    void resume();
    void drop();

private:
    QString command(const QString &line);

    QProcess m_process;
    int m_port = 0;
    int m_control = 0;
};
