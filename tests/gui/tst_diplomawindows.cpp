/*
 * Drives the diploma-creation window and the diploma journal offscreen through Qt Test, over a
 * freshly created database and a running file server fixture. initTestCase builds one data module
 * that every test shares; init gives each test a new TestMode and a new window aimed at the
 * fixture, and cleanup destroys that window. Each test picks an event through chooseEvent and
 * clicks buttons found by object name. It then checks the models, the messages TestMode collected,
 * the files written under its base folder or the exported spreadsheet. Extra path prefixes on the
 * fixture's URL steer download timing and failures.
 */
#include "TestFiles.h"
#include "TestMode.h"
#include "TestWidgets.h"
#include "TestServer.h"
#include "data/AUnitDataSC.h"
#include "diplomas/UnitCreateDiplom.h"
#include "diplomas/UnitCreateDiplomJournal.h"
#include "export/XlsxReader.h"
#include "ui/GridModel.h"
#include "ui/LookupCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

using Kind = MessageSink::Kind;

// The diploma window and the journal offscreen, over the demo rows and the real file server.
class DiplomaWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void listsEventsAndPupils();
    void choiceByDoubleClickAndButtonsWithColours();
    void nothingSelected();
    void createFollowsTheDownloadAndStaysResponsive();
    void runCutShortNamesWhatWasNotMade();
    void typedOverTextsChangeOnlyTheDrawing();
    void journalRowsColoursAndNumbersAsDrawn();
    void journalExport();
    void journalEmptyYearDisablesExport();

private:
    // Selects the item whose text matches exactly; for a LookupCombo it also emits chosen so the
    // window reloads as if the user had picked it.
    void chooseEvent(QComboBox *box, const QString &name);
    // Runs one SQL statement on the shared data module's connection and returns the first column
    // of its first row.
    QString scalar(const QString &text);
    // Saves a picture of a window only when screenshots are asked for; otherwise it does nothing.
    void save(QWidget *window, const QString &name);

    // Rebuilt before every test, so messages, opened desktop URLs and the base folder start empty
    // in each one.
    std::unique_ptr<TestMode> m_testMode;
    // Built once in initTestCase and shared by all tests, so its connection and user and school
    // ids carry across them.
    std::unique_ptr<TDataSC> m_dataModule;
    // Recreated in init and destroyed in cleanup; the journal tests build their own window on the
    // stack instead.
    std::unique_ptr<TFormCreateDiplom> m_window;
};

void DiplomaWindowsTest::initTestCase()
{
    // Every test downloads templates from this fixture, so the whole case stops here when it is
    // down.
    QVERIFY2(TestFiles::available(), "the file server fixture is not running");
    TestServer::createDatabase(QStringLiteral("olimp_diplomawindows"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_diplomawindows")));
    // Changing the network mode must succeed before any window can read data through this module.
    QVERIFY(m_dataModule->changeNET(NetInternet));
    // The window and the journal read these ids from the module; 12 is also the school id the
    // drawn diploma numbers start with.
    m_dataModule->userID = 101;
    m_dataModule->schoolID = 12;
    // Qt's image allocation cap is given in megabytes and applies to every image reader in the
    // process.
    QImageReader::setAllocationLimit(512);
}

void DiplomaWindowsTest::init()
{
    // Resetting first destroys the old TestMode before the new one is built, so two never exist at
    // the same time.
    m_testMode.reset();
    m_testMode = std::make_unique<TestMode>();
    m_window = std::make_unique<TFormCreateDiplom>(m_dataModule.get());
    // Tests that need other download behaviour call setFileServer again with a prefix added after
    // this.
    m_window->setFileServer(TestFiles::baseUrl());
    m_window->show();
}

void DiplomaWindowsTest::cleanup()
{
    // Only the window is dropped here; the TestMode lives until the next init, so its state stays
    // readable until then.
    m_window.reset();
}

QString DiplomaWindowsTest::scalar(const QString &text)
{
    QSqlQuery query(m_dataModule->database());
    // A failed or empty query aborts the whole process through qFatal rather than failing just the
    // current test.
    if (!query.exec(text) || !query.next())
        qFatal("%s", qPrintable(query.lastError().text()));
    return query.value(0).toString();
}

void DiplomaWindowsTest::chooseEvent(QComboBox *box, const QString &name)
{
    const int index = box->findText(name);
    // A failed check inside a helper returns only from the helper: the test is marked failed, but
    // the caller keeps running.
    QVERIFY2(index >= 0, qPrintable(name));
    box->setCurrentIndex(index);
    // A drop-down lookup re-reads its window when it closes with a choice.
    if (auto *lookup = qobject_cast<LookupCombo *>(box))
        Q_EMIT lookup->chosen();
}

void DiplomaWindowsTest::save(QWidget *window, const QString &name)
{
    // For a look at the windows: KEVRAN_TEST_SHOTS names a folder for their pictures.
    const QString shots = qEnvironmentVariable("KEVRAN_TEST_SHOTS");
    // mkpath also succeeds when the folder already exists; if it fails, no picture is written.
    if (!shots.isEmpty() && QDir().mkpath(shots))
        window->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void DiplomaWindowsTest::listsEventsAndPupils()
{
    QComboBox *events = child<QComboBox>(m_window.get(), "DBLookupComboBox1");
    QStringList names;
    for (int i = 0; i < events->count(); ++i)
        names << events->itemText(i);
    // The first three names are events that must be offered; the three after them must not be.
    QVERIFY(names.contains(QStringLiteral("Математика")));
    QVERIFY(names.contains(QStringLiteral("Олимпиада имени Дж. К. Максвелла по физике")));
    QVERIFY(names.contains(QStringLiteral("Математика (4 класс)")));
    QVERIFY(!names.contains(QStringLiteral("Информатика (II тур)")));
    QVERIFY(!names.contains(QStringLiteral("Испанский язык"))); // no diplomas
    QVERIFY(!names.contains(QStringLiteral("Основы безопасности жизнедеятельности"))); // inactive
    // The window opens with the first event already current.
    QCOMPARE(events->currentIndex(), 0);

    // Choosing an event fills the model with its pupils; before this the pupil list is not
    // checked.
    chooseEvent(events, QStringLiteral("Математика"));
    DiplomaListModel *model = m_window->model();
    // The school's regional results by score: the other school's pupil is not listed.
    QStringList surnames;
    for (const DiplomaPupil &pupil : model->pupils())
        surnames << pupil.surname;
    // Богданов comes first, so the later checks on class and status read his row.
    QCOMPARE(surnames, (QStringList{QStringLiteral("Богданов"), QStringLiteral("Родионов"), QStringLiteral("Власов"),
                                    QStringLiteral("Мартынов"), QStringLiteral("Каримова")}));
    QCOMPARE(model->pupils().first().classStudy, QStringLiteral("10"));
    QCOMPARE(model->pupils().first().nameStatus, QStringLiteral("Победитель регионального этапа"));
    // No pupil is chosen when the list first loads.
    QCOMPARE(model->countSelected(), 0);
    QTableView *grid = m_window->grid();
    // These id columns stay in the model but are hidden from the grid.
    for (const int hidden : {DiplomaListModel::AppID, DiplomaListModel::UserID, DiplomaListModel::StatusID})
        QVERIFY(grid->isColumnHidden(hidden));
    // Only the visible columns count here, so hidden ids do not shift the expected titles.
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            titles << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"Выбор", "Статус", "Фамилия", "Имя", "Отчество", "Класс", "МО"}));
    // The status column is widened so long status names such as the one above fit.
    QVERIFY(grid->columnWidth(DiplomaListModel::NameStatus) >= 250);
    save(m_window.get(), QStringLiteral("diplom-window"));
}

void DiplomaWindowsTest::choiceByDoubleClickAndButtonsWithColours()
{
    chooseEvent(m_window->events(), QStringLiteral("Математика"));
    DiplomaListModel *model = m_window->model();
    QTableView *grid = m_window->grid();
    const auto background = [model](int row) {
        return model->data(model->index(row, DiplomaListModel::Surname), Qt::BackgroundRole).value<QColor>();
    };
    // Rows 0, 1 and 3 are Богданов, Родионов and Мартынов in the order checked by
    // listsEventsAndPupils.
    QCOMPARE(background(0), QColor(0xF0, 0x80, 0x80)); // winner
    QCOMPARE(background(1), QColor(0xFF, 0xDA, 0xB9)); // prize-winner
    QVERIFY(!background(3).isValid());                 // participant

    const QRect cell = grid->visualRect(model->index(1, DiplomaListModel::Surname));
    QSignalSpy doubleClicks(grid, &QTableView::doubleClicked);
    // A single click comes before the double click so the view gets a full press sequence;
    // doubleClicked must still fire exactly once.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(doubleClicks.size(), 1);
    // A double click toggles the choice cell between "Да" and "Нет" and recolours the row.
    QCOMPARE(model->data(model->index(1, DiplomaListModel::CheckOUT)).toString(), QStringLiteral("Да"));
    QCOMPARE(background(1), QColor(0x98, 0xFB, 0x98)); // chosen wins over the status
    QCOMPARE(model->countSelected(), 1);
    // Waiting past the system double-click interval keeps the next click from being read as part
    // of the previous gesture.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(model->data(model->index(1, DiplomaListModel::CheckOUT)).toString(), QStringLiteral("Нет"));
    // The choice cell takes only its two answers.
    QVERIFY(!model->setData(model->index(2, DiplomaListModel::CheckOUT), QStringLiteral("Может быть")));
    // Row 2 is chosen by hand here, and select-all then still gives five, so choosing an already
    // chosen row does not count it twice.
    QVERIFY(model->setData(model->index(2, DiplomaListModel::CheckOUT), QStringLiteral("Да")));

    grid->setCurrentIndex(model->index(3, DiplomaListModel::Surname));
    // BitBtn2 chooses every pupil and BitBtn3 clears them; neither moves the current row, which
    // stays at 3.
    QTest::mouseClick(child<QPushButton>(m_window.get(), "BitBtn2"), Qt::LeftButton);
    QCOMPARE(model->countSelected(), 5);
    QCOMPARE(grid->currentIndex().row(), 3);
    save(m_window.get(), QStringLiteral("diplom-window-all-chosen"));
    QTest::mouseClick(child<QPushButton>(m_window.get(), "BitBtn3"), Qt::LeftButton);
    QCOMPARE(model->countSelected(), 0);
    QCOMPARE(grid->currentIndex().row(), 3);
}

void DiplomaWindowsTest::nothingSelected()
{
    // BitBtn4 starts creation; with nothing chosen it only reports that and writes no folder.
    QTest::mouseClick(child<QPushButton>(m_window.get(), "BitBtn4"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::Information), QStringList{QStringLiteral("Нет выбранных участников.\n\r")});
    QVERIFY(!QFileInfo::exists(m_testMode->baseDir.path() + QStringLiteral("/Дипломы")));
}

// "Создать" over a server that sends slowly: the bar's maximum becomes the template's size and
// its position follows the bytes, the event loop keeps running, and the closing messages come.
void DiplomaWindowsTest::createFollowsTheDownloadAndStaysResponsive()
{
    chooseEvent(m_window->events(), QStringLiteral("Математика"));
    // The prefix is set after the event is chosen, so only the template download goes through the
    // slow path.
    m_window->setFileServer(TestFiles::baseUrl() + QStringLiteral("/throttle"));
    QTest::mouseClick(child<QPushButton>(m_window.get(), "BitBtn2"), Qt::LeftButton);

    QProgressBar *bar = child<QProgressBar>(m_window.get(), "ProgressBar1");
    QLabel *status = child<QLabel>(m_window.get(), "Lb");
    // The test's copy of the template is read directly, so its byte count is the maximum the bar
    // should show while downloading.
    const int templateSize = int(QFileInfo(TestFiles::root() + QStringLiteral("/Images/2024vo.jpg")).size());
    QList<QPair<int, int>> seen; // value, maximum
    QStringList statuses;
    // Each recorded pair stores the bar's maximum at the moment of the change, which separates
    // download steps from pupil steps.
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) { seen << qMakePair(value, bar->maximum()); });
    int ticks = 0;
    bool disabledWhileRunning = true;
    QTimer timer;
    // This timer fires only while the event loop runs, so the number of ticks during the blocking
    // click shows the loop kept turning.
    connect(&timer, &QTimer::timeout, this, [&] {
        ++ticks;
        if (status->isVisible() && !statuses.contains(status->text()))
            statuses << status->text();
        // BitBtn4 must stay disabled for as long as the run reports it is running.
        if (m_window->isRunning() && child<QPushButton>(m_window.get(), "BitBtn4")->isEnabled())
            disabledWhileRunning = false;
        if (ticks == 3)
            save(m_window.get(), QStringLiteral("diplom-window-downloading"));
    });
    timer.start(40);
    // The click returns only when the run has finished, so the timer is stopped only after that.
    QTest::mouseClick(child<QPushButton>(m_window.get(), "BitBtn4"), Qt::LeftButton);
    timer.stop();

    // With ticks every 40 ms, at least 10 ticks means the loop ran for at least about 400 ms
    // during the download.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks))); // the throttled transfer takes ~3 s
    QVERIFY(disabledWhileRunning);
    QVERIFY(statuses.contains(QStringLiteral("Скачивание шаблона...")));
    QVERIFY(statuses.contains(QStringLiteral("Создание диплома для Богданов Егор Владимирович")));
    // Only partial positions count here: values strictly between 0 and the template size while the
    // maximum equals that size.
    const auto during = std::count_if(seen.cbegin(), seen.cend(), [templateSize](const QPair<int, int> &s) {
        return s.second == templateSize && s.first > 0 && s.first < templateSize;
    });
    QVERIFY2(during >= 3, qPrintable(QString::number(during)));
    // After the download the bar is reused for the five pupils, and once done its value returns to
    // 0 and the status label is hidden.
    QCOMPARE(bar->maximum(), 5);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!status->isVisible());

    const QString folder = QDir::cleanPath(m_testMode->baseDir.path() + QStringLiteral("/Дипломы/Математика"));
    // Of the five chosen pupils, Каримова has no uploaded work, so the first message names her and
    // the closing one gives the folder.
    QCOMPARE(m_testMode->messages.texts(Kind::Information),
             (QStringList{QStringLiteral("Не загружены работы:\n\rКаримова"),
                          QStringLiteral("Создание дипломов (сертификатов) завершено.\n\rФайлы сохранены в папке:\n\r") + folder}));
    QCOMPARE(m_testMode->desktop.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
    // Four pictures plus one PDF: one file for each pupil who has work, and one combined document.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 5); // four pictures and the PDF
}

// The file server answers 404 for two of the three templates of an elementary event: the
// closing message does not say the run was completed; it names the document made, the three
// not made and the folder, and the folder holds exactly what was made.
void DiplomaWindowsTest::runCutShortNamesWhatWasNotMade()
{
    // The process id makes the folder unique, so test runs sharing the fixture do not use each
    // other's copy.
    const QString partial = QStringLiteral("/cut-short-%1").arg(QCoreApplication::applicationPid());
    // mid(1) drops the leading slash so the path is made relative to the fixture root.
    QVERIFY(QDir(TestFiles::root()).mkpath(partial.mid(1) + QStringLiteral("/Images")));
    // Only d27.jpg is copied, so requests under this prefix for the event's other templates get
    // 404 from the server.
    QVERIFY(QFile::copy(TestFiles::root() + QStringLiteral("/Images/d27.jpg"),
                        TestFiles::root() + partial + QStringLiteral("/Images/d27.jpg")));
    // The guard removes the copied folder on every exit, including an early return from a failed
    // check.
    auto cleanup = qScopeGuard([&] { QDir(TestFiles::root() + partial).removeRecursively(); });
    chooseEvent(m_window->events(), QStringLiteral("Математика (4 класс)"));
    m_window->setFileServer(TestFiles::baseUrl() + partial);
    QTest::mouseClick(child<QPushButton>(m_window.get(), "BitBtn2"), Qt::LeftButton);
    QStringList made, notMade;
    for (const DiplomaPupil &pupil : m_window->model()->pupils())
        (pupil.statusparticipantID == 7 ? made : notMade) << pupil.fullName();
    QCOMPARE(made.size(), 1);
    QCOMPARE(notMade.size(), 3);
    QTest::mouseClick(child<QPushButton>(m_window.get(), "BitBtn4"), Qt::LeftButton);

    const QString folder = QDir::cleanPath(m_testMode->baseDir.path() + QStringLiteral("/Дипломы/Математика (4 класс)"));
    // No information message may say the run finished; the outcome is reported as one error.
    for (const QString &text : m_testMode->messages.texts(Kind::Information))
        QVERIFY2(!text.contains(QStringLiteral("завершено")), qPrintable(text));
    const QStringList errors = m_testMode->messages.texts(Kind::Error);
    QCOMPARE(errors.size(), 1);
    const QString closing = errors.constFirst();
    QVERIFY2(closing.startsWith(QStringLiteral("Создание дипломов (сертификатов) прервано: не удалось получить шаблон (")),
             qPrintable(closing));
    QVERIFY2(closing.contains(QStringLiteral("HTTP 404")), qPrintable(closing));
    // The error lists the one made, then the three not made in model order, each on its own line,
    // and ends with the folder.
    QVERIFY2(closing.contains(QStringLiteral("\n\rСозданы дипломы (сертификаты): 1\n\r") + made.constFirst()
                              + QStringLiteral("\n\rНе созданы дипломы (сертификаты): 3\n\r")
                              + notMade.join(QStringLiteral("\n\r"))
                              + QStringLiteral("\n\rФайлы сохранены в папке:\n\r") + folder),
             qPrintable(closing));
    QVERIFY(closing.endsWith(folder));
    QCOMPARE(m_testMode->desktop.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
    // Two files remain: the one picture made and the PDF, with nothing left from the templates
    // that failed.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2); // the one picture made and the PDF
}

void DiplomaWindowsTest::typedOverTextsChangeOnlyTheDrawing()
{
    chooseEvent(m_window->events(), QStringLiteral("Олимпиада имени Леонарда Эйлера по математике"));
    DiplomaListModel *model = m_window->model();
    QCOMPARE(model->rowCount(), 3);
    // The id is read before the edit so the database row can be found afterwards.
    const int user = model->pupils().first().userID;
    QVERIFY(model->setData(model->index(0, DiplomaListModel::Surname), QStringLiteral("Прохорова-Переписанная")));
    QVERIFY(model->setData(model->index(0, DiplomaListModel::CheckOUT), QStringLiteral("Да")));
    // BitBtn4 creates the one chosen diploma, and the file name uses the surname as edited in the
    // grid.
    QTest::mouseClick(child<QPushButton>(m_window.get(), "BitBtn4"), Qt::LeftButton);
    QCOMPARE(int(m_window->lastResult().outcome), int(DiplomaRun::Outcome::Completed));
    QCOMPARE(m_window->lastResult().files.size(), 1);
    QVERIFY(m_window->lastResult().files.first().endsWith(QStringLiteral("/Прохорова-Переписанная Марк Романович.jpg")));
    // The database still holds the old surname, so an edit in the grid changes only the drawn
    // document.
    QCOMPARE(scalar(QStringLiteral("SELECT surname FROM tav_users WHERE id=%1").arg(user)), QStringLiteral("Прохоров"));
}

void DiplomaWindowsTest::journalRowsColoursAndNumbersAsDrawn()
{
    TFormCreateDiplomJournal journal(m_dataModule.get());
    journal.show();
    chooseEvent(journal.events(), QStringLiteral("Математика"));
    // The journal opens on the 2026-2027 period, which is the year the numbers below end with.
    QCOMPARE(journal.periods()->currentText(), QStringLiteral("2026-2027"));
    GridModel *model = journal.model();
    QCOMPARE(model->rowCount(), 5);
    // By status, then surname.
    QStringList fio;
    for (int row = 0; row < model->rowCount(); ++row)
        fio << model->fieldValue(row, QStringLiteral("fio")).toString();
    // Богданов, a winner in the window, is row 2 here; the colour checks below depend on this
    // order.
    QCOMPARE(fio, (QStringList{"Каримова Мадина", "Мартынов Никита Андреевич", "Богданов Егор Владимирович",
                               "Власов Лев Олегович", "Родионов Денис Дмитриевич"}));

    // Numbers as the documents print them: the same run draws them from the same rows.
    chooseEvent(m_window->events(), QStringLiteral("Математика"));
    for (const DiplomaPupil &pupil : m_window->model()->pupils()) {
        // Each pupil is matched to a journal row by full name, since the two lists are sorted
        // differently.
        const int row = int(fio.indexOf(pupil.fullName()));
        QVERIFY2(row >= 0, qPrintable(pupil.fullName()));
        // The statement is opened again for each pupil because its year and full name depend on
        // that pupil's application.
        Statement one(*m_dataModule, QStringLiteral("diplomOne"));
        one.bind(QStringLiteral("IDAPP"), pupil.appID);
        one.open();
        const DiplomaTexts drawn = DiplomaRun::textsFor({12, QStringLiteral("Математика"), false}, pupil,
                                                        one.textValue(QStringLiteral("fullname")), one.intValue(QStringLiteral("year")));
        QCOMPARE(model->fieldValue(row, QStringLiteral("numberDiplom")).toString(), drawn.number);
        // The number is the school id, the user id and the year: Богданов in sheet row 8 gives
        // "12-1213-2027".
        QCOMPARE(drawn.number, QStringLiteral("12-%1-2027").arg(pupil.userID));
    }

    // Winners light red, prize-winners light peach, participants plain.
    QTableView *grid = journal.grid();
    // Selection and focus highlighting would paint over the row colours, so both are cleared
    // before the grab.
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
    const QImage shot = grid->viewport()->grab().toImage();
    const auto colourOf = [&](int row) {
        const QRect cell = grid->visualRect(model->index(row, model->fieldColumn(QStringLiteral("fio"))));
        // The pixel is taken 4 px inside the right edge at the vertical middle, away from the
        // text, which starts at the left.
        return QColor(shot.pixel(cell.right() - 4, cell.center().y()));
    };
    QCOMPARE(colourOf(2), QColor(0xF0, 0x80, 0x80));
    QCOMPARE(colourOf(3), QColor(0xFF, 0xDA, 0xB9));
    // Row 0 is Каримова; the check only says she has neither status colour, since the plain
    // background depends on the style.
    QVERIFY(colourOf(0) != QColor(0xF0, 0x80, 0x80) && colourOf(0) != QColor(0xFF, 0xDA, 0xB9));
    save(&journal, QStringLiteral("journal-window"));
}

void DiplomaWindowsTest::journalExport()
{
    TFormCreateDiplomJournal journal(m_dataModule.get());
    chooseEvent(journal.events(), QStringLiteral("Математика"));
    QPushButton *exportButton = child<QPushButton>(&journal, "BitBtn4");
    QVERIFY(exportButton->isEnabled());
    QTest::mouseClick(exportButton, Qt::LeftButton);

    const QDir folder(m_testMode->baseDir.path() + QStringLiteral("/Журнал"));
    const QStringList files = folder.entryList(QDir::Files);
    // Exactly one workbook is written into the Журнал folder under the base directory, and its
    // name carries the event's name.
    QCOMPARE(files, QStringList{QStringLiteral("(0)Журнал_(Математика)_05.10.2026.xlsx")});
    XlsxReader sheet;
    QVERIFY2(sheet.open(folder.filePath(files.first())), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("Министерство образования Зарьянской области"));
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Образовательный центр \"Кевран\""));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Математика. Журнал выдачи дипломов (сертификатов)"));
    QCOMPARE(sheet.cell(4, 1), QStringLiteral("Учебный год: 2026-2027"));
    // Rows 1 to 4 hold the heading texts, each merged across all six columns.
    for (int r = 1; r <= 4; ++r)
        QVERIFY(sheet.merges().contains(SheetRange(r, 1, r, 6)));
    const QStringList headings = {"№ п/п", "Статус участника", "ФИО участника", "Класс", "Образовательная организация",
                                  "№ Диплома (сертификата)"};
    for (int c = 1; c <= 6; ++c) {
        QCOMPARE(sheet.cell(5, c), headings.at(c - 1));
        QVERIFY(sheet.cellStyle(5, c).bold);
    }
    const QList<double> widths = {6, 30, 35, 5, 40, 15};
    for (int c = 1; c <= 6; ++c)
        QCOMPARE(sheet.columnWidth(c), widths.at(c - 1));
    // Ten rows: four title rows, one header row and the five pupils in rows 6 to 10.
    QCOMPARE(sheet.rowCount(), 10);
    GridModel *model = journal.model();
    for (int row = 0; row < 5; ++row) {
        // The first column numbers the pupils from 1, and the other columns follow the journal
        // model's order row by row.
        QCOMPARE(sheet.cell(6 + row, 1), QString::number(row + 1));
        QCOMPARE(sheet.cell(6 + row, 3), model->fieldValue(row, QStringLiteral("fio")).toString());
        QCOMPARE(sheet.cell(6 + row, 6), model->fieldValue(row, QStringLiteral("numberDiplom")).toString());
        QCOMPARE(sheet.cellStyle(6 + row, 5).fontSize, 8.0);
        QCOMPARE(sheet.cellStyle(6 + row, 4).horizontal, QStringLiteral("center"));
        QCOMPARE(sheet.cellStyle(6 + row, 2).vertical, QStringLiteral("top"));
        QVERIFY(sheet.cellStyle(6 + row, 6).thinBorders);
    }
    QCOMPARE(sheet.cell(8, 6), QStringLiteral("12-1213-2027"));
    // The saved workbook has the header row's first cell selected.
    QCOMPARE(sheet.selectedCell(), QStringLiteral("A5"));
}

void DiplomaWindowsTest::journalEmptyYearDisablesExport()
{
    TFormCreateDiplomJournal journal(m_dataModule.get());
    chooseEvent(journal.events(), QStringLiteral("Математика"));
    chooseEvent(journal.periods(), QStringLiteral("2021-2022"));
    // A period with no results leaves the grid empty, and export is then disabled.
    QCOMPARE(journal.model()->rowCount(), 0);
    QVERIFY(!child<QPushButton>(&journal, "BitBtn4")->isEnabled());
    // An earlier year with results shows its own.
    chooseEvent(journal.periods(), QStringLiteral("2025-2026"));
    QVERIFY(journal.model()->rowCount() > 0);
    // Numbers end with the period's second year: 2025-2026 gives "-2026", just as 2026-2027 gives
    // "-2027".
    QVERIFY(journal.model()->fieldValue(0, QStringLiteral("numberDiplom")).toString().endsWith(QStringLiteral("-2026")));
}

// Builds the application and runs initTestCase once, then each test in the order declared, each
// between init and cleanup.
QTEST_MAIN(DiplomaWindowsTest)
#include "tst_diplomawindows.moc"
