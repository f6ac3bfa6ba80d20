/*
 * Drives the account commands and windows through their own dialogs against a real database and a
 * real SMTP server, then checks the outcome in recorded messages, stored rows and delivered mail.
 * initTestCase creates the database once, points the data module at it, makes the test SMTP
 * profile current and fixes the signed-in user as row 101, and every test relies on that user.
 * init swaps in a fresh TestMode before each test, so recorded messages, opened URLs and started
 * programs start empty. A dialog opened by a command is answered by the callback passed to
 * answerNextModal, so that call must come before the command that opens the dialog.
 */
#include "BuildVersion.h"
#include "TestMode.h"
#include "TestServer.h"
#include "TestSmtp.h"
#include "app/About.h"
#include "app/AccountCommands.h"
#include "app/UnitGeneralData.h"
#include "app/UnitMethod.h"
#include "app/UpdateCheck.h"
#include "app/WebAddresses.h"
#include "core/AppEnvironment.h"
#include "crypto/Bcrypt.h"
#include "data/AUnitDataSC.h"

#include <QAccessible>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

// The account dialogs, the methodology list, About and the update check, over a real
// database and a real SMTP server.
class AccountWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void personalDataLoadsAndSaves();
    void personalDataCancelSavesNothing();
    void accessibleNamesCarryNoMarkup();
    void checkParams_data();
    void checkParams();
    void latinLetterMarksTheFieldWhileItIsLast();
    void passwordChangeThroughTheDialog();
    void passwordChangeWithFailedMailSaysThePasswordIsInForce();
    void forgottenPasswordMessages_data();
    void forgottenPasswordMessages();
    void methodologyListOpensTheFileUnchanged();
    void emptyMethodologyListDoesNothing();
    void aboutBoxOpensTheWebsite();
    void updateCheck_data();
    void updateCheck();

private:
    void sql(const QString &text);
    static void fill(QWidget *modal, const char *field, const QString &text);

    std::unique_ptr<TestMode> m_testMode;
    std::unique_ptr<TDataSC> m_dm;
};

// Fails at once when the test SMTP server cannot be reached, because the password tests count
// delivered mail. The user's address is written both to the database row and to LoginUser: the
// password messages quote it, and TestSmtp::messagesTo counts mail by it.
void AccountWindowsTest::initTestCase()
{
    QVERIFY(TestSmtp::available());
    TestServer::createDatabase(QStringLiteral("olimp_accountwindows"));
    m_dm = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_accountwindows")));
    QVERIFY(m_dm->changeNET(NetInternet));
    MailProfile::setCurrent(TestSmtp::profile());
    sql(QStringLiteral("UPDATE tav_users SET email='coordinator@windows.test' WHERE id=101"));
    m_dm->userID = 101;
    m_dm->schoolID = 12;
    m_dm->LoginUser = QStringLiteral("coordinator@windows.test");
}

// Undoes the MailProfile::setCurrent made in initTestCase.
void AccountWindowsTest::cleanupTestCase()
{
    MailProfile::resetCurrent();
}

// Resetting before constructing means the old TestMode's destructor runs first. Each test
// therefore asserts only on its own messages, URLs and programs.
void AccountWindowsTest::init()
{
    m_testMode.reset(); // its destructor puts the real seams back
    m_testMode = std::make_unique<TestMode>();
}

// Uses the admin connection of the test database rather than the data module's own connection. A
// refused statement fails the current test and prints the statement text.
void AccountWindowsTest::sql(const QString &text)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_accountwindows")));
    QVERIFY2(query.exec(text), qPrintable(text));
}

// The field name must match the object name of an existing QLineEdit inside the modal.
void AccountWindowsTest::fill(QWidget *modal, const char *field, const QString &text)
{
    modal->findChild<QLineEdit *>(QLatin1String(field))->setText(text);
}

// Reads what the dialog loaded, types new values and saves with BitBtn1, then checks the stored
// row. Traced normalisation: "  сЕВЕР-юг " is trimmed and the first letter of each
// hyphen-separated part is raised, giving "СЕВЕР-Юг"; the other letters stay as typed.
// "д'Артаньян" becomes "Д'Артаньян", and "Петрович2" is kept, digit included.
void AccountWindowsTest::personalDataLoadsAndSaves()
{
    sql(QStringLiteral("UPDATE tav_users SET surname='Иванов', name='Иван', patronymic='Иванович', phone='(+7)9111234567' WHERE id=101"));
    QStringList loaded;
    answerNextModal([&](QWidget *modal) {
        loaded << modal->findChild<QLineEdit *>(QStringLiteral("Editsurname"))->text()
               << modal->findChild<QLineEdit *>(QStringLiteral("EditPhone"))->text()
               << modal->findChild<QLabel *>(QStringLiteral("LabelEmail"))->text();
        // Recording the focused widget's name lets the expected list show that the surname field
        // has focus when the dialog opens.
        loaded << (modal->focusWidget() ? modal->focusWidget()->objectName() : QString());
        fill(modal, "Editsurname", QStringLiteral("  сЕВЕР-юг "));
        fill(modal, "Editname", QStringLiteral("д'Артаньян"));
        fill(modal, "Editpatronymic", QStringLiteral("Петрович2"));
        fill(modal, "EditPhone", QStringLiteral("(+7)9217654321"));
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    // The callback runs while N102Click holds the dialog open, so loaded is already filled when
    // the call returns.
    AccountCommands::N102Click(*m_dm, nullptr);
    QCOMPARE(loaded, (QStringList{QStringLiteral("Иванов"), QStringLiteral("(+7)9111234567"),
                                  QStringLiteral("coordinator@windows.test"), QStringLiteral("Editsurname")}));
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Information), QStringList{QStringLiteral("Данные обновлены.")});
    QSqlQuery query(m_dm->database());
    query.exec(QStringLiteral("SELECT surname, name, patronymic, phone FROM tav_users WHERE id=101"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("СЕВЕР-Юг"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("Д'Артаньян"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("Петрович2"));
    QCOMPARE(query.value(3).toString(), QStringLiteral("(+7)9217654321"));
}

// BitBtn2 closes the dialog without saving. No message of any kind is recorded, and the surname
// stays as it was before the dialog opened.
void AccountWindowsTest::personalDataCancelSavesNothing()
{
    sql(QStringLiteral("UPDATE tav_users SET surname='Иванов' WHERE id=101"));
    answerNextModal([](QWidget *modal) {
        fill(modal, "Editsurname", QStringLiteral("North"));
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    });
    AccountCommands::N102Click(*m_dm, nullptr);
    QVERIFY(m_testMode->messages.messages.isEmpty());
    QSqlQuery query(m_dm->database());
    query.exec(QStringLiteral("SELECT surname FROM tav_users WHERE id=101"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("Иванов"));
}

// Each row gives the three names, the one error expected (empty when the check passes) and the
// object name of the field that must hold focus after a refusal.
void AccountWindowsTest::checkParams_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("patronymic");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    const QString ok = QStringLiteral("Иван");
    QTest::newRow("all Cyrillic") << QStringLiteral("Север-Юг") << ok << ok << QString() << QString();
    QTest::newRow("digits, apostrophe, emoji pass") << QStringLiteral("Север2") << QStringLiteral("О'Нил😀") << ok << QString() << QString();
    QTest::newRow("surname blanks only") << QStringLiteral("   ") << ok << ok << QStringLiteral("Не введена фамилия") << QStringLiteral("Editsurname");
    QTest::newRow("surname Latin") << QStringLiteral("North") << ok << ok << QStringLiteral("В фамилии используются недопустимые символы") << QStringLiteral("Editsurname");
    QTest::newRow("name empty") << ok << QString() << ok << QStringLiteral("Не введено имя") << QStringLiteral("Editname");
    QTest::newRow("name one Latin letter") << ok << QStringLiteral("Иbан") << ok << QStringLiteral("В имени используются недопустимые символы") << QStringLiteral("Editname");
    QTest::newRow("patronymic empty") << ok << ok << QString() << QStringLiteral("Не введено отчество") << QStringLiteral("Editpatronymic");
    QTest::newRow("patronymic Latin") << ok << ok << QStringLiteral("Petrovich") << QStringLiteral("В отчестве используются недопустимые символы") << QStringLiteral("Editpatronymic");
    // Surname, name and patronymic all fail here, yet only the surname's error is shown, so the
    // fields are checked in that order and the check stops at the first failure.
    QTest::newRow("first failure wins") << QStringLiteral("North") << QString() << QString() << QStringLiteral("В фамилии используются недопустимые символы") << QStringLiteral("Editsurname");
    // Longer than the database holds: refused before saving, naming the field; never cut.
    const QString letters64(64, QChar(u'Ж'));
    // The limit is 64 characters: 64 letters pass and 65 are refused, and the message quotes both
    // the limit and the typed count.
    QTest::newRow("surname of 64 letters fits") << letters64 << ok << ok << QString() << QString();
    // The emoji is two UTF-16 units, so the QString length is 65, yet the row passes. The limit
    // therefore counts characters, not UTF-16 units.
    QTest::newRow("63 letters and an emoji fit") << QString(63, QChar(u'Ж')) + QStringLiteral("😀") << ok << ok << QString() << QString();
    QTest::newRow("surname of 65 letters")
        << letters64 + QStringLiteral("Ж") << ok << ok
        << QStringLiteral("Поле «Фамилия» длиннее 64 знаков (введено 65). Сократите его: ничего не сохранено.")
        << QStringLiteral("Editsurname");
    QTest::newRow("patronymic of 110 letters")
        << ok << ok << QString(110, QChar(u'Ж'))
        << QStringLiteral("Поле «Отчество» длиннее 64 знаков (введено 110). Сократите его: ничего не сохранено.")
        << QStringLiteral("Editpatronymic");
}

// The dialog is shown and made active so that focus moved by checkParams can be read back through
// QApplication::focusWidget.
void AccountWindowsTest::checkParams()
{
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QFETCH(QString, patronymic);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    TFormGeneralData dialog;
    dialog.setData(surname, name, patronymic, QString(), QString());
    // setData keeps an over-long surname whole; only checkParams refuses it.
    QCOMPARE(dialog.surname(), surname); // kept whole, as the user gave it
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // checkParams returns true exactly in the rows that expect no message.
    QCOMPARE(dialog.checkParams(), message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(m_testMode->messages.messages.isEmpty());
    } else {
        QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Error), QStringList{message});
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }
}

// While the last typed character is Latin, the surname gets a red base with white text and Save is
// disabled. Once another letter follows, the marking clears even though the Latin letter stays,
// and only checkParams still refuses it.
void AccountWindowsTest::latinLetterMarksTheFieldWhileItIsLast()
{
    TFormGeneralData dialog;
    dialog.setData(QStringLiteral("Сев"), QStringLiteral("Иван"), QStringLiteral("Иванович"), QString(), QString());
    auto *surname = dialog.findChild<QLineEdit *>(QStringLiteral("Editsurname"));
    auto *save = dialog.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    auto state = [&] {
        return QStringLiteral("%1/%2/%3").arg(surname->palette().color(QPalette::Base).name(),
                                              surname->palette().color(QPalette::Text).name(),
                                              save->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    };
    QCOMPARE(state(), QStringLiteral("#ffffff/#000000/on"));
    // setText leaves the cursor at the end, so insert appends the letter after "Сев".
    surname->insert(QStringLiteral("e"));
    QCOMPARE(state(), QStringLiteral("#ff0000/#ffffff/off"));
    surname->insert(QStringLiteral("р"));
    QCOMPARE(state(), QStringLiteral("#ffffff/#000000/on"));
    QVERIFY(!dialog.checkParams()); // the Latin letter in the middle is still refused
    surname->clear();
    // An empty required field gives normal colours but keeps Save disabled.
    QCOMPARE(state(), QStringLiteral("#ffffff/#000000/off"));
}

// The field's length limit of 25, its password echo and its initial focus are checked inside the
// callback, because the dialog exists only while N104Click runs. The typed password has blanks
// around it; the stored bcrypt hash must match the trimmed text, and exactly one more mail must
// reach the user.
void AccountWindowsTest::passwordChangeThroughTheDialog()
{
    const int before = TestSmtp::messagesTo(m_dm->LoginUser).size();
    bool fieldAsExpected = false;
    answerNextModal([&](QWidget *modal) {
        auto *field = modal->findChild<QLineEdit *>(QStringLiteral("EditPassword"));
        fieldAsExpected = field->maxLength() == 25 && field->echoMode() == QLineEdit::Password && modal->focusWidget() == field;
        field->setText(QStringLiteral("  Новый-Пароль 2026  "));
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    AccountCommands::N104Click(*m_dm, nullptr);
    QVERIFY(fieldAsExpected);
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Information),
             QStringList{QStringLiteral("На электронную почту coordinator@windows.test Вам отправлен новый пароль.")});
    QCOMPARE(TestSmtp::messagesTo(m_dm->LoginUser).size(), before + 1);
    QSqlQuery query(m_dm->database());
    query.exec(QStringLiteral("SELECT password FROM tav_users WHERE id=101"));
    QVERIFY(query.next());
    QVERIFY(TBCrypt::CheckPassword(QStringLiteral("Новый-Пароль 2026"), query.value(0).toString()));

    // Blanks alone trim to nothing, so the change is refused with an error and nothing is mailed.
    answerNextModal([](QWidget *modal) {
        modal->findChild<QLineEdit *>(QStringLiteral("EditPassword"))->setText(QStringLiteral("   "));
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    AccountCommands::N104Click(*m_dm, nullptr);
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Error), QStringList{QStringLiteral("Не введен новый пароль")});
}

// Makes the current mail profile point at a port with no listener, only for this one N104Click
// call. The good profile is restored before any assertion, so a failing comparison cannot leave
// the dead port current for later tests. The expected error reports both that sending failed and
// that the new password is already saved.
void AccountWindowsTest::passwordChangeWithFailedMailSaysThePasswordIsInForce()
{
    MailProfile down = TestSmtp::profile();
    down.port = TestServer::deadPort();
    MailProfile::setCurrent(down);
    answerNextModal([](QWidget *modal) {
        modal->findChild<QLineEdit *>(QStringLiteral("EditPassword"))->setText(QStringLiteral("Без-Письма 7"));
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    AccountCommands::N104Click(*m_dm, nullptr);
    MailProfile::setCurrent(TestSmtp::profile());

    // Both facts: the mail failed, and the new password is the one that works now.
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Error),
             QStringList{QStringLiteral("Не удалось отправить сообщение с новым паролем.\n\r"
                                        "Новый пароль сохранён и уже действует: входите в АРМ с ним.")});
    QVERIFY(m_testMode->messages.texts(MessageSink::Kind::Information).isEmpty());
    QSqlQuery query(m_dm->database());
    QVERIFY(query.exec(QStringLiteral("SELECT password FROM tav_users WHERE id=101")) && query.next());
    QVERIFY(TBCrypt::CheckPassword(QStringLiteral("Без-Письма 7"), query.value(0).toString()));
}

// Every widget that has an accessible interface is checked for '<' or "span" in its name.
// Requiring more than five non-empty names keeps the loop from passing merely because nothing was
// named.
void AccountWindowsTest::accessibleNamesCarryNoMarkup()
{
    // The red star is markup on screen; a screen reader gets words.
    TFormGeneralData dialog;
    dialog.show();
    int named = 0;
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible)
            continue;
        const QString name = accessible->text(QAccessible::Name);
        QVERIFY2(!name.contains(u'<') && !name.contains(QLatin1String("span")), qPrintable(name));
        named += name.isEmpty() ? 0 : 1;
    }
    QVERIFY(named > 5);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("Editsurname"))->accessibleName(),
             QStringLiteral("Фамилия (обязательное поле)"));
}

// The empty-login message ends with a blank, exactly as given. An unknown login is quoted as
// typed, leading blank included, which is why two spaces follow "логином". A known login padded
// with blanks is trimmed before lookup and before the mail message quotes it.
void AccountWindowsTest::forgottenPasswordMessages_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("information");
    QTest::newRow("empty") << QString() << QStringLiteral("Не введен логин ") << QString();
    QTest::newRow("not an address") << QStringLiteral("koordinator") << QStringLiteral("Введенный логин не является адресом электронной почты") << QString();
    QTest::newRow("unknown, as typed") << QStringLiteral(" nobody@windows.test")
                                       << QStringLiteral("Пользователь с логином  nobody@windows.test не найден в БД") << QString();
    QTest::newRow("mailed to the trimmed login") << QStringLiteral(" coordinator@windows.test  ") << QString()
                                                 << QStringLiteral("На электронную почту coordinator@windows.test Вам отправлен пароль.");
}

// N10Click opens the recovery dialog, and its title is captured inside the callback. Each message
// kind must hold exactly the one expected text, or nothing when that text is empty.
void AccountWindowsTest::forgottenPasswordMessages()
{
    QFETCH(QString, login);
    QFETCH(QString, error);
    QFETCH(QString, information);
    QString title;
    answerNextModal([&](QWidget *modal) {
        title = modal->windowTitle();
        fill(modal, "Edit1", login);
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    AccountCommands::N10Click(*m_dm, nullptr);
    QCOMPARE(title, QStringLiteral("Восстановление пароля"));
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Error), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Information), information.isEmpty() ? QStringList() : QStringList{information});
}

// Adds one row for school 12 next to the one the test database already holds, so the grid shows
// two rows. Each row is selected in turn and opened with BitBtn4. Every recorded URL must use port
// 17002, and its path must keep the file name readable, spaces and Cyrillic included.
void AccountWindowsTest::methodologyListOpensTheFileUnchanged()
{
    sql(QStringLiteral("INSERT INTO tav_methodology (educationlListID, periodID, comment, bodyFile) VALUES (12, 6, 'Ответы', 'Ответы 9 класс.pdf')"));
    TFormMethod window(m_dm.get());
    QCOMPARE(window.windowTitle(), QStringLiteral("Просмотр и скачивание методических, контрольно-измерительных материалов"));
    auto *grid = window.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Уч. год"));
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Коментарий"));
    // 300 pixels of the small original font, scaled to the font in use.
    QVERIFY(grid->columnWidth(1) >= 300);
    auto *view = window.findChild<QPushButton *>(QStringLiteral("BitBtn4"));
    QVERIFY(view->isEnabled());
    for (int row = 0; row < 2; ++row) {
        window.selectRow(row);
        QTest::mouseClick(view, Qt::LeftButton);
    }
    QCOMPARE(m_testMode->desktop.urls.size(), 2);
    QStringList paths;
    for (const QUrl &url : std::as_const(m_testMode->desktop.urls)) {
        QCOMPARE(url.port(), 17002);
        paths << url.path();
    }
    // The browser reads the backslash of the address as a path separator; nothing is encoded
    // that the file server would not find.
    QVERIFY(paths.contains(QStringLiteral("/MethodologyMaterials/Ответы 9 класс.pdf")));
    QVERIFY(paths.contains(QStringLiteral("/MethodologyMaterials/MAT_2026-2027_school.pdf")));
    for (const QUrl &url : std::as_const(m_testMode->desktop.urls))
        QVERIFY2(!url.toEncoded().toUpper().contains("%5C"), url.toEncoded().constData());
    // methodologyAddress itself joins the folder and the file with a backslash. The opened URLs
    // must still show '/' in the path and contain no "%5C".
    QCOMPARE(WebAddresses::methodologyAddress(*m_dm, QStringLiteral("Ответы 9 класс.pdf")),
             WebAddresses::fileServer(*m_dm) + QStringLiteral("/MethodologyMaterials\\Ответы 9 класс.pdf"));
    // Removes only the inserted row, so tests that count rows see the fixture's contents again.
    sql(QStringLiteral("DELETE FROM tav_methodology WHERE bodyFile='Ответы 9 класс.pdf'"));
}

void AccountWindowsTest::emptyMethodologyListDoesNothing()
{
    // The program's account may not empty the table: the administrator keeps its rows aside.
    sql(QStringLiteral("CREATE TABLE tav_methodology_kept AS SELECT * FROM tav_methodology"));
    sql(QStringLiteral("DELETE FROM tav_methodology"));
    // The window is built while the table is empty, and the rows are put back before any
    // assertion, so a failure cannot leave the table empty. The disabled view button, a direct
    // BitBtn4Click and a double click on the grid must all open nothing.
    TFormMethod window(m_dm.get());
    sql(QStringLiteral("INSERT INTO tav_methodology SELECT * FROM tav_methodology_kept"));
    sql(QStringLiteral("DROP TABLE tav_methodology_kept"));
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("BitBtn4"))->isEnabled());
    window.BitBtn4Click();
    QTest::mouseDClick(window.findChild<QTableView *>(QStringLiteral("DBGrid1"))->viewport(), Qt::LeftButton);
    QVERIFY(m_testMode->desktop.urls.isEmpty());
}

void AccountWindowsTest::aboutBoxOpensTheWebsite()
{
    TAboutBox about;
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
    // Its size scaled by the font (within the screen), and fixed.
    QVERIFY(about.width() >= 587 && about.height() >= 304);
    // Equal minimum and maximum sizes make the box non-resizable.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    // The version the package carries.
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("Version"))->text(), QStringLiteral("Версия ") + QString::fromLatin1(BuildVersion::text));
    QCOMPARE(about.findChild<QPushButton *>(QStringLiteral("OKButton"))->toolTip(), QStringLiteral("Закрыть окно \"O программе\""));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // A click on Label3 must record exactly one URL, the website address, through the test
    // desktop.
    QTest::mouseClick(about.findChild<QLabel *>(QStringLiteral("Label3")), Qt::LeftButton);
    QCOMPARE(m_testMode->desktop.urls, QList<QUrl>{WebAddresses::website()});
}

// The stored version is compared as an exact string: a trailing blank counts as a difference and
// starts the updater. With no row for role 7 the updater starts too.
void AccountWindowsTest::updateCheck_data()
{
    QTest::addColumn<QString>("stored"); // "-" for no row
    QTest::addColumn<bool>("starts");
    QTest::newRow("same version") << QStringLiteral("v3.0.0 build 10") << false;
    QTest::newRow("trailing blank") << QStringLiteral("v3.0.0 build 10 ") << true;
    QTest::newRow("newer release") << QStringLiteral("v3.0.1 build 11") << true;
    QTest::newRow("no row for role 7") << QStringLiteral("-") << true;
}

// Role 7's row is deleted and optionally re-inserted on every run, so one data row cannot leak
// into the next.
void AccountWindowsTest::updateCheck()
{
    QFETCH(QString, stored);
    QFETCH(bool, starts);
    // The rows above are meaningful only if the running build reports this exact version.
    QCOMPARE(UpdateCheck::FileVersion(), QStringLiteral("v3.0.0 build 10"));
    sql(QStringLiteral("DELETE FROM tav_updatearm WHERE roleID=7"));
    if (stored != QLatin1String("-"))
        sql(QStringLiteral("INSERT INTO tav_updatearm (roleID, Version) VALUES (7, '%1')").arg(stored));
    QWidget mainWindow;
    AccountCommands::N11Click(*m_dm, &mainWindow);
    if (starts) {
        // The started program is programDir joined directly with the updater's file name. The
        // isAbsolute check confirms that programDir yields an absolute path.
        QCOMPARE(m_testMode->desktop.programs, QStringList{AppEnvironment::programDir() + QStringLiteral("Vestrel.exe")});
        QVERIFY(QFileInfo(m_testMode->desktop.programs.first()).isAbsolute());
        // The updater gets the application's own path followed by the number passed in, here 42.
        QCOMPARE(UpdateCheck::updaterArguments(42).join(QLatin1Char(' ')), QCoreApplication::applicationFilePath() + QStringLiteral(" 42"));
        QVERIFY(m_testMode->messages.messages.isEmpty());
    } else {
        QVERIFY(m_testMode->desktop.programs.isEmpty());
        QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Information),
                 QStringList{QStringLiteral("У Вас установлена последняя версии программы.\n\rОбновление не требуется")});
    }
}

QTEST_MAIN(AccountWindowsTest)
#include "tst_accountwindows.moc"
