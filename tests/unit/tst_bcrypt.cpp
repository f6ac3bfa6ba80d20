/*
 * Checks the bcrypt and Blowfish code against fixed answers and against the system crypt_r. The
 * helpers at the top build full hash strings for a chosen salt and cost, catch AppError messages,
 * and produce seeded random passwords in several scripts. Qt Test runs each slot's _data function
 * first and then the slot once per row. Tests that compare with the system library cut the
 * password to its first 55 UTF-8 bytes, as TBCrypt does. Random runs print their seed so that a
 * failing password can be made again.
 */
#include "core/AppError.h"
#include "crypto/Bcrypt.h"
#include "crypto/Blowfish.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <crypt.h>

#include <memory>

namespace {

// The message of the AppError that fn raises, or an empty string when it raises nothing.
template <typename Fn>
QString errorOf(Fn &&fn)
{
    // Only AppError is caught, so any other exception escapes and fails the test. Callers
    // therefore read an empty result as "nothing was raised".
    try {
        fn();
    } catch (const AppError &error) {
        return error.message();
    }
    return QString();
}

// A constant 16-byte salt, so that two hashes made with it differ only by password and cost.
QByteArray fixedSalt()
{
    return QByteArray::fromHex("00112233445566778899aabbccddeeff");
}

// The full hash string for an explicit salt and cost.
QString hashWith(const QString &password, const QByteArray &salt, int cost)
{
    // HashPassword with an explicit salt gives the hash part alone. Joining it with the cost and
    // salt gives the same form as a stored string, so results can be compared with the known
    // answers and with crypt_r.
    return TBCrypt::FormatPasswordHashForBsd(cost, salt, TBCrypt::HashPassword(password, salt, cost));
}

// The system library's bcrypt as the reference. It reads the key up to the first NUL and keeps
// 72 bytes, so it is given the bytes after our 55-byte cut.
class TReferenceCrypt
{
public:
    // crypt_data is the work area that crypt_r writes into. It is kept on the heap and reused on
    // every call of this object.
    TReferenceCrypt() : m_data(std::make_unique<crypt_data>()) {}

    QString hash(const QByteArray &key, int cost, const QString &salt22)
    {
        // "%.2d" pads the cost to two digits. For cost 4 the setting is "$2a$04$" followed by the
        // 22 salt characters.
        const QByteArray setting = QString::asprintf("$2a$%.2d$", cost).toLatin1() + salt22.toLatin1();
        // The returned pointer lies inside m_data, so it is copied into a QString before any other
        // call. A null result becomes an empty string, which callers check.
        const char *result = crypt_r(key.constData(), setting.constData(), m_data.get());
        return result ? QString::fromLatin1(result) : QString();
    }

private:
    std::unique_ptr<crypt_data> m_data;
};

// A random password of 0..80 characters. Most passwords keep to one script; some mix them per
// character, as pasted text does.
class TPasswordGenerator
{
public:
    // The generator is seeded, so one seed always yields the same passwords and salts.
    explicit TPasswordGenerator(quint32 seed) : m_random(seed) {}

    QString next()
    {
        // bounded(81) gives 0..80, so the lengths cover both sides of the 55-byte cut.
        const int length = m_random.bounded(81);
        // A password mixes scripts in one case out of four. Otherwise a single script is drawn
        // once and kept for every character.
        const bool mixed = m_random.bounded(4) == 0;
        int script = m_random.bounded(kScripts);
        QString text;
        for (int i = 0; i < length; ++i) {
            if (mixed)
                script = m_random.bounded(kScripts);
            appendChar(text, script);
        }
        return text;
    }

    // Every byte is drawn from 0..255, so a salt can hold any byte value.
    QByteArray bytes(int count)
    {
        QByteArray result(count, '\0');
        for (char &byte : result)
            byte = char(m_random.bounded(256));
        return result;
    }

private:
    // Must equal the number of cases in appendChar. Script 5 and any higher value fall to the
    // ASCII default.
    static constexpr int kScripts = 6;

    void appendChar(QString &text, int script)
    {
        switch (script) {
        case 0: { // Latin letters, some with diacritics
            // The accented letters take two UTF-8 bytes, so a Latin password can still be cut
            // inside a character.
            static const QString latin = QStringLiteral("abcxyzABCXYZéèàçñößøÅŁžĞİ");
            text.append(latin.at(m_random.bounded(int(latin.size()))));
            break;
        }
        case 1: // Cyrillic А..я and Ё ё
            // Ё and Ё's lower case sit outside the block 0x0410..0x044F that bounded(64) covers,
            // so they are added one time in twenty.
            if (m_random.bounded(20) == 0)
                text.append(m_random.bounded(2) ? QChar(0x0401) : QChar(0x0451));
            else
                text.append(QChar(0x0410 + m_random.bounded(64)));
            break;
        case 2: { // Greek Α..ω, without the unassigned U+03A2
            // 0x0391 + 0..56 spans 0x0391..0x03C9. Moving 0x03A2 to 0x03A3 makes that letter twice
            // as likely.
            char16_t ch = char16_t(0x0391 + m_random.bounded(57));
            if (ch == 0x03A2)
                ch = 0x03A3;
            text.append(QChar(ch));
            break;
        }
        case 3: // CJK unified ideographs
            // 0x4E00 + 0..0x51FF reaches up to 0x9FFF, and each character takes three UTF-8 bytes.
            text.append(QChar(char16_t(0x4E00 + m_random.bounded(0x5200))));
            break;
        case 4: { // emoji outside the BMP: a surrogate pair, four UTF-8 bytes
            // The code points run from 0x1F300 to 0x1F64F. fromUcs4 turns each one into two UTF-16
            // units.
            const char32_t emoji = char32_t(0x1F300 + m_random.bounded(0x350));
            text.append(QString::fromUcs4(&emoji, 1));
            break;
        }
        default: // printable ASCII, punctuation and space included
            // 0x20 + 0..94 spans space through '~'.
            text.append(QChar(char16_t(0x20 + m_random.bounded(95))));
            break;
        }
    }

    QRandomGenerator m_random;
};

}

// Each test slot with a _data partner runs once per row that the partner adds.
class BcryptTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blowfishCipher_data();
    void blowfishCipher();
    void knownAnswers_data();
    void knownAnswers();
    void selfTest();
    void base64Encode_data();
    void base64Encode();
    void base64Errors_data();
    void base64Errors();
    void hashAndCheck_data();
    void hashAndCheck();
    void passwordCap_data();
    void passwordCap();
    void cappedPasswordChecks();
    void rejectedHashes_data();
    void rejectedHashes();
    void nonMatchingHashes_data();
    void nonMatchingHashes();
    void storedCostHonoured_data();
    void storedCostHonoured();
    void matchesSystemCrypt_data();
    void matchesSystemCrypt();
};

void BcryptTest::blowfishCipher_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");

    auto row = [](const char *name, const char *key, const char *plain, const char *cipher) {
        QTest::newRow(name) << QByteArray::fromHex(key) << QByteArray::fromHex(plain) << QByteArray::fromHex(cipher);
    };
    // Every row is a single 8-byte block, so ECB here encrypts exactly one block.
    row("zero key, zero block", "0000000000000000", "0000000000000000", "4EF997456198DD78");
    row("all ones", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A");
    row("single high key bit", "3000000000000000", "1000000000000001", "7D856F9A613063F2");
    row("repeated key byte", "1111111111111111", "1111111111111111", "2466DD878B963C9D");
    row("counting key", "0123456789ABCDEF", "1111111111111111", "61F9C3802281B096");
    row("counting block", "1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7");
    row("descending key", "FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D");
    row("24-byte key", "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210",
        "05044B62FA52D080");
}

void BcryptTest::blowfishCipher()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);

    TBlowfishState state;
    BlowfishSetKey(state, reinterpret_cast<const uint8_t *>(key.constData()), size_t(key.size()));
    QByteArray output(plain.size(), '\0');
    BlowfishEncryptECB(state, reinterpret_cast<const uint8_t *>(plain.constData()),
                       reinterpret_cast<uint8_t *>(output.data()), size_t(plain.size()));
    // Both sides are compared as upper-case hex, so a mismatch prints readable digits.
    QCOMPARE(output.toHex().toUpper(), cipher.toHex().toUpper());
}

void BcryptTest::knownAnswers_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");

    const struct
    {
        const char *name;
        const char *password;
        const char *hash;
    } vectors[] = {
        {"empty", "", "$2a$06$DCq7YPn5Rq63x1Lad4cll.TV4S6ytwfsfvkgY8jIucDrjc8deX1s."},
        {"empty", "", "$2a$08$HqWuK6/Ng6sg9gQzbLrgb.Tl.ZHfXLhvt/SgVyWhQqgqcZ7ZuUtye"},
        {"empty", "", "$2a$10$k1wbIrmNyFAPwPVPSVa/zecw2BCEnBwVS2GbrmgzxFUOqW9dk4TCW"},
        {"empty", "", "$2a$12$k42ZFHFWqBp3vWli.nIn8uYyIkbvYRvodzbfbK18SSsY.CsIQPlxO"},
        {"a", "a", "$2a$06$m0CrhHm10qJ3lXRY.5zDGO3rS2KdeeWLuGmsfGlMfOxih58VYVfxe"},
        {"a", "a", "$2a$08$cfcvVd2aQ8CMvoMpP2EBfeodLEkkFJ9umNEfPD18.hUF62qqlC/V."},
        {"a", "a", "$2a$10$k87L/MF28Q673VKh8/cPi.SUl7MU/rWuSiIDDFayrKk/1tBsSQu4u"},
        {"a", "a", "$2a$12$8NJH3LsPrANStV6XtBakCez0cKHXVxmvxIlcz785vxAIZrihHZpeS"},
        {"abc", "abc", "$2a$06$If6bvum7DFjUnE9p2uDeDu0YHzrHM6tf.iqN8.yx.jNN1ILEf7h0i"},
        {"abc", "abc", "$2a$08$Ro0CUfOqk6cXEKf3dyaM7OhSCvnwM9s4wIX9JeLapehKK5YdLxKcm"},
        {"abc", "abc", "$2a$10$WvvTPHKwdBJ3uk0Z37EMR.hLA2W6N9AEBhEgrAOljy2Ae5MtaSIUi"},
        {"abc", "abc", "$2a$12$EXRkfkdmXn2gzds2SSitu.MW9.gAVqa9eLS1//RYtYCmB1eLHg.9q"},
        {"alphabet", "abcdefghijklmnopqrstuvwxyz", "$2a$06$.rCVZVOThsIa97pEDOxvGuRRgzG64bvtJ0938xuqzv18d3ZpQhstC"},
        {"alphabet", "abcdefghijklmnopqrstuvwxyz", "$2a$08$aTsUwsyowQuzRrDqFflhgekJ8d9/7Z3GV3UcgvzQW3J5zMyrTvlz."},
        {"alphabet", "abcdefghijklmnopqrstuvwxyz", "$2a$10$fVH8e28OQRj9tqiDXs1e1uxpsjN0c7II7YPKXua2NAKYvM6iQk7dq"},
        {"alphabet", "abcdefghijklmnopqrstuvwxyz", "$2a$12$D4G5f18o7aMMfwasBL7GpuQWuP3pkrZrOAnqP.bmezbMng.QwJ/pG"},
        {"punctuation", "~!@#$%^&*()      ~!@#$%^&*()PNBFRD",
         "$2a$06$fPIsBO8qRqkjj273rfaOI.HtSV9jLDpTbZn782DC6/t7qT67P6FfO"},
        {"punctuation", "~!@#$%^&*()      ~!@#$%^&*()PNBFRD",
         "$2a$08$Eq2r4G/76Wv39MzSX262huzPz612MZiYHVUJe/OcOql2jo4.9UxTW"},
        {"punctuation", "~!@#$%^&*()      ~!@#$%^&*()PNBFRD",
         "$2a$10$LgfYWkbzEvQ4JakH7rOvHe0y8pHKF9OaFgwUZ2q7W2FFZmZzJYlfS"},
        {"punctuation", "~!@#$%^&*()      ~!@#$%^&*()PNBFRD",
         "$2a$12$WApznUOJfkEGSmYRfnkrPOr466oFDCaj4b6HY3EXGvfxm43seyhgC"},
    };
    // Four rows share each name, so the cost is added to keep row names unique. For "$2a$06$…",
    // mid(4, 2) gives "06".
    for (const auto &vector : vectors) {
        const QString expected = QString::fromLatin1(vector.hash);
        QTest::addRow("%s, cost %s", vector.name, qPrintable(expected.mid(4, 2)))
            << QString::fromLatin1(vector.password) << expected;
    }
}

void BcryptTest::knownAnswers()
{
    QFETCH(QString, password);
    QFETCH(QString, expected);

    TBCrypt::ParsedHash parsed;
    // Parsing must give back version, salt and cost. Hashing the password again with them must
    // then rebuild the whole expected string.
    QVERIFY(TBCrypt::TryParseHashString(expected, parsed));
    QCOMPARE(parsed.version, QStringLiteral("2a"));
    QCOMPARE(parsed.salt.size(), TBCrypt::BCRYPT_SALT_LEN);
    QCOMPARE(hashWith(password, parsed.salt, parsed.cost), expected);
}

void BcryptTest::selfTest()
{
    bool passed = false;
    // passed is set inside the lambda. It stays false if an AppError stops SelfTest first.
    const QString error = errorOf([&] { passed = TBCrypt::SelfTest(); });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(passed);
}

void BcryptTest::base64Encode_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("encoded");

    QTest::newRow("nothing") << QByteArray() << QString();
    QTest::newRow("one zero byte") << QByteArray(1, '\0') << QStringLiteral("..");
    QTest::newRow("three zero bytes") << QByteArray(3, '\0') << QStringLiteral("....");
    // One byte encodes to two characters, two bytes to three, and three bytes to four. A 16-byte
    // salt therefore takes 5×4+2 = 22 characters.
    QTest::newRow("one 0xFF") << QByteArray(1, '\xFF') << QStringLiteral("9u");
    QTest::newRow("two 0xFF") << QByteArray(2, '\xFF') << QStringLiteral("996");
    QTest::newRow("three 0xFF") << QByteArray(3, '\xFF') << QStringLiteral("9999");
    QTest::newRow("distinct sextets") << QByteArray::fromHex("0420C4") << QStringLiteral("/ABC");
}

void BcryptTest::base64Encode()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, encoded);

    // Encoding is checked first, then decoding of the same text, so both directions hold for every
    // row.
    QCOMPARE(TBCrypt::BsdBase64Encode(data, int(data.size())), encoded);
    QCOMPARE(TBCrypt::BsdBase64Decode(encoded), data);

    // Every byte value at every position of a 16-byte salt survives the round trip.
    for (int value = 0; value < 256; ++value) {
        // The byte at position value % 16 differs from the rest. For value 17, byte 1 is 238 and
        // the others are 17.
        QByteArray salt(16, char(value));
        salt[value % 16] = char(255 - value);
        QCOMPARE(TBCrypt::BsdBase64Decode(TBCrypt::BsdBase64Encode(salt, 16)), salt);
    }
}

void BcryptTest::base64Errors_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("character outside the alphabet") << QStringLiteral("abc!");
    QTest::newRow("padding sign") << QStringLiteral("ab==");
    QTest::newRow("plus sign of standard base-64") << QStringLiteral("ab+d");
    // The first letter is Cyrillic, so it lies outside the alphabet even though it looks like 'a'.
    QTest::newRow("Cyrillic letter that looks Latin") << QStringLiteral("аbcd");
    // Four characters make three bytes, and one character left over cannot make a byte.
    QTest::newRow("single character left over") << QStringLiteral("abcde");
    QTest::newRow("single character") << QStringLiteral("a");
}

void BcryptTest::base64Errors()
{
    QFETCH(QString, text);
    // Every row must raise this exact message, not merely some AppError.
    QCOMPARE(errorOf([&] { TBCrypt::BsdBase64Decode(text); }), QStringLiteral("Invalid base64 hash string"));
}

void BcryptTest::hashAndCheck_data()
{
    QTest::addColumn<QString>("password");

    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << QStringLiteral("Secret-2024");
    QTest::newRow("cyrillic") << QStringLiteral("ПарольУчителя");
    QTest::newRow("emoji") << QStringLiteral("ключ🔑");
}

void BcryptTest::hashAndCheck()
{
    QFETCH(QString, password);

    // Hashing uses the default cost here. The shape check below fixes it at 10 and expects 53
    // characters: 22 for the salt and 31 for the hash.
    const QString first = TBCrypt::HashPassword(password);
    const QString second = TBCrypt::HashPassword(password);
    static const QRegularExpression shape(QStringLiteral("^\\$2a\\$10\\$[./A-Za-z0-9]{53}$"));
    QVERIFY2(shape.match(first).hasMatch(), qPrintable(first));
    // Two hashes of the same password differ only if each call draws its own salt.
    QVERIFY2(first != second, "a fresh salt for every hash");
    QVERIFY(TBCrypt::CheckPassword(password, first));
    QVERIFY(TBCrypt::CheckPassword(password, second));
    QVERIFY(!TBCrypt::CheckPassword(password + QLatin1Char('x'), first));
}

void BcryptTest::passwordCap_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("sameHash");

    const QString ascii55 = QString(55, QLatin1Char('p'));
    // Each ж takes two UTF-8 bytes. Adding one more letter makes 56 bytes, and the cut at 55 keeps
    // only its first byte.
    const QString cyrillic27 = QString(27, QChar(0x0436)); // 54 bytes
    QTest::newRow("56 bytes and their first 55") << ascii55 + QLatin1Char('q') << ascii55 << true;
    QTest::newRow("agree in 55 bytes, differ later") << ascii55 + QStringLiteral("abc") << ascii55 + QStringLiteral("xyz") << true;
    // Both passwords are exactly 55 bytes, so the differing last byte is still inside the cap.
    QTest::newRow("differ in byte 55") << ascii55.left(54) + QLatin1Char('a') << ascii55.left(54) + QLatin1Char('b') << false;
    // ж is D0 B6 and з is D0 B7: only the D0 falls inside the cap.
    QTest::newRow("cut inside a Cyrillic letter") << cyrillic27 + QChar(0x0436) << cyrillic27 + QChar(0x0437) << true;
    // The 55th byte that is kept still separates this password from the 54-byte one.
    QTest::newRow("half letter is kept") << cyrillic27 + QChar(0x0436) << cyrillic27 << false;
    // The two emoji share their first UTF-8 byte, and only that byte falls inside the cap.
    QTest::newRow("cut inside an emoji") << ascii55.left(54) + QStringLiteral("😀") << ascii55.left(54) + QStringLiteral("😎") << true;
}

void BcryptTest::passwordCap()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, sameHash);

    const QByteArray salt = fixedSalt();
    // Cost 4 is the lowest that is accepted, which keeps the rows fast.
    QCOMPARE(TBCrypt::HashPassword(first, salt, 4) == TBCrypt::HashPassword(second, salt, 4), sameHash);

    // The reference library given our 55-byte cut agrees, half characters included.
    TReferenceCrypt reference;
    const QString salt22 = TBCrypt::BsdBase64Encode(salt, 16);
    // The reference gets exactly the bytes that survive the cut, so a wrong cut point shows up
    // here even when both passwords in a row agree.
    QCOMPARE(hashWith(first, salt, 4), reference.hash(first.toUtf8().left(55), 4, salt22));
}

void BcryptTest::cappedPasswordChecks()
{
    // Six Cyrillic letters take 12 bytes and 44 '#' make 56. Dropping the last '#' leaves 55
    // bytes.
    const QString password56 = QStringLiteral("Пароль") + QString(44, QLatin1Char('#'));
    QCOMPARE(password56.toUtf8().size(), 56);
    const QString stored = TBCrypt::HashPassword(password56.left(password56.size() - 1));
    // Checking must apply the same 55-byte cut as hashing, so the 56-byte password matches the
    // 55-byte hash.
    QVERIFY(TBCrypt::CheckPassword(password56, stored));
}

void BcryptTest::rejectedHashes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("error");

    const QString valid = QStringLiteral("$2a$10$k87L/MF28Q673VKh8/cPi.SUl7MU/rWuSiIDDFayrKk/1tBsSQu4u");
    const QString invalid = QStringLiteral("Invalid hash string");
    const QString badBase64 = QStringLiteral("Invalid base64 hash string");
    auto withPrefix = [&](const char *prefix) -> QString { return QLatin1String(prefix) + valid.mid(4); };

    QTest::newRow("empty") << QString() << invalid;
    // 27 characters are too short to parse, so the general message is expected, not the base-64
    // one.
    QTest::newRow("27 characters") << valid.left(27) << invalid;
    QTest::newRow("$2y$ prefix") << withPrefix("$2y$") << invalid;
    QTest::newRow("$2b$ prefix") << withPrefix("$2b$") << invalid;
    QTest::newRow("$2x$ prefix") << withPrefix("$2x$") << invalid;
    QTest::newRow("$1a$ prefix") << withPrefix("$1a$") << invalid;
    QTest::newRow("plain text password") << QStringLiteral("this-is-a-plain-password-1234") << invalid;
    QTest::newRow("cost not a number") << QStringLiteral("$2a$1x$") + valid.mid(7) << invalid;
    QTest::newRow("negative cost") << QStringLiteral("$2a$-1$") + valid.mid(7) << invalid;
    QTest::newRow("no $ after cost") << QStringLiteral("$2a$10#") + valid.mid(7) << invalid;
    QTest::newRow("bad base-64 in salt") << valid.left(10) + QLatin1Char('!') + valid.mid(11) << badBase64;
    // Long enough to parse, but the salt is cut to 21 characters: a single one is left over.
    QTest::newRow("28 characters") << valid.left(28) << badBase64;
    QTest::newRow("cost 3") << QStringLiteral("$2a$03$") + valid.mid(7)
                            << QStringLiteral("Blowfish: Cost (3) must be between 4..31");
    QTest::newRow("cost 32") << QStringLiteral("$2a$32$") + valid.mid(7)
                             << QStringLiteral("Blowfish: Cost (32) must be between 4..31");
    // The "$2$" prefix passes parsing, since the error reported is the cost range check.
    QTest::newRow("cost 0 in $2$ hash") << QStringLiteral("$2$00$") + valid.mid(7)
                                        << QStringLiteral("Blowfish: Cost (0) must be between 4..31");
}

void BcryptTest::rejectedHashes()
{
    QFETCH(QString, stored);
    QFETCH(QString, error);

    // Whatever the password, the stored value decides.
    for (const QString &password : {QStringLiteral("a"), QString()})
        QCOMPARE(errorOf([&] { TBCrypt::CheckPassword(password, stored); }), error);
}

void BcryptTest::nonMatchingHashes_data()
{
    QTest::addColumn<QString>("stored");

    // A 60-character string: 7 for "$2a$04$", 22 for the salt and 31 for the hash.
    const QString valid = hashWith(QStringLiteral("пароль"), fixedSalt(), 4);
    QTest::newRow("capital A") << QStringLiteral("$2A$") + valid.mid(4);
    QTest::newRow("$2$ version") << QStringLiteral("$2$") + valid.mid(4);
    QTest::newRow("trailing character") << valid + QLatin1Char('x');
    QTest::newRow("trailing space") << valid + QLatin1Char(' ');
    QTest::newRow("hash cut short") << valid.left(59);
    // The last character is replaced by another one from the alphabet, so only the hash value
    // differs.
    QTest::newRow("last character changed") << valid.left(59) + (valid.endsWith(QLatin1Char('.')) ? QLatin1Char('/') : QLatin1Char('.'));
    // From character 29 on lies the hash part, after the 7-character prefix and 22 salt
    // characters.
    QTest::newRow("lower-case hash part") << valid.left(29) + valid.mid(29).toLower();
}

void BcryptTest::nonMatchingHashes()
{
    QFETCH(QString, stored);

    const QString password = QStringLiteral("пароль");
    // This first confirms that the unaltered hash matches. A false result below is then caused by
    // the change to the row.
    QVERIFY(TBCrypt::CheckPassword(password, hashWith(password, fixedSalt(), 4)));
    // Starts true, so a call that returns without setting it cannot pass.
    bool matched = true;
    // These strings must return false without raising an AppError.
    const QString error = errorOf([&] { matched = TBCrypt::CheckPassword(password, stored); });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!matched);
}

void BcryptTest::storedCostHonoured_data()
{
    QTest::addColumn<int>("cost");

    QTest::newRow("cost 4") << 4;
    QTest::newRow("cost 5") << 5;
    QTest::newRow("cost 7") << 7;
}

void BcryptTest::storedCostHonoured()
{
    QFETCH(int, cost);

    const QString password = QStringLiteral("Учитель №1");
    TReferenceCrypt reference;
    // The stored string comes from the system library at the row's cost. CheckPassword must take
    // its cost from the string rather than use a default. The password is 19 UTF-8 bytes, so no
    // cut applies.
    const QString stored = reference.hash(password.toUtf8(), cost, TBCrypt::BsdBase64Encode(fixedSalt(), 16));
    QVERIFY(!stored.isEmpty());
    QVERIFY(TBCrypt::CheckPassword(password, stored));
    // toUpper changes the Cyrillic letters, so the password differs while salt and cost stay the
    // same.
    QVERIFY(!TBCrypt::CheckPassword(password.toUpper(), stored));
}

void BcryptTest::matchesSystemCrypt_data()
{
    QTest::addColumn<int>("cost");
    QTest::addColumn<int>("count");

    QTest::newRow("cost 4, random passwords") << 4 << 300;
    // Cost 10 is slow, so that row runs only four passwords and the cost-4 row carries the volume.
    QTest::newRow("cost 10, random passwords") << 10 << 4;
}

void BcryptTest::matchesSystemCrypt()
{
    QFETCH(int, cost);
    QFETCH(int, count);

    // A fresh seed each run widens coverage over time, and the failure message prints it so that
    // the run can be repeated.
    const quint32 seed = QRandomGenerator::global()->generate();
    TPasswordGenerator generator(seed);
    TReferenceCrypt reference;
    for (int i = 0; i < count; ++i) {
        const QString password = generator.next();
        const QByteArray salt = generator.bytes(16);
        // The library is given the first 55 UTF-8 bytes, the same cut that TBCrypt applies.
        const QString expected = reference.hash(password.toUtf8().left(55), cost, TBCrypt::BsdBase64Encode(salt, 16));
        const QString actual = hashWith(password, salt, cost);
        if (actual != expected) {
            // The password is also shown as UTF-8 hex, so a cut inside a character can be seen.
            QFAIL(qPrintable(QStringLiteral("seed %1, password \"%2\" (UTF-8 %3): got %4, library %5")
                                 .arg(seed)
                                 .arg(password, QString::fromLatin1(password.toUtf8().toHex()), actual, expected)));
        }
        // Checking the full uncut password against the library's string must also succeed.
        QVERIFY(TBCrypt::CheckPassword(password, expected));
    }
}

// Runs the tests under a QCoreApplication. The .moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(BcryptTest)
#include "tst_bcrypt.moc"
