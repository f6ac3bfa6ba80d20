/*
 * Drives the school's windows offscreen against a test database server, checking both what the
 * widgets show and the rows written to the tables. initTestCase builds the database and one shared
 * data module with a fixed user and school. init gives each test a fresh TestMode, whose message
 * record the tests read and whose queued answers reply to yes/no questions. The sql and scalar
 * helpers go around the windows through the admin connection to seed or read tables. Modal dialogs
 * are answered by callbacks registered with answerNextModal before the action that opens them. All
 * tests share one database, so most first delete or insert the rows they depend on.
 */
#include "GridTyping.h"
#include "NumberInputs.h"
#include "TestMode.h"
#include "TestServer.h"
#include "app/Application.h"
#include "app/UnitMainSC.h"
#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "data/SignIn.h"
#include "export/XlsxReader.h"
#include "school/ChartPanel.h"
#include "school/UnitBestClass.h"
#include "school/UnitChangeClassStudy.h"
#include "school/UnitListSchoolAdminEdit.h"
#include "school/UnitSchoolSubject.h"
#include "school/UnitScoolPartApp.h"
#include "school/UnitStudentSize.h"
#include "school/UnitStudentSizeReg.h"
#include "ui/GridModel.h"
#include "ui/LookupCombo.h"

#include <QAbstractButton>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "PrivateFilesCheck.h"
#include <QToolButton>

using Kind = MessageSink::Kind;

// The school's windows offscreen over the real server, driven through their controls.
class SchoolWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void menuOpensEveryWindowWithRows();
    void requisitesDialogChecksAndStores();
    void countsEditedPromotedSavedAndClosed();
    void countTyped_data();
    void countTyped();
    void chartWindows_data();
    void chartWindows();
    void imageFolderThatCannotBeMade();
    void colourDialogCancelKeepsColour();
    void noActiveYearLeavesListsEmptyWithNote();
    void bestClassSortsByNumberAndExports();
    void classChangeGroupAndTransfer();

private:
    // Runs a statement on the admin connection. On failure QVERIFY2 marks the test failed with the
    // server's error text, but it returns only from this helper, so the calling test goes on.
    void sql(const QString &text);
    QString scalar(const QString &text);
    // Tests whether any pixel, ignoring alpha, matches the colour's RGB.
    static bool hasColour(const QImage &image, const QColor &colour);

    // Recreated in init for every test, so each test starts with no recorded messages and no
    // queued answers.
    std::unique_ptr<TestMode> m_testMode;
    // Built once and shared by every test. Windows constructed directly by the tests take its raw
    // pointer, so it must outlive them.
    std::unique_ptr<TDataSC> m_dataModule;
};

void SchoolWindowsTest::initTestCase()
{
    NumberInputs::useProgramLocale();
    TestServer::createDatabase(QStringLiteral("olimp_schoolwindows"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_schoolwindows")));
    // The connection mode must switch successfully before any window reads. User 101 and school 12
    // are the identity the windows query under unless a test changes schoolID.
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->userID = 101;
    m_dataModule->schoolID = 12;
}

void SchoolWindowsTest::init()
{
    // Resetting first destroys the previous TestMode before the next one is constructed, so two
    // never exist at once.
    m_testMode.reset();
    m_testMode = std::make_unique<TestMode>();
    // Some tests switch to school 15 or 78; this puts the shared module back on 12.
    m_dataModule->schoolID = 12;
}

void SchoolWindowsTest::sql(const QString &text)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_schoolwindows")));
    QVERIFY2(query.exec(text), qPrintable(query.lastError().text()));
}

QString SchoolWindowsTest::scalar(const QString &text)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_schoolwindows")));
    // Only the first row is read, and value(0) is checked for null before converting, so a NULL is
    // not turned into an empty string.
    return query.exec(text) && query.next() ? (query.value(0).isNull() ? QStringLiteral("NULL") : query.value(0).toString())
                                            : QStringLiteral("<none>");
}

bool SchoolWindowsTest::hasColour(const QImage &image, const QColor &colour)
{
    // Only every second pixel in each direction is sampled, so a colour region one pixel wide can
    // be missed.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF))
                return true;
    return false;
}

void SchoolWindowsTest::menuOpensEveryWindowWithRows()
{
    // Uses its own session with its own data module, signed in through SignIn with the coordinator
    // account; the shared m_dataModule plays no part in this test.
    ProgramSession program(TestServer::profiles(QStringLiteral("olimp_schoolwindows")));
    QCOMPARE(SignIn::attempt(*program.dataModule(), QStringLiteral("koordinator@school1.demo"), QStringLiteral("Demo2026!")),
             SignIn::Result::Success);
    TFormMainSC *main = program.mainWindow();
    main->enableMenu(true);
    main->resize(1400, 900);
    main->show();
    // Object names of menu actions. Each trigger is expected to add exactly one MDI subwindow; the
    // count check after the loop compares against these six.
    const QStringList items = {"N14", "N31", "N44", "N45", "N30", "N32"};
    for (const QString &item : items) {
        main->findChild<QAction *>(item)->trigger();
        // Takes the newest subwindow as the one the action just opened. This relies on the action
        // appending a subwindow rather than reactivating an existing one.
        QMdiSubWindow *sub = main->mdiArea()->subWindowList().last();
        QWidget *window = sub->widget();
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        // Each window must have a table view named DBGrid1 with at least one row. The action's
        // name goes into the failure message.
        QVERIFY2(grid && grid->model()->rowCount() > 0, qPrintable(item));
        sub->showMaximized();
        QCoreApplication::sendPostedEvents(); // the picture shows the laid-out window
        window->grab().save(shotPath(item));
    }
    QCOMPARE(main->mdiArea()->subWindowList().size(), items.size());

    // "Реквизиты ОО" is a modal dialog filled from the school's record.
    QString shortName;
    // Registered before the trigger because the dialog is modal and the trigger does not return
    // until it closes. The callback reads the short name from Memo1, saves a picture, and rejects
    // so nothing is stored.
    answerNextModal([&shortName](QWidget *modal) {
        shortName = modal->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText();
        modal->grab().save(shotPath(QStringLiteral("N13")));
        static_cast<QDialog *>(modal)->reject();
    });
    main->findChild<QAction *>(QStringLiteral("N13"))->trigger();
    QCOMPARE(shortName, QStringLiteral("МБОУ «СОШ № 1 г. Красноборска»"));
    // None of the seven windows may have shown a message while opening.
    QVERIFY(m_testMode->messages.messages.isEmpty());
}

void SchoolWindowsTest::requisitesDialogChecksAndStores()
{
    m_dataModule->schoolID = 15;
    // Clearing the phone makes the dialog's phone field empty, so its placeholder is what the
    // check reads.
    sql(QStringLiteral("UPDATE tav_schools SET phone=NULL WHERE id=15"));
    // The other fields, joined with '|', are captured before editing to prove that saving leaves
    // them untouched.
    const QString before = scalar(QStringLiteral("SELECT CONCAT_WS('|',name,fullname,adress,email) FROM tav_schools WHERE id=15"));
    bool stayedOpen = false;
    QString phonePlaceholder;
    // The first click, with a name of spaces only, must be refused: the dialog stays visible with
    // focus on the name field and one error. The second click, with a real name and RadioGroup1_1
    // checked, stores the record and closes the dialog.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = static_cast<TFormListSchoolAdminEdit *>(modal);
        auto *name = dialog->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        phonePlaceholder = dialog->findChild<QLineEdit *>(QStringLiteral("Edit2"))->placeholderText()
                           + QLatin1Char('/') + dialog->findChild<QLineEdit *>(QStringLiteral("Edit2"))->text();
        name->setPlainText(QStringLiteral("   "));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        stayedOpen = dialog->isVisible() && QApplication::focusWidget() == name;
        name->setPlainText(QStringLiteral("Ильинская школа"));
        dialog->findChild<QRadioButton *>(QStringLiteral("RadioGroup1_1"))->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    // Called directly with a null sender. It returns after the modal dialog closes, so the flags
    // set in the callback are ready.
    TFormListSchoolAdminEdit::N13Click(*m_dataModule, nullptr);
    QVERIFY(stayedOpen);
    // Placeholder and text joined by '/': "Не определен" and an empty text give "Не определен/".
    QCOMPARE(phonePlaceholder, QStringLiteral("Не определен/"));
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{"Краткое наименование ОО не может быть пустым"});
    QCOMPARE(m_testMode->messages.texts(Kind::Information), QStringList{"Данные обновлены"});
    // Checking RadioGroup1_1 stores status 2. IFNULL shows that the phone stayed NULL and was not
    // saved as an empty string.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|',name,schoolstatusID,IFNULL(phone,'NULL')) FROM tav_schools WHERE id=15")),
             QStringLiteral("Ильинская школа|2|NULL"));
    // Selects the new name as a literal plus the current remaining fields, and compares that with
    // the new name plus everything after the first '|' of before. For example, before "A|F|Ad|E"
    // gives "F|Ad|E", so fullname, address and email must be unchanged.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|','Ильинская школа',fullname,adress,email) FROM tav_schools WHERE id=15")),
             QStringLiteral("Ильинская школа|") + before.section(QLatin1Char('|'), 1));
}

void SchoolWindowsTest::countsEditedPromotedSavedAndClosed()
{
    // With no stored counts, the window still presents 11 rows, all at zero.
    sql(QStringLiteral("DELETE FROM tav_studentsize WHERE schoolID=15"));
    m_dataModule->schoolID = 15;
    auto *window = new TFormStudentSize(m_dataModule.get());
    window->show();
    GridModel *model = window->model();
    QCOMPARE(model->rowCount(), 11);
    QCOMPARE(model->fieldValue(10, QStringLiteral("classSize")).toInt(), 0);
    const QModelIndex size3 = model->index(2, model->fieldColumn(QStringLiteral("classSize")));
    // Letters, empty text, a negative and an out-of-range number are each refused, with one error
    // apiece, giving the four errors checked next.
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("-1"), QStringLiteral("1e9")})
        QVERIFY(!model->setData(size3, bad));
    QCOMPARE(m_testMode->messages.texts(Kind::Error).size(), 4);
    // Refused edits must not mark the window modified.
    QVERIFY(!window->isModified());
    // Size and size hint are taken before the edit so that restyling the caption can be shown not
    // to change the button's geometry.
    const QSize buttonSize = window->saveButton()->size();
    const QSize buttonHint = window->saveButton()->sizeHint();
    QVERIFY(model->setData(size3, QStringLiteral("30")));
    QVERIFY(window->isModified());
    // The caption turns red and the button keeps its size.
    QCOMPARE(window->saveButton()->palette().color(QPalette::ButtonText), QColor(Qt::red));
    QCOMPARE(window->saveButton()->sizeHint(), buttonHint);
    // Lets pending layout events run before the size is compared, so a late resize would be
    // caught.
    QCoreApplication::processEvents();
    QCOMPARE(window->saveButton()->size(), buttonSize);
    // The chart follows the edit at once.
    QCOMPARE(window->chartPanel()->series()->barSets().at(0)->at(2), 30.0);
    // Shifts the figures one row down. The 30 typed in row 2 moves to row 3, and row 0 becomes 0.
    // The save below stores row 2 as class3 and row 3 as class4, giving "0/30".
    window->SpeedButton1Click();
    QCOMPARE(model->fieldValue(3, QStringLiteral("classSize")).toInt(), 30);
    QCOMPARE(model->fieldValue(0, QStringLiteral("classSize")).toInt(), 0);
    // Closing with unsaved figures asks; "Отмена" keeps the window.
    m_testMode->messages.answers = {false};
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_studentsize WHERE schoolID=15")), QStringLiteral("0"));
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Данные сохранены"));
    QVERIFY(window->saveButton()->palette().color(QPalette::ButtonText) != QColor(Qt::red));
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(class3,'/',class4) FROM tav_studentsize WHERE schoolID=15")),
             QStringLiteral("0/30"));
    // After saving, the messages are cleared so the check below proves that closing asks nothing.
    m_testMode->messages.clear();
    QVERIFY(window->close());
    QVERIFY(m_testMode->messages.messages.isEmpty());
}

void SchoolWindowsTest::countTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    // Each row of the shared number table gives its text. ok is true when it parses to a whole
    // number, and value is that number, or 0 when there is none.
    for (const NumberInputs::Typed &row : NumberInputs::table())
        QTest::newRow(row.name) << row.text << row.whole.has_value() << row.whole.value_or(0);
}

// A pupil count typed into its grid cell, through the editor the grid opens, over the table
// every number editor is driven through: a whole number is kept and saved; anything else,
// "12,5" included, is refused with a message and the figures stay unchanged.
void SchoolWindowsTest::countTyped()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    sql(QStringLiteral("DELETE FROM tav_studentsize WHERE schoolID=15"));
    m_dataModule->schoolID = 15;
    TFormStudentSize window(m_dataModule.get());
    // Delete-on-close is turned off so a close could never delete an object the stack will destroy
    // anyway.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    GridModel *model = window.model();
    // Types through the cell editor of row 2, which is stored as column class3 on save.
    typeIntoCell(window.grid(), model->index(2, model->fieldColumn(QStringLiteral("classSize"))), text);
    const QStringList errors = m_testMode->messages.texts(Kind::Error);
    if (ok) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
        QCOMPARE(model->fieldValue(2, QStringLiteral("classSize")).toInt(), value);
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);
        QCOMPARE(scalar(QStringLiteral("SELECT class3 FROM tav_studentsize WHERE schoolID=15")), QString::number(value));
    } else {
        // Exactly one error, and it must be the range message. The cell keeps its 0 and the window
        // stays unmodified.
        QVERIFY2(errors.size() == 1 && errors.constFirst().contains(QStringLiteral("целое число от 0 до")),
                 qPrintable(errors.join(QLatin1Char('|'))));
        QVERIFY(!window.isModified());
        QCOMPARE(model->fieldValue(2, QStringLiteral("classSize")).toInt(), 0);
    }
}

void SchoolWindowsTest::chartWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("fileBase");
    QTest::addColumn<int>("seriesCount");
    // Columns: window class to build, the base of the saved image names, and the expected number
    // of bar sets. Only the counts window has two.
    QTest::newRow("counts") << "TFormStudentSize" << "Численность ОО " << 2;
    QTest::newRow("registered") << "TFormStudentSizeReg" << "Kоличество зарегистрированных " << 1;
    QTest::newRow("applications") << "TFormSchoolSubject" << "Kоличество заявок " << 1;
    QTest::newRow("participants") << "TFormScoolPartApp" << "Kоличество участников " << 1;
    QTest::newRow("best class") << "TFormBestClass" << "Рейтинг классов" << 1;
}

void SchoolWindowsTest::chartWindows()
{
    QFETCH(QString, window);
    QFETCH(QString, fileBase);
    QFETCH(int, seriesCount);
    // The unique_ptr is the only owner, which is why delete-on-close is switched off below.
    std::unique_ptr<QWidget> form;
    if (window == QLatin1String("TFormStudentSize"))
        form.reset(new TFormStudentSize(m_dataModule.get()));
    else if (window == QLatin1String("TFormStudentSizeReg"))
        form.reset(new TFormStudentSizeReg(m_dataModule.get()));
    else if (window == QLatin1String("TFormSchoolSubject"))
        form.reset(new TFormSchoolSubject(m_dataModule.get()));
    else if (window == QLatin1String("TFormScoolPartApp"))
        form.reset(new TFormScoolPartApp(m_dataModule.get()));
    else
        form.reset(new TFormBestClass(m_dataModule.get()));
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    // Waits until the window is really exposed, so the chart has its final geometry before
    // pictures are taken.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto *panel = form->findChild<ChartPanel *>();
    QVERIFY(panel);
    // Initial states: depth and legend on, value labels off.
    QVERIFY(form->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isChecked());
    QVERIFY(form->findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->isChecked());
    QVERIFY(!form->findChild<QCheckBox *>(QStringLiteral("CheckBox3"))->isChecked());
    QVERIFY(panel->depth());
    QVERIFY(panel->chart()->legend()->isVisible());
    QVERIFY(!panel->series()->isLabelsVisible());
    QCOMPARE(panel->series()->count(), seriesCount);
    QVERIFY(panel->series()->barSets().at(0)->count() > 0);
    // The first bar set takes the first palette colour, which the picture checks below look for.
    QCOMPARE(panel->series()->barSets().at(0)->color(), ChartPanel::palette().at(0));

    // The picture shows the bars in the palette and their depth faces.
    const QImage shown = panel->picture();
    QVERIFY(hasColour(shown, ChartPanel::palette().at(0)));
    // The depth faces are drawn in the palette colour made darker by factor 135. Unchecking
    // CheckBox1 must remove every such pixel.
    QVERIFY(hasColour(shown, ChartPanel::palette().at(0).darker(135)));
    shown.save(shotPath(QStringLiteral("chart-%1").arg(window)));
    form->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(false);
    QVERIFY(!hasColour(panel->picture(), ChartPanel::palette().at(0).darker(135)));
    form->findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(false);
    QVERIFY(!panel->chart()->legend()->isVisible());
    form->findChild<QCheckBox *>(QStringLiteral("CheckBox3"))->setChecked(true);
    QVERIFY(panel->series()->isLabelsVisible());

    // Three pictures side by side, numbered 0, 1, 2, each at the chart's size.
    const QString imageButton = window == QLatin1String("TFormBestClass") ? QStringLiteral("SpeedButton2")
                                                                          : QStringLiteral("SpeedButton3");
    {
        const PrivateFilesCheck::OpenUmask openUmask;
        // Three clicks save three files, numbered (0), (1) and (2) in click order.
        for (int n = 0; n < 3; ++n)
            QTest::mouseClick(form->findChild<QToolButton *>(imageButton), Qt::LeftButton);
    }
    const QString folder = AppEnvironment::baseDir() + QStringLiteral("Статистика/");
    // The folder is expected to be 0700 and each file 0600.
    QCOMPARE(PrivateFilesCheck::mode(folder), 0700);
    for (int n = 0; n < 3; ++n) {
        // For example, n = 1 in the counts window gives "(1) Численность ОО .bmp" inside the
        // folder.
        const QString path = folder + QStringLiteral("(%1) ").arg(n) + fileBase + QStringLiteral(".bmp");
        QImage saved;
        QVERIFY2(saved.load(path, "BMP"), qPrintable(path));
        QCOMPARE(PrivateFilesCheck::mode(path), 0600);
        // The file holds device pixels: the view's size multiplied by its device pixel ratio.
        QCOMPARE(saved.size(), panel->view()->size() * panel->view()->devicePixelRatioF());
    }
    // One information message per saved file. The last one names file (2) with native separators,
    // after "\n\r".
    QCOMPARE(m_testMode->messages.texts(Kind::Information).size(), 3);
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Изображение сохранено в файле:\n\r")
                                                  + QDir::toNativeSeparators(folder + QStringLiteral("(2) ") + fileBase
                                                                             + QStringLiteral(".bmp")));
}

void SchoolWindowsTest::imageFolderThatCannotBeMade()
{
    // Creates a plain file where the image folder should go, so creating the folder must fail and
    // saveImage must return false.
    QFile blocker(AppEnvironment::baseDir() + QStringLiteral("Статистика"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TFormStudentSizeReg window(m_dataModule.get());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QVERIFY(!window.chartPanel()->saveImage());
    // Said with the full path, as every window says a failed write.
    QCOMPARE(m_testMode->messages.texts(Kind::Error),
             QStringList{QStringLiteral("Не удалось создать папку \"%1\": на её месте находится файл с тем же именем")
                             .arg(QDir::toNativeSeparators(QDir::cleanPath(AppEnvironment::baseDir() + QStringLiteral("Статистика"))))});
}

void SchoolWindowsTest::colourDialogCancelKeepsColour()
{
    TFormStudentSizeReg window(m_dataModule.get());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    ChartPanel *panel = window.chartPanel();
    // Rejecting the colour dialog must keep the default white. Accepting a chosen colour then
    // changes both the stored background and the drawn picture, sampled at pixel (3,3).
    answerNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    panel->chooseBackground();
    QCOMPARE(panel->background(), QColor(Qt::white));
    answerNextModal([](QWidget *modal) {
        auto *dialog = static_cast<QColorDialog *>(modal);
        dialog->setCurrentColor(QColor(255, 255, 204));
        dialog->accept();
    });
    panel->chooseBackground();
    QCOMPARE(panel->background(), QColor(255, 255, 204));
    QCOMPARE(panel->picture().pixelColor(3, 3), QColor(255, 255, 204));
    QVERIFY(m_testMode->messages.messages.isEmpty());
}

void SchoolWindowsTest::noActiveYearLeavesListsEmptyWithNote()
{
    // Every period is made inactive before the three windows are built, so each loads with no
    // active year.
    sql(QStringLiteral("UPDATE tav_periods SET active=0"));
    TFormSchoolSubject applications(m_dataModule.get());
    TFormScoolPartApp participants(m_dataModule.get());
    TFormBestClass best(m_dataModule.get());
    // Period 6 is made active again right after construction, so later reads and later tests have
    // an active year. The windows already built keep the empty state they loaded with.
    sql(QStringLiteral("UPDATE tav_periods SET active=1 WHERE id=6"));
    // All three windows share the ListWindow base, which gives the model and the note label.
    for (ListWindow *window : std::initializer_list<ListWindow *>{&applications, &participants, &best}) {
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(window->model()->rowCount(), 0);
        QVERIFY2(window->noteLabel()->text().contains(QStringLiteral("Нет активного учебного года")),
                 qPrintable(window->noteLabel()->text() + m_testMode->messages.lastText()));
        QVERIFY(!window->noteLabel()->isHidden());
    }
    QVERIFY(m_testMode->messages.messages.isEmpty());
    // Choosing a year reads it.
    applications.years()->setCurrentKey(5);
    // chosen is emitted by hand; setting the key alone is not relied on to reload the list.
    Q_EMIT applications.years()->chosen();
    QVERIFY(applications.model()->rowCount() > 0);
    QVERIFY(applications.noteLabel()->isHidden());
    // Year key 5 is shown in the chart title as 2025-2026.
    QCOMPARE(applications.chartPanel()->titleLines(), QStringList{"Количество поданных заявок в 2025-2026 у/г"});
}

void SchoolWindowsTest::bestClassSortsByNumberAndExports()
{
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,email,schoolID) VALUES (978001,4,'Балл','А','b@t.ru',12)"));
    // Three results in period 2 at stage 3: class 9 with 9.5, class 10 with 10.25, and class 11
    // with status 8 and 50. Only classes 9 and 10 appear below, so the row with status 8 is left
    // out of the rating.
    sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,classStudy,statusparticipantID,result) "
                       "VALUES (978001,1,3,2,9,2,9.5),(978001,2,3,2,10,2,10.25),(978001,3,3,2,11,8,50)"));
    TFormBestClass window(m_dataModule.get());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QCOMPARE(window.events()->currentText(), QStringLiteral("Все общеоразовательные мероприятия"));
    window.years()->setCurrentKey(2);
    window.stages()->setCurrentKey(3);
    Q_EMIT window.stages()->chosen();
    const auto shown = [&window] {
        QStringList rows;
        for (int row = 0; row < window.model()->rowCount(); ++row)
            rows << window.model()->fieldValue(row, QStringLiteral("classStudy")).toString() + QLatin1Char('=')
                        + window.model()->fieldValue(row, QStringLiteral("avgResultF")).toString();
        return rows;
    };
    QCOMPARE(shown(), (QStringList{"9=9.50", "10=10.25"}));
    // Clicking the average's heading sorts ascending by number. As text, "10.25" would come before
    // "9.50". After class 10 drops to 8, the second click both reads the new value and sorts
    // again, so 8.00 comes first.
    window.titleClick(window.model()->fieldColumn(QStringLiteral("avgResultF")));
    QCOMPARE(shown(), (QStringList{"9=9.50", "10=10.25"}));
    sql(QStringLiteral("UPDATE tav_application SET result=8 WHERE userID=978001 AND classStudy=10"));
    window.titleClick(window.model()->fieldColumn(QStringLiteral("avgResultF")));
    QCOMPARE(shown(), (QStringList{"10=8.00", "9=9.50"}));
    QCOMPARE(window.chartPanel()->titleLines(),
             (QStringList{"МБОУ «СОШ № 1 г. Красноборска»", "Рейтинг классов по результатам ВСОШ",
                          "Учебный год - 2022-2023. Этап ВСОШ - Региональный. Общеобразовательное мероприятие - "
                          "Все общеоразовательные мероприятия"}));
    // The title is wrapped to the chart's width and centred; the plot keeps most of the height.
    window.resize(1100, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QChart *chart = window.chartPanel()->chart();
    QVERIFY(chart->title().startsWith(QStringLiteral("<div align=\"center\">")));
    QVERIFY(chart->title().count(QStringLiteral("<br>")) <= 3);
    // QTRY retries while the chart's layout settles after showing. The plot area must keep at
    // least half of the chart's height.
    QTRY_VERIFY2(chart->plotArea().height() >= 0.5 * chart->size().height(),
                 qPrintable(QStringLiteral("plot %1 of %2").arg(chart->plotArea().height()).arg(chart->size().height())));
    window.hide();

    // BitBtn4 exports the shown rows to a spreadsheet. The first export in the folder gets the
    // prefix (0).
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("BitBtn4")), Qt::LeftButton);
    QVERIFY(!window.savedPath().isEmpty());
    QVERIFY2(window.savedPath().contains(QStringLiteral("/Статистика/(0) Рейтинг классов ")),
             qPrintable(window.savedPath() + m_testMode->messages.lastText()));
    XlsxReader sheet;
    QVERIFY2(sheet.open(window.savedPath()), qPrintable(sheet.errorString()));
    // Rows 1 to 4 hold the title band, row 5 the headings, and the data follows from row 6 in the
    // order shown in the grid.
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("Образовательный центр \"Кевран\""));
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("МБОУ «СОШ № 1 г. Красноборска»"));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Рейтинг классов по результатам ВСОШ"));
    QCOMPARE(sheet.cell(4, 1), QStringLiteral("Учебный год - 2022-2023. Этап ВСОШ - Региональный. "
                                              "Общеобразовательное мероприятие - Все общеоразовательные мероприятия"));
    QCOMPARE(sheet.cell(5, 1), QStringLiteral("Класс"));
    QCOMPARE(sheet.cell(5, 2), QStringLiteral("Ср.Балл"));
    QCOMPARE(sheet.cell(6, 1), QStringLiteral("10"));
    // Numbers in number cells, shown with two decimals by the cell's format.
    QCOMPARE(sheet.cell(6, 2), QStringLiteral("8"));
    QCOMPARE(sheet.cell(7, 1), QStringLiteral("9"));
    QCOMPARE(sheet.cell(7, 2), QStringLiteral("9.5"));
    QCOMPARE(sheet.rowCount(), 7);
    for (int row = 1; row <= 4; ++row)
        QVERIFY(sheet.merges().contains(SheetRange(row, 1, row, 2)));
    QCOMPARE(sheet.rowHeight(1), 20.0);
    QCOMPARE(sheet.rowHeight(4), 50.0);
    QCOMPARE(sheet.columnWidth(1), 30.0);
    QCOMPARE(sheet.columnWidth(2), 20.0);
    QVERIFY(sheet.cellStyle(5, 2).bold);
    QCOMPARE(sheet.cellStyle(5, 2).horizontal, QStringLiteral("center"));
    QVERIFY(sheet.cellStyle(7, 2).thinBorders);
    QCOMPARE(sheet.cellStyle(7, 2).vertical, QStringLiteral("top"));
    // The saved sheet has the first heading cell, A5, selected.
    QCOMPARE(sheet.selectedCell(), QStringLiteral("A5"));

    // No rows: the title band and the headings with their borders.
    window.events()->setCurrentIndex(1);
    Q_EMIT window.events()->chosen();
    window.years()->setCurrentKey(1);
    Q_EMIT window.years()->chosen();
    QCOMPARE(window.model()->rowCount(), 0);
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("BitBtn4")), Qt::LeftButton);
    XlsxReader empty;
    QVERIFY(empty.open(window.savedPath()));
    QVERIFY(window.savedPath().contains(QStringLiteral("(1) Рейтинг классов ")));
    QCOMPARE(empty.rowCount(), 5);
    QCOMPARE(empty.cell(5, 2), QStringLiteral("Ср.Балл"));
    QVERIFY(empty.cellStyle(5, 1).thinBorders);
}

void SchoolWindowsTest::classChangeGroupAndTransfer()
{
    // School 78 holds only the pupils inserted here, so row counts and concatenations see no other
    // data. Their classes are 1, 2, 3 and 11, and the first pupil has a NULL patronymic.
    sql(QStringLiteral("INSERT INTO tav_schools (id,area_id,name,fullname,schoolstatusID) VALUES (78,4,'Школа 78','Школа 78',1)"));
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,email,schoolID) VALUES "
                       "(978101,4,'Акулов','А',NULL,'k1@t.ru',78),(978102,4,'Бобров','Б','Б','k2@t.ru',78),"
                       "(978103,4,'Волков','В','В','k3@t.ru',78),(978111,4,'Гусев','Г','Г','k4@t.ru',78)"));
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy) VALUES (978101,1),(978102,2),(978103,3),(978111,11)"));
    // The first pupil has applications in period 6 (class 1) and period 5 (class 9). After the
    // group change, ordering by period gives "9,7", so only the period 6 application follows the
    // new class.
    sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,classStudy) VALUES "
                       "(978101,1,1,6,1),(978101,1,1,5,9)"));
    m_dataModule->schoolID = 78;
    TFormChangeClassStudy window(m_dataModule.get());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QCOMPARE(window.model()->rowCount(), 4);
    QCOMPARE(window.model()->fieldValue(0, QStringLiteral("FIO")).toString(), QStringLiteral("Акулов А"));
    // Selecting all and then deselecting row 3, the class 11 pupil, leaves three pupils, which the
    // dialog heading reports as "3 чел.".
    window.grid()->selectAll();
    window.grid()->selectionModel()->select(window.model()->index(3, 0),
                                           QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    QString heading;
    answerNextModal([&heading](QWidget *modal) {
        heading = modal->findChild<QLabel *>(QStringLiteral("Label1"))->text();
        modal->findChild<QRadioButton *>(QStringLiteral("classStudy_7"))->setChecked(true);
        static_cast<QDialog *>(modal)->accept();
    });
    // BitBtn2 opens the group change dialog. The callback picks class 7 and accepts, so three
    // pupils go to 7 and the fourth stays in 11.
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    QCOMPARE(heading, QStringLiteral("Групповое изменение - 3 чел."));
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(classStudy ORDER BY usersID) FROM tav_users4add WHERE usersID BETWEEN 978101 AND 978111")),
             QStringLiteral("7,7,7,11"));
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(classStudy ORDER BY periodID) FROM tav_application WHERE userID=978101")),
             QStringLiteral("9,7"));

    // The transfer asks with the numbers; "Отмена" changes nothing.
    m_testMode->messages.answers = {false};
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    // The parts add up to the whole: 3 move up and 1 graduate is blocked, of 4.
    QVERIFY2(m_testMode->messages.lastText().contains(QStringLiteral("Всего обучающихся: 4 чел., из них:\n\r"
                                                                   "будет переведено в следующий класс: 3 чел.;\n\r"
                                                                   "выпускников 11 класса (будут заблокированы): 1 чел.")),
             qPrintable(m_testMode->messages.lastText()));
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(classStudy ORDER BY usersID) FROM tav_users4add WHERE usersID BETWEEN 978101 AND 978111")),
             QStringLiteral("7,7,7,11"));
    m_testMode->messages.answers = {true};
    // With "yes", each pupil in class 7 moves to 8 and stays active. The class 11 pupil keeps
    // class 11 and is deactivated (isActive 0).
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.lastText(), QStringLiteral("Перевод выполнен."));
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(b.classStudy,'/',u.isActive) ORDER BY u.id) FROM tav_users u "
                                   "JOIN tav_users4add b ON b.usersID=u.id WHERE u.schoolID=78")),
             QStringLiteral("8/1,8/1,8/1,11/0"));
    // Once a school year: a second "Перевод" is refused before the question, saying when it ran.
    m_testMode->messages.answers = {true};
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    QVERIFY2(m_testMode->messages.lastText().startsWith(QStringLiteral("Перевод обучающихся в следующий класс в этом учебном году уже выполнен (")),
             qPrintable(m_testMode->messages.lastText()));
    // The refused second transfer leaves every class and active flag as the first transfer left
    // them.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(b.classStudy,'/',u.isActive) ORDER BY u.id) FROM tav_users u "
                                   "JOIN tav_users4add b ON b.usersID=u.id WHERE u.schoolID=78")),
             QStringLiteral("8/1,8/1,8/1,11/0"));
    // The list now shows three rows; the deactivated graduate is no longer listed.
    QCOMPARE(window.model()->rowCount(), 3);
    window.grab().save(shotPath(QStringLiteral("changeclass")));
}

QTEST_MAIN(SchoolWindowsTest)
#include "tst_schoolwindows.moc"
