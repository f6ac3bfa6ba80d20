#include "ui/GridModel.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

// The grid model's display texts and field look-ups, which every list and its export use:
// they are made for every cell of a list, so they are written without Qt's format parser,
// and must say exactly what the format "dd.MM.yyyy[ hh:mm:ss]" says.
class GridModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayTexts_data();
    void displayTexts();
    void fieldLookUpIgnoresCaseAndTakesTheFirstColumn();
    void rowColoursFollowTheFieldWhateverItsSpelling();
};

void GridModelTest::displayTexts_data()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); // as the program sets it
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    const QDate date(2026, 3, 4);
    QTest::newRow("date") << QVariant(date) << QStringLiteral("04.03.2026");
    QTest::newRow("date, two-digit day and month") << QVariant(QDate(2026, 12, 31)) << QStringLiteral("31.12.2026");
    QTest::newRow("midnight shows the date only") << QVariant(QDateTime(date, QTime(0, 0))) << QStringLiteral("04.03.2026");
    QTest::newRow("date and time") << QVariant(QDateTime(date, QTime(9, 5, 7))) << QStringLiteral("04.03.2026 09:05:07");
    QTest::newRow("last second of the day") << QVariant(QDateTime(date, QTime(23, 59, 59))) << QStringLiteral("04.03.2026 23:59:59");
    QTest::newRow("milliseconds are not shown") << QVariant(QDateTime(date, QTime(0, 0, 0, 1)))
                                                << QStringLiteral("04.03.2026 00:00:00");
    QTest::newRow("year below 1000 keeps four digits") << QVariant(QDate(987, 6, 5)) << QDate(987, 6, 5).toString(QStringLiteral("dd.MM.yyyy"));
    QTest::newRow("year before the era, as Qt writes it") << QVariant(QDate(-44, 3, 15))
                                                          << QDate(-44, 3, 15).toString(QStringLiteral("dd.MM.yyyy"));
    QTest::newRow("invalid date") << QVariant(QDate()) << QString();
    QTest::newRow("null date") << QVariant(QMetaType::fromType<QDate>()) << QString();
    QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << QString();
    QTest::newRow("text") << QVariant(QStringLiteral("Иванов <Иван>")) << QStringLiteral("Иванов <Иван>");
    QTest::newRow("number") << QVariant(42) << QStringLiteral("42");
    // Decimals as the program writes them everywhere: with the Russian locale's comma.
    QTest::newRow("decimal") << QVariant(74.99) << QStringLiteral("74,99");
    QTest::newRow("half a point") << QVariant(12.5) << QStringLiteral("12,5");
    QTest::newRow("whole score from a decimal column") << QVariant(12.0) << QStringLiteral("12");
    QTest::newRow("no group separator") << QVariant(1234.25) << QStringLiteral("1234,25");
}

void GridModelTest::displayTexts()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(GridModel::displayText(value), text);
    // A row read into the model shows the same text.
    GridModel model;
    model.setRows({QStringLiteral("value")}, {{value}});
    QCOMPARE(model.data(model.index(0, 0)).toString(), text);
    QCOMPARE(model.displayText(0, 0), text);
}

void GridModelTest::fieldLookUpIgnoresCaseAndTakesTheFirstColumn()
{
    GridModel model;
    // Two columns whose names differ only in case: the first one is "the" field, however asked.
    model.setRows({QStringLiteral("id"), QStringLiteral("FIO"), QStringLiteral("fio"), QStringLiteral("isActive")},
                  {{1, QStringLiteral("Первый"), QStringLiteral("Второй"), 0}});
    QCOMPARE(model.fieldColumn(QStringLiteral("FIO")), 1);
    QCOMPARE(model.fieldColumn(QStringLiteral("fio")), 1);
    QCOMPARE(model.fieldColumn(QStringLiteral("Fio")), 1);
    QCOMPARE(model.fieldColumn(QStringLiteral("ISACTIVE")), 3);
    QCOMPARE(model.fieldColumn(QStringLiteral("isActive")), 3);
    QCOMPARE(model.fieldColumn(QStringLiteral("missing")), -1);
    QCOMPARE(model.fieldValue(0, QStringLiteral("fio")).toString(), QStringLiteral("Первый"));

    // Reading other rows forgets the old fields.
    model.setRows({QStringLiteral("name")}, {{QStringLiteral("Третий")}});
    QCOMPARE(model.fieldColumn(QStringLiteral("FIO")), -1);
    QCOMPARE(model.fieldColumn(QStringLiteral("NAME")), 0);
}

void GridModelTest::rowColoursFollowTheFieldWhateverItsSpelling()
{
    // The statement spells the field "ISACTIVE": the rule for "isActive" still finds it.
    GridModel model;
    model.setRows({QStringLiteral("id"), QStringLiteral("ISACTIVE")}, {{1, 1}, {2, 0}, {3, QVariant()}});
    QCOMPARE(model.data(model.index(0, 0), Qt::BackgroundRole), QVariant());
    QCOMPARE(model.data(model.index(1, 0), Qt::BackgroundRole).value<QBrush>().color(),
             RowColours::toColor(RowColours::silverBgr));
    QCOMPARE(model.data(model.index(2, 0), Qt::BackgroundRole), QVariant());
}

QTEST_MAIN(GridModelTest)
#include "tst_gridmodel.moc"
