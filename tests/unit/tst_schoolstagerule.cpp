/*
 * Tests RatingRule's helpers and its scoring. parseNumber turns a score text into an optional
 * number. winnerFromPrizeMax derives the winner threshold text from the prize-winner upper bound.
 * check validates the three threshold texts and yields thresholds only when it produces no
 * message. A RatingRule built from those thresholds rates one score with statusFor or a batch of
 * rows with plan. initTestCase sets the default locale first because the expected texts use a
 * decimal comma.
 */
#include "schoolstage/RatingRule.h"

#include <QLocale>
#include <QTest>

// The rating rule alone: how thresholds are read, checked and filled, and which status a score
// gets.
class SchoolStageRuleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); } // as the program sets it
    void parseNumber_data();
    void parseNumber();
    void winnerFromPrizeMax_data();
    void winnerFromPrizeMax();
    void check_data();
    void check();
    void statusFor_data();
    void statusFor();
    void planGroupsExactlyTheGivenRows();
};

// The value column is read only for accepted rows; refused rows are checked through ok alone.
void SchoolStageRuleTest::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "15,5" << true << 15.5;
    // The program's format has a decimal comma: a point is refused, not read as 155 or guessed.
    QTest::newRow("point") << "15.5" << false << 0.0;
    QTest::newRow("comma hundredths") << "15,01" << true << 15.01;
    QTest::newRow("whole") << "75" << true << 75.0;
    // Blanks around the number are trimmed, but a blank inside it ("1 5" below) makes the text
    // refused.
    QTest::newRow("blanks around") << "  12,5 " << true << 12.5;
    QTest::newRow("zero") << "0" << true << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks") << "   " << false << 0.0;
    // A minus sign is refused, so scores and thresholds can never be negative.
    QTest::newRow("negative") << "-5" << false << 0.0;
    // Exponent notation is refused whether or not the value would fit a double, so "1e3" is not
    // read as 1000.
    QTest::newRow("overflow exponent") << "1e309" << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("injection") << "10); DROP TABLE tav_application; --" << false << 0.0;
    QTest::newRow("letters") << "12б" << false << 0.0;
    QTest::newRow("two separators") << "1,2,3" << false << 0.0;
    QTest::newRow("separator only") << "," << false << 0.0;
    QTest::newRow("inner blank") << "1 5" << false << 0.0;
}

void SchoolStageRuleTest::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // An empty optional means refused; has_value is compared first so the dereference below runs
    // only for accepted rows.
    const std::optional<double> parsed = RatingRule::parseNumber(text);
    QCOMPARE(parsed.has_value(), ok);
    if (ok)
        QCOMPARE(*parsed, value);
}

void SchoolStageRuleTest::winnerFromPrizeMax_data()
{
    QTest::addColumn<QString>("prizeMax");
    QTest::addColumn<QString>("winner");
    // The winner threshold is the "до" value plus one hundredth, printed without trailing zeros:
    // 15 gives 15,01, 74,99 gives 75, and 15,005 gives 15,015.
    QTest::newRow("whole") << "15" << "15,01";
    // A text the parser refuses, including one with a decimal point, gives an empty result rather
    // than a guess.
    QTest::newRow("point") << "74.99" << "";
    QTest::newRow("comma") << "74,99" << "75";
    QTest::newRow("one decimal") << "15,5" << "15,51";
    QTest::newRow("finer") << "15,005" << "15,015";
    // 0,29 plus 0,01 is not exactly 0,3 in binary floating point, yet the written text must come
    // out as "0,3", not a long tail of digits.
    QTest::newRow("binary residue") << "0,29" << "0,3";
    QTest::newRow("no number") << "abc" << "";
    QTest::newRow("empty") << "" << "";
}

void SchoolStageRuleTest::winnerFromPrizeMax()
{
    QFETCH(QString, prizeMax);
    QFETCH(QString, winner);
    const QString filled = RatingRule::winnerFromPrizeMax(prizeMax);
    QCOMPARE(filled, winner);
    // What is written reads back as exactly that number, a hundredth above "до".
    if (!filled.isEmpty()) {
        // Both dereferences rely on a non-empty result only arising from a parsable prizeMax,
        // which holds for every row above.
        const double max = *RatingRule::parseNumber(prizeMax);
        const double back = *RatingRule::parseNumber(filled);
        QVERIFY(back > max);
        // formatNumber must reproduce the written text exactly, so reading the threshold back and
        // saving it again does not change it.
        QCOMPARE(RatingRule::formatNumber(back), filled);
    }
}

void SchoolStageRuleTest::check_data()
{
    QTest::addColumn<QString>("prizeMin");
    QTest::addColumn<QString>("prizeMax");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QStringList>("messages");
    const QString until = QStringLiteral("Значение \"До\" не может быть меньше или равно значению \"От\"");
    const QString win = QStringLiteral("Значение \"Победитель От\" не может быть меньше или равно значению \" Призер До\"");
    // focus names the field to put the cursor on: None when every check passes, otherwise the
    // first field at fault. In "both", PrizeMax is chosen even though the winner message follows.
    QTest::newRow("good") << "10" << "15" << "15,01" << int(RatingRule::Field::None) << QStringList{};
    QTest::newRow("equal band") << "15" << "15" << "20" << int(RatingRule::Field::PrizeMax) << QStringList{until};
    QTest::newRow("winner inside") << "10" << "15" << "15" << int(RatingRule::Field::Winner) << QStringList{win};
    QTest::newRow("both") << "15" << "10" << "5" << int(RatingRule::Field::PrizeMax) << QStringList{until, win};
    // An empty "от" gets its own "not entered" message rather than the general number-format one.
    QTest::newRow("empty") << "" << "15" << "16" << int(RatingRule::Field::PrizeMin)
                           << QStringList{QStringLiteral("Не введено значение \"Призер: от\"")};
    // An unparsable text is quoted back in «» inside the message, so the user sees exactly what
    // was refused.
    QTest::newRow("injection") << "10" << "10); DROP TABLE tav_application; --" << "16" << int(RatingRule::Field::PrizeMax)
                               << QStringList{QStringLiteral("Значение \"до\": введите неотрицательное число, дробную часть "
                                                             "отделяйте запятой (например, 12,5). "
                                                             "Введено: «10); DROP TABLE tav_application; --»")};
    QTest::newRow("point") << "10" << "15.5" << "16" << int(RatingRule::Field::PrizeMax)
                           << QStringList{QStringLiteral("Значение \"до\": введите неотрицательное число, дробную часть "
                                                         "отделяйте запятой (например, 12,5). Введено: «15.5»")};
}

void SchoolStageRuleTest::check()
{
    QFETCH(QString, prizeMin);
    QFETCH(QString, prizeMax);
    QFETCH(QString, winner);
    QFETCH(int, focus);
    QFETCH(QStringList, messages);
    const RatingRule::Check result = RatingRule::check(prizeMin, prizeMax, winner);
    QCOMPARE(int(result.focus), focus);
    QCOMPARE(result.messages, messages);
    // Thresholds are present exactly when no message was produced, so a caller can test either
    // one.
    QCOMPARE(result.thresholds.has_value(), messages.isEmpty());
}

void SchoolStageRuleTest::statusFor_data()
{
    QTest::addColumn<QVariant>("score");
    QTest::addColumn<int>("status");
    // Prize-winner 10 to 15, winner from 15,01 (filled from "до").
    QTest::newRow("no score") << QVariant() << int(RatingRule::Participant);
    // A QVariant typed as double but null, as opposed to the invalid QVariant in the row above;
    // both must rate as a participant.
    QTest::newRow("null score") << QVariant(QMetaType::fromType<double>()) << int(RatingRule::Participant);
    QTest::newRow("below band") << QVariant(9.99) << int(RatingRule::Participant);
    QTest::newRow("band start") << QVariant(10.0) << int(RatingRule::PrizeWinner);
    QTest::newRow("band end") << QVariant(15.0) << int(RatingRule::PrizeWinner);
    // 15,005 falls between the band's end and the winner threshold, so it gets neither status.
    QTest::newRow("in the gap") << QVariant(15.005) << int(RatingRule::Participant);
    QTest::newRow("winner start") << QVariant(15.01) << int(RatingRule::Winner);
    QTest::newRow("winner") << QVariant(100.0) << int(RatingRule::Winner);
    QTest::newRow("zero") << QVariant(0.0) << int(RatingRule::Participant);
}

void SchoolStageRuleTest::statusFor()
{
    QFETCH(QVariant, score);
    QFETCH(int, status);
    // The thresholds are built the same way the rows assume, with the winner threshold filled from
    // "до", so it is 15,01.
    const RatingRule::Check check = RatingRule::check(QStringLiteral("10"), QStringLiteral("15"),
                                                      RatingRule::winnerFromPrizeMax(QStringLiteral("15")));
    QVERIFY(check.thresholds);
    QCOMPARE(RatingRule(*check.thresholds).statusFor(score), status);
}

void SchoolStageRuleTest::planGroupsExactlyTheGivenRows()
{
    // The same band as the statusFor rows: prize-winner from 10 to 15, winner from 15,01.
    const RatingRule rule(RatingRule::Thresholds{10, 15, 15.01});
    // Equal scores share a status; every row, manual statuses included, is rated anew.
    const RatingRule::Plan plan = rule.plan({{1, 15.01}, {2, 15.01}, {3, 12.0}, {4, 12.0}, {5, QVariant()}, {6, 3.0}});
    // all keeps every id in input order, including those with no score or a participant score.
    // winners and prizeWinners keep input order too, and ids 5 and 6 appear only in all.
    QCOMPARE(plan.all, (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(plan.winners, (QList<int>{1, 2}));
    QCOMPARE(plan.prizeWinners, (QList<int>{3, 4}));
    // An empty batch gives an empty plan, not an error.
    QVERIFY(rule.plan({}).all.isEmpty());
}

QTEST_APPLESS_MAIN(SchoolStageRuleTest)
#include "tst_schoolstagerule.moc"
