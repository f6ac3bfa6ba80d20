/*
 * Cross-checks the status table compiled into ParticipantStatus against the lookup SQL in the
 * source tree. initTestCase parses the INSERT statement once into m_rows. Every test function then
 * compares against that map: ids and names against ParticipantStatus::all, and winner and
 * prize-winner membership against the wording of each name.
 */
#include "core/ParticipantStatus.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

// The statuses the program names are the rows db/lookups.sql puts into `tav_statusparticipant`:
// the same ids with the same names, and the winner and prize-winner sets are exactly the rows
// that say so.
class ParticipantStatusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyStatusMatchesTheLookupRows();
    void winnersAndPrizeWinnersAreTheRowsNamedSo();

private:
    QMap<int, QString> m_rows; // id -> nameStatus, as db/lookups.sql inserts them
};

void ParticipantStatusTest::initTestCase()
{
    // The path comes from a compile-time source directory macro, so the file read is the
    // checked-in SQL.
    QFile file(QStringLiteral(KEVRAN_SOURCE_DIR "/db/lookups.sql"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("INSERT INTO `tav_statusparticipant`"));
    QVERIFY(start >= 0);
    // Rows are taken only up to the first semicolon after the INSERT, so later statements add
    // nothing.
    const qsizetype end = text.indexOf(QLatin1Char(';'), start);
    QVERIFY(end > start);
    // A row is a parenthesised number and a single-quoted name with no quote inside it.
    static const QRegularExpression row(QStringLiteral("\\(\\s*(\\d+)\\s*,\\s*'([^']*)'\\s*\\)"));
    for (auto it = row.globalMatch(text.mid(start, end - start)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A map would hide a repeated id, so a repeat fails here and prints the row text.
        QVERIFY2(!m_rows.contains(match.captured(1).toInt()), qPrintable(match.captured(0)));
        m_rows.insert(match.captured(1).toInt(), match.captured(2));
    }
    // A floor of ten rows makes a parse that matched little or nothing fail.
    QVERIFY(m_rows.size() >= 10);
}

void ParticipantStatusTest::everyStatusMatchesTheLookupRows()
{
    QMap<int, QString> named;
    for (const ParticipantStatus::Named &status : ParticipantStatus::all) {
        // A duplicate id in all would likewise vanish into the map, so it is checked first.
        QVERIFY2(!named.contains(status.id), qPrintable(QString::number(status.id)));
        named.insert(status.id, QString::fromUtf8(status.name));
    }
    QCOMPARE(named, m_rows);
}

void ParticipantStatusTest::winnersAndPrizeWinnersAreTheRowsNamedSo()
{
    // "Победитель школьного этапа" and the like; "Победитель прошлых лет" won no stage.
    static const QRegularExpression winner(QStringLiteral("^Победитель \\S+ этапа$"));
    // \S+ allows exactly one word between the two fixed words, which is why a name like the one
    // above does not match.
    static const QRegularExpression prizeWinner(QStringLiteral("^Призер \\S+ этапа$"));
    QList<int> leaders;
    // QMap iterates by ascending id, so leaders comes out sorted, and leaders() has to return the
    // same order.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const bool isWinner = winner.match(it.value()).hasMatch();
        const bool isPrizeWinner = prizeWinner.match(it.value()).hasMatch();
        QVERIFY2(ParticipantStatus::isWinner(it.key()) == isWinner, qPrintable(it.value()));
        QVERIFY2(ParticipantStatus::isPrizeWinner(it.key()) == isPrizeWinner, qPrintable(it.value()));
        if (isWinner || isPrizeWinner)
            leaders << it.key();
    }
    QCOMPARE(ParticipantStatus::leaders(), leaders);
    // The sizes add up only if neither set holds a duplicate or an id that no matching row
    // accounts for.
    QCOMPARE(ParticipantStatus::winners.size() + ParticipantStatus::prizeWinners.size(), size_t(leaders.size()));
}

QTEST_GUILESS_MAIN(ParticipantStatusTest)
#include "tst_participantstatus.moc"
