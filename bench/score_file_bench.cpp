// Time to open and to save the score file of the largest grade the sheet holds
// (1000 slots), as the score-entry form does at every tab switch.
#include "app/Session.h"
#include "platform/ScriptedPrompter.h"
#include "scores/ScoreFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A full grade of 20 classes of 50, every slot filled, owned by one password.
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
                    record.Score[test][subject] =
                        static_cast<std::int16_t>((slot + test * subject) % 101);
        }
        session.FileCode = session.LoginCode;
        session.ScoreAccess = true;
        session.ScoreChanged = true;
        WriteScoreFile(session, prompter);
        prompter.shown.clear(); // the question that created the file
    }
};

void OpenThousandSlotFile(benchmark::State &state)
{
    FullGrade grade;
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
    FullGrade grade;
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
