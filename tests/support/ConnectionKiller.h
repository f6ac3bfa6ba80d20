#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

class TDataSC;

// Breaks the program's database connection at a chosen point of a change, as a dying server
// or a dropped line would, so that a test can show that the change is kept whole or not at all.
//
// It hooks TDataSC::setStatementHook: the hook sees the name of every statement before it is
// sent (a catalogue statement's name, a builder's name for a built one, "emptySQL" for text a
// test sets itself, "COMMIT" before a Transaction commits). When the chosen one comes, a second session (the server's
// administrator, over the fixture's socket) runs KILL CONNECTION on the program's connection
// and waits until the server has dropped it. So every statement before the chosen one reached
// the server and the chosen one did not.
//
//     ConnectionKiller killer(dataModule);
//     killer.killAt(QStringLiteral("INSuser4add"));      // or killAt("COMMIT"), killAtStatement(2)
//     QVERIFY_THROWS_EXCEPTION(AppError, registration.registerPupil(pupil));
//     QVERIFY(killer.fired());
//     QVERIFY(!dataModule.isConnected());                 // the lamp is red
//     // ... count the rows with a fresh connection: TestServer::admin(database) ...
//     QVERIFY(dataModule.changeNET(NetInternet));         // "Выбор сети", and the change works
//
// To list the statements of a change (and so the points worth breaking it at), run it once
// with a killer that kills nothing and read seen(). A data-driven test can then break the
// change at every one of them (tests/db/tst_allornothing.cpp does so for every change).
//
// killNow() drops the connection at once, between two actions, as a server restarted while
// the program stands idle would. killWhileTheServerWaits() drops it from outside while a
// statement is running: once the server sits in a SLEEP() of the program's statement (say in
// the middle of sending a long result), however long the machine takes to get there.
class ConnectionKiller
{
public:
    explicit ConnectionKiller(TDataSC &dataModule);
    ~ConnectionKiller(); // removes the hook

    ConnectionKiller(const ConnectionKiller &) = delete;
    ConnectionKiller &operator=(const ConnectionKiller &) = delete;

    // Kill before the `occurrence`-th statement of that name from now on.
    void killAt(const QString &statementName, int occurrence = 1);
    // Kill before the n-th statement from now on (1 = the next one).
    void killAtStatement(int n);
    // Kill nothing; only record the names.
    void disarm();
    // Kill the connection now; returns once the server has let it go.
    void killNow();
    // Kill the connection once the server is waiting in a SLEEP() of the statement it runs for
    // the program; returns at once. waitUntilFired() waits for the kill (false after a minute).
    void killWhileTheServerWaits();
    bool waitUntilFired();

    bool fired() const { return m_fired; }
    // The statement names the hook saw, in order, since the last killAt/killAtStatement/disarm.
    const QStringList &seen() const { return m_seen; }

private:
    void onStatement(const QString &name);
    qlonglong connectionId() const;

    TDataSC &m_dataModule;
    QString m_target;
    int m_targetIndex = 0; // the n-th matching statement; 0 = disarmed
    int m_matches = 0;
    bool m_fired = false;
    QStringList m_seen;
    std::unique_ptr<QProcess> m_outsideKiller;
};
