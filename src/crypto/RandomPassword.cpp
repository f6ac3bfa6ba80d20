/*
 * Makes up passwords of capital letters from one generator that is seeded once per run from the
 * system's entropy source.
 */
#include "RandomPassword.h"

#include <QRandomGenerator>

#include <array>

namespace {

// One generator for the whole run, seeded once from the system's entropy source.
QRandomGenerator &passwordGenerator()
{
    // A function-local static, so the seeding runs only on the first call.
    static QRandomGenerator generator = [] {
        std::array<quint32, 4> seed;
        QRandomGenerator::system()->fillRange(seed.data(), seed.size());
        return QRandomGenerator(seed.data(), qsizetype(seed.size()));
    }();
    return generator;
}

} // namespace

QString RandomPassword::generatePassword(int lengthPSWD)
{
    if (lengthPSWD < 0)
        return {};
    QRandomGenerator &generator = passwordGenerator();
    QString password;
    password.reserve(qsizetype(lengthPSWD) + 1);
    // The loop runs lengthPSWD + 1 times, so 8 gives 9 letters. bounded(25) yields 0 to 24, which
    // means A to Y.
    for (qint64 i = 0; i <= lengthPSWD; ++i)
        password += QChar(char16_t(u'A' + generator.bounded(25)));
    return password;
}
