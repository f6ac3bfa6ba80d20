/*
 * Drives the participant-management windows offscreen against a test database and checks both what
 * they show and what they write. initTestCase builds the database once, signs in as user 101 of
 * school 12, and inserts five fixture users with their additional data, olympiad applications and
 * regional-event rows. Every slot then reads and changes that same data, and several put back what
 * they changed so that slots later in declaration order see the fixture again. init gives each
 * slot a fresh TestMode, whose message sink records the texts the windows show and supplies queued
 * answers to their questions. Failures are provoked through ConnectionKiller, which breaks the
 * connection at a named statement; reconnect then checks the break and connects again.
 */
#include "ConnectionKiller.h"
#include "TestMode.h"
#include "TestWidgets.h"
#include "TestServer.h"
#include "data/AUnitDataSC.h"
#include "participants/UnitChangeClassPart.h"
#include "participants/UnitChangeRole.h"
#include "participants/UnitDeleteUser.h"
#include "participants/UnitEmergencyAdd.h"
#include "participants/UnitMentorEdit.h"
#include "participants/UnitMentors.h"
#include "participants/UnitSetEventUser.h"
#include "participants/UnitSetNewRole.h"
#include "ui/GridModel.h"
#include "ui/LookupCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using Kind = MessageSink::Kind;

// The participant tools offscreen over the real server, driven through their controls. The
// fixture pupils of school 12 all have surnames beginning with "Тулзов".
class ParticipantToolsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all slots. The rows it inserts are shared by every slot, and QTest runs the
    // slots in declaration order.
    void initTestCase();
    void init();
    void additionalDataLoadsAndSavesUnchanged();
    // Each _data slot fills a table, and QTest runs the slot of the same name once per row added.
    void additionalDataRefusesBadInput_data();
    void additionalDataRefusesBadInput();
    void searchTextIsNotAPattern_data();
    void searchTextIsNotAPattern();
    void mentorsListedAndEdited();
    void regionalEventsReplaceTheSet();
    void regionalEventsAllOrNothing();
    void classOfParticipation();
    void classOfParticipationAllOrNothing();
    void rolesOfferedAndChanged();
    void lastCoordinatorKeepsHisRole();
    void searchLimitRefusesTooManyAndListsOneFewer_data();
    void searchLimitRefusesTooManyAndListsOneFewer();
    void deleteAndBlock();

private:
    // Runs a statement on the test database and fails the test when it does not succeed.
    void sql(const QString &text);
    // Returns one value read by a query as text, so counts and concatenations are compared as
    // strings such as "2" or "9,8".
    QString scalar(const QString &text);
    // Breaks the connection when the named statement is about to run for the `nth` time (a
    // server lost in the middle of a change); reconnect() checks it did and chooses the network.
    void killConnectionAt(const QString &statement, int nth);
    void reconnect();

    // Replaced before every slot by init, so the recorded messages and queued answers belong to
    // the current slot only.
    std::unique_ptr<TestMode> m_testMode;
    // The data module every window is built on. It holds the signed-in user and school, and the
    // failure slots break and restore its connection.
    std::unique_ptr<TDataSC> m_dataModule;
    std::unique_ptr<ConnectionKiller> m_killer; // breaks the connection at a chosen statement
};

void ParticipantToolsTest::initTestCase()
{
    // Every helper below names this same database.
    TestServer::createDatabase(QStringLiteral("olimp_parttools"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_parttools")));
    // Connects over the internet profile; every later slot builds its windows on this open
    // connection.
    QVERIFY(m_dataModule->changeNET(NetInternet));
    // User 101 is found by the surname Смирнова in later slots and is expected to keep role 7 as
    // the school's coordinator.
    m_dataModule->userID = 101;
    // Every fixture user below carries schoolID 12, matching the signed-in school.
    m_dataModule->schoolID = 12;
    // Three pupils with role 4, a coordinator with role 7 and an expert with role 11. All surnames
    // share one stem, so one search text reaches them all, while "тулзова" or "тулзовский" narrow
    // the list.
    sql(QStringLiteral("INSERT INTO tav_users (id, roleID, surname, name, patronymic, email, areaID, schoolID, isActive) VALUES "
                       "(960001,4,'Тулзова','Анна','Сергеевна','t1@tools.ru',4,12,1),"
                       "(960002,4,'Тулзов','Борис',NULL,'t2@tools.ru',4,12,1),"
                       "(960003,4,'Тулзовский','Вадим','Ильич','t3@tools.ru',4,12,1),"
                       "(960004,7,'Тулзов-Координатор','Глеб','Олегович','t4@tools.ru',4,12,1),"
                       "(960005,11,'Тулзова-Эксперт','Дарья','Павловна','t5@tools.ru',4,12,1)"));
    // 960001 has complete data, 960002 only class 8 and a document type, and 960003 no class of
    // study. 960004 and 960005 get no row here.
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID, classStudy, birthday, citizenship, gender, snils, usersTypeDocID, "
                       "seriesDoc, numberDoc, issuedData, issued, ovz) VALUES "
                       "(960001,7,'2013-05-01','РФ',1,'112-233-445 95',2,'ИГ','123456','2013-06-01','Отдел ЗАГС',0),"
                       "(960002,8,NULL,NULL,NULL,NULL,1,NULL,NULL,NULL,NULL,0),"
                       "(960003,NULL,NULL,NULL,NULL,NULL,1,NULL,NULL,NULL,NULL,0)"));
    // Olympiad subjects: 960001 in subject 3 and 960002 in subject 12, both in period 6, each with
    // a class of participation equal to the class of study.
    sql(QStringLiteral("INSERT INTO tav_userseducation (usersID, educationListID, periodsID, classPart) VALUES "
                       "(960001,3,6,7),(960002,12,6,8)"));
    // One mentor row for each of these two pupils. 960003 has none, which mentorsListedAndEdited
    // uses for the "assign olympiads" message.
    sql(QStringLiteral("INSERT INTO tav_usersmentor (usersID, educationListID, periodsID) VALUES (960001,3,6),(960002,12,6)"));
    // Two applications of 960002 to subject 12 at levels 1 and 2, which the class-of-participation
    // window lists as two stages of one olympiad.
    sql(QStringLiteral("INSERT INTO tav_application (userID, educationlListID, levelolimpID, periodID, areaID, classStudy, classPart) VALUES "
                       "(960002,12,1,6,4,8,8),(960002,12,2,6,4,8,8)"));
    // Regional applications of 960002: two in period 6 and one in period 5. A class change that
    // touches only period 6 reads "8,9,9" when ordered by period.
    sql(QStringLiteral("INSERT INTO tav_application_reg (userID, educationListID, periodID, classPart) VALUES "
                       "(960002,2,6,8),(960002,4,6,8),(960002,4,5,8)"));
    // Regional events of 960002: subject 3 in periods 6 and 5. The replacement in
    // regionalEventsReplaceTheSet must leave the period-5 row alone.
    sql(QStringLiteral("INSERT INTO tav_userseducation_reg (usersID, educationListID, periodsID, classPart) VALUES "
                       "(960002,3,6,8),(960002,3,5,8)"));
}

void ParticipantToolsTest::init()
{
    // The old TestMode is destroyed before the new one is built, so two never exist at once.
    m_testMode.reset();
    m_testMode = std::make_unique<TestMode>();
}

void ParticipantToolsTest::sql(const QString &text)
{
    QVERIFY(TestServer::exec(QStringLiteral("olimp_parttools"), text));
}

QString ParticipantToolsTest::scalar(const QString &text)
{
    return TestServer::scalar(QStringLiteral("olimp_parttools"), text);
}

void ParticipantToolsTest::killConnectionAt(const QString &statement, int nth)
{
    // Each call replaces the previous killer, so only the latest statement and count are armed.
    m_killer = std::make_unique<ConnectionKiller>(*m_dataModule);
    m_killer->killAt(statement, nth);
}

void ParticipantToolsTest::reconnect()
{
    // Fails if the break never happened, meaning the window never reached the named statement that
    // many times.
    QVERIFY(m_killer && m_killer->fired());
    m_killer.reset();
    QVERIFY(!m_dataModule->isConnected()); // the lamp is red
    // Later slots build windows on this module and need it connected again.
    QVERIFY(m_dataModule->changeNET(NetInternet));
}

void ParticipantToolsTest::additionalDataLoadsAndSavesUnchanged()
{
    TFormEmergencyAdd window(m_dataModule.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Дополнительные сведения об участнике"));
    // The window opens with the cursor in the search field, and saving stays disabled until a
    // pupil is chosen.
    QCOMPARE(QApplication::focusWidget(), window.searchField());
    auto *save = child<QPushButton>(&window, "BitBtnSave");
    QVERIFY(!save->isEnabled());
    // Surrounding spaces and lower case still match the surname "Тулзова".
    window.searchField()->setText(QStringLiteral(" тулзова "));
    QTest::mouseClick(window.findButton(), Qt::LeftButton);
    QCOMPARE(window.model()->rowCount(), 1); // the expert has no additional data and no pupil role
    window.selectPupil(0);
    QVERIFY(save->isEnabled());
    // The controls show stored codes as text: gender 1 as "М", ovz 0 as "НЕТ" and document type 2
    // as its name.
    QCOMPARE(child<QComboBox>(&window, "ComboBoxgender")->currentText(), QStringLiteral("М"));
    QCOMPARE(child<QComboBox>(&window, "ComboBoxclassStudy")->currentText(), QStringLiteral("7"));
    QCOMPARE(child<QComboBox>(&window, "ComboBoxovz")->currentText(), QStringLiteral("НЕТ"));
    QCOMPARE(child<QLineEdit>(&window, "MaskEditsnils")->text(), QStringLiteral("112-233-445 95"));
    QCOMPARE(child<QComboBox>(&window, "ComboBoxTypeDoc")->currentText(), QStringLiteral("Свидетельство о рождении"));
    QCOMPARE(child<QDateEdit>(&window, "Datebirthday")->date(), QDate(2013, 5, 1));

    // concat_ws skips NULL values, so INN is written as "-" when NULL to keep its place visible; a
    // NULL turning into an empty value would change the text.
    const QString row = QStringLiteral("SELECT concat_ws('|',citizenship,gender,classStudy,birthday,snils,ifnull(INN,'-'),"
                                       "usersTypeDocID,seriesDoc,numberDoc,issuedData,issued,ovz) FROM tav_users4add WHERE usersID=960001");
    const QString before = scalar(row);
    // Saving without edits must rewrite the same values. The row text is compared before and
    // after, so any change of format, for example in a date or the SNILS, would show.
    QVERIFY(window.saveClick());
    QCOMPARE(m_testMode->messages.lastText(),
             QStringLiteral("Данные обновлены.\n\rОбучающийся: ")
                 + scalar(QStringLiteral("SELECT CONCAT_WS(' ', surname, name, patronymic) FROM tav_users WHERE id=960001")));
    QCOMPARE(scalar(row), before);

    // A pupil whose data was never completed: empty dates stay empty, the class is written.
    window.searchField()->setText(QStringLiteral("тулзов"));
    window.findClick();
    // Row 0 of this search is 960002, whose data is mostly empty.
    QCOMPARE(window.model()->fieldValue(0, QStringLiteral("surname")).toString(), QStringLiteral("Тулзов"));
    window.selectPupil(0);
    child<QLineEdit>(&window, "MaskEditsnils")->setText(QStringLiteral("112-233-445 95"));
    // Index 8 stores class 9 and index 0 stores gender 0, as the check below reads
    // "9|0|none|none".
    child<QComboBox>(&window, "ComboBoxclassStudy")->setCurrentIndex(8);
    child<QComboBox>(&window, "ComboBoxgender")->setCurrentIndex(0);
    child<QLineEdit>(&window, "Editcitizenship")->setText(QStringLiteral("РФ"));
    QVERIFY(window.saveClick());
    // ifnull turns NULL dates into "none", proving the untouched date edits wrote no default date.
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',classStudy,gender,ifnull(birthday,'none'),ifnull(issuedData,'none')) "
                                   "FROM tav_users4add WHERE usersID=960002")),
             QStringLiteral("9|0|none|none"));
    // Puts 960002 back to its fixture values so later slots see class 8 and empty fields.
    sql(QStringLiteral("UPDATE tav_users4add SET classStudy=8, gender=NULL, snils=NULL, citizenship=NULL WHERE usersID=960002"));
}

void ParticipantToolsTest::additionalDataRefusesBadInput_data()
{
    // Each row names a control by object name, the text put into it, and the single error
    // expected.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no citizenship") << "Editcitizenship" << "  " << "Не указано гражанство";
    QTest::newRow("latin citizenship") << "Editcitizenship" << "RF" << "Поле гражданство содержит недопустимые символы";
    QTest::newRow("empty snils") << "MaskEditsnils" << "" << "Не введен СНИЛС";
    // Too few digits gives its own message, separate from a wrong check number.
    QTest::newRow("short snils") << "MaskEditsnils" << "112-233"
                                 << "Номер СНИЛС введен не полностью: нужны все 11 цифр в формате XXX-XXX-XXX XX";
    // One digit changed in the valid fixture SNILS fails only the check number.
    QTest::newRow("wrong snils digit") << "MaskEditsnils" << "112-233-445 96"
                                       << "Номер СНИЛС введен с ошибкой: не сходится контрольное число";
    QTest::newRow("latin series") << "EditseriesDoc" << "IV-AB" << "В поле серия документа используются недопустимые символы";
    QTest::newRow("latin issuer") << "Editissued" << "UFMS" << "В поле организации выдавшей документ используются недопустимые символы";
    // Date rows hold ISO text, which the test slot parses into a date.
    QTest::newRow("future birthday") << "Datebirthday" << "2027-01-01" << "Дата рождения не может быть позже сегодняшней даты";
    QTest::newRow("future issue") << "DateissuedData" << "2026-10-06" << "Дата выдачи документа не может быть позже сегодняшней даты";
}

void ParticipantToolsTest::additionalDataRefusesBadInput()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TFormEmergencyAdd window(m_dataModule.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.searchField()->setText(QStringLiteral("тулзова"));
    window.findClick();
    window.selectPupil(0);
    // The control is found by object name. Date edits get a parsed date; anything else is treated
    // as a line edit.
    QWidget *control = child<QWidget>(&window, field.toLatin1());
    if (auto *date = qobject_cast<QDateEdit *>(control))
        date->setDate(QDate::fromString(text, Qt::ISODate));
    else
        static_cast<QLineEdit *>(control)->setText(text);
    const QString row = QStringLiteral("SELECT concat_ws('|',citizenship,snils,seriesDoc,issued,birthday,issuedData) "
                                       "FROM tav_users4add WHERE usersID=960001");
    const QString before = scalar(row);
    // The save must be refused with exactly one error, focus must land on the bad control, and the
    // stored row must stay as it was.
    QVERIFY(!window.saveClick());
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{message});
    // A date edit may pass focus to an inner child widget, so focus inside the control is accepted
    // too.
    QVERIFY(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(scalar(row), before);
}

void ParticipantToolsTest::searchTextIsNotAPattern_data()
{
    // Each text would match rows if used as a LIKE pattern or would break a quoted query; the last
    // is far longer than any surname.
    QTest::addColumn<QString>("text");
    // Used as a pattern, "%" would match every user.
    QTest::newRow("percent") << "%";
    // Used as a pattern, "Тулзо_" would match "Тулзов", so zero rows shows the underscore is taken
    // literally.
    QTest::newRow("underscore") << "Тулзо_";
    QTest::newRow("quote") << "Тул'зов\"";
    QTest::newRow("backslash") << "\\";
    QTest::newRow("long") << QString(200, QChar(u'Я'));
}

void ParticipantToolsTest::searchTextIsNotAPattern()
{
    QFETCH(QString, text);
    // Both the additional-data window and the removal window get the same text. Neither is shown,
    // since only their search is exercised.
    TFormEmergencyAdd additional(m_dataModule.get());
    additional.searchField()->setText(text);
    additional.findClick();
    QCOMPARE(additional.model()->rowCount(), 0);
    TFormDeleteUser removal(m_dataModule.get());
    removal.searchField()->setText(text);
    removal.searchClick();
    QCOMPARE(removal.model()->rowCount(), 0);
    // No database error may be reported for any of these texts.
    QVERIFY(m_testMode->messages.texts(Kind::Error).isEmpty());
}

void ParticipantToolsTest::mentorsListedAndEdited()
{
    TFormMentors window(m_dataModule.get());
    window.show();
    // With an empty search field, both find and edit are disabled.
    QVERIFY(!window.findButton()->isEnabled() && !window.editButton()->isEnabled());
    window.searchField()->setText(QStringLiteral("тулзовский"));
    QTest::mouseClick(window.findButton(), Qt::LeftButton);
    // 960003 has no mentor row, so selecting him gives a message and an empty mentor list.
    window.selectPupil(0);
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Для этого участника необходимо назначить олимпиады"));
    QCOMPARE(window.mentors()->rowCount(), 0);

    window.searchField()->setText(QStringLiteral("тулзова"));
    window.findClick();
    window.selectPupil(0);
    QCOMPARE(window.mentors()->rowCount(), 1);
    QCOMPARE(window.mentors()->fieldValue(0, QStringLiteral("nameEdu")).toString(), QStringLiteral("Биология"));
    QCOMPARE(window.mentors()->fieldValue(0, QStringLiteral("namementor")).toString(), QStringLiteral("Учитель"));
    // Editing is enabled only once a mentor row is current and selected.
    window.mentorGrid()->setCurrentIndex(window.mentors()->index(0, 1));
    window.selectMentor(0);
    QVERIFY(window.editButton()->isEnabled());

    // The dialog's state is copied into these locals inside the handler, because they are checked
    // only after the click has returned.
    bool redWhileLatin = false, disabledWhileLatin = false, enabledAfter = false, openedDisabled = false;
    QString heading;
    QStringList emptySurnameMessages;
    // The handler is installed before the click that opens the dialog and runs when that dialog
    // appears.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = static_cast<TFormMentorEdit *>(modal);
        heading = dialog->findChild<QLabel *>(QStringLiteral("Label1"))->text();
        openedDisabled = !dialog->saveButton()->isEnabled(); // a bare row has no post
        auto *surname = dialog->findChild<QLineEdit *>(QStringLiteral("EditSurName"));
        // Latin letters typed into the surname mark the field red and disable saving until the
        // text is replaced.
        QTest::keyClicks(surname, QStringLiteral("Ivanova"));
        redWhileLatin = surname->styleSheet().contains(QStringLiteral("red"));
        disabledWhileLatin = !dialog->saveButton()->isEnabled();
        surname->clear();
        // On saving, spaces are trimmed and each hyphenated part is capitalized: "
        // иванова-петрова 2 " is stored as "Иванова-Петрова 2" and "мария" as "Мария", while the
        // post is only trimmed.
        surname->setText(QStringLiteral("  иванова-петрова 2 "));
        enabledAfter = dialog->saveButton()->isEnabled() && surname->styleSheet().isEmpty();
        dialog->findChild<QLineEdit *>(QStringLiteral("EditName"))->setText(QStringLiteral("мария"));
        dialog->findChild<QLineEdit *>(QStringLiteral("EditPostWork"))->setText(QStringLiteral(" учитель биологии "));
        dialog->findChild<QLineEdit *>(QStringLiteral("EditPlaceOfwork"))->setText(QStringLiteral("Школа №1"));
        dialog->findChild<QLineEdit *>(QStringLiteral("EditPhone"))->setText(QStringLiteral("+7 900 000-00-00"));
        // Key 3 of the type list is written to usersmentortypeID, which is the first field the
        // check below reads.
        dialog->typeList()->setCurrentKey(3);
        // Latin letters in the post are refused on saving and the dialog stays open.
        dialog->findChild<QLineEdit *>(QStringLiteral("EditPostWork"))->setText(QStringLiteral("teacher"));
        dialog->accept();
        QVERIFY(dialog->isVisible());
        dialog->findChild<QLineEdit *>(QStringLiteral("EditPostWork"))->setText(QStringLiteral(" учитель биологии "));
        dialog->accept();
    });
    QTest::mouseClick(window.editButton(), Qt::LeftButton);
    QCOMPARE(heading, QStringLiteral("Участник - Тулзова Анна Сергеевна. Олимпиада - Биология"));
    QVERIFY(openedDisabled && redWhileLatin && disabledWhileLatin && enabledAfter);
    // Only the refused post produced an error; the red surname gave none.
    QCOMPARE(m_testMode->messages.texts(Kind::Error),
             QStringList{QStringLiteral("В поле должности используются недопустимые символы")});
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',usersmentortypeID,surname,name,placeOfwork,postWork,phone) "
                                   "FROM tav_usersmentor WHERE usersID=960001")),
             QStringLiteral("3|Иванова-Петрова 2|Мария|Школа №1|учитель биологии|+7 900 000-00-00"));
    QCOMPARE(window.mentors()->fieldValue(0, QStringLiteral("surname")).toString(), QStringLiteral("Иванова-Петрова 2"));
    // After saving, the edited row stays current.
    QCOMPARE(window.mentorGrid()->currentIndex().row(), 0);
    // Sorting keeps the one row but disables editing until a row is chosen again.
    window.sortMentors(window.mentors()->fieldColumn(QStringLiteral("postWork")));
    QCOMPARE(window.mentors()->rowCount(), 1);
    QVERIFY(!window.editButton()->isEnabled());
    window.mentorGrid()->setCurrentIndex(window.mentors()->index(0, 1));
    window.selectMentor(0);

    // A mentor without a surname is refused; cancelling writes nothing.
    m_testMode->messages.clear();
    answerNextModal([&](QWidget *modal) {
        auto *dialog = static_cast<TFormMentorEdit *>(modal);
        dialog->findChild<QLineEdit *>(QStringLiteral("EditSurName"))->setText(QStringLiteral("  "));
        dialog->accept();
        // A blank surname keeps the dialog open; rejecting it afterwards must write nothing.
        QVERIFY(dialog->isVisible());
        dialog->reject();
    });
    QTest::mouseClick(window.editButton(), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{QStringLiteral("Не указана фамилия наставника")});
    QCOMPARE(scalar(QStringLiteral("SELECT surname FROM tav_usersmentor WHERE usersID=960001")),
             QStringLiteral("Иванова-Петрова 2"));

    // "X" empties both lists.
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn1X"), Qt::LeftButton);
    QCOMPARE(window.model()->rowCount(), 0);
    QCOMPARE(window.mentors()->rowCount(), 0);
    QVERIFY(!window.editButton()->isEnabled());
}

void ParticipantToolsTest::regionalEventsReplaceTheSet()
{
    TFormSetEventUser window(m_dataModule.get());
    // Active events only, with their own year.
    QVERIFY(!window.findChild<QCheckBox *>(QStringLiteral("check_1")));
    QCheckBox *event2 = child<QCheckBox>(&window, "check_2");
    QCOMPARE(event2->text(), QStringLiteral("2026-2027 у/г. Региональный конкурс исследовательских работ «Шаг в науку»"));
    // Saving stays disabled until a pupil is shown.
    QVERIFY(!window.saveButton()->isEnabled());

    window.searchField()->setText(QStringLiteral("тулзов"));
    QTest::mouseClick(window.findButton(), Qt::LeftButton);
    // The text matches all five fixture surnames, yet only three rows are listed. The pupil shown
    // is 960002, with event 3 ticked to match his regional rows for subject 3.
    QCOMPARE(window.model()->rowCount(), 3);
    QCOMPARE(window.shownPupil(), 960002);
    QCOMPARE(window.events()->tickedIds(), QList<int>{3});

    // Nothing ticked: refused, nothing deleted.
    window.events()->setAllTicked(false);
    // With no box ticked, the save is refused before anything is deleted, and both of his rows
    // remain.
    QVERIFY(!window.saveClick());
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Не определено мероприятие"));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_userseducation_reg WHERE usersID=960002")), QStringLiteral("2"));

    // The highlighted row is the pupil shown, however it moved.
    QTest::keyClick(window.grid(), Qt::Key_Down);
    QCOMPARE(window.shownPupil(), window.model()->fieldValue(1, QStringLiteral("id")).toInt());
    window.selectRow(window.model()->rowCount() - 1);
    QCOMPARE(window.shownPupil(), window.model()->fieldValue(window.model()->rowCount() - 1, QStringLiteral("id")).toInt());
    // 960002 is found by id, not by position in the list.
    for (int row = 0; row < window.model()->rowCount(); ++row) {
        if (window.model()->fieldValue(row, QStringLiteral("id")).toInt() == 960002)
            window.selectRow(row);
    }
    QCOMPARE(window.shownPupil(), 960002);

    // Ticking 2 and 4 replaces his period-6 set: 3/6 goes, 2/6 and 4/6 arrive with class 8, and
    // 3/5 from period 5 stays, giving "3/5/8,2/6/8,4/6/8".
    window.events()->tickOnly({2, 4});
    QVERIFY(window.saveClick());
    QCOMPARE(m_testMode->messages.lastText(),
             QStringLiteral("Данные обновлены\n\rОбучающийся: ")
                 + scalar(QStringLiteral("SELECT CONCAT_WS(' ', surname, name, patronymic) FROM tav_users WHERE id=960002")));
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(concat(educationListID,'/',periodsID,'/',classPart) ORDER BY periodsID, educationListID) "
                                   "FROM tav_userseducation_reg WHERE usersID=960002")),
             QStringLiteral("3/5/8,2/6/8,4/6/8"));
    // This window leaves the olympiad subject row in tav_userseducation alone.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_userseducation WHERE usersID=960002")), QStringLiteral("1"));

    // A pupil without a class of study gets a clear message.
    window.selectPupil(2);
    QCOMPARE(window.shownPupil(), 960003);
    QVERIFY(window.events()->tickedIds().isEmpty());
    window.events()->tickOnly({5});
    // 960003 has no class of study, so the save is refused and no row is written for him.
    QVERIFY(!window.saveClick());
    QVERIFY(m_testMode->messages.lastText().startsWith(QStringLiteral("У выбранного участника не указан класс обучения.")));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_userseducation_reg WHERE usersID=960003")), QStringLiteral("0"));

    // A new search never carries these ticks over to another pupil.
    window.events()->setAllTicked(true);
    // Every box was ticked before this search, to show that the next pupil starts with his own
    // set, which is empty for 960001.
    window.searchField()->setText(QStringLiteral("тулзова"));
    window.findClick();
    QCOMPARE(window.shownPupil(), 960001);
    QVERIFY(window.events()->tickedIds().isEmpty());
}

void ParticipantToolsTest::regionalEventsAllOrNothing()
{
    TFormSetEventUser window(m_dataModule.get());
    window.searchField()->setText(QStringLiteral("тулзов"));
    window.findClick();
    QCOMPARE(window.shownPupil(), 960002);
    // Only subject and period are compared, over the whole set of 960002.
    const QString query = QStringLiteral("SELECT group_concat(concat(educationListID,'/',periodsID) ORDER BY periodsID, educationListID) "
                                         "FROM tav_userseducation_reg WHERE usersID=960002");
    const QString before = scalar(query);
    // Three ticked events need several inserts. The break comes as the second insert is about to
    // run, so the save fails partway through.
    window.events()->tickOnly({3, 5, 6});
    killConnectionAt(QStringLiteral("INSeduUserReg"), 2);
    QVERIFY(!window.saveClick());
    reconnect();
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{QStringLiteral("Ошибка записи в БД")});
    // The set equals its old value, so nothing the save did before the break was kept.
    QCOMPARE(scalar(query), before);
}

void ParticipantToolsTest::classOfParticipation()
{
    TFormChangeClassPart window(m_dataModule.get());
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Изменение класса участия (за какой класс будет выступать)"));
    QVERIFY(!window.changeButton()->isEnabled());
    window.searchField()->setText(QStringLiteral("тулзов"));
    QTest::mouseClick(window.findButton(), Qt::LeftButton);
    QCOMPARE(window.model()->rowCount(), 2); // two stages of one olympiad
    QCOMPARE(window.model()->fieldValue(0, QStringLiteral("FIO")).toString(), QStringLiteral("Тулзов Борис"));
    QVERIFY(window.changeButton()->isEnabled());
    // The order of the two stages is read, not assumed: schoolStage is the row showing the school
    // level.
    const int schoolStage = window.model()->fieldValue(0, QStringLiteral("nameLevel")).toString() == QStringLiteral("Школьный") ? 0 : 1;
    // The application id identifies that stage later, when the rows may be in another order.
    const int appId = window.model()->fieldValue(schoolStage, QStringLiteral("id")).toInt();

    // Through the dialog: retitled, preset to the class of participation.
    QString title, caption;
    // The handler captures the dialog's title and caption and then rejects it, so nothing changes
    // here; the class itself is applied through applyClass.
    answerNextModal([&](QWidget *modal) {
        title = modal->windowTitle();
        caption = modal->findChild<QLabel *>(QStringLiteral("Label1"))->text();
        auto *dialog = static_cast<QDialog *>(modal);
        dialog->reject();
    });
    window.selectRow(schoolStage);
    window.changeClick();
    QCOMPARE(title, QStringLiteral("Изменить класс участия"));
    QCOMPARE(caption, QStringLiteral("Тулзов Борис (Математика, Школьный этап)"));

    // Class 9 for the school stage: tav_application ordered by level becomes "9,8", the period-6
    // regional rows become 9 while the period-5 row stays 8, and the subject row gets 9.
    QVERIFY(window.applyClass(schoolStage, 9));
    // Column 1 of a stage is grey after its class is set to 9 and no longer grey after it is set
    // back to 8, his class of study.
    const auto grey = [&window](int row) {
        return window.model()->data(window.model()->index(row, 1), Qt::BackgroundRole).value<QColor>() == QColor(0xC0, 0xC0, 0xC0);
    };
    // The changed stage is found again by its application id.
    const int row = window.model()->fieldValue(0, QStringLiteral("id")).toInt() == appId ? 0 : 1;
    QCOMPARE(window.currentRow(), schoolStage);
    QVERIFY(grey(row) && !grey(1 - row));
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(classPart ORDER BY levelolimpID) FROM tav_application WHERE userID=960002")),
             QStringLiteral("9,8"));
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(classPart ORDER BY periodID, educationListID) FROM tav_application_reg WHERE userID=960002")),
             QStringLiteral("8,9,9"));
    QCOMPARE(scalar(QStringLiteral("SELECT classPart FROM tav_userseducation WHERE usersID=960002")), QStringLiteral("9"));

    // 7 is below his class of study 8, so it is refused with a message and the stored 9 stays.
    QVERIFY(!window.applyClass(row, 7));
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Класс участия не может быть меньше класса обучения."));
    QCOMPARE(scalar(QStringLiteral("SELECT classPart FROM tav_application WHERE id=%1").arg(appId)), QStringLiteral("9"));

    // Back at 8, neither row is grey.
    QVERIFY(window.applyClass(row, 8));
    QVERIFY(!grey(0) && !grey(1));
}

void ParticipantToolsTest::classOfParticipationAllOrNothing()
{
    TFormChangeClassPart window(m_dataModule.get());
    window.searchField()->setText(QStringLiteral("тулзов"));
    window.findClick();
    // The classes from all three tables, in id order and joined by "|", so one comparison covers
    // everything the change writes.
    const QString state = QStringLiteral(
        "SELECT concat((SELECT group_concat(classPart ORDER BY id) FROM tav_application WHERE userID=960002),'|',"
        "(SELECT group_concat(classPart ORDER BY id) FROM tav_application_reg WHERE userID=960002),'|',"
        "(SELECT group_concat(classPart ORDER BY id) FROM tav_userseducation WHERE usersID=960002))");
    const QString before = scalar(state);
    // Breaks the connection the first time that statement runs. Afterwards the state must equal
    // the old one, so nothing written earlier in the change is kept.
    killConnectionAt(QStringLiteral("UPDclassPartEdu"), 1);
    QVERIFY(!window.applyClass(0, 10));
    reconnect();
    // Exactly one error is shown for the lost connection.
    QCOMPARE(m_testMode->messages.texts(Kind::Error).size(), 1);
    QCOMPARE(scalar(state), before);
}

void ParticipantToolsTest::rolesOfferedAndChanged()
{
    TFormChangeRole window(m_dataModule.get());
    window.show();
    // An empty search is refused with a message instead of listing everyone.
    window.searchClick();
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Поиск не возможен\n\rСтрока для поиска пуста"));
    window.searchField()->setText(QStringLiteral("тулзов"));
    QTest::mouseClick(window.searchButton(), Qt::LeftButton);
    QCOMPARE(window.model()->rowCount(), 5); // every role of the school
    int pupilRow = -1;
    // The pupil 960003 is found by id.
    for (int row = 0; row < window.model()->rowCount(); ++row) {
        if (window.model()->fieldValue(row, QStringLiteral("id")).toInt() == 960003)
            pupilRow = row;
    }
    window.selectRow(pupilRow);
    QStringList offered;
    QString heading;
    // The handler records every role offered, then the preselected one as a final entry, and picks
    // index 1.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = static_cast<TFormSetNewRole *>(modal);
        heading = dialog->heading()->text();
        for (int i = 0; i < dialog->roles()->count(); ++i)
            offered << dialog->roles()->itemText(i);
        offered << dialog->roles()->currentText();
        dialog->roles()->setCurrentIndex(1);
        dialog->accept();
    });
    QTest::mouseClick(window.changeButton(), Qt::LeftButton);
    QCOMPARE(heading, QStringLiteral("Участник: Тулзовский Вадим Ильич"));
    // Two roles are offered, with the coordinator role preselected; index 1 chooses the expert,
    // which is stored as role 11.
    QCOMPARE(offered, (QStringList{"Школьный координатор", "Эксперт школьного этапа", "Школьный координатор"}));
    QCOMPARE(scalar(QStringLiteral("SELECT roleID FROM tav_users WHERE id=960003")), QStringLiteral("11"));
    QCOMPARE(window.currentRow(), pupilRow);
    QCOMPARE(window.currentValue(QStringLiteral("roleCRT")).toString(), QStringLiteral("Эксперт школьного этапа"));
    // applyRole sets a role without the dialog; role 4 puts the pupil back.
    QVERIFY(window.applyRole(window.currentRow(), 4));
    QCOMPARE(scalar(QStringLiteral("SELECT roleID FROM tav_users WHERE id=960003")), QStringLiteral("4"));

    // A coordinator may be given another role while another active coordinator remains.
    for (int row = 0; row < window.model()->rowCount(); ++row) {
        // 960004 may give up the coordinator role because 101 still holds role 7.
        if (window.model()->fieldValue(row, QStringLiteral("id")).toInt() == 960004) {
            QVERIFY(window.applyRole(row, 11));
            break;
        }
    }
    QCOMPARE(scalar(QStringLiteral("SELECT roleID FROM tav_users WHERE id=960004")), QStringLiteral("11"));
}

void ParticipantToolsTest::lastCoordinatorKeepsHisRole()
{
    // The school's other coordinator is an expert now: 101 is the last one.
    sql(QStringLiteral("UPDATE tav_users SET roleID=11 WHERE id=960004"));
    TFormChangeRole window(m_dataModule.get());
    window.searchField()->setText(QStringLiteral("Смирнова"));
    window.searchClick();
    int row = -1;
    for (int r = 0; r < window.model()->rowCount(); ++r) {
        if (window.model()->fieldValue(r, QStringLiteral("id")).toInt() == 101)
            row = r;
    }
    QVERIFY(row >= 0);
    // Refused with a warning, and 101 keeps role 7.
    QVERIFY(!window.applyRole(row, 4));
    QVERIFY(m_testMode->messages.texts(Kind::Warning).value(0).startsWith(QStringLiteral("Роль не изменена.")));
    QCOMPARE(scalar(QStringLiteral("SELECT roleID FROM tav_users WHERE id=101")), QStringLiteral("7"));
}

void ParticipantToolsTest::searchLimitRefusesTooManyAndListsOneFewer_data()
{
    QTest::addColumn<bool>("removal");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("listed");
    // Each search window counts its matches before reading them: the role window refuses 2000
    // accounts or more, the removal window 998 or more; one fewer is listed whole.
    QTest::newRow("roles: 2000 found, refused") << false << 2000 << -1;
    QTest::newRow("roles: 1999 found, listed") << false << 1999 << 1999;
    QTest::newRow("removal: 998 found, refused") << true << 998 << -1;
    QTest::newRow("removal: 997 found, listed") << true << 997 << 997;
}

void ParticipantToolsTest::searchLimitRefusesTooManyAndListsOneFewer()
{
    QFETCH(bool, removal);
    QFETCH(int, found);
    QFETCH(int, listed);
    // Raised so the recursive query below can run as many iterations as the largest row needs.
    sql(QStringLiteral("SET SESSION max_recursive_iterations = 10000"));
    // Inserts `found` users with the same surname in school 12, named Имя1 up to Имя followed by
    // `found`.
    sql(QStringLiteral("INSERT INTO tav_users (roleID, surname, name, schoolID) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "SELECT 4, 'Многоликов', concat('Имя', i), 12 FROM n").arg(found));
    // The guard deletes them when the slot leaves, even when a failed check returns early, so the
    // next row starts without them.
    auto cleanup = qScopeGuard([this] { sql(QStringLiteral("DELETE FROM tav_users WHERE surname='Многоликов'")); });
    // Both windows derive from CountedSearchWindow, so one body drives either.
    std::unique_ptr<CountedSearchWindow> window;
    if (removal)
        window = std::make_unique<TFormDeleteUser>(m_dataModule.get());
    else
        window = std::make_unique<TFormChangeRole>(m_dataModule.get());
    window->searchField()->setText(QStringLiteral("многоликов"));
    // Cleared after the window is built so that only the search's messages count.
    m_testMode->messages.clear();
    window->searchClick();
    if (listed < 0) {
        // Refused with the count and the advice, and nothing read.
        QCOMPARE(m_testMode->messages.lastText(),
                 QStringLiteral("Результат поиска содержит %1 записей.\n\rЭто очень много.\n\r"
                                "Измените условия поиска (увеличьте количество символов в строке для поиска)")
                     .arg(found));
        QCOMPARE(window->model()->rowCount(), 0);
    } else {
        // No message at all when the count is under the limit.
        QVERIFY(m_testMode->messages.messages.isEmpty());
        QCOMPARE(window->model()->rowCount(), listed);
    }
}

void ParticipantToolsTest::deleteAndBlock()
{
    TFormBlockPart block(m_dataModule.get());
    block.searchField()->setText(QStringLiteral("тулзов"));
    block.searchClick();
    QCOMPARE(block.model()->rowCount(), 3); // pupils with additional data only
    block.selectRow(0);
    const int pupil = block.currentValue(QStringLiteral("id")).toInt();
    // Column 2 of the current row is grey while the account is blocked.
    const auto grey = [&block] {
        return block.model()->data(block.model()->index(block.currentRow(), 2), Qt::BackgroundRole).value<QColor>()
            == QColor(0xC0, 0xC0, 0xC0);
    };
    QVERIFY(!grey());
    // Each toggle flips the account; two toggles leave isActive at 1, as before.
    block.toggleClick();
    QCOMPARE(block.currentValue(QStringLiteral("isActiveCRT")).toString(), QStringLiteral("Нет"));
    QVERIFY(grey());
    block.toggleClick();
    QCOMPARE(block.currentValue(QStringLiteral("isActiveCRT")).toString(), QStringLiteral("Да"));
    QCOMPARE(scalar(QStringLiteral("SELECT isActive FROM tav_users WHERE id=%1").arg(pupil)), QStringLiteral("1"));

    TFormDeleteUser removal(m_dataModule.get());
    // The signed-in coordinator cannot delete himself.
    removal.searchField()->setText(QStringLiteral("Смирнова"));
    removal.searchClick();
    for (int row = 0; row < removal.model()->rowCount(); ++row) {
        if (removal.model()->fieldValue(row, QStringLiteral("id")).toInt() == 101)
            removal.selectRow(row);
    }
    QCOMPARE(removal.currentValue(QStringLiteral("id")).toInt(), 101);
    // Refused with a warning, and user 101 stays in the database.
    removal.deleteClick();
    QVERIFY(m_testMode->messages.texts(Kind::Warning).value(0).startsWith(QStringLiteral("Свою собственную учетную запись")));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users WHERE id=101")), QStringLiteral("1"));

    removal.searchField()->setText(QStringLiteral("тулзова"));
    removal.searchClick();
    QCOMPARE(removal.model()->rowCount(), 2); // the pupil and the expert
    removal.selectRow(1);
    QCOMPARE(removal.currentValue(QStringLiteral("id")).toInt(), 960005);
    // The queued answer declines the confirmation, so the expert stays and the question text can
    // be checked.
    m_testMode->messages.answers = {false};
    removal.deleteClick();
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users WHERE id=960005")), QStringLiteral("1"));
    QCOMPARE(m_testMode->messages.texts(Kind::WarningYesCancel).last(),
             QStringLiteral("Пользователь\n\rТулзова-Эксперт Дарья Павловна\n\rБудет удален из БД. Восстановление будет не возможным.\n\rПродолжить?"));
    // Accepted this time: the expert is deleted and disappears from the list.
    m_testMode->messages.answers = {true};
    removal.deleteClick(); // the expert's role (11) goes to the procedure, which checks it
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users WHERE id=960005")), QStringLiteral("0"));
    QCOMPARE(removal.model()->rowCount(), 1);
    QVERIFY(m_testMode->messages.texts(Kind::Error).isEmpty());

    // A list read before someone changed the role: the procedure refuses, the window says so.
    sql(QStringLiteral("UPDATE tav_users SET roleID=11 WHERE id=960001"));
    // Row 0 is 960001, as listed before his role was changed.
    removal.selectRow(0);
    m_testMode->messages.answers = {true};
    removal.deleteClick();
    // The refused deletion shows exactly one error, and the user remains.
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{QStringLiteral("При удалении возникла ошибка.")});
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users WHERE id=960001")), QStringLiteral("1"));
    // Restores the pupil's role 4.
    sql(QStringLiteral("UPDATE tav_users SET roleID=4 WHERE id=960001"));
}

// QTEST_MAIN creates the QApplication the widget tests need and runs the slots in declaration
// order.
QTEST_MAIN(ParticipantToolsTest)
#include "tst_participanttools.moc"
