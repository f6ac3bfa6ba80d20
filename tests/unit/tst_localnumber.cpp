/*
 * Checks how typed numbers are read and written under the process default locale. Every row of the
 * shared NumberInputs table, plus four extra rows, is read both as a decimal and as a whole count
 * with a limit of 9999. The refusal texts are compared word for word. A US English default is
 * switched in to check that the separator roles and the hints follow the locale. Written values
 * must read back.
 */
#include "../support/NumberInputs.h"
#include "core/LocalNumber.h"

#include <QTest>

// Reading typed numbers in the program's number format: the one table every number editor is
// driven through, the refusal texts, and a format with a decimal point.
class LocalNumberTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test row, so the US English default that pointFormat sets is replaced
    // before the next function reads numbers.
    void init() { NumberInputs::useProgramLocale(); }
    // Sets the process-wide default locale back to C, so nothing run after this test case inherits
    // the program's format.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    void typed_data();
    void typed();
    void refusalNamesTheSeparatorAndTheText();
    void pointFormat_data();
    void pointFormat();
    void writtenReadsBack_data();
    void writtenReadsBack();
};

void LocalNumberTest::typed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("decimalOk");
    QTest::addColumn<double>("decimal");
    QTest::addColumn<bool>("wholeOk");
    QTest::addColumn<int>("whole");
    // Each shared row turns its optionals into a flag plus a value. An absent value is written as
    // 0 and is compared only when its flag is true.
    for (const NumberInputs::Typed &row : NumberInputs::table())
        QTest::newRow(row.name) << row.text << row.decimal.has_value() << row.decimal.value_or(0)
                                << row.whole.has_value() << row.whole.value_or(0);
    QTest::newRow("empty") << QString() << false << 0.0 << false << 0;
    QTest::newRow("blanks") << QStringLiteral("   ") << false << 0.0 << false << 0;
    // Thirteen digits are refused even as a decimal, so the length of a number is limited apart
    // from the whole-number limit.
    QTest::newRow("thirteen whole digits") << QStringLiteral("1234567890123") << false << 0.0 << false << 0;
    // 10000 reads as a decimal but is above the 9999 passed to readWhole, so the whole reading is
    // empty.
    QTest::newRow("count above the limit") << QStringLiteral("10000") << true << 10000.0 << false << 0;
}

void LocalNumberTest::typed()
{
    QFETCH(QString, text);
    QFETCH(bool, decimalOk);
    QFETCH(double, decimal);
    QFETCH(bool, wholeOk);
    QFETCH(int, whole);
    const std::optional<double> readDecimal = LocalNumber::readDecimal(text);
    QCOMPARE(readDecimal.has_value(), decimalOk);
    if (decimalOk)
        QCOMPARE(*readDecimal, decimal);
    // 9999 is the inclusive upper limit that every row is read against, and the whole-number
    // message quotes it.
    const std::optional<qint64> readWhole = LocalNumber::readWhole(text, 9999);
    QCOMPARE(readWhole.has_value(), wholeOk);
    if (wholeOk)
        QCOMPARE(*readWhole, qint64(whole));
}

void LocalNumberTest::refusalNamesTheSeparatorAndTheText()
{
    // The message names the field, says which separator to use, and echoes the text in « » without
    // its trailing line break.
    QCOMPARE(LocalNumber::decimalProblem(QStringLiteral("Результат"), QStringLiteral("12.5.5\n")),
             QStringLiteral("Результат: введите неотрицательное число, дробную часть отделяйте запятой (например, 12,5). "
                            "Введено: «12.5.5»"));
    // Empty input gets its own wording and echoes nothing.
    QCOMPARE(LocalNumber::decimalProblem(QStringLiteral("Проходной балл"), QString()),
             QStringLiteral("Проходной балл: не введено значение. Введите неотрицательное число, дробную часть отделяйте "
                            "запятой (например, 12,5)."));
    // The limit passed in appears as the upper bound of the range in the text.
    QCOMPARE(LocalNumber::wholeProblem(QStringLiteral("Численность"), QStringLiteral("2,5"), 9999),
             QStringLiteral("Численность: введите целое число от 0 до 9999 (только цифры, без запятой и пробелов). "
                            "Введено: «2,5»"));
    // A pasted line break does not break the message apart; a long text is cut.
    const QString long_ = LocalNumber::decimalProblem(QStringLiteral("Результат"), QStringLiteral("1\n2") + QString(100, u'9'));
    // The input is 1, a line break, 2 and a hundred nines. The message keeps no line break and
    // ends in an ellipsis before the closing quote, so the echo was cut.
    QVERIFY(!long_.contains(QLatin1Char('\n')));
    QVERIFY(long_.endsWith(QStringLiteral("…»")));
}

void LocalNumberTest::pointFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("point") << QStringLiteral("12.5") << true << 12.5;
    QTest::newRow("comma") << QStringLiteral("12,5") << false << 0.0;
    QTest::newRow("two points") << QStringLiteral("12.5.5") << false << 0.0;
    QTest::newRow("group comma") << QStringLiteral("1,000") << false << 0.0;
}

// Under a format with a decimal point the roles turn round, and the messages say so.
void LocalNumberTest::pointFormat()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Changes the process default, which both readDecimal and decimalProblem follow. init restores
    // the program locale for the next function.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::optional<double> read = LocalNumber::readDecimal(text);
    QCOMPARE(read.has_value(), ok);
    if (ok)
        QCOMPARE(*read, value);
    // This is checked for every row, accepted or refused, so the separator hint depends on the
    // locale alone.
    QVERIFY(LocalNumber::decimalProblem(QStringLiteral("Балл"), text).contains(QStringLiteral("отделяйте точкой (например, 12.5)")));
    // Writing follows the default locale too, so 12.5 comes out with a point here.
    QCOMPARE(LocalNumber::writeDecimal(12.5), QStringLiteral("12.5"));
}

void LocalNumberTest::writtenReadsBack_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 75.0 << "75";
    QTest::newRow("hundredths") << 15.01 << "15,01";
    // 0.1 + 0.2 is not exactly 0.3 as a binary double, yet the text must be 0,3. writeDecimal
    // therefore rounds instead of printing every digit.
    QTest::newRow("binary residue") << 0.1 + 0.2 << "0,3";
    // No group separator is written, so 1234.5 becomes 1234,5 and not a grouped form.
    QTest::newRow("thousands without group blank") << 1234.5 << "1234,5";
    QTest::newRow("zero") << 0.0 << "0";
}

void LocalNumberTest::writtenReadsBack()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(LocalNumber::writeDecimal(value), text);
    // Only that the written text is accepted again is checked, not the value it reads as.
    QVERIFY(LocalNumber::readDecimal(text).has_value());
}

QTEST_GUILESS_MAIN(LocalNumberTest)
#include "tst_localnumber.moc"
