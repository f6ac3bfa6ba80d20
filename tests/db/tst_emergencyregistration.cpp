/*
 * Tests pupil emergency registration against a test database and a temporary base folder. A
 * registration must write the user row, its additional-data row and a text sheet holding the login
 * and password, or leave none of them. `initTestCase` connects one data module for the whole run
 * with today fixed at 5 October 2026. `init` gives each test a fresh base folder. Because the
 * database is shared across tests, each test registers under its own login.
 */
#include "TestServer.h"
#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "crypto/Bcrypt.h"
#include "data/AUnitDataSC.h"
#include "participants/EmergencyRegistration.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "PrivateFilesCheck.h"

// Registering a pupil: both rows and the sheet, or nothing at all.
class EmergencyRegistrationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void missingFields_data();
    void missingFields();
    void estimatedBirthday_data();
    void estimatedBirthday();
    void registersRowsAndSheet();
    void awkwardNames_data();
    void awkwardNames();
    void samePupilNameGetsNumberedSheet();
    void existingLoginIsRefused();
    void failureLeavesNothing_data();
    void failureLeavesNothing();

private:
    // Runs a query through the program's own connection and returns the first column of the first
    // row; on failure it only warns and returns an invalid QVariant, so the comparison that
    // follows fails.
    QVariant scalar(const QString &sql);
    // Runs schema changes through the administrator's connection, which the tests use to break and
    // then restore the database.
    void sql(const QString &text);
    // The blanks around the fields and the odd letter case check the normalising: the stored
    // surname is expected as "ПЕТРОВА", the login and password are expected trimmed, and the phone
    // is expected stored with its blanks.
    EmergencyRegistration::Pupil pupil(const QString &email) const;
    // Sheets go into this subfolder of the base folder; the trailing slash lets tests append a
    // file name directly.
    QString folder() const { return m_base->path() + QStringLiteral("/Экстренная регистрация/"); }

    std::unique_ptr<TDataSC> m_dataModule;
    // Replaced in `init`, which deletes the previous temporary folder together with any sheets
    // left in it.
    std::unique_ptr<QTemporaryDir> m_base;
};

void EmergencyRegistrationTest::initTestCase()
{
    // Every date the tests expect derives from this day, such as the sheet's date line and the
    // class-based birthday.
    AppEnvironment::setToday(QDate(2026, 10, 5));
    TestServer::createDatabase(QStringLiteral("olimp_emergency"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_emergency")));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->userID = 101;
    m_dataModule->schoolID = 12;
}

void EmergencyRegistrationTest::init()
{
    m_base = std::make_unique<QTemporaryDir>();
    AppEnvironment::setBaseDir(m_base->path());
}

QVariant EmergencyRegistrationTest::scalar(const QString &text)
{
    QSqlQuery query(m_dataModule->database());
    if (!query.exec(text) || !query.next())
        qWarning() << query.lastError().text();
    return query.value(0);
}

void EmergencyRegistrationTest::sql(const QString &text)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_emergency")));
    QVERIFY2(query.exec(text), qPrintable(query.lastError().text()));
}

EmergencyRegistration::Pupil EmergencyRegistrationTest::pupil(const QString &email) const
{
    EmergencyRegistration::Pupil p;
    p.classStudy = 5;
    p.surname = QStringLiteral("  пЕТРОВА ");
    p.name = QStringLiteral("анна-мария");
    p.patronymic = QStringLiteral("Ивановна");
    p.email = QStringLiteral("  ") + email + QStringLiteral(" ");
    p.password = QStringLiteral(" ABCDEFG ");
    p.phone = QStringLiteral(" 8-900 ");
    return p;
}

void EmergencyRegistrationTest::missingFields_data()
{
    using F = EmergencyRegistration::Field;
    QTest::addColumn<QString>("blanked");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("message");
    // Fields are checked in the order surname, name, patronymic, login, password, so with both
    // surname and login blank the surname is reported.
    QTest::newRow("surname blank, later ones too") << "surname,email" << int(F::Surname) << "Не введена фамилия";
    QTest::newRow("name only blanks") << "name" << int(F::Name) << "Не введено имя";
    QTest::newRow("patronymic") << "patronymic" << int(F::Patronymic) << "Не введено отчество";
    QTest::newRow("login") << "email" << int(F::Email) << "Не введен логин (E-Mail)";
    QTest::newRow("password") << "password" << int(F::Password) << "Не введен пароль";
    // The phone is optional: blanking it gives `None` and an empty message.
    QTest::newRow("phone may be empty") << "phone" << int(F::None) << "";
}

void EmergencyRegistrationTest::missingFields()
{
    QFETCH(QString, blanked);
    QFETCH(int, expected);
    QFETCH(QString, message);
    EmergencyRegistration::Pupil p = pupil(QStringLiteral("x@y.ru"));
    // Parallel to `names` below; each name in `blanked` must be one of them.
    QString *fields[] = {&p.surname, &p.name, &p.patronymic, &p.email, &p.password, &p.phone};
    const QStringList names = {"surname", "name", "patronymic", "email", "password", "phone"};
    for (const QString &name : blanked.split(QLatin1Char(',')))
        *fields[names.indexOf(name)] = QStringLiteral("   ");
    const auto missing = EmergencyRegistration::firstMissing(p);
    QCOMPARE(int(missing), expected);
    QCOMPARE(EmergencyRegistration::missingMessage(missing), message);
}

void EmergencyRegistrationTest::estimatedBirthday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("classStudy");
    QTest::addColumn<QDate>("birthday");
    // The age taken is the class plus six years: class 5 gives 11 years, so 15 March 2024 becomes
    // 15 March 2013.
    QTest::newRow("class 5 in March") << QDate(2024, 3, 15) << 5 << QDate(2013, 3, 15);
    // 2013 has no 29 February, so subtracting 11 years lands on the 28th.
    QTest::newRow("leap day falls back to 28 February") << QDate(2024, 2, 29) << 5 << QDate(2013, 2, 28);
    QTest::newRow("class 1 is seven years") << QDate(2026, 10, 5) << 1 << QDate(2019, 10, 5);
    QTest::newRow("class 11 is seventeen years") << QDate(2026, 10, 5) << 11 << QDate(2009, 10, 5);
}

void EmergencyRegistrationTest::estimatedBirthday()
{
    QFETCH(QDate, today);
    QFETCH(int, classStudy);
    QFETCH(QDate, birthday);
    QCOMPARE(EmergencyRegistration::estimatedBirthday(today, classStudy), birthday);
}

void EmergencyRegistrationTest::registersRowsAndSheet()
{
    EmergencyRegistration registration(*m_dataModule);
    QString path;
    {
        // The card holds the pupil's password: the user's alone, whatever the umask.
        const PrivateFilesCheck::OpenUmask openUmask;
        // The umask is opened only for this call, so the modes checked below come from the
        // registration itself and not from the process umask.
        path = registration.registerPupil(pupil(QStringLiteral("petrova@new.ru")));
    }
    QCOMPARE(PrivateFilesCheck::mode(path), 0600);
    QCOMPARE(PrivateFilesCheck::mode(QFileInfo(path).path()), 0700);
    const int id = registration.lastUserId();
    QVERIFY(id > 0);
    // roleID 4, areaID 4 and schoolID 12 come from the connected coordinator and the demo data;
    // the phone keeps its surrounding blanks.
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',roleID,surname,name,patronymic,phone,email,areaID,schoolID,isActive) "
                                   "FROM tav_users WHERE id=%1").arg(id)).toString(),
             QStringLiteral("4|ПЕТРОВА|Анна-Мария|Ивановна| 8-900 |petrova@new.ru|4|12|1"));
    // Only a bcrypt hash is stored, so the password is checked by verifying the trimmed plain text
    // against it.
    QVERIFY(TBCrypt::CheckPassword(QStringLiteral("ABCDEFG"),
                                   scalar(QStringLiteral("SELECT password FROM tav_users WHERE id=%1").arg(id)).toString()));
    // Birthday 2015-10-05 is the fixed today minus 11 years for class 5; usersTypeDocID is
    // expected as 1.
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',classStudy,birthday,usersTypeDocID) FROM tav_users4add "
                                   "WHERE usersID=%1").arg(id)).toString(),
             QStringLiteral("5|2015-10-05|1"));

    // The file name keeps the case as typed, and the surname's trailing blank gives two spaces
    // before the name.
    QCOMPARE(path, folder() + QStringLiteral("пЕТРОВА  анна-мария Ивановна.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Labels are right-aligned to the longest one, lines end in CRLF, and a row of 96 underscores
    // separates the pupil's details from the login and password.
    const QString expected = QStringLiteral(
        "Дата экстренной регистрации: 05.10.2026\r\n"
        "                    Фамилия: ПЕТРОВА\r\n"
        "                        Имя: Анна-Мария\r\n"
        "                   Отчество: Ивановна\r\n"
        "             Класс обучения: 5\r\n"
        "Образовательная организация: МБОУ «СОШ № 1 г. Красноборска»\r\n")
        + QString(96, QLatin1Char('_')) + QStringLiteral("\r\n"
        "Логин (E-Mail): petrova@new.ru\r\n"
        "        Пароль: ABCDEFG\r\n");
    QCOMPARE(QString::fromUtf8(file.readAll()), expected);
}

void EmergencyRegistrationTest::awkwardNames_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("apostrophe and quotes") << "д'Артаньян \"Гасконец\"" << "Д'Артаньян \"Гасконец\""
                                           << "д'Артаньян _Гасконец_ Пётр Ильич.txt";
    QTest::newRow("slashes cannot leave the folder") << "../..\\Иванов" << "../..\\Иванов"
                                                     << "_.._Иванов Пётр Ильич.txt";
    QTest::newRow("hyphen") << "римский-корсаков" << "Римский-Корсаков" << "римский-корсаков Пётр Ильич.txt";
    QTest::newRow("Latin letters") << "SMITH" << "Smith" << "SMITH Пётр Ильич.txt";
    QTest::newRow("emoji") << "Смайлов😀" << "Смайлов😀" << "Смайлов😀 Пётр Ильич.txt";
    QTest::newRow("SQL in the name") << "x'); DROP TABLE tav_users; --" << "X'); drop table tav_users; --"
                                     << "x'); DROP TABLE tav_users; -- Пётр Ильич.txt";
}

void EmergencyRegistrationTest::awkwardNames()
{
    QFETCH(QString, surname);
    QFETCH(QString, stored);
    QFETCH(QString, fileName);
    // The data tag makes each row's login different from the other rows'.
    EmergencyRegistration::Pupil p = pupil(QStringLiteral("awk%1@new.ru").arg(QTest::currentDataTag()));
    p.surname = surname;
    p.name = QStringLiteral("Пётр");
    p.patronymic = QStringLiteral("Ильич");
    EmergencyRegistration registration(*m_dataModule);
    const QString path = registration.registerPupil(p);
    QCOMPARE(scalar(QStringLiteral("SELECT surname FROM tav_users WHERE id=%1").arg(registration.lastUserId())).toString(),
             stored);
    QCOMPARE(path, folder() + fileName);
    QVERIFY(QFile::exists(path));
    // Exactly one file in the folder shows that a name containing path separators cannot place the
    // sheet anywhere else.
    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{fileName});
}

void EmergencyRegistrationTest::samePupilNameGetsNumberedSheet()
{
    EmergencyRegistration registration(*m_dataModule);
    const QString first = registration.registerPupil(pupil(QStringLiteral("twin1@new.ru")));
    const QString second = registration.registerPupil(pupil(QStringLiteral("twin2@new.ru")));
    // The first sheet is not overwritten; the second gets " (2)" before the extension, and each
    // holds its own login.
    QCOMPARE(second, folder() + QStringLiteral("пЕТРОВА  анна-мария Ивановна (2).txt"));
    QFile a(first), b(second);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QVERIFY(a.readAll().contains("twin1@new.ru"));
    QVERIFY(b.readAll().contains("twin2@new.ru"));
}

void EmergencyRegistrationTest::existingLoginIsRefused()
{
    EmergencyRegistration registration(*m_dataModule);
    // Any role counts, and the comparison ignores the blanks around the typed login.
    QVERIFY(registration.loginExists(QStringLiteral("koordinator@school1.demo")));
    const int before = scalar(QStringLiteral("SELECT count(*) FROM tav_users")).toInt();
    // The existing login arrives wrapped in blanks from `pupil`, so refusal here also shows the
    // trimmed comparison.
    QVERIFY_THROWS_EXCEPTION(AppError, registration.registerPupil(pupil(QStringLiteral("koordinator@school1.demo"))));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users")).toInt(), before);
    // The folder may never have been created, or may be created and left empty.
    QVERIFY(!QDir(folder()).exists() || QDir(folder()).isEmpty());
}

void EmergencyRegistrationTest::failureLeavesNothing_data()
{
    QTest::addColumn<QString>("breakage");
    // The trigger fails the second insert after the user row has gone in, so only a rollback can
    // keep the user count unchanged.
    QTest::newRow("additional data insert fails") << "trigger";
    QTest::newRow("sheet folder cannot be created") << "folder";
    QTest::newRow("school name cannot be read") << "school";
}

void EmergencyRegistrationTest::failureLeavesNothing()
{
    QFETCH(QString, breakage);
    if (breakage == QLatin1String("trigger"))
        sql(QStringLiteral("CREATE TRIGGER break4add BEFORE INSERT ON tav_users4add FOR EACH ROW "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='broken'"));
    else if (breakage == QLatin1String("folder")) {
        // A plain file at the folder's path makes creating the folder fail.
        QFile blocker(m_base->path() + QStringLiteral("/Экстренная регистрация"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else
        sql(QStringLiteral("RENAME TABLE tav_schools TO tav_schools_away"));

    // Counted after the breakage is set up and before the attempt, so only the registration's own
    // effect is compared.
    const int users = scalar(QStringLiteral("SELECT count(*) FROM tav_users")).toInt();
    const int adds = scalar(QStringLiteral("SELECT count(*) FROM tav_users4add")).toInt();
    EmergencyRegistration registration(*m_dataModule);
    QVERIFY_THROWS_EXCEPTION(AppError, registration.registerPupil(pupil(QStringLiteral("broken@new.ru"))));

    // Restored before any comparison, because a failed QCOMPARE returns at once and would leave
    // the trigger or the renamed table behind for the later tests on the shared database.
    if (breakage == QLatin1String("trigger"))
        sql(QStringLiteral("DROP TRIGGER break4add"));
    else if (breakage == QLatin1String("school"))
        sql(QStringLiteral("RENAME TABLE tav_schools_away TO tav_schools"));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users")).toInt(), users);
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users4add")).toInt(), adds);
    // Checks directly that the login is absent, besides the two counts.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users WHERE email='broken@new.ru'")).toInt(), 0);
    QVERIFY(!QDir(folder()).exists() || QDir(folder()).isEmpty());
}

// Runs without a GUI application object; the `.moc` include is needed because the `Q_OBJECT` class
// is declared in this source file.
QTEST_GUILESS_MAIN(EmergencyRegistrationTest)
#include "tst_emergencyregistration.moc"
