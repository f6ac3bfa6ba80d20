/*
 * Runs ExportRunner against a test database and checks what a user sees after an export: the saved
 * path and file name, the information or error message, the URL handed to the desktop, the
 * progress bar and its label, and the workbook's contents. initTestCase creates the database and a
 * data module for school 12 once for all tests. init gives each test a fresh TestMode, whose base
 * directory, recorded messages and desktop URLs the checks read, plus a new progress bar owning a
 * hidden label. cleanup destroys both again. Every test builds its sheet through layout().
 */
#include "TestMode.h"
#include "TestServer.h"
#include "data/AUnitDataSC.h"
#include "export/SheetLayout.h"
#include "export/XlsxReader.h"
#include "ui/ExportRunner.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

// The export command as a window runs it: folder, progress widgets, messages, hand-over.
class ExportRunnerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void savedFileIsReportedAndHandedOver();
    void folderThatCannotBeCreated_data();
    void folderThatCannotBeCreated();
    void saveFailureShowsTheSaveErrorAndKeepsTheWindowUsable();

private:
    // Builds a two-column sheet whose caption is also the file prefix, so the saved name is the
    // number in brackets, the caption, then the date; the first column is marked running, and in
    // the first test its second data row reads 2.
    SheetLayout layout();

    std::unique_ptr<TDataSC> m_dataModule;
    std::unique_ptr<TestMode> m_testMode;
    std::unique_ptr<QProgressBar> m_bar;
    // Child of m_bar, so resetting m_bar in cleanup deletes it too; init makes a new one for every
    // test.
    QLabel *m_label = nullptr;
};

void ExportRunnerTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_exportrunner"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_exportrunner")));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    // standardTitle reads this data module, so the title rows checked in the workbook come from
    // the school chosen here.
    m_dataModule->schoolID = 12;
}

void ExportRunnerTest::init()
{
    m_testMode = std::make_unique<TestMode>();
    m_bar = std::make_unique<QProgressBar>();
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    // The runner must leave the label hidden and empty after each run, so it starts hidden and the
    // checks can see any change.
    m_label = new QLabel(m_bar.get());
    m_label->setObjectName(QStringLiteral("Lb"));
    m_label->hide();
    m_bar->show();
}

void ExportRunnerTest::cleanup()
{
    // The bar goes first and takes its child label with it; the raw m_label is not used again
    // until init replaces it.
    m_bar.reset();
    m_testMode.reset();
}

SheetLayout ExportRunnerTest::layout()
{
    SheetLayout sheet;
    sheet.caption = sheet.filePrefix = QStringLiteral("Школьные эксперты");
    sheet.titleRows = SheetLayout::standardTitle(*m_dataModule, sheet.caption);
    sheet.columns = {{.heading = QStringLiteral("№ п/п"), .width = 6, .running = true},
                     {.heading = QStringLiteral("ФИО эксперта"), .width = 40}};
    return sheet;
}

void ExportRunnerTest::savedFileIsReportedAndHandedOver()
{
    ExportRunner runner(m_bar.get(), m_label);
    QVERIFY(runner.run(layout(), {{{QStringLiteral("Смирнова Ольга")}, {}}, {{QStringLiteral("Орлов Пётр")}, {}}}));

    // With no folder set in layout(), the export goes to Списки under the base directory, and the
    // first file gets number (0).
    const QString path = m_testMode->baseDir.path() + QStringLiteral("/Списки/(0)Школьные эксперты05.10.2026.xlsx");
    QCOMPARE(QDir::cleanPath(runner.savedPath()), path);
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Information),
             QStringList{QStringLiteral("Таблица сохранена в файле:\n\r") + runner.savedPath()});
    QVERIFY(m_testMode->messages.texts(MessageSink::Kind::Error).isEmpty());
    QCOMPARE(m_testMode->desktop.urls.size(), 1);
    QCOMPARE(QDir::cleanPath(m_testMode->desktop.urls.first().toLocalFile()), path);
    // After a successful run the bar is back at 0 and the label is hidden and cleared.
    QCOMPARE(m_bar->value(), 0);
    QVERIFY(m_label->isHidden());
    QVERIFY(m_label->text().isEmpty());

    XlsxReader sheet;
    QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("Министерство образования Зарьянской области"));
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Образовательный центр \"Кевран\". ОО: МБОУ «СОШ № 1 г. Красноборска»"));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Школьные эксперты"));
    // Data rows begin on row 5, below the heading row 4, so row 6 holds the second name, numbered
    // 2 by the running column.
    QCOMPARE(sheet.cell(6, 1), QStringLiteral("2"));
    QCOMPARE(sheet.cell(6, 2), QStringLiteral("Орлов Пётр"));

    // The next export of the same day takes the next number.
    QVERIFY(runner.run(layout(), QList<SheetRow>()));
    // An empty row list still succeeds; only the bracketed number changes, while the folder,
    // caption and date part stay the same.
    QVERIFY(runner.savedPath().endsWith(QStringLiteral("/(1)Школьные эксперты05.10.2026.xlsx")));
}

void ExportRunnerTest::folderThatCannotBeCreated_data()
{
    // Each row names one export folder; the check below runs once per row.
    QTest::addColumn<QString>("folder");

    // Every export says so, with the full path: the code table, the rating and the journal too.
    QTest::newRow("lists") << "Списки";
    QTest::newRow("statistics") << "Статистика";
    QTest::newRow("journal") << "Журнал";
    QTest::newRow("code tables") << "Таблицы кодов";
    QTest::newRow("ratings") << "Рейтинги";
}

void ExportRunnerTest::folderThatCannotBeCreated()
{
    QFETCH(QString, folder);
    // A file under the folder's name keeps the folder from being made.
    QFile blocker(m_testMode->baseDir.filePath(folder));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    SheetLayout sheet = layout();
    // Overriding the folder sends the export there instead of Списки.
    sheet.folder = folder;
    ExportRunner runner(m_bar.get(), m_label);
    QVERIFY(!runner.run(sheet, {{{QStringLiteral("x")}, {}}}));
    // The error quotes the blocked path in native separators, and it is the only message, so no
    // information text follows it.
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Error),
             QStringList{QStringLiteral("Не удалось создать папку \"%1\": на её месте находится файл с тем же именем")
                             .arg(QDir::toNativeSeparators(m_testMode->baseDir.filePath(folder)))});
    QCOMPARE(m_testMode->messages.messages.size(), 1);
    QVERIFY(m_testMode->desktop.urls.isEmpty());
    // Nothing was saved, so savedPath stays empty and no URL is handed to the desktop.
    QVERIFY(runner.savedPath().isEmpty());
    QVERIFY(m_label->isHidden());
}

void ExportRunnerTest::saveFailureShowsTheSaveErrorAndKeepsTheWindowUsable()
{
    // A folder at the temporary name of the file that would be saved.
    QVERIFY(QDir(m_testMode->baseDir.path()).mkpath(
        QStringLiteral("Списки/.(0)Школьные эксперты05.10.2026.xlsx.part")));
    // The folder itself can be made, so the run gets past folder creation and fails only when the
    // temporary .part file cannot be written.
    ExportRunner runner(m_bar.get(), m_label);
    QVERIFY(!runner.run(layout(), {{{QStringLiteral("Смирнова Ольга")}, {}}}));
    // The system's text, then the real reason and the file.
    const QStringList errors = m_testMode->messages.texts(MessageSink::Kind::Error);
    QCOMPARE(errors.size(), 1);
    // The fixed text is followed by "Причина: ", the reason, and then the target file's path.
    QVERIFY(errors.first().startsWith(QStringLiteral("Ошибка записи в MS Excel.\n\rСкорее всего у Вас не лицензионная версия MS Excel.\n\r"
                                                     "РЕКОМЕНДАЦИЯ:\n\rПеред экспортом данных откройте MS Excel и создайте пустой лист.\n\rПричина: ")));
    QVERIFY2(errors.first().endsWith(QDir::toNativeSeparators(
                 m_testMode->baseDir.filePath(QStringLiteral("Списки/(0)Школьные эксперты05.10.2026.xlsx")))),
             qPrintable(errors.first()));
    // The reason is given in the program's language, with no raw "error" word, and says a folder
    // sits where the file should be.
    QVERIFY2(!errors.first().contains(QLatin1String("error"), Qt::CaseInsensitive), qPrintable(errors.first()));
    QVERIFY2(errors.first().contains(QStringLiteral("на месте файла находится папка")), qPrintable(errors.first()));
    QVERIFY(m_testMode->messages.texts(MessageSink::Kind::Information).isEmpty());
    QVERIFY(m_testMode->desktop.urls.isEmpty());
    // The final file name is never created when its temporary file cannot be written.
    QVERIFY(!QFile::exists(m_testMode->baseDir.filePath(QStringLiteral("Списки/(0)Школьные эксперты05.10.2026.xlsx"))));
    // Bar and label are reset after a failure as well, so the window can be used again.
    QCOMPARE(m_bar->value(), 0);
    QVERIFY(m_label->isHidden());
}

QTEST_MAIN(ExportRunnerTest)
#include "tst_exportrunner.moc"
