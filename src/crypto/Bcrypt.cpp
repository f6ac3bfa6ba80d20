/*
 * Hashes and checks passwords in the bcrypt "$2a$" text form on top of the Blowfish primitives.
 * HashPassword(password) draws a 16-byte salt, derives the raw hash through CryptCore() and
 * EksBlowfishSetup() at BCRYPT_COST, and formats "$2a$", two cost digits, "$", 22 salt characters
 * and 31 hash characters. CheckPassword() goes the other way: TryParseHashString() recovers the
 * cost and salt, the password is hashed again with them, and the whole formatted text is compared.
 * Every failure, from a bad cost to an unreadable character, is thrown as AppError. SelfTest()
 * runs all of these paths against fixed vectors.
 */
#include "crypto/Bcrypt.h"

#include "core/AppError.h"
#include "crypto/Blowfish.h"

#include <QUuid>

#include <cstring>

namespace {

// Passwords are cut to this many bytes before the terminating zero is appended, so a key holds at
// most 56 bytes, the limit EksBlowfishSetup() checks.
constexpr int kMaxPasswordBytes = 55;
// CryptCore() produces 24 bytes, but only the first kEncodedHashBytes of them are written out.
constexpr int kRawHashLength = 24;
constexpr int kEncodedHashBytes = 23;
constexpr char kMagicText[] = "OrpheanBeholderScryDoubt";

constexpr char BsdBase64EncodeTable[] =
    "./ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

struct TBsdBase64DecodeTable
{
    int m_values[128];

    // Built at compile time: every entry is -1 except the 64 alphabet characters, each mapped to
    // its position in the encode table.
    constexpr TBsdBase64DecodeTable() : m_values()
    {
        for (int &value : m_values)
            value = -1;
        for (int i = 0; i < 64; ++i)
            m_values[static_cast<unsigned char>(BsdBase64EncodeTable[i])] = i;
    }
};

constexpr TBsdBase64DecodeTable BsdBase64DecodeTable;

int DecodeChar(QChar ch)
{
    // Characters at or above 128 are refused before indexing, so the 128-entry table is never read
    // out of range.
    const int value = ch.unicode() < 128 ? BsdBase64DecodeTable.m_values[ch.unicode()] : -1;
    if (value < 0)
        throw AppError(QStringLiteral("Invalid base64 hash string"));
    return value;
}

// The salt is XORed into the running block here; the key is spread over the P-array.
void ExpandKey(TBlowfishState &state, const QByteArray &salt, const QByteArray &key)
{
    uint32_t keyWords[18];
    BlowfishKeyWords(reinterpret_cast<const uint8_t *>(key.constData()), size_t(key.size()), keyWords);
    // The 16-byte salt spread cyclically; its first four words are the two 8-byte halves.
    uint32_t saltWords[18];
    BlowfishKeyWords(reinterpret_cast<const uint8_t *>(salt.constData()), size_t(salt.size()), saltWords);
    BlowfishExpandKey(state, keyWords, saltWords);
}

void EksBlowfishSetup(TBlowfishState &state, int cost, const QByteArray &salt, const QByteArray &key)
{
    // The range is checked before any work is done, since TryParseHashString() lets any
    // non-negative cost through and cost 31 alone means 2^31 passes.
    if (cost < 4 || cost > 31) {
        throw AppError(QStringLiteral("Blowfish: Cost (") + QString::number(cost)
                       + QStringLiteral(") must be between 4..31"));
    }
    if (key.size() < 1 || key.size() > 56)
        throw AppError(QStringLiteral("Blowfish: Key must be between 1 and 56 bytes long"));
    if (salt.size() != TBCrypt::BCRYPT_SALT_LEN)
        throw AppError(QStringLiteral("Blowfish: salt must be 16 bytes"));

    // The state must be initialised before the first expansion mixes the key and salt into it.
    BlowfishInitState(state);
    ExpandKey(state, salt, key);

    // The expensive part: the key and the salt in turn, each with a zero salt. Their words are
    // spread once, outside the loop.
    uint32_t keyWords[18];
    BlowfishKeyWords(reinterpret_cast<const uint8_t *>(key.constData()), size_t(key.size()), keyWords);
    uint32_t saltKeyWords[18];
    BlowfishKeyWords(reinterpret_cast<const uint8_t *>(salt.constData()), size_t(salt.size()), saltKeyWords);
    // Cost 10 gives 1024 passes, each expanding with the key and then the salt; the 64-bit count
    // keeps 1 << 31 from overflowing.
    const uint64_t rounds = uint64_t(1) << cost;
    for (uint64_t i = 0; i < rounds; ++i) {
        BlowfishExpandKey(state, keyWords, nullptr);
        BlowfishExpandKey(state, saltKeyWords, nullptr);
    }
}

QByteArray CryptCore(int cost, const QByteArray &salt, const QByteArray &key)
{
    TBlowfishState state;
    EksBlowfishSetup(state, cost, salt, key);

    uint8_t data[kRawHashLength];
    // The fixed 24-byte text is the plaintext; it is encrypted in place 64 times and becomes the
    // raw hash.
    std::memcpy(data, kMagicText, kRawHashLength);
    for (int i = 0; i < 64; ++i)
        BlowfishEncryptECB(state, data, data, kRawHashLength);
    return QByteArray(reinterpret_cast<const char *>(data), kRawHashLength);
}

struct TTestVector
{
    const char *m_password;
    const char *m_salt;
    const char *m_hash;
};

// The published bcrypt known-answer vectors.
const TTestVector TestVectors[] = {
    {"", "$2a$06$DCq7YPn5Rq63x1Lad4cll.", "$2a$06$DCq7YPn5Rq63x1Lad4cll.TV4S6ytwfsfvkgY8jIucDrjc8deX1s."},
    {"", "$2a$08$HqWuK6/Ng6sg9gQzbLrgb.", "$2a$08$HqWuK6/Ng6sg9gQzbLrgb.Tl.ZHfXLhvt/SgVyWhQqgqcZ7ZuUtye"},
    {"", "$2a$10$k1wbIrmNyFAPwPVPSVa/ze", "$2a$10$k1wbIrmNyFAPwPVPSVa/zecw2BCEnBwVS2GbrmgzxFUOqW9dk4TCW"},
    {"", "$2a$12$k42ZFHFWqBp3vWli.nIn8u", "$2a$12$k42ZFHFWqBp3vWli.nIn8uYyIkbvYRvodzbfbK18SSsY.CsIQPlxO"},
    {"a", "$2a$06$m0CrhHm10qJ3lXRY.5zDGO", "$2a$06$m0CrhHm10qJ3lXRY.5zDGO3rS2KdeeWLuGmsfGlMfOxih58VYVfxe"},
    {"a", "$2a$08$cfcvVd2aQ8CMvoMpP2EBfe", "$2a$08$cfcvVd2aQ8CMvoMpP2EBfeodLEkkFJ9umNEfPD18.hUF62qqlC/V."},
    {"a", "$2a$10$k87L/MF28Q673VKh8/cPi.", "$2a$10$k87L/MF28Q673VKh8/cPi.SUl7MU/rWuSiIDDFayrKk/1tBsSQu4u"},
    {"a", "$2a$12$8NJH3LsPrANStV6XtBakCe", "$2a$12$8NJH3LsPrANStV6XtBakCez0cKHXVxmvxIlcz785vxAIZrihHZpeS"},
    {"abc", "$2a$06$If6bvum7DFjUnE9p2uDeDu", "$2a$06$If6bvum7DFjUnE9p2uDeDu0YHzrHM6tf.iqN8.yx.jNN1ILEf7h0i"},
    {"abc", "$2a$08$Ro0CUfOqk6cXEKf3dyaM7O", "$2a$08$Ro0CUfOqk6cXEKf3dyaM7OhSCvnwM9s4wIX9JeLapehKK5YdLxKcm"},
    {"abc", "$2a$10$WvvTPHKwdBJ3uk0Z37EMR.", "$2a$10$WvvTPHKwdBJ3uk0Z37EMR.hLA2W6N9AEBhEgrAOljy2Ae5MtaSIUi"},
    {"abc", "$2a$12$EXRkfkdmXn2gzds2SSitu.", "$2a$12$EXRkfkdmXn2gzds2SSitu.MW9.gAVqa9eLS1//RYtYCmB1eLHg.9q"},
    {"abcdefghijklmnopqrstuvwxyz", "$2a$06$.rCVZVOThsIa97pEDOxvGu",
     "$2a$06$.rCVZVOThsIa97pEDOxvGuRRgzG64bvtJ0938xuqzv18d3ZpQhstC"},
    {"abcdefghijklmnopqrstuvwxyz", "$2a$08$aTsUwsyowQuzRrDqFflhge",
     "$2a$08$aTsUwsyowQuzRrDqFflhgekJ8d9/7Z3GV3UcgvzQW3J5zMyrTvlz."},
    {"abcdefghijklmnopqrstuvwxyz", "$2a$10$fVH8e28OQRj9tqiDXs1e1u",
     "$2a$10$fVH8e28OQRj9tqiDXs1e1uxpsjN0c7II7YPKXua2NAKYvM6iQk7dq"},
    {"abcdefghijklmnopqrstuvwxyz", "$2a$12$D4G5f18o7aMMfwasBL7Gpu",
     "$2a$12$D4G5f18o7aMMfwasBL7GpuQWuP3pkrZrOAnqP.bmezbMng.QwJ/pG"},
    {"~!@#$%^&*()      ~!@#$%^&*()PNBFRD", "$2a$06$fPIsBO8qRqkjj273rfaOI.",
     "$2a$06$fPIsBO8qRqkjj273rfaOI.HtSV9jLDpTbZn782DC6/t7qT67P6FfO"},
    {"~!@#$%^&*()      ~!@#$%^&*()PNBFRD", "$2a$08$Eq2r4G/76Wv39MzSX262hu",
     "$2a$08$Eq2r4G/76Wv39MzSX262huzPz612MZiYHVUJe/OcOql2jo4.9UxTW"},
    {"~!@#$%^&*()      ~!@#$%^&*()PNBFRD", "$2a$10$LgfYWkbzEvQ4JakH7rOvHe",
     "$2a$10$LgfYWkbzEvQ4JakH7rOvHe0y8pHKF9OaFgwUZ2q7W2FFZmZzJYlfS"},
    {"~!@#$%^&*()      ~!@#$%^&*()PNBFRD", "$2a$12$WApznUOJfkEGSmYRfnkrPO",
     "$2a$12$WApznUOJfkEGSmYRfnkrPOr466oFDCaj4b6HY3EXGvfxm43seyhgC"},
};

}

QString TBCrypt::HashPassword(const QString &password)
{
    const QByteArray salt = GenerateSalt();
    const QByteArray hash = HashPassword(password, salt, BCRYPT_COST);
    return FormatPasswordHashForBsd(BCRYPT_COST, salt, hash);
}

bool TBCrypt::CheckPassword(const QString &password, const QString &expectedHashString)
{
    ParsedHash parsed;
    if (!TryParseHashString(expectedHashString, parsed))
        throw AppError(QStringLiteral("Invalid hash string"));
    const QByteArray hash = HashPassword(password, parsed.salt, parsed.cost);
    // The whole formatted text is compared, prefix and cost included, not only the hash
    // characters.
    return FormatPasswordHashForBsd(parsed.cost, parsed.salt, hash) == expectedHashString;
}

// toRfc4122() gives the 16 bytes that the salt check in EksBlowfishSetup() requires.
QByteArray TBCrypt::GenerateSalt()
{
    // A version 4 UUID is 122 random bits from the system's generator.
    return QUuid::createUuid().toRfc4122();
}

QByteArray TBCrypt::HashPassword(const QString &password, const QByteArray &salt, int cost)
{
    // Cut by bytes, not characters: the cut may split a multi-byte character, as stored hashes expect.
    QByteArray key = WideStringToUtf8(password).left(kMaxPasswordBytes);
    // The terminating zero is part of the key, so an empty password still yields the one-byte key
    // EksBlowfishSetup() requires.
    key.append('\0');
    return CryptCore(cost, salt, key);
}

QString TBCrypt::FormatPasswordHashForBsd(int cost, const QByteArray &salt, const QByteArray &hash)
{
    // "%.2d" pads the cost to two digits, so cost 6 gives "$2a$06$". 16 salt bytes become 22
    // characters and 23 hash bytes become 31, so the full text is 7 + 22 + 31 = 60 characters.
    return QString::asprintf("$2a$%.2d$", cost) + BsdBase64Encode(salt, BCRYPT_SALT_LEN)
        + BsdBase64Encode(hash, kEncodedHashBytes);
}

bool TBCrypt::TryParseHashString(const QString &hashString, ParsedHash &parsed)
{
    // 28 is the shortest text the "$2$" branch can parse: three prefix characters, two cost
    // digits, "$" and 22 salt characters.
    if (hashString.size() < 28)
        return false;

    QString working;
    // The "$2a$" prefix is matched case-insensitively; working then holds "NN$" and the 22 salt
    // characters.
    if (QStringView(hashString).left(4).compare(QLatin1String("$2a$"), Qt::CaseInsensitive) == 0) {
        parsed.version = hashString.mid(1, 2);
        working = hashString.mid(4, 25);
    } else if (QStringView(hashString).left(3) == QLatin1String("$2$")) {
        parsed.version = hashString.mid(1, 1);
        working = hashString.mid(3, 25);
    } else {
        return false;
    }

    bool ok = false;
    const int cost = working.left(2).toInt(&ok, 10);
    // For "$2a$06$…", working starts with "06$", so the cost is 6 and the check below finds the
    // "$" at index 2.
    if (!ok || cost < 0)
        return false;
    if (working.size() < 3 || working.at(2) != QLatin1Char('$'))
        return false;

    parsed.cost = cost;
    // 22 characters decode to 16 bytes: five groups of four give 15 bytes, and the last two
    // characters give one more.
    parsed.salt = BsdBase64Decode(working.mid(3, 22));
    return true;
}

QString TBCrypt::BsdBase64Encode(const QByteArray &data, int length)
{
    if (length < 0 || length > data.size())
        throw AppError(QStringLiteral("Invalid length"));

    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    QString result;
    result.reserve((length * 4 + 2) / 3);
    auto put = [&result](int index) { result.append(QLatin1Char(BsdBase64EncodeTable[index])); };
    int i = 0;
    // Each three bytes become four six-bit characters: the top six bits come first, and the
    // remaining bits carry into the next character.
    for (; i + 3 <= length; i += 3) {
        put(bytes[i] >> 2);
        put(((bytes[i] & 3) << 4) | (bytes[i + 1] >> 4));
        put(((bytes[i + 1] & 15) << 2) | (bytes[i + 2] >> 6));
        put(bytes[i + 2] & 63);
    }
    // A tail of one byte gives two characters and a tail of two bytes gives three; no padding
    // characters are written. For 16 bytes, five groups leave one byte, hence 22 characters.
    if (length - i == 1) {
        put(bytes[i] >> 2);
        put((bytes[i] & 3) << 4);
    } else if (length - i == 2) {
        put(bytes[i] >> 2);
        put(((bytes[i] & 3) << 4) | (bytes[i + 1] >> 4));
        put((bytes[i + 1] & 15) << 2);
    }
    return result;
}

QByteArray TBCrypt::BsdBase64Decode(const QString &text)
{
    const int length = int(text.size());
    // A single leftover character cannot carry a whole byte, so lengths of 4n+1 are refused; 4n+2
    // and 4n+3 give one or two extra bytes.
    if (length % 4 == 1)
        throw AppError(QStringLiteral("Invalid base64 hash string"));

    QByteArray result;
    result.reserve(length * 3 / 4);
    for (int i = 0; i < length; i += 4) {
        const int remaining = length - i;
        const int c1 = DecodeChar(text.at(i));
        const int c2 = DecodeChar(text.at(i + 1));
        result.append(char((c1 << 2) | (c2 >> 4)));
        if (remaining == 2)
            break;
        const int c3 = DecodeChar(text.at(i + 2));
        result.append(char(((c2 & 15) << 4) | (c3 >> 2)));
        if (remaining == 3)
            break;
        const int c4 = DecodeChar(text.at(i + 3));
        result.append(char(((c3 & 3) << 6) | c4));
    }
    return result;
}

QByteArray TBCrypt::WideStringToUtf8(const QString &text)
{
    // Qt's conversion cannot fail: an unpaired surrogate becomes U+FFFD.
    return text.toUtf8();
}

bool TBCrypt::SelfTest()
{
    // First phase: each vector's salt text is parsed, and the password hashed with it must
    // reproduce the stored hash exactly.
    for (const TTestVector &vector : TestVectors) {
        const QString salt = QString::fromLatin1(vector.m_salt);
        ParsedHash parsed;
        if (!TryParseHashString(salt, parsed))
            throw AppError(QStringLiteral("bcrypt self-test failed: invalid versionsalt \"") + salt + QStringLiteral("\""));
        const QByteArray hash = HashPassword(QString::fromLatin1(vector.m_password), parsed.salt, parsed.cost);
        const QString actual = FormatPasswordHashForBsd(parsed.cost, parsed.salt, hash);
        if (actual != QLatin1String(vector.m_hash)) {
            throw AppError(QString::asprintf(
                "bcrypt self-test failed. actual hash \"%s\" did not match expected hash \"%s\"",
                actual.toLatin1().constData(), vector.m_hash));
        }
    }

    for (const TTestVector &vector : TestVectors) {
        // Skips the seven characters of "$2a$NN$" and round-trips the 22 salt characters through
        // decode and encode.
        const QString encoded = QString::fromLatin1(vector.m_salt).mid(7, 22);
        if (BsdBase64Encode(BsdBase64Decode(encoded), BCRYPT_SALT_LEN) != encoded)
            throw AppError(QStringLiteral("BSDBase64 encoder self-test failed"));
    }

    const QString unicodeStrings[] = {
        QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"),
        QStringLiteral("Ελληνικό αλφάβητο: αβγδεζηθικλμνξοπρστυφχψω"),
    };
    for (const QString &text : unicodeStrings) {
        // Non-ASCII passwords must verify against their own fresh hash, with a new salt each time.
        if (!CheckPassword(text, HashPassword(text)))
            throw AppError(QStringLiteral("Failed to validate unicode string \"") + text + QStringLiteral("\""));
    }

    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog near the riverbank");
    // Lengths 0 through 56 cover the empty password and the cut to 55 bytes.
    for (int length = 0; length <= 56; ++length) {
        if (HashPassword(sentence.left(length)).isEmpty())
            throw AppError(QStringLiteral("hash creation failed"));
    }
    return true;
}
