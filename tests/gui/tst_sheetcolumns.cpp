/*
 * A Qt Test case that fills a test database with one olympiad and one pupil, opens each export
 * window on that data, triggers its export and reads the saved workbook back. initTestCase builds
 * the database and the data module once and inserts the rows. init gives every data row a fresh
 * TestMode. headingsAndWidths_data gives one row per kind of workbook, with the first heading row,
 * the heading texts and the column widths. headingsAndWidths passes the row's tag to exportOf,
 * which finds the file through the URL the TestMode desktop recorded, then checks the cells and
 * the widths.
 */
#include "TestMode.h"
#include "TestServer.h"
#include "applications/UnitAppExport.h"
#include "applications/UnitMaintainer.h"
#include "data/AUnitDataSC.h"
#include "diplomas/UnitCreateDiplomJournal.h"
#include "export/XlsxReader.h"
#include "participants/UnitListPartRegion.h"
#include "participants/UnitParticipantApp.h"
#include "participants/UnitPrizeWinner01.h"
#include "school/UnitBestClass.h"
#include "schoolstage/UnitCreateRatingFinal.h"
#include "schoolstage/UnitEncodeWorkTable.h"
#include "schoolstage/UnitListExpertS.h"
#include "schoolstage/UnitStatistic7M.h"
#include "ui/GridModel.h"
#include "ui/LookupCombo.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Every kind of workbook the program writes, read back: the heading texts and the column widths
// as the file holds them, against the values written out here. A column moved, dropped or
// widened in one place only shows up as a heading and a width that no longer match.
class SheetColumnsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void headingsAndWidths_data();
    void headingsAndWidths();

private:
    // Runs one statement on the admin connection of the test database; a failed statement fails
    // the running test with the driver's error and the statement text.
    void sql(const QString &text);
    // Runs the export of one kind of workbook through its window; the saved file's path.
    QString exportOf(const QString &kind);

    // Rebuilt by init before each data row, so the messages shown on a failure come from the
    // current row's export.
    std::unique_ptr<TestMode> m_testMode;
    // Built once in initTestCase and passed as a raw pointer to every window; the windows are
    // locals in exportOf, so it outlives each of them.
    std::unique_ptr<TDataSC> m_dataModule;
};

namespace {

// The id of the inserted olympiad, the key chosen in the olympiad combos, and the suffix of the
// checkbox object names, as in checkOlymp_9811.
constexpr int olympiad = 9811;

// Heading texts used by more than one row: the school column, and the group headings of the two
// application forms.
const QString pupil = QStringLiteral("Полное название общеобразовательного учреждения по уставу");
const QString pupilGroup = QStringLiteral("Участник");
const QString accompanying = QStringLiteral("Сопровождающий");

} // namespace

void SheetColumnsTest::initTestCase()
{
    // The data module's profiles and every statement in sql use this same database name.
    TestServer::createDatabase(QStringLiteral("olimp_sheetcolumns"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_sheetcolumns")));
    // Every export goes through the data module, so a failed network switch stops the whole case
    // here.
    QVERIFY(m_dataModule->changeNET(NetInternet));
    // schoolID 12 is the school of the pupil inserted below, so the school's lists and reports
    // include that pupil.
    m_dataModule->userID = 101;
    m_dataModule->schoolID = 12;
    // One olympiad with one pupil of the school, applied in two school years: the success report
    // then has two years of one olympiad; the rating and the code table have a row to write.
    sql(QStringLiteral("DELETE FROM tav_application"));
    // permissionDiplom and the permission and summing-up rows let the olympiad appear in the
    // diploma, rating and code-table windows.
    sql(QStringLiteral("INSERT INTO tav_educationallist (id,nameEdu,PrefixEncrypt,isActive,permissionDiplom) VALUES "
                       "(%1,'Тестовая олимпиада','M9',1,1)").arg(olympiad));
    sql(QStringLiteral("INSERT INTO tav_permission (educationlListID,levelSchool) VALUES (%1,1)").arg(olympiad));
    sql(QStringLiteral("INSERT INTO tav_summingup (EduID,class9,class10,gender,ovz) VALUES (%1,1,1,-1,-1)").arg(olympiad));
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,schoolID,areaID,isActive) VALUES "
                       "(57,4,'Колонкин','Первый','Иванович',12,4,1)"));
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy,gender,ovz) VALUES (57,9,1,0)"));
    // Period 6 and class 9 match the second application below.
    sql(QStringLiteral("INSERT INTO tav_userseducation (usersID,educationListID,periodsID,classPart) VALUES (57,%1,6,9)")
            .arg(olympiad));
    // Two applications in periods 5 and 6, classes 8 and 9, scores 20 and 16.5, both with the same
    // area and status.
    sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,areaID,classStudy,result,"
                       "statusparticipantID) VALUES (57,%1,1,5,4,8,20,5),(57,%1,1,6,4,9,16.5,5)").arg(olympiad));
}

void SheetColumnsTest::init()
{
    // The old TestMode is destroyed before the new one is built, so the two never exist at once.
    m_testMode.reset();
    m_testMode = std::make_unique<TestMode>();
}

void SheetColumnsTest::sql(const QString &text)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_sheetcolumns")));
    QVERIFY2(query.exec(text), qPrintable(query.lastError().text() + QLatin1Char('\n') + text));
}

QString SheetColumnsTest::exportOf(const QString &kind)
{
    // Only one new URL counts as a saved file: with 3 URLs before, 4 after gives the last one's
    // path; 3 or 5 after gives an empty path.
    const qsizetype handedOver = m_testMode->desktop.urls.size();
    // A missing or disabled button fails the test with the button's name; QVERIFY2 then returns
    // from this lambda only.
    const auto click = [](QWidget &window, const char *name) {
        QPushButton *button = window.findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY2(button && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // Each kind string equals a data tag from headingsAndWidths_data.
    if (kind == QLatin1String("registered by class")) {
        TFormListPartRegion window(m_dataModule.get());
        // Class 9 is the pupil's class, so the list has a row under its headings.
        window.setSelectedClass(9);
        click(window, "BitBtn4");
    } else if (kind == QLatin1String("applied")) {
        TFormParticipantApp window(m_dataModule.get());
        window.exportClick();
    } else if (kind == QLatin1String("not applied")) {
        TFormParticipantNoApp window(m_dataModule.get());
        window.exportClick();
    } else if (kind == QLatin1String("best class")) {
        TFormBestClass window(m_dataModule.get());
        window.BitBtn4Click();
    } else if (kind == QLatin1String("experts")) {
        TFormListExpertS window(m_dataModule.get());
        window.BitBtn4Click();
    } else if (kind == QLatin1String("code table")) {
        TFormEncodeWorkTable window(m_dataModule.get());
        // Setting the key and emitting chosen loads that olympiad's rows, as a user's choice
        // would, before the export runs.
        window.olympiads()->setCurrentKey(olympiad);
        Q_EMIT window.olympiads()->chosen();
        window.BitBtn4Click();
    } else if (kind == QLatin1String("rating")) {
        TFormCreateRatingFinal window(m_dataModule.get());
        window.olympiads()->setCurrentKey(olympiad);
        Q_EMIT window.olympiads()->chosen();
        window.BitBtn4Click();
    } else if (kind == QLatin1String("diploma journal")) {
        TFormCreateDiplomJournal window(m_dataModule.get());
        window.BitBtn4Click();
    } else if (kind == QLatin1String("accompanying persons")) {
        TFormMaintainer window(m_dataModule.get());
        window.BitBtn4Click();
    } else if (kind.startsWith(QLatin1String("application"))) {
        TFormAppExport window(m_dataModule.get());
        // setHtml(false) makes the window write a workbook rather than HTML.
        window.setHtml(false);
        window.setForm(kind.endsWith(QLatin1String("short")) ? ApplicationReport::Form::Short
                                                               : ApplicationReport::Form::Full);
        window.BitBtn2Click();
    } else if (kind == QLatin1String("success dynamics")) {
        TFormPrizeWinner01 window(m_dataModule.get());
        // Checks the box of the test olympiad and unchecks every other, so the report covers that
        // olympiad only.
        for (QCheckBox *box : window.findChildren<QCheckBox *>())
            box->setChecked(box->objectName() == QStringLiteral("checkOlymp_%1").arg(olympiad));
        window.reportClick();
    } else if (kind == QLatin1String("participants list")) {
        TFormStatistic7M window(m_dataModule.get());
        QCheckBox *box = window.findChild<QCheckBox *>(QStringLiteral("checkOlymp_%1").arg(olympiad));
        // Without the box nothing is exported; the empty path fails the test with the window's
        // last message.
        if (!box)
            return {};
        box->setChecked(true);
        window.BitBtn4Click();
    }
    // An export that saved nothing, or more than one file, gives an empty path.
    if (m_testMode->desktop.urls.size() != handedOver + 1)
        return {};
    return m_testMode->desktop.urls.last().toLocalFile();
}

void SheetColumnsTest::headingsAndWidths_data()
{
    // The 1-based sheet row that holds the first heading row.
    QTest::addColumn<int>("firstHeadingRow");
    QTest::addColumn<QList<QStringList>>("headings"); // row by row, every column
    // One width per column; the number of widths is also the number of cells in every heading row.
    QTest::addColumn<QList<double>>("widths");

    // Seven columns, A to G, with headings in row 4.
    QTest::newRow("registered by class")
        << 4
        << QList<QStringList>{{"№ п/п", "ФИО участника", "Класс обучения", "Наличие ОВЗ", "Дата регистрации",
                               "Дата последнего входа в АИС", "Активн. в АИС"}}
        << QList<double>{6, 40, 10, 10, 12, 12, 8};
    QTest::newRow("applied") << 4 << QList<QStringList>{{"Класс", "ФИО кандидата", "Олимпиада"}}
                             << QList<double>{8, 50, 50};
    QTest::newRow("not applied") << 4 << QList<QStringList>{{"Класс", "ФИО кандидата"}} << QList<double>{8, 60};
    // This workbook's headings start one row lower, in row 5.
    QTest::newRow("best class") << 5 << QList<QStringList>{{"Класс", "Ср.Балл"}} << QList<double>{30, 20};
    QTest::newRow("experts")
        << 4 << QList<QStringList>{{"№ п/п", "Предметная область", "ФИО эксперта", "№ телефона", "E-Mail", "Активность в АИС"}}
        << QList<double>{5, 50, 40, 15, 30, 11};
    QTest::newRow("code table") << 4
                                << QList<QStringList>{{"№ п/п", "Фамилия, Имя, Отчество участника", "Класс", "Код работы"}}
                                << QList<double>{6, 50, 6, 18};
    // Two heading rows: a group heading stands in the first cell of its group, and the other cells
    // of the group in that row read as empty.
    QTest::newRow("rating")
        << 4
        << QList<QStringList>{{"Сведения об участнике", "", "", "", "", "", "Сведения о наставнике", "", "", "", "", ""},
                              {"№ п/п", "Полное наименование ОО", "Фамилия, Имя, Отчество участника", "Класс", "Баллы",
                               "Статус", "Тип наставника", "Фамилия", "Имя", "Отчество", "Место работы", "Должность"}}
        << QList<double>{6, 40, 40, 6, 10, 40, 30, 20, 20, 20, 40, 30};
    QTest::newRow("diploma journal")
        << 5
        << QList<QStringList>{{"№ п/п", "Статус участника", "ФИО участника", "Класс", "Образовательная организация",
                               "№ Диплома (сертификата)"}}
        << QList<double>{6, 30, 35, 5, 40, 15};
    QTest::newRow("accompanying persons")
        << 4
        << QList<QStringList>{{"№ п/п", "Фамилия", "Имя", "Отчество", "Место работы", "Должность", "Электронная почта",
                               "№ телефона", "Нужна гостиница", "Дата заезда", "Дата выезда", "Акт-ть"}}
        << QList<double>{4, 20, 20, 20, 60, 30, 30, 15, 6, 10, 10, 6};

    // Twenty empty strings, one per column; the group headings go in columns A and K.
    QStringList shortGroups(20);
    shortGroups[0] = pupilGroup;
    shortGroups[10] = accompanying;
    QTest::newRow("application, short")
        << 4
        << QList<QStringList>{shortGroups,
                              {"№ п/п", "Мероприятие", "Фамилия", "Имя", "Отчество", "Площадка проведения",
                               "Отметка о необходимости проживания участника в гостинице", "Дата заезда участника",
                               "Дата отъезда участника", "Сотовый телефон участника", "Фамилия", "Имя", "Отчество",
                               "Отметка о необходимости проживания в гостинице", "Должность", "Образовательная организация",
                               "Электронная почта", "Сотовый телефон", "Дата заезда сопровождающего",
                               "Дата отъезда сопровождающего"}}
        << QList<double>{6, 20, 20, 20, 20, 20, 8, 12, 12, 14, 20, 20, 20, 10, 20, 20, 15, 12, 12, 12};
    // Thirty-eight columns; the group headings go in columns A, V and AC.
    QStringList fullGroups(38);
    fullGroups[0] = pupilGroup;
    fullGroups[21] = QStringLiteral("Учитель (наставник), подготовивший участника");
    fullGroups[28] = accompanying;
    QTest::newRow("application, detailed")
        << 4
        << QList<QStringList>{fullGroups,
                              {"№ п/п", "Фамилия", "Имя", "Отчество", "Пол", "Дата рождения", "Наличие гражданства РФ",
                               "Ограниченные возможности здоровья", pupil, "Класс обучения", "Статус участника",
                               "Результат", "Адрес общеобразовательного учреждения", "Сокр. название ОУ",
                               "Площадка проведения", "Класс, за который выступал", "Предмет",
                               "Необходимость проживания в гостинице", "Дата заезда участника", "Дата отъезда участника",
                               "Сотовый телефон участника", "Статус", "Фамилия", "Имя", "Отчество", "Место работы",
                               "Должность", "Муниципальное образование", "Фамилия", "Имя", "Отчество",
                               "Необходимость проживания в гостинице", "Должность", "Образовательная организация",
                               "электронная почта", "Сотовый телефон", "Дата заезда сопровождающего",
                               "Дата отъезда сопровождающего"}}
        << QList<double>{6,  15, 15, 15, 5,  12, 8,  12, 25, 6,  25, 6,  25, 20, 15, 8,  15, 8,  12,
                         12, 15, 15, 15, 15, 15, 25, 15, 16, 15, 15, 15, 8,  15, 25, 20, 12, 12, 12};
    // The pupil's headings stand in the first of three heading rows; a year over its olympiad,
    // the olympiad over its stages.
    QTest::newRow("success dynamics")
        << 4
        << QList<QStringList>{{"№ п/п", "Фамилия", "Имя", "Отчество", "Муниципальное образование", pupil,
                               "Учебный год: 2025-2026", "", "", "Учебный год: 2026-2027", "", ""},
                              {"", "", "", "", "", "", "Тестовая олимпиада", "", "", "Тестовая олимпиада", "", ""},
                              {"", "", "", "", "", "", "Школьный", "Муниципальный", "Региональный", "Школьный",
                               "Муниципальный", "Региональный"}}
        << QList<double>{7, 15, 15, 15, 20, 33, 20, 20, 20, 20, 20, 20};
    // A single heading row of 22 columns.
    QTest::newRow("participants list")
        << 4
        << QList<QStringList>{{"№ п/п", "Фамилия", "Имя", "Отчество", "Пол", "Дата рождения", "Наличие гражданства РФ",
                               "Ограниченные возможности здоровья", pupil, "Класс обучения", "Статус участника",
                               "Результат", "Муниципальное образование", "Олимпиада", "СНИЛС", "Адрес организации",
                               "класс, за который выступает", "Почта участника", "Tелефон участника", "ФИО наставника",
                               "Почта наставника", "Tелефон наставника"}}
        << QList<double>{6, 15, 15, 15, 5, 12, 12, 15, 30, 10, 20, 10, 20, 20, 15, 30, 10, 20, 25, 20, 20, 20};
}

void SheetColumnsTest::headingsAndWidths()
{
    QFETCH(int, firstHeadingRow);
    QFETCH(QList<QStringList>, headings);
    QFETCH(QList<double>, widths);

    // The data tag picks the window and the export to run.
    const QString path = exportOf(QString::fromUtf8(QTest::currentDataTag()));
    // When no file was saved, the failure shows the last message the window gave through TestMode.
    QVERIFY2(!path.isEmpty(), qPrintable(m_testMode->messages.lastText()));
    XlsxReader sheet;
    QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));

    for (int h = 0; h < headings.size(); ++h) {
        // A heading row whose length differs from the widths is an error in the table above,
        // caught before any cell is read.
        QCOMPARE(headings.at(h).size(), widths.size());
        for (int c = 0; c < widths.size(); ++c) {
            // The cell's name, used only in the failure message; rows and columns here are
            // 1-based.
            const QString where = SheetRange::cell(firstHeadingRow + h, c + 1).toString();
            QVERIFY2(sheet.cell(firstHeadingRow + h, c + 1) == headings.at(h).at(c),
                     qPrintable(where + QStringLiteral(": \"") + sheet.cell(firstHeadingRow + h, c + 1) + QLatin1Char('"')));
        }
    }
    for (int c = 0; c < widths.size(); ++c) {
        const QString where = SheetRange::columnName(c + 1);
        // qFuzzyCompare compares relative to size and cannot match 0, so every expected width is
        // positive.
        QVERIFY2(qFuzzyCompare(sheet.columnWidth(c + 1), widths.at(c)),
                 qPrintable(where + QStringLiteral(": %1").arg(sheet.columnWidth(c + 1))));
    }
    // No column past the described ones has a width or a heading.
    QCOMPARE(sheet.columnWidth(int(widths.size()) + 1), 0.0);
    for (int h = 0; h < headings.size(); ++h)
        QCOMPARE(sheet.cell(firstHeadingRow + h, int(widths.size()) + 1), QString());
    // The row below the headings is no heading: data or nothing.
    QVERIFY(!sheet.cellStyle(firstHeadingRow + int(headings.size()), 1).bold);
}

// QTEST_MAIN creates the application object the windows need and runs the slots in order.
QTEST_MAIN(SheetColumnsTest)
#include "tst_sheetcolumns.moc"
