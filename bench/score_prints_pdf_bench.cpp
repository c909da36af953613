// Time to write the raw-score slips of a full grade (1000 students, 1000 pages) and one
// student sheet as PDF, each beside a plain QPdfWriter drawing the same texts, lines and
// shapes without the report code: the ratio of the two is the report layer's own cost.
// The slips run also reports the process's peak resident memory (getrusage), an upper
// bound for the 1000-page document since it includes everything the program loaded.
#include "BenchSupport.h"

#include "calc/Statistics.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "printing/Fonts.h"
#include "printing/PdfTarget.h"
#include "printing/PrintProgress.h"
#include "printing/RecordingTarget.h"
#include "reports/RawScoreSlips.h"
#include "reports/StudentSheet.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using bench::Classes;
using Kind = printing::RecordedCall::Kind;

// The slip benchmarks report this as their page count, one slip for each slot that fullGrade
// fills.
constexpr int Students = Classes * bench::ClassMax;

// Names cycle through four per slot. Each score is (slot*37 + subject*11) % 61 + 40, which keeps
// it in 40..100; for example slot 1, subject 1 gives 48 % 61 + 40 = 88. Every 23rd slot is marked
// absent in subject 3.
Session fullGrade()
{
    static const char *const names[] = {"佐藤　花子", "鈴木　一郎", "高橋　美咲", "田中　翔太"};
    Session s = bench::fullGradeInMemory();
    s.TestName[1] = cp932::bytesOf("１学期 中間");
    for (int slot = 1; slot <= Students; ++slot) {
        StudentRecord &r = s.Students[static_cast<size_t>(slot)];
        r.Name = ShortString<20>::padded(cp932::bytesOf(names[slot % 4]));
        for (int subject = 1; subject <= sheet::Subjects; ++subject)
            r.Score[1][static_cast<size_t>(subject)] =
                static_cast<std::int16_t>((slot * 37 + subject * 11) % 61 + 40);
        if (slot % 23 == 0)
            r.Score[1][3] = sheet::Absent;
    }
    return s;
}

// The fixture's recording and every timed run use these same settings, so the recorded calls match
// what the timed report draws.
RawScoreSlipSettings forwardSlips()
{
    RawScoreSlipSettings settings;
    settings.reverseIndex = 1;
    settings.rankIndex = 1;
    return settings;
}

// The recording and the timed sheet runs share these texts, so the replayed sheet carries the same
// strings.
StudentSheetTexts sheetTexts()
{
    StudentSheetTexts texts;
    texts.gradeCaption = QStringLiteral("第１学年");
    texts.testName = QStringLiteral("１学期 中間");
    texts.era = QStringLiteral("令和");
    texts.eraYear = 7;
    texts.month = QStringLiteral("６月");
    return texts;
}

struct Fixture
{
    // Runs once, outside every timed loop: each report draws into a RecordingTarget, and the plain
    // benchmarks later replay those calls.
    Fixture()
    {
        ScriptedPrompter prompter;
        printing::NoProgress progress;
        PrintRawScoreSlips(session, prompter, slipRecording, forwardSlips(), {}, progress);
        // The statistics must exist before SheetFiguresFromStatistics reads them. They are
        // released when the constructor ends, since only the figures are kept.
        auto stats = std::make_unique<GradeStatistics>();
        RunStatistics(session, *stats, prompter, false);
        figures = SheetFiguresFromStatistics(session, *stats);
        PrintStudentSheets(sheetRecording, prompter, figures, sheetTexts(), false, 1);
    }

    Session session = fullGrade();
    StudentSheetFigures figures;
    printing::RecordingTarget slipRecording{printing::PdfTarget::DefaultResolution,
                                            printing::PdfTarget::DefaultResolution};
    printing::RecordingTarget sheetRecording{printing::PdfTarget::DefaultResolution,
                                             printing::PdfTarget::DefaultResolution};
    // Every PDF goes into this temporary folder, and each run overwrites its own fixed file name.
    QTemporaryDir dir;
};

// A function-local static: it is built on the first benchmark's first call and then shared by all
// four.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// ru_maxrss is read as kilobytes, as Linux reports it; for example 262144 becomes 256.0. It is the
// peak over the whole process, fixture included.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The recorded pages drawn straight onto QPdfWriter with the same fonts and pens.
void replay(const printing::RecordingTarget &recording, const QString &path,
            QPageSize::PageSizeId paper)
{
    // Using the same resolution as PdfTarget with zero margins lets recorded pixel coordinates
    // land unchanged on the page.
    const int dpi = printing::PdfTarget::DefaultResolution;
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setPageLayout(
        QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    printing::FontSpec current;
    // Zero forces the first Text call to set a font, even when its spec equals the default
    // FontSpec.
    int ascent = 0;
    for (const printing::RecordedCall &c : recording.calls()) {
        switch (c.kind) {
        case Kind::NewPage:
            writer.newPage();
            break;
        case Kind::Text:
            if (!(c.font == current) || ascent == 0) {
                current = c.font;
                QFont font(c.font.name);
                // A recorded pixel height wins; otherwise points are converted at the writer's
                // resolution.
                font.setPixelSize(c.font.pixelHeight > 0
                                      ? c.font.pixelHeight
                                      : printing::pointsToPixels(c.font.pointSize, dpi));
                painter.setFont(font);
                ascent = QFontMetrics(font, &writer).ascent();
            }
            painter.setPen(c.font.color);
            // The recorded point is the text's top, while drawText expects a baseline; a top of
            // 100 with ascent 30 draws at 130.
            painter.drawText(QPoint(c.from.x(), c.from.y() + ascent), c.text);
            break;
        case Kind::Line:
            // Only the width is replayed; lines are drawn black and solid.
            painter.setPen(QPen(Qt::black, c.pen.width));
            painter.drawLine(c.from, c.to);
            break;
        case Kind::Rect:
        // Rounded rectangles are drawn as plain rectangles, and any brush other than Clear becomes
        // a white fill.
        case Kind::RoundedRect:
        case Kind::Ellipse:
            painter.setPen(QPen(Qt::black, c.pen.width));
            painter.setBrush(c.brush.style == printing::BrushStyle::Clear ? QBrush()
                                                                          : QBrush(Qt::white));
            if (c.kind == Kind::Ellipse)
                painter.drawEllipse(c.rect);
            else
                painter.drawRect(c.rect);
            break;
        case Kind::FillRect:
            painter.fillRect(c.rect, Qt::white);
            break;
        // Recorded kinds not listed above draw nothing in the baseline.
        default:
            break;
        }
    }
    // Ending the painter finishes the PDF before the writer is destroyed.
    painter.end();
}

void RawScoreSlipsToPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("slips.pdf"));
    for (auto _ : state) {
        // A fresh prompter and target for each iteration, so every run writes a whole new file.
        ScriptedPrompter prompter;
        printing::PdfTarget target(path);
        printing::NoProgress progress;
        if (!PrintRawScoreSlips(f.session, prompter, target, forwardSlips(), {}, progress))
            state.SkipWithError("the slips were not written");
    }
    // The page count comes from the student count, not from the recording.
    state.counters["pages"] = Students;
    // Read after the loop, so the peak covers the fixture, its recordings and all timed runs.
    state.counters["peak_rss_mb"] = peakMegabytes();
}

void PlainSlipsPdfWriter(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("plain-slips.pdf"));
    for (auto _ : state)
        replay(f.slipRecording, path, QPageSize::JisB5);
    state.counters["pages"] = Students;
}

void StudentSheetToPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("sheet.pdf"));
    for (auto _ : state) {
        ScriptedPrompter prompter;
        printing::PdfTarget target(path);
        // The arguments match the fixture's recorded call, so both benchmarks draw the same sheet.
        if (!PrintStudentSheets(target, prompter, f.figures, sheetTexts(), false, 1))
            state.SkipWithError("the sheet was not written");
    }
}

void PlainSheetPdfWriter(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("plain-sheet.pdf"));
    for (auto _ : state)
        replay(f.sheetRecording, path, QPageSize::JisB5);
}

} // namespace

BENCHMARK(RawScoreSlipsToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSlipsPdfWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(StudentSheetToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSheetPdfWriter)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A GUI application is created first because fonts need one, even under the offscreen
    // platform.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
