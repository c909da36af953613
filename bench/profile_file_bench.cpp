// Time to read class.dat from a settings file near the size limit that holds one
// section header per line (about 4 MB): every lookup must not decode all names anew.
#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QByteArray manySectionHeaders()
{
    QByteArray out;
    for (int i = 0; out.size() < ProfileFile::MaxFileSize - 64; ++i)
        out += "[section" + QByteArray::number(i) + "]\r\n";
    return out;
}

void LoadFourMegabyteClassData(benchmark::State &state)
{
    QTemporaryDir dir;
    Session session;
    session.DataPath = dir.path() + QLatin1Char('/');
    QDir().mkpath(dir.path() + QStringLiteral("/2007年"));
    QFile file(ClassDataPath(session, 2007));
    if (!file.open(QIODevice::WriteOnly) || file.write(manySectionHeaders()) < 0) {
        state.SkipWithError("cannot write the test file");
        return;
    }
    file.close();
    for (auto _ : state) {
        const bool read = ReadClassData(session, 2007);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(LoadFourMegabyteClassData)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
