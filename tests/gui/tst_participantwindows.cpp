/*
 * Drives the participant windows (emergency registration, olympiad assignment, logins and
 * passwords, PINs) with QTest and checks two things: the messages the TestMode collects and the
 * rows left in a real test database. initTestCase creates that database once and seeds three users
 * of school 12, along with their additional data and olympiad rows. init gives each test a new
 * TestMode. sql writes through the admin connection. scalar reads through the data module's own
 * connection. answerDialog must be called before the click that opens a modal dialog. The tests
 * share one database and run in declaration order, so rows one test writes stay for the tests
 * after it.
 */
#include "TestMode.h"
#include "TestWidgets.h"
#include "TestServer.h"
#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "ui/GridModel.h"
#include "ui/Widgets.h"
#include "participants/UnitEmergencyAppend.h"
#include "participants/UnitLogPassPart.h"
#include "participants/UnitPIN.h"
#include "participants/UnitSetEduUser.h"
#include "ui/GridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using Kind = MessageSink::Kind;

// The participant windows offscreen over the real server, driven through their controls.
class ParticipantWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test; the data module it builds is shared by all tests.
    void initTestCase();
    // Runs before every test function, including each data row of the data-driven test.
    void init();
    void emergencyMissingFieldGetsFocus_data();
    void emergencyMissingFieldGetsFocus();
    void emergencyRegistersAndRefusesSecondTime();
    void emergencyNameLongerThanItsColumn();
    void emergencyFailureSaysSo();
    void olympiadsFollowTheShownPupil();
    void olympiadSaveFailureIsReported();
    void loginsCheckAndSetPassword();
    void loginsEditedInPlace();
    void pinSetThroughDialog();
    void olympiadGridStartsWithTheClass();
    void credentialWindowsHaveTheirSizeAndTheNoteRightOfTheButtons();

private:
    // A failed statement fails the current test, but the QVERIFY2 only returns from this helper,
    // so the calling test goes on to its next line.
    void sql(const QString &text);
    QString scalar(const QString &text);
    // Answers the next modal dialog: types into its field, then clicks its confirm or cancel.
    void answerDialog(const QString &field, const QString &text, bool confirm, bool *confirmEnabled = nullptr);

    // Replaced before each test, so messages collected by one test never reach the next.
    std::unique_ptr<TestMode> m_testMode;
    // Built once in initTestCase with user 101 of school 12; every window under test receives this
    // same module.
    std::unique_ptr<TDataSC> m_dataModule;
};

void ParticipantWindowsTest::initTestCase()
{
    // Every connection below uses the same database name, both the admin one and the data module's
    // profiles.
    TestServer::createDatabase(QStringLiteral("olimp_partwindows"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_partwindows")));
    // The module must reach the server before any window can search or save, so a failure here
    // stops the whole run.
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->userID = 101;
    // The searches in the windows are expected to find the seeded users through this school; all
    // three seeded rows carry schoolID 12.
    m_dataModule->schoolID = 12;
    // Two pupils (role 4) and a third user (role 11) share one password hash; 900202 has no
    // IDhash. The searches use the common fragment "тестозав", which appears in all three
    // surnames.
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,email,password,schoolID,IDhash) VALUES "
                       "(900201,4,'Тестозаврова','Анна','Ивановна','t1@t.ru','%1',12,'111111'),"
                       "(900202,4,'Бтестозавров','Борис','Ильич','t2@t.ru','%1',12,NULL),"
                       "(900203,11,'Тестозавров-Эксперт','Вера','Павловна','t3@t.ru','%1',12,'333333')")
            .arg(QStringLiteral("$2a$10$Q3/J.3IXdNDgrR.m8Pa6OesQcra5f1IX5XHqdB89El8r1zE1m4drW")));
    // Only the two pupils get additional data, 900201 in class 9 and 900202 in class 10, so the
    // olympiad window lists two rows and skips 900203.
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy) VALUES (900201,9),(900202,10)"));
    // Seeds the ticks the olympiad tests expect: 900201 holds 3 and 5, and 900202 holds 12, all in
    // period 6 with the pupil's class as classPart.
    sql(QStringLiteral("INSERT INTO tav_userseducation (usersID,educationListID,periodsID,classPart) VALUES "
                       "(900201,3,6,9),(900201,5,6,9),(900202,12,6,10)"));
}

void ParticipantWindowsTest::init()
{
    // The old test mode must go first: its destructor uninstalls the seams.
    m_testMode.reset();
    m_testMode = std::make_unique<TestMode>();
}

void ParticipantWindowsTest::sql(const QString &text)
{
    // The admin connection can also create and drop triggers, which olympiadSaveFailureIsReported
    // needs.
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_partwindows")));
    QVERIFY2(query.exec(text), qPrintable(query.lastError().text()));
}

QString ParticipantWindowsTest::scalar(const QString &text)
{
    QSqlQuery query(m_dataModule->database());
    return query.exec(text) && query.next() ? query.value(0).toString() : QStringLiteral("<none>");
}

void ParticipantWindowsTest::answerDialog(const QString &field, const QString &text, bool confirm, bool *confirmEnabled)
{
    // Registers the reply before the dialog exists, because the click that opens a modal dialog
    // does not return until the dialog closes.
    answerNextModal([=](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(field);
        // Selecting and deleting first makes the typed text replace whatever the dialog prefilled.
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
        // Reads the confirm button after typing but before closing, so a test can see whether the
        // dialog accepted the input, as the PIN test does with "12345".
        if (confirmEnabled)
            *confirmEnabled = modal->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isEnabled();
        // Accepts only when the test asks to confirm and BitBtn1 is enabled. A disabled button
        // turns into Rejected, just as a user could not press it.
        static_cast<QDialog *>(modal)->done(confirm && modal->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isEnabled()
                                                ? QDialog::Accepted : QDialog::Rejected);
    });
}

// Each row names the one field left blank and the single error it must raise.
void ParticipantWindowsTest::emergencyMissingFieldGetsFocus_data()
{
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QString>("message");
    QTest::newRow("surname") << "EditSurName" << "Не введена фамилия";
    QTest::newRow("name") << "EditName" << "Не введено имя";
    QTest::newRow("patronymic") << "EditPatronymic" << "Не введено отчество";
    QTest::newRow("login") << "EditEMail" << "Не введен логин (E-Mail)";
    QTest::newRow("password") << "EditPassword" << "Не введен пароль";
}

void ParticipantWindowsTest::emergencyMissingFieldGetsFocus()
{
    QFETCH(QString, blank);
    QFETCH(QString, message);
    TFormEmergencyAppend window(m_dataModule.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // One value that every field accepts, the login included, so only the blanked field can
    // trigger an error.
    for (auto *edit : window.findChildren<QLineEdit *>())
        edit->setText(QStringLiteral("x@y.ru"));
    // Three spaces must count as missing, so the window has to trim before checking for emptiness.
    child<QLineEdit>(&window, blank.toLatin1())->setText(QStringLiteral("   "));
    // The count taken before the click lets the last comparison prove that nothing was inserted.
    const QString users = scalar(QStringLiteral("SELECT count(*) FROM tav_users"));
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{message});
    // focusWidget is only meaningful because the window was made active above.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&window, blank.toLatin1()));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users")), users);
}

void ParticipantWindowsTest::emergencyRegistersAndRefusesSecondTime()
{
    TFormEmergencyAppend window(m_dataModule.get());
    QCOMPARE(window.windowTitle(), QStringLiteral("Экстренная регистрация участника"));
    // With no radio button checked, the window reports class 1.
    QCOMPARE(window.classStudy(), 1);
    child<QWidget>(&window, "RadioClass_7")->setProperty("checked", true);
    // The typed surname has spaces and lower case. The success message keeps them as typed, while
    // the stored surname comes back trimmed and capitalised as "Сидоров".
    child<QLineEdit>(&window, "EditSurName")->setText(QStringLiteral(" сидоров "));
    child<QLineEdit>(&window, "EditName")->setText(QStringLiteral("иван"));
    child<QLineEdit>(&window, "EditPatronymic")->setText(QStringLiteral("петрович"));
    child<QLineEdit>(&window, "EditEMail")->setText(QStringLiteral("sidorov@new.ru"));
    // SpeedButton1 generates the password; the pattern requires exactly seven capital letters from
    // A to Y.
    QTest::mouseClick(child<QPushButton>(&window, "SpeedButton1"), Qt::LeftButton);
    const QString password = child<QLineEdit>(&window, "EditPassword")->text();
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Y]{7}$")).match(password).hasMatch());

    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Участник  сидоров  успешно зарегистрирован в БД"));
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',A.surname,B.classStudy) FROM tav_users A JOIN tav_users4add B "
                                   "ON B.usersID=A.id WHERE A.email='sidorov@new.ru'")),
             QStringLiteral("Сидоров|7"));
    // Logging in with the generated password proves that the stored hash matches what the field
    // showed.
    QVERIFY(m_dataModule->authorization(QStringLiteral("sidorov@new.ru"), password));
    const QString folder = AppEnvironment::baseDir() + QStringLiteral("Экстренная регистрация");
    // Each registration also writes a text file named after the person into this folder under the
    // base directory.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("сидоров  иван петрович.txt")});

    // The fields stay; a second click is refused by the login check.
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.lastText(),
             QStringLiteral("Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо."));
    // The refused second click leaves exactly one row with that login.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users WHERE email='sidorov@new.ru'")), QStringLiteral("1"));
}

void ParticipantWindowsTest::emergencyNameLongerThanItsColumn()
{
    // A pasted surname of 65 letters is kept whole in the field and refused before anything is
    // saved, the message naming the field; the database keeps 64.
    TFormEmergencyAppend window(m_dataModule.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The surname is set with setText, so any length limit on typing would not apply. The next
    // check confirms the field holds all 65 characters.
    child<QLineEdit>(&window, "EditSurName")->setText(QString(65, QChar(u'Ж')));
    child<QLineEdit>(&window, "EditName")->setText(QStringLiteral("Иван"));
    child<QLineEdit>(&window, "EditPatronymic")->setText(QStringLiteral("Петрович"));
    child<QLineEdit>(&window, "EditEMail")->setText(QStringLiteral("long@new.ru"));
    child<QLineEdit>(&window, "EditPassword")->setText(QStringLiteral("ABCDEFG"));
    QCOMPARE(child<QLineEdit>(&window, "EditSurName")->text().size(), 65);
    const QString users = scalar(QStringLiteral("SELECT count(*) FROM tav_users"));
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::Error),
             QStringList{QStringLiteral("Поле «Фамилия» длиннее 64 знаков (введено 65). Сократите его: ничего не сохранено.")});
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&window, "EditSurName"));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users")), users);
    // The refusal comes before the text file is written as well as before the database insert.
    QVERIFY(!QFileInfo::exists(AppEnvironment::baseDir() + QStringLiteral("Экстренная регистрация/") + QString(65, QChar(u'Ж'))
                               + QStringLiteral(" Иван Петрович.txt")));
}

void ParticipantWindowsTest::emergencyFailureSaysSo()
{
    // A plain file now occupies the folder's path. This registration must report an error and
    // leave no user row.
    QFile blocker(AppEnvironment::baseDir() + QStringLiteral("Экстренная регистрация"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    TFormEmergencyAppend window(m_dataModule.get());
    for (auto *edit : window.findChildren<QLineEdit *>())
        edit->setText(QStringLiteral("fail@new.ru"));
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    // Exactly one message, and it is an error, with no success message before it.
    QCOMPARE(m_testMode->messages.messages.size(), 1);
    QVERIFY2(m_testMode->messages.texts(Kind::Error).value(0).startsWith(QStringLiteral("Ошибка регистрации.\n\r")),
             qPrintable(m_testMode->messages.lastText()));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users WHERE email='fail@new.ru'")), QStringLiteral("0"));
}

// Collects the number in front of the first '.' of each checked item, so "1. Английский язык"
// gives "1". Nothing checked gives an empty list.
static QStringList ticked(TFormSetEduUser &window)
{
    QStringList ids;
    for (int i = 0; i < window.olympiads()->count(); ++i) {
        if (window.olympiads()->item(i)->checkState() == Qt::Checked)
            ids << window.olympiads()->item(i)->text().section(QLatin1Char('.'), 0, 0);
    }
    return ids;
}

void ParticipantWindowsTest::olympiadsFollowTheShownPupil()
{
    TFormSetEduUser window(m_dataModule.get());
    window.show();
    auto *find = child<QPushButton>(&window, "BitBtn2");
    auto *save = child<QPushButton>(&window, "BitBtn3");
    auto *search = child<QLineEdit>(&window, "EditSurName");
    // Before any search text exists, neither searching nor saving is possible.
    QVERIFY(!find->isEnabled() && !save->isEnabled());
    QCOMPARE(window.olympiads()->item(0)->text(), QStringLiteral("1. Английский язык"));

    // Upper case and surrounding spaces still find both pupils, so the search is trimmed and
    // ignores case.
    search->setText(QStringLiteral("  ТЕСТОЗАВ "));
    QVERIFY(find->isEnabled());
    // Enter in the search field searches.
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Return);
    // Only pupils with additional data: the expert is not listed; the first row is shown.
    QCOMPARE(window.model()->rowCount(), 2);
    QCOMPARE(window.shownPupil(), 900202);
    // The ticks are loaded from tav_userseducation for the shown pupil, here the single olympiad
    // 12 seeded for 900202.
    QCOMPARE(ticked(window), QStringList{"12"});
    // The arrow keys move the highlight, and the ticks follow it.
    window.grid()->setFocus();
    QTest::keyClick(window.grid(), Qt::Key_Down);
    QCOMPARE(window.currentRow(), 1);
    QCOMPARE(window.shownPupil(), 900201);
    // Moving down to 900201 replaces the ticks with that pupil's seeded 3 and 5.
    QCOMPARE(ticked(window), (QStringList{"3", "5"}));
    QTest::keyClick(window.grid(), Qt::Key_Up);
    QCOMPARE(window.shownPupil(), 900202);
    QCOMPARE(ticked(window), QStringList{"12"});
    // A click on a column title re-sorts: the highlighted first row is the pupil shown.
    window.sortByColumn(window.model()->fieldColumn(QStringLiteral("surname")));
    QCOMPARE(window.shownPupil(), window.model()->fieldValue(window.currentRow(), QStringLiteral("id")).toInt());
    window.selectPupil(1);
    // selectPupil moves the shown pupil to the given model row.
    QCOMPARE(window.shownPupil(), window.model()->fieldValue(1, QStringLiteral("id")).toInt());

    // A new search never carries these ticks over to another pupil.
    window.olympiads()->item(0)->setCheckState(Qt::Checked);
    search->setText(QStringLiteral("бтестоз"));
    QTest::mouseClick(find, Qt::LeftButton);
    QCOMPARE(window.shownPupil(), 900202);
    QCOMPARE(ticked(window), QStringList{"12"});

    // Unticking everything makes save refuse with a message and leave the pupil's single row
    // alone.
    for (int i = 0; i < window.olympiads()->count(); ++i)
        window.olympiads()->item(i)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Нет выбранных олимпиад."));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_userseducation WHERE usersID=900202")), QStringLiteral("1"));

    // Items 0 and 2 carry olympiads 1 and 3. Saving replaces the earlier 12 with those two and
    // writes class 10 of 900202 as classPart. It also adds one tav_usersmentor row per olympiad,
    // two in all.
    window.olympiads()->item(0)->setCheckState(Qt::Checked);
    window.olympiads()->item(2)->setCheckState(Qt::Checked);
    QTest::mouseClick(save, Qt::LeftButton);
    // The message names the pupil whose olympiads were written.
    QCOMPARE(m_testMode->messages.lastText(),
             QStringLiteral("Данные обновленв в БД.\n\rОбучающийся: ")
                 + scalar(QStringLiteral("SELECT CONCAT_WS(' ', surname, name, patronymic) FROM tav_users WHERE id=900202")));
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(concat(educationListID,'/',classPart) ORDER BY educationListID) "
                                   "FROM tav_userseducation WHERE usersID=900202 AND periodsID=6")),
             QStringLiteral("1/10,3/10"));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_usersmentor WHERE usersID=900202")), QStringLiteral("2"));

    // BitBtn1X empties the search field, and with it the search button goes back to disabled.
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn1X"), Qt::LeftButton);
    QVERIFY(search->text().isEmpty() && !find->isEnabled());
}

void ParticipantWindowsTest::olympiadSaveFailureIsReported()
{
    TFormSetEduUser window(m_dataModule.get());
    child<QLineEdit>(&window, "EditSurName")->setText(QStringLiteral("Тестозаврова"));
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(window.shownPupil(), 900201);
    const QString before = scalar(QStringLiteral("SELECT group_concat(educationListID ORDER BY educationListID) "
                                                 "FROM tav_userseducation WHERE usersID=900201"));
    // One new olympiad is ticked, so saving would insert a mentor row, and the trigger below
    // refuses that insert.
    window.olympiads()->item(0)->setCheckState(Qt::Checked);
    // Any insert into tav_usersmentor now fails with SQLSTATE 45000. The olympiad rows must then
    // stay as they were, so both writes succeed or fail together.
    sql(QStringLiteral("CREATE TRIGGER break_mentor BEFORE INSERT ON tav_usersmentor FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='broken'"));
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn3"), Qt::LeftButton);
    // The trigger is dropped right after the click, before any check that could end the test, so
    // later tests never meet it.
    sql(QStringLiteral("DROP TRIGGER break_mentor"));
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{QStringLiteral("При записи в БД возникла ошибка.")});
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(educationListID ORDER BY educationListID) "
                                   "FROM tav_userseducation WHERE usersID=900201")), before);
}

void ParticipantWindowsTest::loginsCheckAndSetPassword()
{
    TFormLogPassPart window(m_dataModule.get());
    window.show();
    auto *check = child<QPushButton>(&window, "BitBtn3");
    auto *set = child<QPushButton>(&window, "BitBtn4");
    // BitBtn2 starts disabled too, which is why the empty search below goes through searchClick
    // directly.
    QVERIFY(!check->isEnabled() && !set->isEnabled() && !child<QPushButton>(&window, "BitBtn2")->isEnabled());
    window.searchClick();
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Поиск не возможен\n\rСтрока для поиска пуста"));

    window.searchField()->setText(QStringLiteral("тестозав"));
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    // Unlike the olympiad window, this search lists the role-11 user as well, giving three rows.
    QCOMPARE(window.model()->rowCount(), 3); // every role of the school
    QVERIFY(check->isEnabled() && set->isEnabled());
    window.selectRow(2);
    QCOMPARE(window.currentValue(QStringLiteral("id")).toInt(), 900201);

    // The reply is queued before the click, which opens the password dialog and blocks until it
    // closes.
    answerDialog(QStringLiteral("Edit1"), QStringLiteral("Expert2026"), true);
    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Пароль верный."));
    answerDialog(QStringLiteral("Edit1"), QStringLiteral("wrong"), true);
    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Пароль НЕ верный или учетная запись заблокирована."));

    // Clearing here means the size check after the cancelled dialog counts only messages from this
    // point on.
    m_testMode->messages.clear();
    // A password of spaces counts as empty.
    answerDialog(QStringLiteral("Edit1"), QStringLiteral("   "), true);
    QTest::mouseClick(set, Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{QStringLiteral("Не введен пароль")});
    // Cancelling changes nothing and adds no message, so only the earlier error remains.
    answerDialog(QStringLiteral("Edit1"), QStringLiteral("NewSecret1"), false);
    QTest::mouseClick(set, Qt::LeftButton);
    QCOMPARE(m_testMode->messages.messages.size(), 1);
    // The surrounding spaces are trimmed, so the stored password is "NewSecret1", as the login
    // below proves.
    answerDialog(QStringLiteral("Edit1"), QStringLiteral(" NewSecret1 "), true);
    QTest::mouseClick(set, Qt::LeftButton);
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Новый пароль установлен."));
    QVERIFY(m_dataModule->authorization(QStringLiteral("t1@t.ru"), QStringLiteral("NewSecret1")));
}

void ParticipantWindowsTest::loginsEditedInPlace()
{
    TFormLogPassPart window(m_dataModule.get());
    window.searchField()->setText(QStringLiteral("Бтестозавров"));
    window.searchClick();
    // Edits go through the window's GridModel, which writes each change straight to the database.
    GridModel *edit = window.model();
    const int emailColumn = window.model()->fieldColumn(QStringLiteral("email"));
    // The email column is editable in place; the id column is not.
    QVERIFY(edit->flags(edit->index(0, emailColumn)) & Qt::ItemIsEditable);
    QVERIFY(!(edit->flags(edit->index(0, window.model()->fieldColumn(QStringLiteral("id")))) & Qt::ItemIsEditable));

    QVERIFY(edit->setData(edit->index(0, emailColumn), QStringLiteral("boris@new.ru")));
    QCOMPARE(scalar(QStringLiteral("SELECT email FROM tav_users WHERE id=900202")), QStringLiteral("boris@new.ru"));
    // The database already holds the new value; QTRY_COMPARE allows for the model showing it some
    // time later.
    QTRY_COMPARE(window.model()->fieldValue(0, QStringLiteral("email")).toString(), QStringLiteral("boris@new.ru"));

    // A login that another user already has is refused: setData returns false, the message is
    // shown and the old value stays.
    QVERIFY(!edit->setData(edit->index(0, emailColumn), QStringLiteral("t1@t.ru")));
    QCOMPARE(m_testMode->messages.lastText(),
             QStringLiteral("Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо."));
    QCOMPARE(scalar(QStringLiteral("SELECT email FROM tav_users WHERE id=900202")), QStringLiteral("boris@new.ru"));

    // A surname longer than its column: the server's refusal is said in Russian, naming the
    // field, and nothing is written.
    const QString surname = scalar(QStringLiteral("SELECT surname FROM tav_users WHERE id=900202"));
    m_testMode->messages.clear();
    QVERIFY(!edit->setData(edit->index(0, window.model()->fieldColumn(QStringLiteral("surname"))), QString(65, QChar(u'Ж'))));
    // Exactly one error is reported, not one per layer that refused the write.
    QCOMPARE(m_testMode->messages.texts(Kind::Error).size(), 1);
    QVERIFY2(m_testMode->messages.lastText().contains(
                 QStringLiteral("текст в поле «Фамилия» длиннее, чем вмещает база данных")),
             qPrintable(m_testMode->messages.lastText()));
    QCOMPARE(scalar(QStringLiteral("SELECT surname FROM tav_users WHERE id=900202")), surname);
}

void ParticipantWindowsTest::pinSetThroughDialog()
{
    TFormPIN window(m_dataModule.get());
    window.show();
    auto *set = child<QPushButton>(&window, "BitBtn4");
    QVERIFY(!set->isEnabled());
    // The PIN window has no password check button.
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("BitBtn3")));
    // "%" and "_" are matched as typed: no surname of the school holds them, so nobody is listed.
    for (const QString &typed : {QStringLiteral("%"), QStringLiteral(" _ "), QStringLiteral("%_%")}) {
        window.searchField()->setText(typed);
        window.searchClick();
        QCOMPARE(window.model()->rowCount(), 0);
        // An empty result also leaves the set button disabled.
        QVERIFY(!set->isEnabled());
    }
    window.searchField()->setText(QStringLiteral("тестозав"));
    window.searchClick();
    QVERIFY(set->isEnabled());
    window.selectRow(1);
    // Remembers which user row 1 holds, so the database can be checked for that same id.
    const int id = window.currentValue(QStringLiteral("id")).toInt();

    bool enabled = true;
    // Five digits leave the dialog's confirm disabled, so answerDialog rejects and no message
    // follows.
    answerDialog(QStringLiteral("MaskEdit1"), QStringLiteral("12345"), true, &enabled);
    QTest::mouseClick(set, Qt::LeftButton);
    QVERIFY(!enabled);
    QVERIFY(m_testMode->messages.messages.isEmpty());

    answerDialog(QStringLiteral("MaskEdit1"), QStringLiteral("654321"), true, &enabled);
    QTest::mouseClick(set, Qt::LeftButton);
    // Six digits enable the confirm button, and the dialog is accepted.
    QVERIFY(enabled);
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Новый PIN установлен."));
    QCOMPARE(scalar(QStringLiteral("SELECT IDhash FROM tav_users WHERE id=%1").arg(id)), QStringLiteral("654321"));
    // The list shows it at once, on the same row.
    QCOMPARE(window.currentRow(), 1);
    QCOMPARE(window.currentValue(QStringLiteral("IDhash")).toString(), QStringLiteral("654321"));

    // Typed into the grid itself: Enter writes the row; a malformed PIN is refused.
    const QModelIndex pinCell = window.model()->index(1, window.model()->fieldColumn(QStringLiteral("IDhash")));
    window.grid()->setCurrentIndex(pinCell);
    window.grid()->edit(pinCell);
    // The open cell editor is a QLineEdit inside the grid's viewport.
    auto *editor = window.grid()->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("777777"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(window.currentValue(QStringLiteral("IDhash")).toString(), QStringLiteral("777777"));
    // Enter commits through a queued call, hence the waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QModelIndex again = window.model()->index(1, pinCell.column());
    window.grid()->setCurrentIndex(again);
    window.grid()->edit(again);
    editor = window.grid()->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("77a"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(m_testMode->messages.lastText(), QStringLiteral("PIN должен состоять из 6 цифр, а введено: «77a»."));
    // The refused PIN leaves the database at 777777.
    QCOMPARE(scalar(QStringLiteral("SELECT IDhash FROM tav_users WHERE id=%1").arg(id)), QStringLiteral("777777"));
}

void ParticipantWindowsTest::olympiadGridStartsWithTheClass()
{
    TFormSetEduUser window(m_dataModule.get());
    window.show();
    window.findChild<QLineEdit *>(QStringLiteral("EditSurName"))->setText(QStringLiteral("тестозав"));
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QTableView *grid = window.grid();
    QStringList titles;
    // Walks the header in visual order and maps each position to its logical column, skipping
    // hidden ones, so the titles come out as the user sees them.
    for (int visual = 0; visual < grid->horizontalHeader()->count(); ++visual) {
        const int logical = grid->horizontalHeader()->logicalIndex(visual);
        if (!grid->isColumnHidden(logical))
            titles << window.model()->headerData(logical, Qt::Horizontal).toString();
    }
    // The class column comes before the name columns.
    QCOMPARE(titles, (QStringList{"Класс", "Фамилия", "Имя", "Отчество"}));
}

void ParticipantWindowsTest::credentialWindowsHaveTheirSizeAndTheNoteRightOfTheButtons()
{
    TFormLogPassPart logins(m_dataModule.get());
    TFormPIN pins(m_dataModule.get());
    // Each window is paired with the note its Label2 must show.
    const QList<std::pair<QWidget *, QString>> windows = {
        {&logins, QStringLiteral("Логин Вы можете изменить непосредственно в таблице")},
        {&pins, QStringLiteral("PIN Вы можете изменить непосредственно в таблице")}};
    for (const auto &[window, text] : windows) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Room for the four columns, not a frame with nothing in it.
        QVERIFY2(window->width() >= Widgets::scaled(window, 800), qPrintable(window->windowTitle()));
        QVERIFY(window->height() >= Widgets::scaled(window, 500));
        auto *note = child<QLabel>(window, "Label2");
        QCOMPARE(note->text(), text);
        auto *lastButton = child<QPushButton>(window, "BitBtn4");
        // Both rectangles are mapped into window coordinates, so they share one origin however the
        // widgets are nested.
        const QRect buttonRect(lastButton->mapTo(window, QPoint(0, 0)), lastButton->size());
        const QRect noteRect(note->mapTo(window, QPoint(0, 0)), note->size());
        // The note begins at or to the right of the last button's right edge.
        QVERIFY2(noteRect.left() >= buttonRect.right(), qPrintable(window->windowTitle()));
        QVERIFY(noteRect.top() < buttonRect.bottom() && noteRect.bottom() > buttonRect.top()); // the same row
        // The note also ends inside the window's width, so it is not clipped.
        QVERIFY(noteRect.right() <= window->width());
    }
}

// QTEST_MAIN creates the application object and runs the private slots in declaration order, each
// preceded by init.
QTEST_MAIN(ParticipantWindowsTest)
#include "tst_participantwindows.moc"
