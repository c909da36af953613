// Opening the score entry form and the roster editor on the largest grade (1000 slots):
// construct, show and first paint of the grid, beside the floor of a QTableWidget with
// the score grid's texts.
//
// BM_FirstOpen is the open a teacher waits for after starting the program: each open
// runs in a fresh process (this program started again with --child=form, --child=roster
// or --child=table), in turn. BM_WarmOpen opens both again and again in one process.
// Figures: medians in milliseconds and the ratio of the form to the table.
#include "UiBenchSupport.h"

#include "roster/ui/RosterGridView.h"
#include "roster/ui/RosterWindow.h"
#include "scores/ScoreEntry.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int FreshOpens = 15;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void waitForFirstPaint(QWidget *window, QWidget *viewport)
{
    bench::PaintWatch watch;
    viewport->installEventFilter(&watch);
    window->show();
    bench::waitForPaint(watch);
    viewport->removeEventFilter(&watch);
}

double openForm(bench::NamedGrade &grade)
{
    const auto start = Clock::now();
    auto form = std::make_unique<ScoreEntryWindow>(grade.session, grade.prompter);
    waitForFirstPaint(form.get(), form->grid()->viewport());
    const double ms = millisecondsSince(start);
    form->done(QDialog::Rejected); // releases the grade for the next open
    return ms;
}

double openRoster(bench::NamedGrade &grade)
{
    const auto start = Clock::now();
    auto roster = std::make_unique<RosterWindow>(grade.session, grade.prompter);
    waitForFirstPaint(roster.get(), roster->grid()->viewport());
    const double ms = millisecondsSince(start);
    roster->hide();
    return ms;
}

// The grid's texts are read without a window and not timed: the table gets them ready.
struct TableTexts
{
    ScoreEntry entry;
    QFont font;

    explicit TableTexts(bench::NamedGrade &grade) : entry(grade.session, grade.prompter)
    {
        entry.prepare();
        entry.openGrade(ScoreEntry::OpenMoment::Creation);
        font = QFont(QStringLiteral("ＭＳ ゴシック"));
        font.setPixelSize(12);
    }
};

double openTable(TableTexts &texts)
{
    const auto start = Clock::now();
    auto table = bench::tableOf(texts.entry.grid(), texts.font);
    table->resize(560, 600);
    waitForFirstPaint(table.get(), table->viewport());
    return millisecondsSince(start);
}

// The child's whole work: one open, its time on standard output.
int runChild(const char *what)
{
    bench::NamedGrade grade;
    double ms = 0;
    if (std::strcmp(what, "form") == 0) {
        ms = openForm(grade);
    } else if (std::strcmp(what, "roster") == 0) {
        ms = openRoster(grade);
    } else {
        TableTexts texts(grade);
        ms = openTable(texts);
    }
    std::printf("%.3f\n", ms);
    return 0;
}

double childOpen(const QString &what)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child=") + what});
    child.waitForFinished(60000);
    return child.readAllStandardOutput().trimmed().toDouble();
}

void BM_FirstOpen(benchmark::State &state)
{
    bench::Latencies form, roster, table;
    for (auto _ : state) {
        for (int i = 0; i < FreshOpens; ++i) {
            form.ms.push_back(childOpen(QStringLiteral("form")));
            roster.ms.push_back(childOpen(QStringLiteral("roster")));
            table.ms.push_back(childOpen(QStringLiteral("table")));
        }
    }
    state.counters["form_ms"] = form.quantile(0.5);
    state.counters["roster_ms"] = roster.quantile(0.5);
    state.counters["table_ms"] = table.quantile(0.5);
    state.counters["ratio"] = form.quantile(0.5) / table.quantile(0.5);
    state.counters["roster_ratio"] = roster.quantile(0.5) / table.quantile(0.5);
}
BENCHMARK(BM_FirstOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WarmOpen(benchmark::State &state)
{
    bench::NamedGrade grade;
    TableTexts texts(grade);
    bench::Latencies form, roster, table;
    for (auto _ : state) {
        form.ms.push_back(openForm(grade));
        roster.ms.push_back(openRoster(grade));
        table.ms.push_back(openTable(texts));
    }
    state.counters["form_ms"] = form.quantile(0.5);
    state.counters["roster_ms"] = roster.quantile(0.5);
    state.counters["table_ms"] = table.quantile(0.5);
    state.counters["ratio"] = form.quantile(0.5) / table.quantile(0.5);
    state.counters["roster_ratio"] = roster.quantile(0.5) / table.quantile(0.5);
}
BENCHMARK(BM_WarmOpen)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 2 && std::strncmp(argv[1], "--child=", 8) == 0)
        return runChild(argv[1] + 8);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
