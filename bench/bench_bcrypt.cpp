// One password hash at the cost the system uses, against the system library's bcrypt on the
// same machine in the same run. Sign-in waits for one such hash on the window's thread.
#include "crypto/Bcrypt.h"

#include <benchmark/benchmark.h>
#include <crypt.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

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

BENCHMARK(BM_TBCryptHashPassword)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TBCryptCheckPassword)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CryptR)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's real time per iteration, in milliseconds.
class TRecordingReporter : public benchmark::ConsoleReporter
{
public:
    // Colour only on a terminal, so a redirected report stays plain text.
    TRecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_realMs[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double realMs(const std::string &name) const
    {
        const auto found = m_realMs.find(name);
        return found == m_realMs.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_realMs;
};

}

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double ours = reporter.realMs("BM_TBCryptHashPassword");
    const double library = reporter.realMs("BM_CryptR");
    if (ours > 0.0 && library > 0.0)
        std::printf("bcrypt cost 10: ours %.1f ms, crypt_r %.1f ms, ratio %.2f\n", ours, library, ours / library);
    return 0;
}
