/*
 * Opens two windows, each on its own data module with the same user and school, so they act as two
 * sessions that show the same pupil. Both load the pupil; the first saves, then the second saves
 * over what it read before. That second save must ask one question listing the database value and
 * the window's value of each field changed meanwhile. The answer queued in the message sink comes
 * from the data rows. The test then reads the database directly to see whose values won. Each test
 * resets the rows it touches, since all rows share one database.
 */
#include "TestMode.h"
#include "TestServer.h"
#include "TestWidgets.h"
#include "data/AUnitDataSC.h"
#include "participants/UnitEmergencyAdd.h"
#include "participants/UnitSetEduUser.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using Kind = MessageSink::Kind;

// Two windows (two sessions of one school) show the same pupil; one saves, then the other,
// still showing what it read before, saves too. The second save no longer puts back what the
// first one wrote without a word: it shows both values and asks.
class StaleWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    // Each _data function gives the answer to queue for the question and what the database must
    // hold afterwards.
    void additionalData_data();
    void additionalData();
    void selectedOlympiads_data();
    void selectedOlympiads();

private:
    static QString database() { return QStringLiteral("olimp_stale"); }
    static void sql(const QString &text) { QVERIFY(TestServer::exec(database(), text)); }
    static QString scalar(const QString &text) { return TestServer::scalar(database(), text); }
    // Builds a fresh data module that plays one signed-in session; each window gets its own.
    static std::unique_ptr<TDataSC> session();

    // Rebuilt before every test so messages and queued answers never carry over.
    std::unique_ptr<TestMode> m_testMode;
};

void StaleWindowsTest::initTestCase()
{
    TestServer::createDatabase(database());
    // The pupil is inserted once; its schoolID matches the one session() sets, so the search in
    // both windows finds it.
    sql(QStringLiteral("INSERT INTO tav_users (id, roleID, surname, name, patronymic, email, areaID, schoolID, isActive) VALUES "
                       "(961001,4,'Устаревшая','Анна','Окновна','stale1@races.ru',4,12,1)"));
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID, classStudy, birthday, citizenship, gender, snils, usersTypeDocID, "
                       "seriesDoc, numberDoc, issuedData, issued, ovz) VALUES "
                       "(961001,7,'2013-05-01','РФ',0,'112-233-445 95',2,'ИГ','123456','2013-06-01','Отдел ЗАГС',0)"));
}

void StaleWindowsTest::init()
{
    // Resetting first destroys the old TestMode before the new one is built, so only one exists at
    // a time.
    m_testMode.reset();
    m_testMode = std::make_unique<TestMode>();
}

std::unique_ptr<TDataSC> StaleWindowsTest::session()
{
    auto dataModule = std::make_unique<TDataSC>(TestServer::profiles(database()));
    dataModule->changeNET(NetInternet);
    dataModule->userID = 101;
    dataModule->schoolID = 12;
    return dataModule;
}

void StaleWindowsTest::additionalData_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("inn");
    // Declining keeps the other window's ИНН; accepting writes this window's values, whose ИНН is
    // empty.
    QTest::newRow("«Нет»: the other's ИНН stays") << false << QStringLiteral("770123456789");
    QTest::newRow("«Да»: the window's values are written") << true << QString();
}

void StaleWindowsTest::additionalData()
{
    QFETCH(bool, answer);
    QFETCH(QString, inn);
    // Both rows run on the same record, so its fields are put back before each one.
    sql(QStringLiteral("UPDATE tav_users4add SET INN=NULL, numberDoc='123456' WHERE usersID=961001"));
    auto firstSession = session();
    auto secondSession = session();
    TFormEmergencyAdd first(firstSession.get());
    TFormEmergencyAdd second(secondSession.get());
    // Both windows load before either saves, so the second still holds the values read before the
    // first save.
    for (TFormEmergencyAdd *window : {&first, &second}) {
        window->searchField()->setText(QStringLiteral("Устаревшая"));
        window->findClick();
        window->selectPupil(0);
        QVERIFY(window->loadedRowId() > 0);
    }
    // One saves the ИНН; the other, still showing none, saves a new document number.
    child<QLineEdit>(&first, "Editinn")->setText(QStringLiteral("770123456789"));
    // Nothing changed since the first window loaded, so it saves without a question.
    QVERIFY(first.saveClick());
    child<QLineEdit>(&second, "EditnumberDoc")->setText(QStringLiteral("654321"));
    m_testMode->messages.clear();
    m_testMode->messages.answers = {answer};
    // saveClick returns the queued answer: false when the user declines and nothing is written.
    QCOMPARE(second.saveClick(), answer);
    const QStringList questions = m_testMode->messages.texts(Kind::Question);
    QCOMPARE(questions.size(), 1);
    // Both values of the changed field; nothing about the fields only this window changed.
    QVERIFY2(questions.first().contains(QStringLiteral("ИНН: в БД сейчас «770123456789», в окне (пусто)")),
             qPrintable(questions.first()));
    // Only fields changed in the database since loading are listed, not the number this window
    // edited.
    QVERIFY2(!questions.first().contains(QStringLiteral("Номер документа")), qPrintable(questions.first()));
    // IFNULL turns NULL into an empty string so it compares equal to an empty QString.
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(INN,'') FROM tav_users4add WHERE usersID=961001")), inn);
    // Declining also drops the window's own new document number.
    QCOMPARE(scalar(QStringLiteral("SELECT numberDoc FROM tav_users4add WHERE usersID=961001")),
             answer ? QStringLiteral("654321") : QStringLiteral("123456"));
    QCOMPARE(m_testMode->messages.texts(Kind::Information).size(), answer ? 1 : 0);
}

void StaleWindowsTest::selectedOlympiads_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("expected");
    // 2 Астрономия, 3 Биология, 12 Математика.
    QTest::newRow("«Нет»: Астрономия stays") << false << QStringLiteral("12,2");
    QTest::newRow("«Да»: the window's choice replaces it") << true << QStringLiteral("12,3");
}

void StaleWindowsTest::selectedOlympiads()
{
    QFETCH(bool, answer);
    QFETCH(QString, expected);
    // The pupil starts each row with one olympiad, 12, in period 6 and no mentor rows.
    sql(QStringLiteral("DELETE FROM tav_userseducation WHERE usersID=961001"));
    sql(QStringLiteral("DELETE FROM tav_usersmentor WHERE usersID=961001"));
    sql(QStringLiteral("INSERT INTO tav_userseducation (usersID, educationListID, periodsID, classPart) VALUES (961001,12,6,7)"));
    auto firstSession = session();
    auto secondSession = session();
    TFormSetEduUser first(firstSession.get());
    TFormSetEduUser second(secondSession.get());
    // Matches the number before the first dot of an item's text: "12. Математика" gives "12", then
    // 12.
    const auto tick = [](TFormSetEduUser &window, int id) {
        for (int i = 0; i < window.olympiads()->count(); ++i) {
            if (window.olympiads()->item(i)->text().section(QLatin1Char('.'), 0, 0).toInt() == id)
                window.olympiads()->item(i)->setCheckState(Qt::Checked);
        }
    };
    for (TFormSetEduUser *window : {&first, &second}) {
        child<QLineEdit>(window, "EditSurName")->setText(QStringLiteral("Устаревшая"));
        window->BitBtnFindClick();
        window->selectPupil(0);
        QCOMPARE(window->shownPupil(), 961001);
    }
    tick(first, 2);  // Астрономия
    first.BitBtnSaveClick();
    tick(second, 3); // Биология
    m_testMode->messages.clear();
    m_testMode->messages.answers = {answer};
    // This window read only 12, so its choice {3, 12} conflicts with the database's {2, 12}.
    second.BitBtnSaveClick();
    const QStringList questions = m_testMode->messages.texts(Kind::Question);
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().contains(
                 QStringLiteral("Выбранные олимпиады: в БД сейчас «Астрономия, Математика», в окне «Биология, Математика»")),
             qPrintable(questions.first()));
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(educationListID ORDER BY educationListID+0 DESC) FROM tav_userseducation "
                                   "WHERE usersID=961001 AND periodsID=6")),
             expected);
    // Every application keeps its mentor row.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_usersmentor WHERE usersID=961001 AND periodsID=6")),
             QStringLiteral("2"));
}

QTEST_MAIN(StaleWindowsTest)
#include "tst_stalewindows.moc"
