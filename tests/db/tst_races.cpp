#include "TestSchool.h"
#include "TestServer.h"
#include "applications/MunicipalApplications.h"
#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/Transaction.h"
#include "participants/AccountRegistration.h"
#include "participants/EmergencyRegistration.h"
#include "school/ClassTransfer.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A TCP forwarder on loopback between the program and the test server, standing in for a
// network or a node: it can be started and stopped (a node that goes and comes back), and it
// can lose the server's next answer and cut the line (a commit whose answer never arrives).
// It sees only bytes (the connection is TLS), so "the next answer" is armed just before the
// program sends its commit.
class Forwarder
{
public:
    explicit Forwarder(int targetPort) : m_target(targetPort), m_port(TestServer::listenPort()) {}
    ~Forwarder() { stop(); }

    int port() const { return m_port; }

    void start()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address = loopback(m_port);
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(m_listen, 16) != 0)
            qFatal("the forwarder cannot listen on %d", m_port);
        m_running = true;
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    void stop()
    {
        if (!m_running)
            return;
        m_running = false;
        ::shutdown(m_listen, SHUT_RDWR);
        m_acceptor.join();
        ::close(m_listen);
        {
            std::lock_guard lock(m_mutex);
            for (int fd : m_sockets)
                ::shutdown(fd, SHUT_RDWR);
        }
        for (std::thread &pump : m_pumps)
            pump.join();
        m_pumps.clear();
        for (int fd : m_sockets)
            ::close(fd);
        m_sockets.clear();
    }

    // The next bytes the server sends are dropped and the connection is cut.
    void loseNextAnswer() { m_loseNext = true; }
    bool answerLost() const { return m_lost; }

private:
    static sockaddr_in loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void acceptLoop()
    {
        while (m_running) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                return;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address = loopback(m_target);
            if (::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            std::lock_guard lock(m_mutex);
            m_sockets.push_back(client);
            m_sockets.push_back(server);
            m_pumps.emplace_back([this, client, server] { pump(client, server); });
        }
    }

    void pump(int client, int server)
    {
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        char buffer[16384];
        while (m_running) {
            if (::poll(fds, 2, 200) < 0)
                break;
            bool closed = false;
            for (int i = 0; i < 2 && !closed; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    closed = true;
                    break;
                }
                if (i == 1 && m_loseNext.exchange(false)) {
                    m_lost = true;
                    closed = true;
                    break;
                }
                if (::write(fds[1 - i].fd, buffer, size_t(n)) != n)
                    closed = true;
            }
            if (closed)
                break;
        }
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
    }

    int m_target;
    int m_port;
    int m_listen = -1;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_loseNext{false};
    std::atomic<bool> m_lost{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_pumps;
    std::vector<int> m_sockets;
};

// Lets two threads meet at a point: each arrives once; arrive() returns when both have, or
// after the timeout (the other one is held up by the server, waiting for this one's lock).
class Meeting
{
public:
    void arrive(int timeoutMs = 1500)
    {
        ++m_arrived;
        QElapsedTimer timer;
        timer.start();
        while (m_arrived.load() < 2 && timer.elapsed() < timeoutMs)
            QThread::msleep(5);
    }
    void signal() { ++m_arrived; }
    void wait(int timeoutMs = 1500)
    {
        QElapsedTimer timer;
        timer.start();
        while (m_arrived.load() < 1 && timer.elapsed() < timeoutMs)
            QThread::msleep(5);
    }

private:
    std::atomic<int> m_arrived{0};
};

} // namespace

// Two coordinators running the same change at the same moment, through two connections of
// their own (two threads) to the single test server, and a line that breaks at the worst time.
// The points where the two meet are forced with statement hooks, so each race happens in
// every run rather than now and then; a side that the server holds up (waiting for the other's
// lock) simply makes the meeting time out.
class RacesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void sameLoginRegisteredTwiceAtOnce_data();
    void sameLoginRegisteredTwiceAtOnce();
    void personDeletedWhileAssigned_data();
    void personDeletedWhileAssigned();
    void transferTwiceAtOnce();
    void commitAnswerLostIsUnknownAndNeverRepeated();
    void hungFirstServerIsPassed_data();
    void hungFirstServerIsPassed();
    void returnsToTheFirstServerBetweenActions();

private:
    static QString database() { return QStringLiteral("olimp_races"); }
    static void sql(const QString &text) { QVERIFY(TestServer::exec(database(), text)); }
    static QString scalar(const QString &text) { return TestServer::scalar(database(), text); }
    // A coordinator of school 12 signed in through his own connection.
    static std::unique_ptr<TDataSC> coordinator(const ProfileTable &profiles = TestServer::profiles(database()));

    QTemporaryDir m_baseDir; // the registration cards go here
};

// The state of the test school after exactly one transfer (see tst_schooldata).
static const char *const transferredOnce = "977001:2:1:6=2 977002:2:1 977005:6:0 977009:10:1:5=8,6=10 977010:11:1:6=11 "
                                           "977011:11:0:6=11 977050:-:1";

void RacesTest::initTestCase()
{
    TestServer::createDatabase(database());
}

void RacesTest::init()
{
    AppEnvironment::setBaseDir(m_baseDir.path());
}

std::unique_ptr<TDataSC> RacesTest::coordinator(const ProfileTable &profiles)
{
    auto dataModule = std::make_unique<TDataSC>(profiles);
    dataModule->changeNET(NetInternet);
    dataModule->userID = 101;
    dataModule->schoolID = 12;
    return dataModule;
}

void RacesTest::sameLoginRegisteredTwiceAtOnce_data()
{
    QTest::addColumn<bool>("uniqueKey");
    QTest::addColumn<QString>("email");
    QTest::newRow("the login's unique key") << true << QStringLiteral("twice@races.ru");
    // A centre's server that has not had db/indexes.sql yet.
    QTest::newRow("a server without the key") << false << QStringLiteral("twice-nokey@races.ru");
}

// Both coordinators have checked the login (free) before either inserts: one account, and the
// other coordinator is told the login is taken, with nothing of his left behind.
void RacesTest::sameLoginRegisteredTwiceAtOnce()
{
    QFETCH(bool, uniqueKey);
    QFETCH(QString, email);
    if (!uniqueKey)
        sql(QStringLiteral("ALTER TABLE tav_users DROP INDEX uq_users_email, ADD KEY ix_users_email (email)"));

    Meeting checked;
    QString errors[2];
    bool saved[2] = {false, false};
    const auto registerAt = [&](int side) {
        auto dataModule = coordinator();
        bool met = false;
        dataModule->setStatementHook([&](const QString &name) {
            if (name == QLatin1String("GETareaUser") && !met) {
                met = true;
                checked.arrive();
            }
        });
        EmergencyRegistration registration(*dataModule);
        EmergencyRegistration::Pupil pupil;
        pupil.surname = QStringLiteral("Дважды");
        pupil.name = side == 0 ? QStringLiteral("Первый") : QStringLiteral("Второй");
        pupil.patronymic = QStringLiteral("Логинович");
        pupil.email = email;
        pupil.password = QStringLiteral("Secret%1").arg(side);
        pupil.classStudy = 5;
        try {
            registration.registerPupil(pupil);
            saved[side] = true;
        } catch (const AppError &e) {
            errors[side] = e.message();
        }
    };
    std::thread first(registerAt, 0);
    std::thread second(registerAt, 1);
    first.join();
    second.join();

    if (!uniqueKey)
        sql(QStringLiteral("ALTER TABLE tav_users DROP INDEX ix_users_email, ADD UNIQUE KEY uq_users_email (email)"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_users WHERE email='%1'").arg(email)), QStringLiteral("1"));
    QCOMPARE(int(saved[0]) + int(saved[1]), 1);
    const QString &refusal = saved[0] ? errors[1] : errors[0];
    QCOMPARE(refusal, AccountRegistration::loginTakenMessage());
    // The account that was made is whole: its personal data row is there.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_users4add b JOIN tav_users u ON u.id=b.usersID "
                                   "WHERE u.email='%1'").arg(email)),
             QStringLiteral("1"));
}

void RacesTest::personDeletedWhileAssigned_data()
{
    QTest::addColumn<bool>("assignmentFirst");
    QTest::newRow("the assignment commits first") << true;
    QTest::newRow("the delete commits first") << false;
}

// One coordinator deletes an accompanying person while another names him in two applications:
// never an application that names a person who is gone.
void RacesTest::personDeletedWhileAssigned()
{
    QFETCH(bool, assignmentFirst);
    for (int round = 0; round < 2; ++round) {
        sql(QStringLiteral("REPLACE INTO tav_maintainer (id,areaID,surname,name,patronymic,hotel,isActive) VALUES "
                           "(900901,4,'Сопровождающий','Спорный','Иванович',0,1)"));
        sql(QStringLiteral("DELETE FROM tav_application WHERE id IN (900401,900402)"));
        sql(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,areaID,koordID,"
                           "hotel,statusparticipantID,classStudy,classPart,maintainerID) VALUES "
                           "(900401,900211,963,2,6,4,101,0,4,9,9,0),(900402,900212,963,2,6,4,101,0,4,9,9,0)"));
        Meeting point;
        QString assignError;
        bool deleted = false;
        std::thread assign([&] {
            auto dataModule = coordinator();
            bool met = false;
            dataModule->setStatementHook([&](const QString &name) {
                if (met)
                    return;
                // First: wait at the commit until the other has counted the person's applications.
                // Second: let the other commit its delete once this change has begun.
                if (assignmentFirst && name == QLatin1String("COMMIT")) {
                    met = true;
                    point.wait();
                } else if (!assignmentFirst) {
                    met = true;
                    point.signal();
                }
            });
            try {
                MunicipalApplications(*dataModule)
                    .setDetails({900401, 900402}, MunicipalApplications::Details{7, 1, QDate(2026, 11, 24), QDate(2026, 11, 26), 900901});
            } catch (const AppError &e) {
                assignError = e.message();
            }
        });
        std::thread remove([&] {
            auto dataModule = coordinator();
            bool met = false;
            dataModule->setStatementHook([&](const QString &name) {
                if (met)
                    return;
                if (assignmentFirst && name == QLatin1String("maintainerDEL")) {
                    met = true;
                    point.signal();
                } else if (!assignmentFirst && name == QLatin1String("COMMIT")) {
                    met = true;
                    point.wait();
                }
            });
            try {
                deleted = MunicipalApplications(*dataModule).deleteMaintainer(900901);
            } catch (const AppError &e) {
                qWarning() << e.message();
            }
        });
        assign.join();
        remove.join();

        const QString orphans = scalar(QStringLiteral("SELECT COUNT(*) FROM tav_application a LEFT JOIN tav_maintainer m "
                                                      "ON m.id=a.maintainerID WHERE a.id IN (900401,900402) "
                                                      "AND a.maintainerID=900901 AND m.id IS NULL"));
        QCOMPARE(orphans, QStringLiteral("0"));
        // Exactly one of the two went through, and the user of the other one was told.
        if (deleted) {
            QVERIFY2(assignError.contains(QStringLiteral("Сопровождающий удалён из БД")), qPrintable(assignError));
            QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_application WHERE id IN (900401,900402) AND maintainerID=0")),
                     QStringLiteral("2"));
        } else {
            QVERIFY2(assignError.isEmpty(), qPrintable(assignError));
            QCOMPARE(scalar(QStringLiteral("SELECT isActive FROM tav_maintainer WHERE id=900901")), QStringLiteral("1"));
            QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_application WHERE id IN (900401,900402) "
                                           "AND maintainerID=900901")),
                     QStringLiteral("2"));
        }
    }
}

// Two coordinators of one school start the yearly transfer at the same moment: the pupils move
// up once, and the second one is told it was done already.
void RacesTest::transferTwiceAtOnce()
{
    TestSchool::load(database());
    Meeting started;
    QString errors[2];
    const auto transfer = [&](int side) {
        auto dataModule = coordinator();
        bool met = false;
        dataModule->setStatementHook([&](const QString &name) {
            if (name == QLatin1String("transferBlockGraduates") && !met) {
                met = true;
                started.arrive();
            }
        });
        try {
            ClassTransfer(*dataModule).transferSchool(TestSchool::id);
        } catch (const AppError &e) {
            errors[side] = e.message();
        }
    };
    std::thread first(transfer, 0);
    std::thread second(transfer, 1);
    first.join();
    second.join();
    QCOMPARE(TestSchool::pupilState(database()), QString::fromUtf8(transferredOnce));
    QCOMPARE(int(errors[0].isEmpty()) + int(errors[1].isEmpty()), 1);
    const QString &refusal = errors[0].isEmpty() ? errors[1] : errors[0];
    QVERIFY2(refusal.contains(QStringLiteral("уже выполнен")), qPrintable(refusal));
}

// The server commits the transfer, and its answer is lost on the way: the program says it may
// have been saved (not that it failed), and a repetition is refused instead of moving everyone
// up a second time.
void RacesTest::commitAnswerLostIsUnknownAndNeverRepeated()
{
    TestSchool::load(database());
    Forwarder line(TestServer::port());
    line.start();
    ProfileTable throughLine = TestServer::profiles(database());
    throughLine[NetInternet][ItemPort] = QStringLiteral("Port=%1").arg(line.port());
    auto dataModule = coordinator(throughLine);
    QVERIFY(dataModule->isConnected());
    dataModule->setStatementHook([&line](const QString &name) {
        if (name == QLatin1String("COMMIT"))
            line.loseNextAnswer();
    });
    try {
        ClassTransfer(*dataModule).transferSchool(TestSchool::id);
        QFAIL("a transfer whose commit answer was lost was reported as done");
    } catch (const CommitOutcomeUnknown &e) {
        QVERIFY2(e.message().contains(QStringLiteral("изменения могли быть сохранены")), qPrintable(e.message()));
        QVERIFY(!Transaction::unknownOutcomeNote(e).isEmpty());
        QCOMPARE(Transaction::withOutcome(QStringLiteral("Ошибка."), e),
                 QStringLiteral("Ошибка.") + Transaction::unknownOutcomeNote(e));
    } catch (const AppError &e) {
        QFAIL(qPrintable(QStringLiteral("reported as failed: ") + e.message()));
    }
    QVERIFY(line.answerLost());
    dataModule->setStatementHook({});
    // It was saved: once.
    QCOMPARE(TestSchool::pupilState(database()), QString::fromUtf8(transferredOnce));

    // The user checks and tries again: refused, nobody moves twice.
    QVERIFY(dataModule->changeNET(NetInternet));
    QVERIFY(ClassTransfer(*dataModule).doneThisYear(TestSchool::id).has_value());
    QVERIFY_THROWS_EXCEPTION(AppError, ClassTransfer(*dataModule).transferSchool(TestSchool::id));
    QCOMPARE(TestSchool::pupilState(database()), QString::fromUtf8(transferredOnce));
    // An error that is not a lost answer says nothing of the kind.
    QVERIFY(Transaction::unknownOutcomeNote(AppError(QStringLiteral("x"))).isEmpty());
}

void RacesTest::hungFirstServerIsPassed_data()
{
    QTest::addColumn<bool>("closesAtOnce");
    // A stopped node: the system takes the connection, nobody greets.
    QTest::newRow("never greets") << false;
    // A node going down: takes the connection and drops it.
    QTest::newRow("drops the connection") << true;
}

void RacesTest::hungFirstServerIsPassed()
{
    QFETCH(bool, closesAtOnce);
    const int silentPort = TestServer::listenPort();
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(silentPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    QVERIFY(::listen(listener, 16) == 0);
    std::atomic<bool> running{true};
    std::thread dropper;
    if (closesAtOnce) {
        dropper = std::thread([&] {
            while (running) {
                pollfd fd{listener, POLLIN, 0};
                if (::poll(&fd, 1, 100) > 0) {
                    const int client = ::accept(listener, nullptr, nullptr);
                    if (client >= 0)
                        ::close(client);
                }
            }
        });
    }
    ProfileTable table = TestServer::profiles(database());
    table[NetInternet][ItemServer] = QStringLiteral("Server=127.0.0.1:%1,127.0.0.1:%2").arg(silentPort).arg(TestServer::port());
    TDataSC dataModule(table);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(dataModule.changeNET(NetInternet));
    qInfo("connected past the first server in %lld ms", timer.elapsed());
    QCOMPARE(dataModule.currentServer(), QStringLiteral("127.0.0.1:%1").arg(TestServer::port()));
    QCOMPARE(dataModule.currentServerIndex(), 1);
    running = false;
    if (dropper.joinable())
        dropper.join();
    ::close(listener);
}

// The first server of the profile goes away and comes back: the program works on the second
// meanwhile and returns to the first between two actions, never inside a transaction.
void RacesTest::returnsToTheFirstServerBetweenActions()
{
    Forwarder first(TestServer::port());
    ProfileTable table = TestServer::profiles(database());
    table[NetInternet][ItemServer] =
        QStringLiteral("Server=127.0.0.1:%1,127.0.0.1:%2").arg(first.port()).arg(TestServer::port());
    TDataSC dataModule(table);
    QVERIFY(dataModule.changeNET(NetInternet)); // the first is down
    QCOMPARE(dataModule.currentServerIndex(), 1);
    QVERIFY(!dataModule.returnToFirstServer(true)); // still down

    first.start();
    // Not in the middle of a change.
    {
        Transaction transaction(dataModule);
        Statement write(dataModule);
        write.setLines({QStringLiteral("UPDATE `tav_studentsize` SET `class8`=`class8` WHERE `schoolID`=12")});
        write.exec();
        QVERIFY(!dataModule.returnToFirstServer(true));
        QCOMPARE(dataModule.currentServerIndex(), 1);
        transaction.commit();
    }
    // Looked at only now and then, unless forced.
    QVERIFY(!dataModule.returnToFirstServer());
    QVERIFY(dataModule.returnToFirstServer(true));
    QCOMPARE(dataModule.currentServerIndex(), 0);
    QCOMPARE(dataModule.currentServer(), QStringLiteral("127.0.0.1:%1").arg(first.port()));
    // The work goes on there.
    Statement read(dataModule, QStringLiteral("studentSize"));
    read.bind(QStringLiteral("SCHOOLID"), 12);
    read.open();
    QVERIFY(!read.eof());
}

QTEST_GUILESS_MAIN(RacesTest)
#include "tst_races.moc"
