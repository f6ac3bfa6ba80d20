/*
 * Opens the class list window over school 12 of a test database and drives it through its buttons,
 * radio group, grid and export. The tests check the listed rows against direct SQL counts,
 * toggling a pupil's isActive flag, deleting after a confirmation, a sort order that carries over
 * to later windows, and the written workbook. initTestCase creates the database once. init gives
 * each test a fresh TestMode, whose recorded messages, prepared answers and desktop URLs the
 * checks read, a new data module on the network profile, and a shown window; cleanup deletes them
 * in reverse order. Database changes a test makes stay for later tests unless it reverts them.
 */
#include "TestMode.h"
#include "TestServer.h"
#include "app/Application.h"
#include "app/UnitMainSC.h"
#include "data/AUnitDataSC.h"
#include "data/SignIn.h"
#include "export/XlsxReader.h"
#include "participants/UnitListPartRegion.h"
#include "ui/GridModel.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

// The registered pupils of a class over the demo school: toggling, deleting, sorting, export.
class ListPartRegionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void opensFromMenuOnClass11();
    void emptyClassDisablesRowButtons();
    void toggleKeepsRowAndRecolours();
    void deleteAsksAndReportsFailure();
    void sortingIsKeptForTheRun();
    void exportWritesTheClass();
    void classChosenWithoutTheMouseReloads();
    void pupilWithoutPatronymicKeepsTheName();

private:
    // Returns the first column of the first row as an int; a failed query or an empty result ends
    // the whole run with the SQL and the driver's error text, since every count the window is
    // compared against comes from here.
    int scalar(const QString &sql);
    QPushButton *button(const char *name) const;

    std::unique_ptr<TestMode> m_testMode;
    std::unique_ptr<TDataSC> m_dataModule;
    // QPointer becomes null if the window is destroyed elsewhere, and the delete in cleanup then
    // does nothing.
    QPointer<TFormListPartRegion> m_window;
};

void ListPartRegionTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_listpartregion"));
}

void ListPartRegionTest::init()
{
    m_testMode = std::make_unique<TestMode>();
    // A new data module per test, so a schoolID changed in one test does not carry over to the
    // next.
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_listpartregion")));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->schoolID = 12;
    m_window = new TFormListPartRegion(m_dataModule.get());
    m_window->show();
}

void ListPartRegionTest::cleanup()
{
    delete m_window;
    m_dataModule.reset();
    m_testMode.reset();
}

int ListPartRegionTest::scalar(const QString &sql)
{
    QSqlQuery query(m_dataModule->database());
    if (!query.exec(sql) || !query.next())
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query.value(0).toInt();
}

QPushButton *ListPartRegionTest::button(const char *name) const
{
    return m_window->findChild<QPushButton *>(QString::fromLatin1(name));
}

void ListPartRegionTest::opensFromMenuOnClass11()
{
    // Uses a whole program session with its own connection; the sign-in must succeed before the
    // menu is enabled and item N16 opens the window in the MDI area.
    ProgramSession program(TestServer::profiles(QStringLiteral("olimp_listpartregion")));
    QCOMPARE(SignIn::attempt(*program.dataModule(), QStringLiteral("koordinator@school1.demo"),
                             QStringLiteral("Demo2026!")),
             SignIn::Result::Success);
    program.mainWindow()->enableMenu(true);
    program.mainWindow()->findChild<QAction *>(QStringLiteral("N16"))->trigger();
    QCOMPARE(program.mainWindow()->mdiArea()->subWindowList().size(), 1);
    auto *window = qobject_cast<TFormListPartRegion *>(program.mainWindow()->mdiArea()->subWindowList().front()->widget());
    QVERIFY(window);
    // The radio item index is the class minus one: Item10 is class 11 here, and Item8 is class 9
    // later on.
    QCOMPARE(window->selectedClass(), 11);
    QVERIFY(window->findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item10"))->isChecked());
    // Counts users with roleID 4 at school 12 whose extra record gives classStudy 11; it must be
    // above zero, or an empty list would pass as well.
    const int expected = scalar(QStringLiteral(
        "SELECT COUNT(*) FROM `tav_users` A JOIN `tav_users4add` B ON A.`id`=B.`usersID` "
        "WHERE A.`schoolID`=12 AND A.`roleID`=4 AND B.`classStudy`=11"));
    QVERIFY(expected > 0);
    QCOMPARE(window->model()->rowCount(), expected);
    QCOMPARE(window->GETcountRecord(), expected);
    QTableView *grid = window->grid();
    // The id and isActive columns stay in the model for look-ups but are hidden in the grid.
    QVERIFY(grid->isColumnHidden(window->model()->fieldColumn(QStringLiteral("id"))));
    QVERIFY(grid->isColumnHidden(window->model()->fieldColumn(QStringLiteral("isActive"))));
    QCOMPARE(window->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ФИО участника"));
}

void ListPartRegionTest::emptyClassDisablesRowButtons()
{
    m_dataModule->schoolID = 999; // a school without pupils
    m_window->setSelectedClass(5);
    QCOMPARE(m_window->model()->rowCount(), 0);
    // With no rows, the toggle and export buttons are disabled, while the delete button stays
    // enabled and does nothing without a current row.
    QVERIFY(!button("BitBtn2")->isEnabled());
    QVERIFY(!button("BitBtn4")->isEnabled());
    QVERIFY(button("BitBtn3")->isEnabled());
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton); // nothing selected: nothing happens
    QVERIFY(m_testMode->messages.messages.isEmpty());

    // Back on school 12, both buttons come back as soon as a class has rows.
    m_dataModule->schoolID = 12;
    m_window->setSelectedClass(9);
    QVERIFY(m_window->model()->rowCount() > 0);
    QVERIFY(button("BitBtn2")->isEnabled() && button("BitBtn4")->isEnabled());
}

void ListPartRegionTest::toggleKeepsRowAndRecolours()
{
    m_window->setSelectedClass(9);
    m_window->selectRow(2);
    const int id = m_window->currentValue(QStringLiteral("id")).toInt();
    const int before = scalar(QStringLiteral("SELECT `isActive` FROM `tav_users` WHERE `id`=%1").arg(id));
    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    // The toggle flips isActive between 0 and 1 in the database, so the new value is 1 minus the
    // old one.
    QCOMPARE(scalar(QStringLiteral("SELECT `isActive` FROM `tav_users` WHERE `id`=%1").arg(id)), 1 - before);
    // The list is read again, but the cursor stays on the same row and the same pupil.
    QCOMPARE(m_window->currentRow(), 2);
    QCOMPARE(m_window->currentValue(QStringLiteral("id")).toInt(), id);
    const QModelIndex cell = m_window->model()->index(2, 1);
    // Only inactive rows get a background, so the cell has one exactly when the pupil was active
    // before the click.
    QCOMPARE(cell.data(Qt::BackgroundRole).isValid(), before == 1); // silver once inactive
    if (before == 1)
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 192, 192));

    // A double click toggles back (the view wants the press of the first click too).
    const QPoint centre = m_window->grid()->visualRect(cell).center();
    QTest::mouseClick(m_window->grid()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(m_window->grid()->viewport(), Qt::LeftButton, {}, centre);
    // Two toggles bring the flag back to its start value, leaving the database as it was for later
    // tests.
    QCOMPARE(scalar(QStringLiteral("SELECT `isActive` FROM `tav_users` WHERE `id`=%1").arg(id)), before);
}

void ListPartRegionTest::deleteAsksAndReportsFailure()
{
    m_window->setSelectedClass(8);
    m_window->selectRow(0);
    const int id = m_window->currentValue(QStringLiteral("id")).toInt();
    const QString fio = m_window->currentValue(QStringLiteral("FIO")).toString();

    // The recorded message box answers from this list; false refuses the delete, so the pupil must
    // still be there afterwards.
    m_testMode->messages.answers = {false};
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.lastText(),
             QStringLiteral("Пользователь\n\r") + fio
                 + QStringLiteral("\n\rБудет удален из БД. Восстановление будет не возможным.\n\rПродолжить?"));
    QCOMPARE(m_testMode->messages.messages.last().kind, MessageSink::Kind::WarningYesCancel);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_users` WHERE `id`=%1").arg(id)), 1);

    const int rows = m_window->model()->rowCount();
    m_testMode->messages.answers = {true};
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    // The delete also removes the pupil's rows in tav_application.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_users` WHERE `id`=%1").arg(id)), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_application` WHERE `userID`=%1").arg(id)), 0);
    // The list loses exactly that row, and the cursor moves to the first row.
    QCOMPARE(m_window->model()->rowCount(), rows - 1);
    QCOMPARE(m_window->currentRow(), 0);

    // Someone else deleted the pupil meanwhile: the procedure refuses, the list is re-read.
    m_window->selectRow(0);
    const int gone = m_window->currentValue(QStringLiteral("id")).toInt();
    QSqlQuery other(m_dataModule->database());
    QVERIFY(other.exec(QStringLiteral("CALL tav_deleteUser(4, %1)").arg(gone)));
    // Clearing the record first means only the error from this click is counted.
    m_testMode->messages.clear();
    m_testMode->messages.answers = {true};
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Error), QStringList{"При удалении возникла ошибка."});
    // The refused delete still reads the list again, which has now lost the pupil deleted through
    // the procedure.
    QCOMPARE(m_window->model()->rowCount(), rows - 2);
}

void ListPartRegionTest::sortingIsKeptForTheRun()
{
    m_window->setSelectedClass(10);
    GridModel *model = m_window->model();
    const int dateColumn = model->fieldColumn(QStringLiteral("dateCreate"));
    // Clicks 5 pixels inside the dateCreate header section to sort by that column.
    QTest::mouseClick(m_window->grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(m_window->grid()->horizontalHeader()->sectionViewportPosition(dateColumn) + 5, 5));
    // Sorting rewrites the statement's last line as the ORDER BY clause and reads the rows again
    // in ascending date order.
    QCOMPARE(m_window->statement().lines().last(), QStringLiteral("ORDER BY dateCreate"));
    for (int row = 1; row < model->rowCount(); ++row)
        QVERIFY(model->fieldValue(row - 1, QStringLiteral("dateCreate")).toDateTime()
                <= model->fieldValue(row, QStringLiteral("dateCreate")).toDateTime());

    // A window opened later lists in the same order.
    TFormListPartRegion later(m_dataModule.get());
    QCOMPARE(later.statement().lines().last(), QStringLiteral("ORDER BY dateCreate"));
    // The order is kept in the data module rather than the window, so it has to be set back there.
    m_dataModule->SortSQL(later.statement(), QStringLiteral("FIO")); // leave the order as it was
}

void ListPartRegionTest::exportWritesTheClass()
{
    m_window->setSelectedClass(7);
    // One pupil inactive, to see the grey row.
    m_window->selectRow(1);
    const int inactive = m_window->currentValue(QStringLiteral("id")).toInt();
    QSqlQuery set(m_dataModule->database());
    QVERIFY(set.exec(QStringLiteral("UPDATE `tav_users` SET `isActive`=0 WHERE `id`=%1").arg(inactive)));
    // The UPDATE bypassed the window, so it must read its data again before the export sees the
    // change.
    m_window->readData();
    const int rows = m_window->model()->rowCount();

    QTest::mouseClick(button("BitBtn4"), Qt::LeftButton);
    const QString path = QDir(m_testMode->baseDir.path()).filePath(
        QStringLiteral("Списки/(0)Зарегистрированные в БД 7 класс05.10.2026.xlsx"));
    // The message gives the path in native separators.
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Information),
             QStringList{QStringLiteral("Таблица сохранена в файле:\n\r") + QDir::toNativeSeparators(path)});
    QCOMPARE(m_testMode->desktop.urls.size(), 1);

    XlsxReader sheet;
    QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("Министерство образования Зарьянской области"));
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Образовательный центр \"Кевран\". ОО: МБОУ «СОШ № 1 г. Красноборска»"));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Зарегистрированные в БД 7 класс"));
    QCOMPARE(sheet.cell(4, 7), QStringLiteral("Активн. в АИС"));
    // Four rows sit above the data: three title rows and the heading row.
    QCOMPARE(sheet.rowCount(), 4 + rows);
    GridModel *model = m_window->model();
    for (int row = 0; row < rows; ++row) {
        QCOMPARE(sheet.cell(5 + row, 1), QString::number(row + 1));
        QCOMPARE(sheet.cell(5 + row, 2), model->fieldValue(row, QStringLiteral("FIO")).toString());
        const bool grey = model->isInactive(row);
        for (int column = 1; column <= 7; ++column)
            QCOMPARE(sheet.cellStyle(5 + row, column).fillRgb, grey ? QStringLiteral("C3C3C3") : QString());
    }
    // Sheet row 6 is model row 1, the pupil made inactive above.
    QCOMPARE(sheet.cellStyle(5 + 1, 3).fillRgb, QStringLiteral("C3C3C3"));
    QCOMPARE(sheet.cellStyle(5, 3).horizontal, QStringLiteral("center"));
    // Thin borders reach from the first title cell to the last data cell.
    QVERIFY(sheet.cellStyle(1, 1).thinBorders && sheet.cellStyle(4 + rows, 7).thinBorders);
    // The FIO column is written 40 wide.
    QCOMPARE(sheet.columnWidth(2), 40.0);
    QCOMPARE(sheet.merges().size(), 3);
    // The status label is hidden again once the export is done.
    QVERIFY(!m_window->statusLabel()->isVisible());
}

void ListPartRegionTest::classChosenWithoutTheMouseReloads()
{
    auto countOf = [this](int classStudy) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_users` A JOIN `tav_users4add` B ON A.`id`=B.`usersID` "
                                     "WHERE A.`schoolID`=12 AND A.`roleID`=4 AND B.`classStudy`=%1").arg(classStudy));
    };
    // At least two neighbouring classes must differ in size, or a reload after changing class
    // could go unnoticed.
    QVERIFY(countOf(10) != countOf(11) || countOf(9) != countOf(10));
    // The arrow keys move the choice from class 11 to class 10.
    auto *eleven = m_window->findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item10"));
    // Key clicks only reach a focused button in an active window; QTRY_VERIFY waits until focus
    // has arrived.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    eleven->setFocus();
    QTRY_VERIFY(eleven->hasFocus());
    QTest::keyClick(eleven, Qt::Key_Left);
    QCOMPARE(m_window->selectedClass(), 10);
    QCOMPARE(m_window->model()->rowCount(), countOf(10));
    // Assistive technology checks the button itself, with no click at all.
    m_window->findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item8"))->setChecked(true);
    // A check made without any mouse or key event still reloads the list and the record counter.
    QCOMPARE(m_window->selectedClass(), 9);
    QCOMPARE(m_window->model()->rowCount(), countOf(9));
    QCOMPARE(m_window->GETcountRecord(), countOf(9));
}

void ListPartRegionTest::pupilWithoutPatronymicKeepsTheName()
{
    // concat() of a NULL patronymic would give no name at all, in the grid and in the workbook.
    QSqlQuery set(m_dataModule->database());
    // One pupil has a NULL patronymic and the other an empty one, so both cases go through the
    // name expression.
    QVERIFY(set.exec(QStringLiteral(
        "INSERT INTO `tav_users` (`id`,`roleID`,`surname`,`name`,`patronymic`,`email`,`schoolID`,`isActive`) VALUES "
        "(930001,4,'Аабергова','Ида',NULL,'ida@t.ru',12,1),(930002,4,'Аабергов','Ян','','yan@t.ru',12,1)")));
    QVERIFY(set.exec(QStringLiteral("INSERT INTO `tav_users4add` (`usersID`,`classStudy`) VALUES (930001,6),(930002,6)")));
    m_window->setSelectedClass(6);
    QStringList names;
    for (int row = 0; row < m_window->model()->rowCount(); ++row) {
        const int id = m_window->model()->fieldValue(row, QStringLiteral("id")).toInt();
        if (id == 930001 || id == 930002)
            names << m_window->model()->fieldValue(row, QStringLiteral("FIO")).toString();
    }
    // Both keep surname and name with no trailing space; comparing the whole list also fixes the
    // order in which they appear.
    QCOMPARE(names, (QStringList{"Аабергов Ян", "Аабергова Ида"}));

    QTest::mouseClick(button("BitBtn4"), Qt::LeftButton);
    const QString path = QDir(m_testMode->baseDir.path()).filePath(
        QStringLiteral("Списки/(0)Зарегистрированные в БД 6 класс05.10.2026.xlsx"));
    XlsxReader sheet;
    QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));
    QStringList written;
    // Column 2 of every data row from row 5 down to the last row.
    for (int row = 5; row <= sheet.rowCount(); ++row)
        written << sheet.cell(row, 2);
    QVERIFY(written.contains(QStringLiteral("Аабергова Ида")));
    QVERIFY(written.contains(QStringLiteral("Аабергов Ян")));
    // No row in the workbook has an empty name.
    QVERIFY(!written.contains(QString()));
    // Removes the two inserted pupils so later counts for class 6 are as before.
    QVERIFY(set.exec(QStringLiteral("DELETE FROM `tav_users4add` WHERE `usersID` IN (930001,930002)")));
    QVERIFY(set.exec(QStringLiteral("DELETE FROM `tav_users` WHERE `id` IN (930001,930002)")));
}

QTEST_MAIN(ListPartRegionTest)
#include "tst_listpartregion.moc"
