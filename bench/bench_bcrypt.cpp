// One password hash at the cost the system uses, against the system library's bcrypt on the
// same machine in the same run. Sign-in waits for one such hash on the window's thread.
#include "crypto/Bcrypt.h"

#include "BenchSupport.h"

#include <crypt.h>

#include <memory>

namespace {

const QString kPassword = QStringLiteral("Учитель-2024!");

void BM_TBCryptHashPassword(benchmark::State &state)
{
    for (auto _ : state) {
        QString hash = TBCrypt::HashPassword(kPassword);
        benchmark::DoNotOptimize(hash);
    }
}

void BM_TBCryptCheckPassword(benchmark::State &state)
{
    const QString stored = TBCrypt::HashPassword(kPassword);
    for (auto _ : state) {
        bool matched = TBCrypt::CheckPassword(kPassword, stored);
        benchmark::DoNotOptimize(matched);
    }
}

void BM_CryptR(benchmark::State &state)
{
    auto data = std::make_unique<crypt_data>();
    const QByteArray key = kPassword.toUtf8();
    const QByteArray setting = QByteArray("$2a$10$")
        + TBCrypt::BsdBase64Encode(TBCrypt::GenerateSalt(), TBCrypt::BCRYPT_SALT_LEN).toLatin1();
    for (auto _ : state) {
        const char *hash = crypt_r(key.constData(), setting.constData(), data.get());
        benchmark::DoNotOptimize(hash);
    }
}

}

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    Bench::addCpu("BM_TBCryptHashPassword", BM_TBCryptHashPassword);
    Bench::addCpu("BM_TBCryptCheckPassword", BM_TBCryptCheckPassword);
    Bench::addCpu("BM_CryptR", BM_CryptR);
    Bench::run(argc, argv);
    Bench::figure("bcrypt hash at cost 10 against the system's crypt_r (CPU time)", Bench::ms("BM_TBCryptHashPassword"),
                  Bench::ms("BM_CryptR"), 1.05);
    return Bench::exitCode();
}
