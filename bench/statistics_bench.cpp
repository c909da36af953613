// One whole statistics run (reset to levels, with deviation values) on a full grade of
// 1000 students, beside a plain loop that only reads and sums the same 9 000 scores.
// The ratio of the two is printed at the end; the run should stay within 20 times the
// plain loop.
#include "BenchSupport.h"

#include "calc/Statistics.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// 20 classes of 50: every slot a student, a few absences and blanks.
Session fullGrade()
{
    Session session = bench::fullGradeInMemory();
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % 101);
    };
    for (int slot = 1; slot <= sheet::MaxSlots; ++slot) {
        StudentRecord &student = session.Students[static_cast<size_t>(slot)];
        for (int s = 1; s <= sheet::Subjects; ++s) {
            const int roll = next();
            student.Score[1][s] = static_cast<std::int16_t>(roll == 0   ? sheet::Absent
                                                            : roll == 1 ? sheet::NothingEntered
                                                                        : roll);
        }
    }
    return session;
}

void WholeRun(benchmark::State &state)
{
    Session session = fullGrade();
    auto stats = std::make_unique<GradeStatistics>();
    ScriptedPrompter prompter;
    for (auto _ : state) {
        const bool ok = RunStatistics(session, *stats, prompter, true);
        benchmark::DoNotOptimize(ok);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WholeRun);

void PlainSumOfScores(benchmark::State &state)
{
    Session session = fullGrade();
    for (auto _ : state) {
        long sum = 0;
        for (int slot = 1; slot <= sheet::MaxSlots; ++slot) {
            const auto &scores = session.Students[static_cast<size_t>(slot)].Score[1];
            for (int s = 1; s <= sheet::Subjects; ++s)
                sum += scores[static_cast<size_t>(s)];
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainSumOfScores);

// Prints the usual table and then the whole run's CPU time as a multiple of the plain loop's
// (CPU time: other work on the machine does not skew it).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // With --benchmark_repetitions the median stands for the benchmark.
        for (const Run &run : runs) {
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median")
                continue;
            if (aggregate || !m_fromMedian.count(run.run_name.function_name))
                m_seconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
            if (aggregate)
                m_fromMedian.insert(run.run_name.function_name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto whole = m_seconds.find("WholeRun");
        const auto plain = m_seconds.find("PlainSumOfScores");
        if (whole != m_seconds.end() && plain != m_seconds.end() && plain->second > 0)
            std::printf("whole run / plain loop: %.1f (aim: at most 20)\n",
                        whole->second / plain->second);
    }

private:
    std::map<std::string, double> m_seconds;
    std::set<std::string> m_fromMedian;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
