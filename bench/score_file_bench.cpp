// Time to open and to save the score file of the largest grade the sheet holds
// (1000 slots), as the score-entry form does at every tab switch.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

void OpenThousandSlotFile(benchmark::State &state)
{
    bench::FullGradeOnDisk grade;
    for (auto _ : state) {
        const bool opened = OpenScoreFile(grade.session, grade.prompter, u"score");
        benchmark::DoNotOptimize(opened);
    }
    if (!grade.prompter.shown.isEmpty())
        state.SkipWithError("the open showed a message");
}
BENCHMARK(OpenThousandSlotFile)->Unit(benchmark::kMillisecond);

void WriteThousandSlotFile(benchmark::State &state)
{
    bench::FullGradeOnDisk grade;
    for (auto _ : state) {
        const bool written = WriteScoreFile(grade.session, grade.prompter);
        benchmark::DoNotOptimize(written);
    }
    if (!grade.prompter.shown.isEmpty())
        state.SkipWithError("the write showed a message");
}
BENCHMARK(WriteThousandSlotFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
