// The score entry form's work on the largest grade (1000 slots): opening it (read the
// file, fill the grid) and one test switch (store the grid, write the file, refill).
// The programs here link the core only, so this measures the form's core, ScoreEntry,
// without the table view that repaints just the visible rows.
#include "app/Session.h"
#include "app/YearFiles.h"
#include "platform/ScriptedPrompter.h"
#include "scores/ScoreEntry.h"
#include "scores/ScoreFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct FullGrade
{
    QTemporaryDir dir;
    Session session;
    ScriptedPrompter prompter;

    FullGrade()
    {
        session.DataPath = dir.path() + QLatin1Char('/');
        session.EditYear = 2007;
        session.EditGrade = 1;
        session.ClassCount = {0, 20, 20, 20};
        session.ClassMax = 50;
        session.LoginCode = 95556;
        BuildScorePath(session);
        prompter.defaultAnswer = Prompter::Answer::Yes;
        OpenScoreFile(session, prompter, u"score"); // creates the empty file
        for (int slot = 1; slot <= sheet::MaxSlots; ++slot) {
            StudentRecord &record = session.Students[static_cast<size_t>(slot)];
            record.Sex = static_cast<std::int8_t>(slot % 2);
            record.ClassNo[1] = static_cast<std::int16_t>((slot - 1) / 50 * 100 + 101);
            for (int test = 1; test <= sheet::Tests; ++test)
                for (int subject = 1; subject <= sheet::Subjects; ++subject)
                    record.Score[static_cast<size_t>(test)][static_cast<size_t>(subject)] =
                        static_cast<std::int16_t>((slot + test * subject) % 101);
        }
        session.FileCode = session.LoginCode;
        session.ScoreAccess = true;
        session.ScoreChanged = true;
        WriteScoreFile(session, prompter);
        WriteSheetData(session, prompter);
    }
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
