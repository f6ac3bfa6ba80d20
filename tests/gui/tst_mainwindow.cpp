/*
 * Drives the school coordinator's main window against a test database: initTestCase creates the
 * database once with one coordinator account, and init builds a fresh TestMode and ProgramSession
 * for every test function, then empties the coordinator role's permission rows and the
 * announcements so each test starts signed out on an empty permission table. Tests reach widgets
 * and actions through their object names, open dialogs through menu actions, and answer each modal
 * dialog with a callback queued by answerNextModal before the action is triggered. Messages the
 * program would show are collected in TestMode's message sink, whose answers list supplies the
 * replies to its questions. cleanup destroys the session before the TestMode it reports into.
 */
#include "ConnectionKiller.h"
#include "TestMode.h"
#include "TestServer.h"
#include "app/Application.h"
#include "app/ElidedLabel.h"
#include "app/Translations.h"
#include "app/UnitAnnPrewiew.h"
#include "app/UnitCheckauthorization.h"
#include "app/UnitMainSC.h"
#include "crypto/Bcrypt.h"
#include "data/AUnitDataSC.h"
#include "data/SignIn.h"
#include "participants/UnitPrizeWinner01.h"
#include "school/UnitStudentSize.h"
#include "ui/Widgets.h"

#include <QPointer>
#include <QDialogButtonBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

// The main window over a real server: start-up, the menu states, permissions and sign-in.
class MainWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once for the whole class: the database and the coordinator row it writes are shared by
    // every test function.
    void initTestCase();
    // Runs before each test function, so no test sees windows, sign-in state or permission rows
    // left by another.
    void init();
    void cleanup();

    // Replaces the session made by init with one started on the intranet profile, to see the
    // program come up with no connection.
    void startWithUnreachableServerThenChooseNetwork();
    void menuHasEveryItem();
    void signedOutMenu();
    void permissions_data();
    void permissions();
    void permissionRowsGovernTheMenuAndEveryOpener();
    void signInThroughDialog_data();
    void signInThroughDialog();
    void signInClosesPreviousSessionWindows();
    void unsavedCountsKeepTheSessionTheyWereOpenedIn();
    void successReportClosesWithSessionAndProgram();
    void listWindowsKeepEveryColumnInSight();
    void commandTwiceOpensTwoWindows();
    void networkChoiceClosesChildWindowsAndReconnects();
    void hintLineFollowsHints();
    void logoIsCentredOnTheWindow();
    void lostConnectionTurnsLampRedAndNetworkChoiceReconnects();
    void everyMenuItemDoesSomething();
    void longHintNeverWidensTheWindow();
    void childWindowsOpenAtTheirSizeInsideTheClientArea();
    void standardButtonsSpeakRussian();

private:
    // Static because it only reads the widget passed in; the three states come from the pixmap and
    // the "connected" property of Image1.
    static QString lampState(TFormMainSC *window);
    // A failed statement fails the running test, but QVERIFY2 returns only from this helper, so
    // the caller goes on to its next line.
    void sql(const QString &text);
    // Looks the item up by its permission-table identifier and reports the action's enabled state.
    bool enabled(const char *id) const;
    // Signs in through the dialog of N2; readAnnouncement must be true exactly when the sign-in
    // succeeds and an announcement row exists for the role, since the helper then also expects
    // that window.
    void signIn(const QString &login, const QString &password, bool readAnnouncement = true);
    // net is the index of the radio button chosen in the "Выбор сети" dialog.
    void chooseNetwork(int net);

    // Made before m_program in init and reset after it in cleanup, so it is in place for every
    // message the session produces, including those from closing.
    std::unique_ptr<TestMode> m_testMode;
    std::unique_ptr<ProgramSession> m_program;
};

// The main menu as the coordinator meets it, in bar order: a top-level menu, then its items
// ("-" for a separator), each with its identifier (the name the permission table uses), caption
// and hint. Written out here rather than read from the table the window is built from, so that
// a caption or hint changed there by mistake shows as a difference.
struct WrittenMenuItem
{
    // The action's objectName, which is also the value the permission table stores in `MenuItem`.
    const char *id;
    // "-" marks a separator; menuHasEveryItem writes "-" in place of a separator's text, so the
    // two sides match.
    const char *caption;
    // Compared with the action's statusTip, which the hint line shows; empty for separators and
    // for N1.
    const char *hint;
    // Marks a menu on the bar; the entries after it, up to the next top-level entry, are its
    // items.
    bool topLevel = false;
};

// Order matters: menuHasEveryItem compares it line by line with the built menu, and signedOutMenu,
// permissions and everyMenuItemDoesSomething walk it so that every item is checked.
static const WrittenMenuItem writtenMenu[] = {
    {"N1", "Пользователь", "", true},
    {"N2", "Авторизация", "Начать сеанс работы администратора. Нужны логин и пароль"},
    {"N146", "Сайт \"Кевран\"", "Открыть сайт организации в браузере по умолчанию"},
    {"N101", "-", ""},
    {"N102", "Личные данные", "Просмотр, редактирование личных данных"},
    {"N104", "Изменить пароль", "Изменить в БД пароль для входа в АИС"},
    {"N10", "Забыли пароль?", "Восстановить пароль"},
    {"N112", "-", ""},
    {"N143", "Методические материалы", "Загрузка, просмотр, сохранение методических материалов"},
    {"N156", "-", ""},
    {"N157", "Выбор сети", "В зависимости от места работы выбор сети (Интернет или ИнтраСеть \"Кевран\")"},
    {"N140", "-", ""},
    {"N3", "Завершение работы", "Завершение сеанса работы администратора. Закрытие приложения"},

    {"N7", "ОО", "Сведения о Вашей образовательной организации", true},
    {"N13", "Реквизиты ОО", "Просмотр и редактирование реквизитов образовательной организации"},
    {"N14", "Численность обучающихся", "Общая численность обучающихся ОО по классам, в том числе с ОВЗ"},
    {"N31", "Кол-во зарегистрированных", "Количество зарегистрированных активных участников по классам обучения"},
    {"N44", "Количество заявок",
     "Количество поступивших заявок по классам и учебным годам от школьников для участия в общеобразовательных мероприятиях"},
    {"N45", "Количество участников", "Количество участников в олимпиадах по классам и, годам и этапам"},
    {"N30", "Изменить класс обучения", "Изменить класс обучения"},
    {"N32", "Лучший класс", "Рейтинг классов по этапам, годам проведения ВСОШ"},

    {"N4", "Участники",
     "Работа с полномочиями участников (изменение паролей, выбранных олимпиад, удаление, блокировка,...)", true},
    {"N17", "Экстренная регистрация в БД",
     "Регистрация в БД участника, если он по каким-то причинам сам не смог зарегистрироваться"},
    {"N20", "Дополнительные сведения об участнике",
     "Добавление в БД дополнительных сведений об участнике, добавленного экстренно."},
    {"N18", "Выбранные олимпиады", "Изменение заявок для участия в олимпиадах от школьников"},
    {"N19", "Наставники",
     "Редактирование сведений о наставниках участников в соответствии с выбранными олимпиадами"},
    {"N27", "-", ""},
    {"N29", "Назначение участнику регионального мероприятия (не ВСОШ)",
     "Экстренное назначение участнику регионального мероприятия, если он сам по каким-либо причинам не сделал выбор"},
    {"N15", "-", ""},
    {"N47", "Изменить логины и пароли",
     "Изменить участнику пароль или логин для входа в АИС (в основном для тех, кто экстренно зарегистрирован в БД)"},
    {"PIN1", "Изменить PIN",
     "Изменить PIN код для приложения мобильного устройства для входа в личный кабинет"},
    {"N34", "Изменить класс участия в заявке",
     "Групповое изменение класса участия (За какой класс будет выступать - формирование команды)"},
    {"N36", "Изменить класс обучения", "Изменить класс(ы) обучения в личных данных"},
    {"N24", "Изменить роль", "Изменить роль пользователю АИС (например, при ошибочной регистрации)"},
    {"N25", "-", ""},
    {"N23", "Удаление пользователей", "Удаление из БД пользователей"},
    {"N46", "Блокировка участников", "Заблокировать (разблокировать) участника, зарегистрированного ранее"},
    {"N26", "-", ""},
    {"N28", "Списки участников",
     "Формирование списка участников всероссийской олимпиады школьников по у/г, этапам проведения, олимпиадам, "
     "образовательным организациям"},
    {"N16", "Списки зарегистрированных в БД по классам",
     "Списки зарегистрированных в БД вашего MО, их (де)блокировка, удаление"},
    {"N58", "Подавшие заявки",
     "Списки участников подавших заявки для участия в общеобразовательных мероприятиях по у/г"},
    {"N59", "Не подавшие заявки",
     "Списки зарегистрированных в БД участников, но не подавших заявки для участия в общеобразовательных мероприятиях по у/г"},
    {"N37", "Динамика успеха (ВСОШ)",
     "Формирование списка победителей (призеров) и их история участия по годам, этапам, олимпиадам"},

    {"N5", "Эксперты", "Списки экспертов, регистрация экспертов школьного этапа", true},
    {"N33", "Список школьных экспертов", "Список экспертов школьного этапа"},
    {"N12", "-", ""},
    {"N35", "Регистрация экспертов", "Регистрация экспертов школьного этапа"},

    {"N6", "Школьный этап", "Инструменты для организации проведения школьного этапа олимпиад ВСОШ", true},
    {"N40", "Формирование списка участников", "Формирование списка участников олимпиад для школьного этапа"},
    {"N42", "Таблица кодов", "Сформировать таблицу кодов"},
    {"N113", "Выставление баллов (Построение рейтинга)",
     "Выставление участникам баллов, набранных ими в ходе школьного этапа олимпиад"},

    {"N8", "Заявки на муниципальный этап",
     "Формирование и редактирование заявок на участие в общеобразовательных мероприятиях", true},
    {"N51", "Сопровождающие", "Сформировать (редактировать) список сопровождающих"},
    {"N53", "Сформировать список заявки",
     "Сформировать список участников заявки на участие в муниципальном этапе олимпиад"},
    {"N54", "Редактировать (детализировать)",
     "Внести изменения в заявку муниципального  этапа в соответствии с сформированным списком участников"},
    {"N52", "Экспорт заявок", "Экспорт в MS Excel заявок муниципального этапа"},

    {"N9", "Дипломы (сертификаты)",
     "Формирование и сохранение на локальном компьютере дипломов об участии в олимпиадах регионального этапа", true},
    {"N55", "Дипломы (для регионального этапа)",
     "Формирование и сохранение на локальном компьютере дипломов об участии в олимпиадах начального уровня "
     "образования регионального этапа"},
    {"N56", "Журнал учета", "Электронный журнал учета выдачи дипломов (сертификатов)"},

    {"N21", "Окна", "Инструменты для упорядочивания размещения окон", true},
    {"N132", "Каскадом", "Разместить все окна каскадом"},
    {"N133", "Горизонтально", "Разместить все окна горизонтально"},
    {"N134", "Вертикально", "Разместить все окна вертикально"},
    {"N135", "Минимизировать все", "Минимизировать все окна, но не закрывать"},
    {"N136", "Закрыть все", "Закрыть все окна"},

    {"N22", "Помощь", "Получить справку по АИС", true},
    {"onLine1", "on-Line помощь", "Получение электронной справки АИС"},
    {"N137", "Инструкция пользователю", "Инструкция пользователю в формате PDF"},
    {"N138", "-", ""},
    {"N139", "О программе", "Основные сведения о программе"},
    {"N11", "Обновление АРМа", "Проверка наличия обновлений и их установка"},
};

// One name for creating the database, for each admin connection and for the sign-in profiles the
// session uses.
static const char *const database = "olimp_mainwindow";
// Hashed into `tav_users` and passed to accountCreate, so the same text works both for the sign-in
// check and for the coordinator's own database account.
static const QString coordinatorPassword = QStringLiteral("Пароль-координатора");

void MainWindowTest::initTestCase()
{
    // Runs before any test function; the coordinator row below is written into the database it
    // creates.
    TestServer::createDatabase(QString::fromLatin1(database));
    // The program as it runs at a school: signed out on the sign-in account, a coordinator
    // signed in as his own database account.
    QSqlQuery query(TestServer::admin(QString::fromLatin1(database)));
    // Role 7 is the role whose `tav_permissionuser` rows the tests write and delete; schoolID 5 is
    // what signInThroughDialog expects in the data module after a successful sign-in.
    query.prepare(QStringLiteral(
        "INSERT INTO `tav_users` (`id`,`roleID`,`surname`,`name`,`patronymic`,`email`,`password`,`schoolID`,`isActive`) "
        "VALUES (910001,7,'Сидорова','Анна','Ивановна','anna@test.ru',:hash,5,1)"));
    // Only the bcrypt hash is stored, so the sign-in compares against the hash, never a plain
    // password.
    query.bindValue(QStringLiteral(":hash"), TBCrypt::HashPassword(coordinatorPassword));
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    // The account is created with the same password, giving the coordinator a database login of
    // his own as the comment above says.
    QVERIFY2(query.exec(QStringLiteral("CALL accountCreate(910001, '%1')").arg(coordinatorPassword)),
             qPrintable(query.lastError().text()));
}

void MainWindowTest::init()
{
    // TestMode is made first so it already collects messages while the session and its main window
    // start.
    m_testMode = std::make_unique<TestMode>();
    m_program = std::make_unique<ProgramSession>(TestServer::signInProfiles(QString::fromLatin1(database)));
    // Tests click and read geometry, which needs the main window shown before they run.
    QVERIFY(QTest::qWaitForWindowExposed(m_program->mainWindow()));
    // With no rows for role 7 every item stays on once signed in; each test adds only the rows it
    // needs.
    sql(QStringLiteral("DELETE FROM `tav_permissionuser` WHERE `roleID`=7"));
    // Without announcements a successful sign-in opens no announcement window, so most tests pass
    // readAnnouncement as false.
    sql(QStringLiteral("DELETE FROM `tav_advertisement1`"));
}

void MainWindowTest::cleanup()
{
    // The session goes first, so its windows close while the TestMode still exists to take their
    // messages.
    m_program.reset();
    m_testMode.reset();
}

void MainWindowTest::sql(const QString &text)
{
    // A fresh admin connection per statement, separate from the program's own connection, so the
    // program's state does not affect it.
    QSqlQuery query(TestServer::admin(QString::fromLatin1(database)));
    QVERIFY2(query.exec(text), qPrintable(query.lastError().text()));
}

QString MainWindowTest::lampState(TFormMainSC *window)
{
    auto *lamp = window->findChild<QLabel *>(QStringLiteral("Image1"));
    // No pixmap at all reads as "blank", which none of the tests here expect.
    if (lamp->pixmap().isNull())
        return QStringLiteral("blank");
    return lamp->property("connected").toBool() ? QStringLiteral("green") : QStringLiteral("red");
}

bool MainWindowTest::enabled(const char *id) const
{
    // Lookup is by exact identifier: menuHasEveryItem shows that "n11" finds nothing though N11
    // exists.
    QAction *action = TFormMainSC::FindMnuItem(m_program->mainWindow()->menuBar(), QString::fromLatin1(id));
    if (!action)
        qFatal("no menu item %s", id);
    return action->isEnabled();
}

void MainWindowTest::signIn(const QString &login, const QString &password, bool readAnnouncement)
{
    // Queued before N2 is triggered, because the dialog runs modally inside trigger() and the test
    // can only act on it from this callback.
    answerNextModal([=](QWidget *modal) {
        auto *dialog = qobject_cast<TFormCheckauthorization *>(modal);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(login);
        dialog->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(password);
        // The announcement opens from within the OK click below, so its answer is queued before
        // that click.
        if (readAnnouncement) {
            answerNextModal([](QWidget *next) {
                auto *announcement = qobject_cast<TFormAnnPrewiew *>(next);
                QVERIFY(announcement);
                QCOMPARE(announcement->windowTitle(), QStringLiteral("Объявлениe в АИС"));
                // A non-empty plain text shows that the RTF from the announcement row was read and
                // rendered.
                QVERIFY(!announcement->richEdit()->toPlainText().trimmed().isEmpty());
                QTest::mouseClick(announcement->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
            });
        }
        // BitBtn1 confirms the dialog; the same name is the close button of the announcement
        // window.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    // N2 is the "Авторизация" item; control comes back here after the dialog and any announcement
    // are answered.
    m_program->mainWindow()->findChild<QAction *>(QStringLiteral("N2"))->trigger();
}

void MainWindowTest::chooseNetwork(int net)
{
    answerNextModal([net](QWidget *modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("Выбор сети"));
        // It always opens on the Internet, whichever profile is in use.
        QVERIFY(modal->findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item0"))->isChecked());
        // Builds the object name from the index, e.g. net 0 gives RadioGroup1Item0, the Internet
        // button checked above.
        modal->findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item%1").arg(net))->setChecked(true);
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    // N157 is "Выбор сети"; its dialog is answered by the callback above from within this trigger.
    m_program->mainWindow()->findChild<QAction *>(QStringLiteral("N157"))->trigger();
}

void MainWindowTest::startWithUnreachableServerThenChooseNetwork()
{
    // init has already made a session on the default profile; cleanup closes it so that only one
    // program session exists at a time.
    cleanup();
    m_testMode = std::make_unique<TestMode>();
    // The extra argument makes the session start on the intranet profile, which here fails to
    // connect at start-up.
    m_program = std::make_unique<ProgramSession>(TestServer::signInProfiles(QString::fromLatin1(database), NetIntranet));
    TFormMainSC *window = m_program->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QStringList errors = m_testMode->messages.texts(MessageSink::Kind::Error);
    QCOMPARE(errors.size(), 2); // the connection, then the permissions that could not load
    // Only the first error's opening is fixed; the second, for the permissions, is counted but not
    // read.
    QVERIFY(errors[0].startsWith(QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason")));
    QCOMPARE(lampState(window), QStringLiteral("red"));
    // While disconnected the network choice and sign-in stay usable so the user can recover; N7
    // and N102 need a signed-in session.
    QVERIFY(enabled("N157") && enabled("N2") && !enabled("N7") && !enabled("N102"));
    QCOMPARE(window->statusPanelText(0), QStringLiteral("Не авторизованный пользователь"));

    chooseNetwork(NetIntranet);
    QCOMPARE(lampState(window), QStringLiteral("green"));
    QVERIFY(m_program->dataModule()->isConnected());
    // Reconnecting does not sign anyone in: userID stays -1 and the status panel still reads as
    // signed out.
    QCOMPARE(m_program->dataModule()->userID, -1);
    QVERIFY(!enabled("N7"));
    QCOMPARE(window->statusPanelText(0), QStringLiteral("Не авторизованный пользователь"));
}

void MainWindowTest::menuHasEveryItem()
{
    TFormMainSC *window = m_program->mainWindow();
    QCOMPARE(window->windowTitle(),
             QStringLiteral("Образовательный центр \"Кевран\".  Автоматизированное рабочее место школьного координатора"));
    // The menu bar as the user meets it: each top-level menu, then its items, in order.
    const auto line = [](QAction *action, bool topLevel) {
        // One line per action, e.g. "    N2 | Авторизация | Начать сеанс … | shown"; items are
        // indented four spaces, and a hidden action ends in "hidden", which the written side never
        // has.
        return QStringLiteral("%1%2 | %3 | %4 | %5")
            .arg(topLevel ? QString() : QStringLiteral("    "), action->objectName(),
                 action->isSeparator() ? QStringLiteral("-") : action->text(), action->statusTip(),
                 action->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    };
    QStringList built;
    for (QAction *menu : window->menuBar()->actions()) {
        built << line(menu, true);
        // Every bar action must carry a menu, else the loop below would read a null pointer.
        QVERIFY2(menu->menu(), qPrintable(menu->objectName()));
        for (QAction *item : menu->menu()->actions()) {
            // A submenu inside a menu would have no place in writtenMenu, so it fails here.
            QVERIFY2(!item->menu(), qPrintable(item->objectName())); // no deeper nesting
            built << line(item, false);
        }
    }
    QStringList written;
    for (const WrittenMenuItem &item : writtenMenu) {
        written << QStringLiteral("%1%2 | %3 | %4 | shown")
                       .arg(item.topLevel ? QString() : QStringLiteral("    "), QString::fromLatin1(item.id),
                            QString::fromUtf8(item.caption), QString::fromUtf8(item.hint));
    }
    // QCOMPARE of two string lists reports the first entry that differs, so a changed caption or
    // hint shows with its identifier.
    QCOMPARE(built, written);
    // Alt+Z opens sign-in and Alt+X ends the work; other items carry no shortcut that this test
    // checks.
    QCOMPARE(window->findChild<QAction *>(QStringLiteral("N2"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Z));
    QCOMPARE(window->findChild<QAction *>(QStringLiteral("N3"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    // The lookup is case sensitive and returns null for an unknown identifier, which the
    // permission rows "n11" and "N999" rely on.
    QVERIFY(!TFormMainSC::FindMnuItem(window->menuBar(), QStringLiteral("n11")));
    QVERIFY(!TFormMainSC::FindMnuItem(window->menuBar(), QStringLiteral("N999")));
    QCOMPARE(lampState(window), QStringLiteral("green"));
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("Panel1Text"))->text().endsWith(QStringLiteral("2026, v.3.0")));
}

void MainWindowTest::signedOutMenu()
{
    // The items usable while signed out; signedOutMenu requires every other item in writtenMenu to
    // be off.
    const QStringList usable = {"N1", "N2", "N146", "N10", "N157", "N3", "N22", "onLine1", "N137", "N139"};
    for (const WrittenMenuItem &item : writtenMenu)
        QVERIFY2(enabled(item.id) == usable.contains(QString::fromLatin1(item.id)), item.id);
}

void MainWindowTest::permissions_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("disabledSignedIn");
    QTest::addColumn<QStringList>("disabledSignedOut");
    // "rows" is the VALUES list without the role column; the last two columns list the items that
    // must be off signed in and signed out, and only the listed items are checked signed out.
    QTest::newRow("empty table") << "" << QStringList{} << QStringList{"N7"};
    // Permission 0 switches an item off both signed in and signed out.
    QTest::newRow("update switched off") << "('N11',0)" << QStringList{"N11"} << QStringList{"N11"};
    QTest::newRow("whole participants menu") << "('N4',0)" << QStringList{"N4"} << QStringList{"N4"};
    QTest::newRow("sign-in switched off") << "('N2',0)" << QStringList{"N2"} << QStringList{"N2"};
    // The table's identifier must match the action name exactly; a lower-case one switches nothing
    // off.
    QTest::newRow("other case changes nothing") << "('n11',0)" << QStringList{} << QStringList{};
    // A row for an item the menu lacks is passed over and does not stop the rows after it; N13 is
    // off signed in by its row.
    QTest::newRow("unknown item skipped") << "('N999',0),('N13',0)" << QStringList{"N13"} << QStringList{};
    // Only 0 switches off: values 1 and 2 leave the items as they would be with no row.
    QTest::newRow("1 and 2 change nothing") << "('N13',1),('N14',2)" << QStringList{} << QStringList{};
    // A row cannot turn on an item that signing out turns off: N7 stays off signed out even with
    // permission 1.
    QTest::newRow("cannot enable") << "('N7',1)" << QStringList{} << QStringList{"N7"};
}

void MainWindowTest::permissions()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, disabledSignedIn);
    QFETCH(QStringList, disabledSignedOut);
    if (!rows.isEmpty()) {
        // Adds the role to every tuple, e.g. "('N13',1),('N14',2)" becomes
        // "('N13',1,7),('N14',2,7)"; the data rows contain no other ")".
        sql(QStringLiteral("INSERT INTO `tav_permissionuser` (`MenuItem`,`permission`,`roleID`) VALUES ")
            + QString(rows).replace(QStringLiteral(")"), QStringLiteral(",7)")));
    }
    TFormMainSC *window = m_program->mainWindow();
    // enableMenu(false) puts the menu in its signed-out state, reading the rows inserted just
    // above.
    window->enableMenu(false);
    for (const QString &id : disabledSignedOut)
        QVERIFY2(!enabled(id.toLatin1().constData()), qPrintable(id));

    window->enableMenu(true);
    // Signed in, every item is checked, not only the listed ones, so an item switched off by
    // mistake also fails.
    for (const WrittenMenuItem &item : writtenMenu) {
        const bool off = disabledSignedIn.contains(QString::fromLatin1(item.id));
        QVERIFY2(enabled(item.id) == !off, item.id);
    }
    // Applying the rows, including the unknown N999, must show no message.
    QVERIFY(m_testMode->messages.messages.isEmpty());
}

void MainWindowTest::permissionRowsGovernTheMenuAndEveryOpener()
{
    // The rows of the coordinators' role, read at every change of the session, decide what may
    // be used: the menu, the window a menu item opens, and the sign-in dialog's network button,
    // which opens the window of "Выбор сети". Rows of other roles change nothing here.
    TFormMainSC *window = m_program->mainWindow();
    // Held as a reference and read after each Permission() call below, so it reflects the latest
    // reading of the rows.
    const MenuPermissions &permissions = window->permissions();
    // Plain QWidget factories for the two window classes, so that opening them builds no real form
    // and needs no data.
    for (const char *windowClass : {"TFormStudentSize", "TFormChangeClassStudy"})
        window->registerChildWindow(QString::fromLatin1(windowClass), [](QWidget *parent) { return new QWidget(parent); });
    // Opens the sign-in dialog, reads whether SpeedButton1 is on and leaves by BitBtn2; the result
    // is read after trigger() returns because the dialog runs modally inside it.
    const auto networkButtonEnabled = [&] {
        bool enabledThere = false;
        answerNextModal([&](QWidget *modal) {
            enabledThere = modal->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->isEnabled();
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
        });
        window->findChild<QAction *>(QStringLiteral("N2"))->trigger();
        return enabledThere;
    };
    // Role 7 loses N14, N30 and N157; N16 is switched off only for roles 4, 11 and 1, so it must
    // stay on for the coordinator.
    sql(QStringLiteral("INSERT INTO `tav_permissionuser` (`MenuItem`,`permission`,`roleID`) VALUES "
                       "('N14',0,7),('N30',0,7),('N157',0,7),('N16',0,4),('N16',0,11),('N16',0,1)"));
    window->enableMenu(false);
    // The row for N157 takes effect while signed out too, both in the menu and on the dialog's
    // button.
    QVERIFY(!enabled("N157"));
    QVERIFY(!networkButtonEnabled());

    signIn(QStringLiteral("anna@test.ru"), coordinatorPassword, false);
    QVERIFY(!enabled("N14") && !enabled("N30") && !enabled("N157"));
    QVERIFY(enabled("N16") && enabled("N36") && enabled("N13"));
    // N14 opens TFormStudentSize, so its row also forbids that window to any other opener.
    QVERIFY(!permissions.allowsWindow(QStringLiteral("TFormStudentSize")));
    // N36 repeats N30 in the menu "Участники": the window still opens from there.
    QVERIFY(permissions.allowsWindow(QStringLiteral("TFormChangeClassStudy")));
    // Opens TFormChangeClassStudy through N36, giving the first of the child windows counted
    // below.
    window->findChild<QAction *>(QStringLiteral("N36"))->trigger();
    QCOMPARE(window->mdiArea()->subWindowList().size(), 1);
    QVERIFY(!networkButtonEnabled());

    // Rows taken away bring their items back at the next reading; a menu switched off keeps
    // every item in it from opening anything, though the items themselves stay on.
    sql(QStringLiteral("DELETE FROM `tav_permissionuser` WHERE `roleID`=7"));
    sql(QStringLiteral("INSERT INTO `tav_permissionuser` (`MenuItem`,`permission`,`roleID`) VALUES ('N7',0,7)"));
    // Permission() reads the rows again; the change takes effect only at this call.
    window->Permission();
    QVERIFY(enabled("N14") && enabled("N30") && enabled("N157") && !enabled("N7"));
    QVERIFY(networkButtonEnabled());
    // N7 is the "ОО" menu that holds N14: the item stays enabled, but permissions refuse it, so
    // the trigger below opens nothing and the count stays at 1.
    QVERIFY(!permissions.allows(QStringLiteral("N14")));
    window->findChild<QAction *>(QStringLiteral("N14"))->trigger();
    QCOMPARE(window->mdiArea()->subWindowList().size(), 1);

    sql(QStringLiteral("DELETE FROM `tav_permissionuser` WHERE `roleID`=7"));
    window->Permission();
    // With no rows left N14 is allowed again, and its trigger adds a second child window.
    QVERIFY(permissions.allows(QStringLiteral("N14")));
    window->findChild<QAction *>(QStringLiteral("N14"))->trigger();
    QCOMPARE(window->mdiArea()->subWindowList().size(), 2);
    // Refused openings give no message either.
    QVERIFY(m_testMode->messages.messages.isEmpty());
}

void MainWindowTest::signInThroughDialog_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");
    // Success expects no error text; each failing row expects exactly that one error message.
    QTest::newRow("success") << "anna@test.ru" << coordinatorPassword << "";
    QTest::newRow("wrong password") << "anna@test.ru" << "x" << "Не верный пароль или учетная запись заблокирована";
    QTest::newRow("unknown login") << "ghost@test.ru" << coordinatorPassword << "Не верный логин";
    QTest::newRow("empty fields") << "" << "" << "Не верный логин";
    // A login full of quote characters must be treated as an unknown login; signInThroughDialog
    // then checks that `tav_users` still answers a query.
    QTest::newRow("quotes") << "'\"; DROP TABLE tav_users; --" << "'" << "Не верный логин";
}

void MainWindowTest::signInThroughDialog()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, error);
    // An active announcement for role 7, so a successful sign-in opens it; the backslashes are
    // escaped twice, e.g. "\\\\''c2" in the source is \\''c2 in the statement and is stored as
    // \'c2, an RTF hex escape.
    sql(QStringLiteral("INSERT INTO `tav_advertisement1` (`roleID`,`isActive`,`BodyAdv`,`ColorCanvas`) VALUES "
                       "(7,1,'{\\\\rtf1\\\\ansi\\\\ansicpg1251 \\\\''c2\\\\''ed\\\\''e8\\\\''ec\\\\''e0\\\\''ed\\\\''e8\\\\''e5!}',15794175)"));
    TFormMainSC *window = m_program->mainWindow();
    // The announcement is only expected when the sign-in succeeds.
    signIn(login, password, error.isEmpty());
    TDataSC *dm = m_program->dataModule();
    if (error.isEmpty()) {
        QVERIFY(m_testMode->messages.messages.isEmpty());
        QCOMPARE(window->statusPanelText(0), QStringLiteral("ШK: Сидорова Анна Ивановна"));
        // The letter after "Ш" must be the Latin K, which looks the same as the Cyrillic one, so
        // the text comparison above alone would not show which was used.
        QCOMPARE(window->statusPanelText(0).at(1), QLatin1Char('K')); // Latin K
        QCOMPARE(dm->userID, 910001);
        // The school comes from the coordinator's row in `tav_users`.
        QCOMPARE(dm->schoolID, 5);
        QVERIFY(enabled("N7") && enabled("N16"));
    } else {
        // Exactly one error, with exactly this text.
        QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Error), QStringList{error});
        QCOMPARE(window->statusPanelText(0), QStringLiteral("Не авторизованный пользователь"));
        // A failed sign-in leaves the session signed out and the school-bound menu off.
        QCOMPARE(dm->userID, -1);
        QVERIFY(!enabled("N7"));
    }
    // Fails if `tav_users` no longer exists after the row with quotes.
    sql(QStringLiteral("SELECT COUNT(*) FROM `tav_users`")); // the table is still there
}

void MainWindowTest::signInClosesPreviousSessionWindows()
{
    TFormMainSC *window = m_program->mainWindow();
    window->registerChildWindow(QStringLiteral("TFormStudentSize"), [](QWidget *parent) { return new QWidget(parent); });
    signIn(QStringLiteral("anna@test.ru"), coordinatorPassword, false);
    window->findChild<QAction *>(QStringLiteral("N14"))->trigger();
    QCOMPARE(window->mdiArea()->subWindowList().size(), 1);

    // The login is unknown, yet the windows of the earlier session still close: the sign-in closes
    // them before it checks the new login.
    signIn(QStringLiteral("ghost@test.ru"), coordinatorPassword, false);
    // Waits while events run, since the closed sub-window leaves the list only after that.
    QTRY_COMPARE(window->mdiArea()->subWindowList().size(), 0);
}

void MainWindowTest::unsavedCountsKeepTheSessionTheyWereOpenedIn()
{
    TFormMainSC *window = m_program->mainWindow();
    TDataSC *dm = m_program->dataModule();
    // Clears the rows of schools 0 and 5 so the GROUP_CONCAT below sees only what this test's save
    // writes.
    sql(QStringLiteral("DELETE FROM `tav_studentsize` WHERE `schoolID` IN (0, 5)"));
    signIn(QStringLiteral("anna@test.ru"), coordinatorPassword, false);
    window->findChild<QAction *>(QStringLiteral("N14"))->trigger();
    QCOMPARE(window->mdiArea()->subWindowList().size(), 1);
    auto *counts = qobject_cast<TFormStudentSize *>(window->mdiArea()->subWindowList().first()->widget());
    QVERIFY(counts);
    // SpeedButton1Click changes the counts without saving, so closing the window asks first.
    counts->SpeedButton1Click();
    QVERIFY(counts->isModified());

    // "Отмена" to closing without saving: the new sign-in does not happen, the window keeps the
    // session it was opened in, and its save writes the school it shows.
    m_testMode->messages.clear();
    // The reply to the question about closing without saving is "no", which must keep the window
    // and cancel the sign-in.
    m_testMode->messages.answers = {false};
    signIn(QStringLiteral("ghost@test.ru"), coordinatorPassword, false);
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Information),
             QStringList{QStringLiteral("Вход не выполнен: не все окна закрыты.\n\r"
                                        "Сохраните или отмените изменения в открытых окнах и повторите вход.")});
    QVERIFY(m_testMode->messages.texts(MessageSink::Kind::Error).isEmpty());
    // The earlier session stays in force: same school and user, one window open.
    QCOMPARE(dm->schoolID, 5);
    QCOMPARE(dm->userID, 910001);
    QCOMPARE(window->mdiArea()->subWindowList().size(), 1);
    // The same with a network choice.
    m_testMode->messages.answers = {false};
    // The network choice asks the same question and, answered "no", keeps the window and the
    // school too.
    chooseNetwork(0);
    QCOMPARE(window->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(dm->schoolID, 5);
    // Saving from the kept window must write its own school: the concatenation of schoolIDs 0 and
    // 5 is exactly "5", one row and none for 0.
    QTest::mouseClick(counts->saveButton(), Qt::LeftButton);
    QSqlQuery rows(TestServer::admin(QString::fromLatin1(database)));
    QVERIFY(rows.exec(QStringLiteral("SELECT GROUP_CONCAT(`schoolID`) FROM `tav_studentsize` WHERE `schoolID` IN (0, 5)")));
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toString(), QStringLiteral("5"));

    // Once the window may close, the sign-in goes ahead and the window is gone.
    counts->SpeedButton1Click();
    m_testMode->messages.answers = {true};
    signIn(QStringLiteral("ghost@test.ru"), coordinatorPassword, false);
    QTRY_COMPARE(window->mdiArea()->subWindowList().size(), 0);
    // The ghost sign-in goes ahead and fails, leaving the program signed out.
    QCOMPARE(dm->userID, -1);
}

void MainWindowTest::successReportClosesWithSessionAndProgram()
{
    TFormMainSC *window = m_program->mainWindow();
    signIn(QStringLiteral("anna@test.ru"), coordinatorPassword, false);
    window->findChild<QAction *>(QStringLiteral("N37"))->trigger();
    // N37 opens a separate top-level window owned by the main window rather than an MDI child; the
    // QPointer becomes null once it is deleted.
    QPointer<QWidget> report = window->findChild<QWidget *>(QStringLiteral("FormPrizeWinner01"));
    QVERIFY(report);
    QVERIFY(report->isWindow());
    QCOMPARE(report->parentWidget(), window); // owned by the main window
    QVERIFY(report->isVisible());
    // Chosen again, the menu item brings the same window forward.
    window->findChild<QAction *>(QStringLiteral("N37"))->trigger();
    // A second trigger must not create another FormPrizeWinner01.
    QCOMPARE(window->findChildren<QWidget *>(QStringLiteral("FormPrizeWinner01")).size(), 1);
    // A new sign-in closes it with the child windows.
    signIn(QStringLiteral("ghost@test.ru"), coordinatorPassword, false);
    // Sign-in closes this window along with the MDI children; the QPointer turning null shows it
    // was deleted.
    QTRY_VERIFY(!report);

    // Closing the main window closes it too: nothing is left to keep the program running.
    signIn(QStringLiteral("anna@test.ru"), coordinatorPassword, false);
    window->findChild<QAction *>(QStringLiteral("N37"))->trigger();
    report = window->findChild<QWidget *>(QStringLiteral("FormPrizeWinner01"));
    QVERIFY(report && report->isVisible());
    // N3 ends the work; the report must be deleted and the main window hidden.
    window->findChild<QAction *>(QStringLiteral("N3"))->trigger();
    QTRY_VERIFY(!report);
    QVERIFY(!window->isVisible());
}

// The list windows a coordinator reported at 1280x1024 with the demo rows: no grid needs
// sideways scrolling. KEVRAN_SHOTS=<folder> keeps a picture of each for a look by eye.
void MainWindowTest::listWindowsKeepEveryColumnInSight()
{
    TFormMainSC *window = m_program->mainWindow();
    window->resize(1280, 1024);
    // Signs in with an account from the demo rows, which fill the lists these windows show.
    signIn(QStringLiteral("koordinator@school1.demo"), QStringLiteral("Demo2026!"), false);
    QVERIFY(enabled("N16"));
    const QString shots = qEnvironmentVariable("KEVRAN_SHOTS");
    QStringList cut;
    // The list windows checked, each opened alone and closed again before the next.
    for (const char *id : {"N46", "N24", "N20", "N29", "N18", "N19", "N47", "N16", "N54"}) {
        QAction *action = window->findChild<QAction *>(QString::fromLatin1(id));
        QVERIFY2(action && action->isEnabled(), id);
        action->trigger();
        // Waits for the sub-window to become active before reading it.
        QTRY_VERIFY(window->mdiArea()->activeSubWindow());
        QMdiSubWindow *sub = window->mdiArea()->activeSubWindow();
        // Search windows list nothing until asked: a common letter finds the demo pupils.
        auto *search = sub->findChild<QLineEdit *>(QStringLiteral("EditSurName"));
        if (!search)
            search = sub->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        auto *find = sub->findChild<QPushButton *>(QStringLiteral("BitBtn2"));
        if (search && find) {
            search->setText(QStringLiteral("о"));
            // The search is clicked only when its button is on, so windows that disable it are
            // checked as they open.
            if (find->isEnabled())
                find->click();
        }
        // The rows are read inside the click; the grids lay them out once their posted events run.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (QTableView *grid : sub->findChildren<QTableView *>()) {
            // Hidden or empty grids lay out no rows, so their scroll bar says nothing about the
            // columns.
            if (!grid->isVisible() || grid->model()->rowCount() == 0)
                continue;
            // Sideways scrolling only where even the widths as stated do not fit the window.
            if (grid->horizontalScrollBar()->maximum() > 0 && !grid->property("columnsAtStatedWidths").toBool())
                cut << QString::fromLatin1(id) + QLatin1Char('/') + grid->objectName();
        }
        // Pictures are written only when KEVRAN_SHOTS names a folder, one file per menu
        // identifier.
        if (!shots.isEmpty())
            window->grab().save(shots + QLatin1Char('/') + QString::fromLatin1(id) + QStringLiteral(".png"));
        // No reply queued by this window carries over into closing it or into the next window.
        m_testMode->messages.answers.clear();
        window->mdiArea()->closeAllSubWindows();
        QTRY_VERIFY(window->mdiArea()->subWindowList().isEmpty());
    }
    // Fails once, after all windows, listing every window and grid that needed sideways scrolling.
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("sideways scrolling in: ") + cut.join(QStringLiteral(", "))));
}

void MainWindowTest::commandTwiceOpensTwoWindows()
{
    TFormMainSC *window = m_program->mainWindow();
    int created = 0;
    // Each created window gets its own title, "Окно 1" then "Окно 2", so the two can be told
    // apart.
    window->registerChildWindow(QStringLiteral("TFormStudentSize"), [&created](QWidget *parent) {
        auto *child = new QWidget(parent);
        child->setWindowTitle(QStringLiteral("Окно %1").arg(++created));
        return child;
    });
    signIn(QStringLiteral("anna@test.ru"), coordinatorPassword, false);
    window->findChild<QAction *>(QStringLiteral("N14"))->trigger();
    window->findChild<QAction *>(QStringLiteral("N14"))->trigger();
    // The same command twice gives two windows rather than bringing the first forward.
    QCOMPARE(window->mdiArea()->subWindowList().size(), 2);

    // N133Click is the "Горизонтально" item.
    window->N133Click(); // one above the other, each the full width
    const auto subs = window->mdiArea()->subWindowList();
    QCOMPARE(subs[0]->width(), window->mdiArea()->viewport()->width());
    QVERIFY(subs[1]->y() >= subs[0]->y() + subs[0]->height());

    // N135Click, "Минимизировать все", minimizes without closing: both windows are still in the
    // list.
    window->N135Click();
    for (QMdiSubWindow *sub : window->mdiArea()->subWindowList())
        QVERIFY(sub->isMinimized());

    // N136 closes every child window; the list empties only after events run.
    window->findChild<QAction *>(QStringLiteral("N136"))->trigger();
    QTRY_COMPARE(window->mdiArea()->subWindowList().size(), 0);
}

void MainWindowTest::networkChoiceClosesChildWindowsAndReconnects()
{
    TFormMainSC *window = m_program->mainWindow();
    window->registerChildWindow(QStringLiteral("TFormStudentSize"), [](QWidget *parent) { return new QWidget(parent); });
    signIn(QStringLiteral("anna@test.ru"), coordinatorPassword, false);
    window->findChild<QAction *>(QStringLiteral("N14"))->trigger();
    QCOMPARE(window->mdiArea()->subWindowList().size(), 1);
    // Counts connectionChanged emissions from here on.
    QSignalSpy lamp(m_program->dataModule(), &TDataSC::connectionChanged);

    chooseNetwork(NetInternet); // the profile in use: closed and opened again
    QTRY_COMPARE(window->mdiArea()->subWindowList().size(), 0);
    // Two emissions, one for closing the connection and one for opening it again.
    QCOMPARE(lamp.size(), 2);
    // Reconnecting keeps the signed-in user and the menu of the session.
    QCOMPARE(m_program->dataModule()->userID, 910001); // the session stays
    QVERIFY(enabled("N7"));
}

void MainWindowTest::hintLineFollowsHints()
{
    TFormMainSC *window = m_program->mainWindow();
    // Panel 1 starts with this hint before the pointer has entered the status bar.
    QCOMPARE(window->statusPanelText(1), QStringLiteral("Здесь будут размещаться краткие подсказки"));
    auto *statusBar = window->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    // An enter event on the status bar, with the same local, scene and global point, puts the
    // bar's own hint in panel 1.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(statusBar, &enter);
    QCOMPARE(window->statusPanelText(1), QStringLiteral("Строка статуса"));

    QAction *n13 = window->findChild<QAction *>(QStringLiteral("N13"));
    // showStatusText sends a status tip event to the window, the path a hovered menu item takes.
    n13->showStatusText(window);
    QCOMPARE(window->statusPanelText(1), QStringLiteral("Просмотр и редактирование реквизитов образовательной организации"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(statusBar, &leave);
    // Leaving the status bar empties panel 1 rather than restoring the first hint.
    QCOMPARE(window->statusPanelText(1), QString());
}

void MainWindowTest::logoIsCentredOnTheWindow()
{
    TFormMainSC *window = m_program->mainWindow();
    window->showNormal();
    // Odd sizes make the centre offsets odd, so the integer halving in the expected position is
    // exercised.
    window->resize(1201, 801);
    auto *logo = window->findChild<QLabel *>(QStringLiteral("Image2"));
    QTRY_COMPARE(window->size(), QSize(1201, 801));
    // The logo keeps its own size whatever the window size.
    QCOMPARE(logo->size(), QSize(560, 464));
    // Centred on the window's frame geometry, e.g. a frame 1201 wide gives x = (1201 − 560) / 2 =
    // 320.
    QTRY_COMPARE(logo->pos(), QPoint((window->frameGeometry().width() - 560) / 2,
                                     (window->frameGeometry().height() - 464) / 2));
    window->resize(500, 400); // smaller than the picture: halves round toward zero
    QTRY_COMPARE(window->size(), QSize(500, 400));
    // Both differences are negative here, e.g. (500 − 560) / 2 = −30, so the logo hangs over the
    // edges equally.
    QTRY_COMPARE(logo->pos(), QPoint((window->frameGeometry().width() - 560) / 2,
                                     (window->frameGeometry().height() - 464) / 2));
}

void MainWindowTest::lostConnectionTurnsLampRedAndNetworkChoiceReconnects()
{
    TFormMainSC *window = m_program->mainWindow();
    // Drops the program's idle connection before the sign-in tries to use it.
    ConnectionKiller(*m_program->dataModule()).killNow(); // the server drops the idle connection

    signIn(QStringLiteral("anna@test.ru"), coordinatorPassword, false);
    // The lost connection gives one error and no sign-in.
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Error).size(), 1);
    QCOMPARE(lampState(window), QStringLiteral("red"));
    QVERIFY(!m_program->dataModule()->isConnected());

    // Choosing the same network reopens the connection and turns the lamp green.
    chooseNetwork(NetInternet);
    QCOMPARE(lampState(window), QStringLiteral("green"));
    m_testMode->messages.clear();
    // After the reconnect the same sign-in succeeds with no message.
    signIn(QStringLiteral("anna@test.ru"), coordinatorPassword, false);
    QVERIFY(m_testMode->messages.messages.isEmpty());
    QCOMPARE(m_program->dataModule()->userID, 910001);
}

void MainWindowTest::everyMenuItemDoesSomething()
{
    // Every item has a handler of the main window, a registered command or a registered window.
    TFormMainSC *window = m_program->mainWindow();
    QStringList missing;
    for (const WrittenMenuItem &item : writtenMenu) {
        // Bar menus and separators open nothing themselves, so only items are checked.
        if (item.topLevel || QLatin1String(item.caption) == QLatin1String("-"))
            continue;
        const QString id = QString::fromLatin1(item.id);
        // handlesMenuItem covers each of the three kinds of handler named above.
        if (!window->handlesMenuItem(id))
            missing << id;
    }
    // Lists every item without a handler in one failure.
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("nothing registered for: ") + missing.join(u' ')));
}

void MainWindowTest::longHintNeverWidensTheWindow()
{
    TFormMainSC *window = m_program->mainWindow();
    window->showNormal();
    window->resize(1280, 800);
    QTRY_COMPARE(window->size(), QSize(1280, 800));
    // The width to keep, read after the resize has taken effect.
    const int width = window->width();
    QAction *longest = nullptr;
    // Picks the action with the longest statusTip among every action the window owns, so the hint
    // is longer than any real one.
    for (QAction *action : window->findChildren<QAction *>()) {
        if (!longest || action->statusTip().size() > longest->statusTip().size())
            longest = action;
    }
    // Three copies of the longest hint, joined by spaces, to be wider than any window.
    const QString hint = longest->statusTip() + QStringLiteral(" ") + longest->statusTip() + QStringLiteral(" ") + longest->statusTip();
    QStatusTipEvent tip(hint);
    // Sent straight to the window, the same event a hovered item sends.
    QCoreApplication::sendEvent(window, &tip);
    // Whatever the hint set off (a layout request, a new geometry) has been handled here.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(window->width(), width);
    QCOMPARE(window->statusPanelText(1), hint); // the whole hint is kept, only its drawing is cut
    auto *panel = window->findChild<ElidedLabel *>(QStringLiteral("StatusPanel1"));
    QVERIFY(panel);
    // Panel 1 draws the hint cut with an ellipsis, U+2026.
    QVERIFY(panel->shownText().endsWith(QChar(0x2026)));
    QVERIFY(panel->geometry().right() <= window->width());
    auto *lamp = window->findChild<QLabel *>(QStringLiteral("Image1"));
    // The lamp's right edge, mapped into window coordinates, must not pass the window's width.
    QVERIFY(lamp->mapTo(window, QPoint(lamp->width(), 0)).x() <= window->width());
}

void MainWindowTest::childWindowsOpenAtTheirSizeInsideTheClientArea()
{
    TFormMainSC *window = m_program->mainWindow();
    // Signs in through SignIn::attempt instead of the dialog, so the menu is switched to its
    // signed-in state by hand next.
    QVERIFY(SignIn::attempt(*m_program->dataModule(), QStringLiteral("anna@test.ru"), coordinatorPassword)
            == SignIn::Result::Success);
    window->enableMenu(true);
    window->showNormal();
    // Large enough that no window needs to shrink to fit.
    window->resize(2600, 1700); // room for the full sizes
    QTRY_COMPARE(window->size(), QSize(2600, 1700));
    QWidget *area = window->mdiArea()->viewport();

    // The list's own size scaled by its font; the credential windows at a size that shows them.
    window->findChild<QAction *>(QStringLiteral("N16"))->trigger();
    QWidget *list = window->mdiArea()->subWindowList().last()->widget();
    // The list opens at 932 by 649 scaled by its font through Widgets::scaled.
    QCOMPARE(list->size(), QSize(Widgets::scaled(list, 932), Widgets::scaled(list, 649)));
    window->findChild<QAction *>(QStringLiteral("N47"))->trigger();
    window->findChild<QAction *>(QStringLiteral("PIN1"))->trigger();
    const auto opened = window->mdiArea()->subWindowList();
    // Each window opens at another position, so no title bar hides another.
    QVERIFY(opened[0]->pos() != opened[1]->pos() && opened[1]->pos() != opened[2]->pos()); // each title bar shows
    for (QMdiSubWindow *sub : opened) {
        // Each opened window, the list and the credential windows, is at least 800 by 500 scaled,
        // and lies inside the area's viewport.
        QVERIFY2(sub->widget()->width() >= Widgets::scaled(sub->widget(), 800), qPrintable(sub->windowTitle()));
        QVERIFY2(sub->widget()->height() >= Widgets::scaled(sub->widget(), 500), qPrintable(sub->windowTitle()));
        QVERIFY2(area->rect().contains(sub->geometry()), qPrintable(sub->windowTitle()));
    }

    // On a small main window every further window still lies wholly inside the client area.
    window->N136Click();
    QTRY_VERIFY(window->mdiArea()->subWindowList().isEmpty());
    window->resize(1280, 800);
    QTRY_COMPARE(window->size(), QSize(1280, 800));
    // N16 is opened twice, so six windows are expected; each must still lie inside the viewport.
    for (const char *id : {"N16", "N47", "PIN1", "N16", "N18", "N17"})
        window->findChild<QAction *>(QString::fromLatin1(id))->trigger();
    const auto subs = window->mdiArea()->subWindowList();
    QCOMPARE(subs.size(), 6);
    for (QMdiSubWindow *sub : subs)
        QVERIFY2(area->rect().contains(sub->geometry()),
                 qPrintable(sub->windowTitle() + QStringLiteral(" %1,%2 %3x%4 in %5x%6")
                                .arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                                .arg(area->width()).arg(area->height())));
}

void MainWindowTest::standardButtonsSpeakRussian()
{
    // Installs the translations the program uses, without which the standard buttons keep their
    // English texts.
    QVERIFY(Translations::install());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Вопрос"), QStringLiteral("Продолжить?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The mnemonic "&" is removed before comparing, since translations may place it anywhere in
    // the text.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Да"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Нет"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Отмена"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Close);
    QCOMPARE(buttons.button(QDialogButtonBox::Close)->text().remove(u'&'), QStringLiteral("Закрыть"));
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
