// The score entry form's work on the largest grade (1000 slots): opening it (read the
// file, fill the grid) and one test switch (store the grid, write the file, refill).
// The programs here link the core only, so this measures the form's core, ScoreEntry,
// without the table view that repaints just the visible rows.
#include "BenchSupport.h"

#include "data/YearFiles.h"
#include "scores/ScoreEntry.h"

#include <benchmark/benchmark.h>

namespace {

// The form also reads the grade's sheet.dat.
struct FullGrade : bench::FullGradeOnDisk
{
    FullGrade() { WriteSheetData(session, prompter); }
};

void BM_OpenFullGrade(benchmark::State &state)
{
    FullGrade grade;
    for (auto _ : state) {
        ScoreEntry entry(grade.session, grade.prompter);
        entry.prepare();
        entry.openGrade(ScoreEntry::OpenMoment::Creation);
        benchmark::DoNotOptimize(entry.grid().cell(3, 1000));
    }
}
BENCHMARK(BM_OpenFullGrade)->Unit(benchmark::kMillisecond);

// ScoreChanged is set, so every switch writes the file as after the first typed score.
void BM_SwitchTest(benchmark::State &state)
{
    FullGrade grade;
    ScoreEntry entry(grade.session, grade.prompter);
    entry.prepare();
    entry.openGrade(ScoreEntry::OpenMoment::Creation);
    int test = 1;
    for (auto _ : state) {
        test = test % sheet::Tests + 1;
        entry.changeTest(test);
        benchmark::DoNotOptimize(entry.grid().cell(3, 1000));
    }
}
BENCHMARK(BM_SwitchTest)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
