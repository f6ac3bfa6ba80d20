/*
 * Tests the sign-in dialog against a database that initTestCase creates once for the whole run.
 * Each test builds its own data module from that database's profiles and a fresh dialog over it,
 * so no test sees another's state. The checks cover the fields' limits and the dialog's behaviour
 * on showing. They also check that Return accepts it with empty fields, and that its network
 * button can connect or report a failure while the dialog stays open. Modal windows are answered
 * by a handler that answerNextModal registers before the action that opens them.
 */
#include "TestMode.h"
#include "TestServer.h"
#include "app/UnitCheckauthorization.h"
#include "app/UnitNetSelect.h"
#include "data/AUnitDataSC.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// The sign-in dialog on its own: its fields and its network button.
class SignInDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fieldsAndButtons();
    void showingClearsPasswordAndFocusesLogin();
    void okIsAcceptedWithEmptyFields();
    void networkButtonSwitchesWithoutLeaving();
    void networkButtonReportsFailure();

private:
    // Lives for the whole test case; its message sink gathers what the program reports, which is
    // why networkButtonReportsFailure clears it before counting.
    TestMode m_testMode;
};

void SignInDialogTest::initTestCase()
{
    // Runs once before the first test; every test then opens its own data module on this database.
    TestServer::createDatabase(QStringLiteral("olimp_signindialog"));
}

void SignInDialogTest::fieldsAndButtons()
{
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_signindialog")));
    TFormCheckauthorization dialog(&dataModule);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Авторизация (Вход в АРМ школьного координатора)"));
    // The controls are found by the object names the dialog gives them, so renaming them in the
    // dialog breaks these lookups.
    auto *login = dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("Edit2"));
    QCOMPARE(login->maxLength(), 128);
    QCOMPARE(login->placeholderText(), QStringLiteral("Поле для ввода логина администратора"));
    QCOMPARE(password->maxLength(), 25);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->placeholderText(), QStringLiteral("Поле для ввода пароля администратора"));
    QCOMPARE(dialog.findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->toolTip(), QStringLiteral("Выбор сети"));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isDefault());
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->text(), QStringLiteral("Отмена"));

    // Typed text longer than the fields allow is cut, whatever its script.
    login->setText(QString(300, QChar(0x0416)));
    // login() reads the field back, so 300 characters typed come back as exactly 128.
    QCOMPARE(dialog.login().size(), 128);
    // Each of these 16 emoji takes two UTF-16 units, 32 in all, so the check asks only for at most
    // 25 rather than an exact count.
    password->setText(QStringLiteral("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"));
    QVERIFY(dialog.password().size() <= 25);
}

void SignInDialogTest::showingClearsPasswordAndFocusesLogin()
{
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_signindialog")));
    TFormCheckauthorization dialog(&dataModule);
    dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("a@b.ru"));
    dialog.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("secret"));
    // Text is typed before showing, so the check proves that showing clears the password but keeps
    // the login.
    dialog.show();
    // Waiting for the window to become active lets focus settle before focusWidget is read.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.password(), QString());
    QCOMPARE(dialog.login(), QStringLiteral("a@b.ru"));
    QCOMPARE(QApplication::focusWidget(), dialog.findChild<QLineEdit *>(QStringLiteral("Edit1")));
}

void SignInDialogTest::okIsAcceptedWithEmptyFields()
{
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_signindialog")));
    TFormCheckauthorization dialog(&dataModule);
    // The handler must be registered before exec(), which blocks until the modal dialog closes.
    // Return presses the default button checked in fieldsAndButtons, and the dialog accepts though
    // nothing was typed.
    answerNextModal([](QWidget *modal) {
        QTest::keyClick(modal, Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

void SignInDialogTest::networkButtonSwitchesWithoutLeaving()
{
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_signindialog"), NetIntranet));
    TFormCheckauthorization dialog(&dataModule);
    dialog.show();
    // Set before the click because the click opens the network-select window modally.
    answerNextModal([](QWidget *modal) {
        QVERIFY(qobject_cast<TFormNetSelect *>(modal));
        modal->findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item1"))->setChecked(true);
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    QTest::mouseClick(dialog.findChild<QToolButton *>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    // Connecting may take a while, so the check polls for up to 30000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(dataModule.isConnected(), 30000);
    // Switching the network does not close the sign-in dialog.
    QVERIFY(dialog.isVisible());
}

void SignInDialogTest::networkButtonReportsFailure()
{
    m_testMode.messages.clear();
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_signindialog"), NetIntranet));
    TFormCheckauthorization dialog(&dataModule);
    dialog.show();
    answerNextModal([](QWidget *modal) {
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    QTest::mouseClick(dialog.findChild<QToolButton *>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    // Exactly one message must arrive within 30000 ms, and it must be the connection error checked
    // next.
    QTRY_COMPARE_WITH_TIMEOUT(m_testMode.messages.messages.size(), 1, 30000);
    QVERIFY(m_testMode.messages.lastText().startsWith(QStringLiteral("DBConnection Error. DBMS is not accessible")));
    QVERIFY(!dataModule.isConnected());
    QVERIFY(dialog.isVisible());
}

// QTEST_MAIN builds the application and runs the private slots in order; the moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(SignInDialogTest)
#include "tst_signindialog.moc"
