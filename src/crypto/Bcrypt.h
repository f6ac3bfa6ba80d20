#pragma once

#include <QByteArray>
#include <QString>

// bcrypt password hashes in the modular crypt format with the "$2a$" prefix. The password is
// cut to 55 UTF-8 bytes before hashing; new hashes use cost 10 and a fresh random salt.
// Errors (an unparsable stored hash, bad base-64, a cost out of range) raise AppError.
class TBCrypt
{
public:
    static constexpr int BCRYPT_COST = 10;
    static constexpr int BCRYPT_SALT_LEN = 16;

    static QString HashPassword(const QString &password);
    static bool CheckPassword(const QString &password, const QString &expectedHashString);

    // The steps, public for tests and benchmarks.
    static QByteArray GenerateSalt();
    static QByteArray HashPassword(const QString &password, const QByteArray &salt, int cost);
    static QString FormatPasswordHashForBsd(int cost, const QByteArray &salt, const QByteArray &hash);
    struct ParsedHash { QString version; QByteArray salt; int cost = 0; };
    static bool TryParseHashString(const QString &hashString, ParsedHash &parsed);
    static QString BsdBase64Encode(const QByteArray &data, int length);
    static QByteArray BsdBase64Decode(const QString &text);
    static QByteArray WideStringToUtf8(const QString &text);
    static bool SelfTest();
};
