#include "PrivateServer.h"
#include "TestMode.h"
#include "data/AUnitDataSC.h"
#include "participants/UnitListPartRegion.h"
#include "ui/GridModel.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

// The server goes away under an open list: every action on the window says so and the program
// lives on. Once the server is back, "Выбор сети" closes every window and connects again; the
// list opened afresh reads its rows. (That the network choice closes the windows of the main
// window is shown by tst_mainwindow.)
class LostServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyActionSurvivesTheLostServer();

private:
    QPushButton *button(const char *name) const { return m_window->findChild<QPushButton *>(QString::fromLatin1(name)); }
    // Reads every cell the grid could paint, as a view would.
    void paintEveryCell() const;
    void expectLostMessage(const char *action);

    std::unique_ptr<PrivateServer> m_server;
    std::unique_ptr<TestMode> m_testMode;
    std::unique_ptr<TDataSC> m_dataModule;
    QPointer<TFormListPartRegion> m_window;
};

void LostServerTest::initTestCase()
{
    m_server = std::make_unique<PrivateServer>(QStringLiteral("olimp"));
    m_testMode = std::make_unique<TestMode>();
    m_dataModule = std::make_unique<TDataSC>(m_server->profiles());
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->schoolID = 12;
}

void LostServerTest::cleanupTestCase()
{
    delete m_window;
    m_dataModule.reset();
    m_testMode.reset();
    m_server.reset();
}

void LostServerTest::paintEveryCell() const
{
    const GridModel *model = m_window->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            for (const int role : {int(Qt::DisplayRole), int(Qt::BackgroundRole), int(Qt::TextAlignmentRole)})
                model->data(model->index(row, column), role);
        }
    }
    m_window->grid()->viewport()->repaint();
}

void LostServerTest::expectLostMessage(const char *action)
{
    const QStringList errors = m_testMode->messages.texts(MessageSink::Kind::Error);
    QVERIFY2(!errors.isEmpty(), action);
    // The first action finds the server gone; the later ones find the connection closed.
    QVERIFY2(errors.last().contains(QStringLiteral("Связь с сервером базы данных потеряна"))
                 || errors.last().startsWith(QStringLiteral("Нет соединения с базой данных")),
             qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(action), errors.last())));
    QVERIFY2(m_window, action);
    m_testMode->messages.clear();
}

void LostServerTest::everyActionSurvivesTheLostServer()
{
    m_window = new TFormListPartRegion(m_dataModule.get());
    m_window->show();
    m_window->setSelectedClass(9);
    const int rows = m_window->model()->rowCount();
    QVERIFY(rows > 0);

    m_server->stop();
    paintEveryCell(); // the rows were read whole: nothing reads from the dead result

    // Another class, chosen by the mouse.
    m_window->findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item7"))->click();
    expectLostMessage("class");
    QVERIFY(!m_dataModule->isConnected()); // the lamp is red
    paintEveryCell();

    // A title click re-sorts through the server.
    QHeaderView *header = m_window->grid()->horizontalHeader();
    const int fio = m_window->model()->fieldColumn(QStringLiteral("FIO"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(fio) + 5, 5));
    expectLostMessage("sort");
    paintEveryCell();

    // The row buttons: toggle, delete (answered yes), export.
    m_window->selectRow(0);
    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    expectLostMessage("toggle");
    m_testMode->messages.answers = {true};
    m_window->selectRow(0);
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    expectLostMessage("delete");
    QTest::mouseClick(button("BitBtn4"), Qt::LeftButton);
    expectLostMessage("export");
    paintEveryCell();

    // The server comes back. "Выбор сети" closes every window and connects again; the user
    // opens the list once more and it reads.
    m_server->start();
    QVERIFY(m_window->close());
    delete m_window;
    QVERIFY(m_dataModule->changeNET(NetInternet));
    QVERIFY(m_dataModule->isConnected());
    m_window = new TFormListPartRegion(m_dataModule.get());
    m_window->show();
    m_window->setSelectedClass(9);
    QCOMPARE(m_window->model()->rowCount(), rows);
    QVERIFY(m_testMode->messages.texts(MessageSink::Kind::Error).isEmpty());
}

QTEST_MAIN(LostServerTest)
#include "tst_lostserver.moc"
