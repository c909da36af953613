// The roster editor's refill and store of a full grade (1000 slots) and the text
// import of a 1000-line roster file, each beside a plain baseline that copies the same
// bytes: the ratios printed at the end are the roster code's own cost. The editor
// opens and refills in well under 100 ms on the school machines.
#include "BenchSupport.h"

#include "platform/Cp932.h"
#include "roster/RosterImport.h"
#include "roster/RosterTable.h"
#include "roster/RosterText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Every slot with a name and a reading, as a numbered grade holds them.
Session namedGrade()
{
    Session session = bench::fullGradeInMemory();
    const QByteArray name = cp932::bytesOf("髙橋　花子");
    const QByteArray kana = cp932::bytesOf("たかはし　はなこ");
    for (int slot = 1; slot <= sheet::MaxSlots; ++slot) {
        session.Students[static_cast<size_t>(slot)].Name = ShortString<20>::padded(name);
        session.Students[static_cast<size_t>(slot)].Kana = ShortString<40>::padded(kana);
    }
    return session;
}

// The roster fields of every slot copied as bytes: what any fill or store must move.
void PlainCopyOfRosterBytes(benchmark::State &state)
{
    const Session session = namedGrade();
    std::vector<StudentRecord> target(session.Students.size());
    for (auto _ : state) {
        for (size_t slot = 1; slot < session.Students.size(); ++slot) {
            const StudentRecord &from = session.Students[slot];
            StudentRecord &to = target[slot];
            to.Sex = from.Sex;
            to.ClassNo = from.ClassNo;
            std::memcpy(to.Name.bytes.data(), from.Name.bytes.data(), 20);
            std::memcpy(to.Kana.bytes.data(), from.Kana.bytes.data(), 40);
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainCopyOfRosterBytes);

void FillTable(benchmark::State &state)
{
    const Session session = namedGrade();
    GridModel table;
    roster::setUpRosterTable(table);
    for (auto _ : state) {
        roster::fillRosterTable(table, session);
        benchmark::DoNotOptimize(table.cell(roster::NameColumn, 1000));
    }
}
BENCHMARK(FillTable);

void StoreTable(benchmark::State &state)
{
    Session session = namedGrade();
    GridModel table;
    roster::setUpRosterTable(table);
    roster::fillRosterTable(table, session);
    for (auto _ : state) {
        roster::storeRosterTable(table, session);
        benchmark::DoNotOptimize(session.Students[1000].Name);
    }
}
BENCHMARK(StoreTable);

QByteArray thousandLineFile()
{
    const Session session = namedGrade();
    return roster::rosterText(session.Students, 1, sheet::MaxSlots);
}

// The import file's bytes copied line by line.
void PlainCopyOfImportLines(benchmark::State &state)
{
    const QByteArray file = thousandLineFile();
    for (auto _ : state) {
        QList<QByteArray> lines = file.split('\n');
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(PlainCopyOfImportLines);

void ImportText(benchmark::State &state)
{
    const QByteArray file = thousandLineFile();
    Session session = namedGrade();
    for (auto _ : state) {
        const auto lines = roster::parseRosterText(file);
        const roster::RosterImportPlan plan = roster::planRosterImport(session, *lines);
        roster::applyRosterImport(session, plan);
        benchmark::DoNotOptimize(plan.placements.size());
    }
}
BENCHMARK(ImportText);

// The usual table, then each roster figure as a multiple of its baseline (CPU time).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration)
                m_seconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        print("FillTable", "PlainCopyOfRosterBytes");
        print("StoreTable", "PlainCopyOfRosterBytes");
        print("ImportText", "PlainCopyOfImportLines");
    }

private:
    void print(const std::string &name, const std::string &baseline)
    {
        const auto figure = m_seconds.find(name);
        const auto plain = m_seconds.find(baseline);
        if (figure == m_seconds.end() || plain == m_seconds.end() || plain->second <= 0)
            return;
        std::printf("%s: %.3f ms, %s: %.3f ms, ratio %.1f\n", name.c_str(), figure->second / 1e6,
                    baseline.c_str(), plain->second / 1e6, figure->second / plain->second);
    }
    std::map<std::string, double> m_seconds;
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
