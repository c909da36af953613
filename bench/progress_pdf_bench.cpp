// The progress pages (成績推移表) of a full grade (20 classes of 50, 15 tests): the
// statistics of all fifteen tests, and the pages written as a PDF file beside a plain
// QPdfWriter drawing the very same texts, lines, boxes and marks without the report
// code, so the ratio is the report layer's own cost.
#include "BenchSupport.h"

#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "printing/Fonts.h"
#include "printing/PdfTarget.h"
#include "printing/RecordingTarget.h"
#include "reports/ProgressPage.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using bench::Classes;
using Kind = printing::RecordedCall::Kind;

// Scores in every test, an absence now and then, 美術 untested in test 4.
Session fullYear()
{
    static const char *const names[] = {"佐藤花子", "鈴木一郎", "高橋美咲", "田中翔太", "伊藤陽菜"};
    Session s = bench::fullGradeInMemory();
    // Year, levels and one test name per test are filled in so the progress statistics and pages
    // have everything to show; the five bounds rise to 100.
    s.EditYear = 2025;
    s.LevelCount = 5;
    s.LevelBound = {10, 30, 70, 90, 100};
    for (int test = 1; test <= sheet::Tests; ++test)
        s.TestName[static_cast<size_t>(test)] = cp932::bytesOf("テスト") + QByteArray::number(test);
    for (int slot = 1; slot <= Classes * bench::ClassMax; ++slot) {
        StudentRecord &r = s.Students[static_cast<size_t>(slot)];
        r.Name = ShortString<20>::padded(cp932::bytesOf(names[slot % 5]));
        for (int test = 1; test <= sheet::Tests; ++test)
            for (int subject = 1; subject <= sheet::Subjects; ++subject)
                r.Score[static_cast<size_t>(test)][static_cast<size_t>(subject)] =
                    static_cast<std::int16_t>((slot * 37 + subject * 11 + test * 7) % 91 + 10);
        // Every 23rd slot, 43 of the 1000, is absent in subject 5 of test 3.
        if (slot % 23 == 0)
            r.Score[3][5] = sheet::Absent;
        // This overwrites the score the loop gave subject 7 in test 4, so no slot has one there.
        r.Score[4][7] = sheet::NothingEntered;
    }
    return s;
}

struct Fixture
{
    Fixture()
    {
        ScriptedPrompter prompter;
        // Statistics, page list and recording are made once here; the timed loops only reuse them.
        progress = ComputeGradeProgress(session, prompter);
        for (int c = 1; c <= Classes; ++c)
            classes.push_back(c);
        pages = ProgressSlots(session, classes);
        // The recording uses the PDF target's resolution, so its coordinates can be replayed onto
        // a QPdfWriter at the same dpi.
        recording = std::make_unique<printing::RecordingTarget>(
            printing::PdfTarget::DefaultResolution, printing::PdfTarget::DefaultResolution);
        // These recorded calls are what PlainPdfWriter replays, and they give the page count.
        PrintProgressPages(*recording, prompter, session, progress, pages);
    }

    Session session = fullYear();
    GradeProgress progress;
    std::vector<int> classes;
    std::vector<int> pages;
    std::unique_ptr<printing::RecordingTarget> recording;
    QTemporaryDir dir;
};

Fixture &fixture()
{
    // Built on the first call from any of the three benchmarks, before that benchmark's timed
    // loop, and shared by all of them afterwards.
    static Fixture f;
    return f;
}

void ProgressStatistics(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        ScriptedPrompter prompter;
        // The result is kept so the statistics are not optimised away.
        benchmark::DoNotOptimize(ComputeGradeProgress(f.session, prompter));
    }
}

void ProgressPagesToPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    // Every iteration writes the same file again.
    const QString path = f.dir.filePath(QStringLiteral("progress.pdf"));
    for (auto _ : state) {
        ScriptedPrompter prompter;
        printing::PdfTarget target(path);
        // A failed print marks the benchmark as skipped with an error.
        if (!PrintProgressPages(target, prompter, f.session, f.progress, f.pages))
            state.SkipWithError("the pages were not written");
    }
    // The page count comes from the recording, not from the file just timed.
    state.counters["pages"] = f.recording->pageCount();
}

Qt::PenStyle penStyle(printing::PenStyle style)
{
    switch (style) {
    case printing::PenStyle::Dotted:
        return Qt::DotLine;
    case printing::PenStyle::Dashed:
        return Qt::DashLine;
    // Any other style is drawn solid.
    default:
        return Qt::SolidLine;
    }
}

QBrush brushOf(const printing::BrushSpec &brush)
{
    // Only a solid brush fills; any other style leaves the shape unfilled.
    return brush.style == printing::BrushStyle::Solid ? QBrush(brush.color) : QBrush();
}

// The same pages drawn straight onto QPdfWriter.
void PlainPdfWriter(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto &calls = f.recording->calls();
    const QString path = f.dir.filePath(QStringLiteral("plain.pdf"));
    const int dpi = printing::PdfTarget::DefaultResolution;
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(dpi);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        printing::FontSpec current;
        // An ascent of 0 forces the first text to set a font, even when its spec equals the
        // default one.
        int ascent = 0;
        for (const printing::RecordedCall &c : calls) {
            if (c.kind == Kind::NewPage) {
                writer.newPage();
            } else if (c.kind == Kind::Text) {
                // The QFont is rebuilt only when the spec changes, as a run of texts in one font
                // keeps it.
                if (!(c.font == current) || ascent == 0) {
                    current = c.font;
                    QFont font(c.font.name);
                    font.setPixelSize(printing::pointsToPixels(c.font.pointSize, dpi));
                    font.setBold(c.font.bold);
                    painter.setFont(font);
                    // Ascent is measured on the writer, so it is in the writer's pixels; adding it
                    // to the recorded point gives drawText its baseline.
                    ascent = QFontMetrics(font, &writer).ascent();
                }
                // Text colour is set for every text, as lines and shapes change the pen in
                // between.
                painter.setPen(c.font.color);
                painter.drawText(QPoint(c.from.x(), c.from.y() + ascent), c.text);
            } else if (c.kind == Kind::Line) {
                painter.setPen(QPen(c.pen.color, c.pen.width, penStyle(c.pen.style)));
                painter.drawLine(c.from, c.to);
            } else if (c.kind == Kind::Rect || c.kind == Kind::Ellipse) {
                // Rectangles and ellipses get a plain pen; only lines carry the recorded pen
                // style.
                painter.setPen(QPen(c.pen.color, c.pen.width));
                painter.setBrush(brushOf(c.brush));
                if (c.kind == Kind::Rect)
                    painter.drawRect(c.rect);
                else
                    painter.drawEllipse(c.rect);
            }
        }
        // Ending the painter finishes the file inside the timed iteration.
        painter.end();
    }
}

} // namespace

BENCHMARK(ProgressStatistics)->Unit(benchmark::kMillisecond);
// Two iterations each, as a run writes every page of the grade.
BENCHMARK(ProgressPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PlainPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    // Fonts need a GUI application; no display is needed for PDF files.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
