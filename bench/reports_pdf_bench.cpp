// Time to write the rank table, the relative-level list and the distribution report of a
// full grade (20 classes of 50, 1000 students) as PDF files, each beside a plain
// QPdfWriter drawing the very same texts, lines and boxes without the report code: the
// ratio of each pair is the report layer's own cost.
#include "BenchSupport.h"

#include "calc/Statistics.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "printing/Fonts.h"
#include "printing/PdfTarget.h"
#include "printing/RecordingTarget.h"
#include "reports/Distribution.h"
#include "reports/LevelList.h"
#include "reports/RankTable.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using bench::Classes;
using Kind = printing::RecordedCall::Kind;

// Names on every row, scores spread over the bands, a student absent in 英語 now and
// then, and nobody in 技家 so one chart is left out.
Session fullGrade()
{
    static const char *const names[] = {"佐藤花子", "鈴木一郎", "高橋美咲", "田中翔太", "伊藤陽菜"};
    Session s = bench::fullGradeInMemory();
    s.TestName[1] = cp932::bytesOf("１学期 中間");
    s.LevelCount = 5;
    s.LevelBound = {10, 30, 70, 90, 100};
    for (int slot = 1; slot <= Classes * bench::ClassMax; ++slot) {
        StudentRecord &r = s.Students[static_cast<size_t>(slot)];
        r.Name = ShortString<20>::padded(cp932::bytesOf(names[slot % 5]));
        for (int subject = 1; subject < sheet::Subjects; ++subject)
            r.Score[1][static_cast<size_t>(subject)] =
                static_cast<std::int16_t>((slot * 37 + subject * 11) % 91 + 10);
        if (slot % 23 == 0)
            r.Score[1][5] = sheet::Absent;
    }
    return s;
}

using Report = std::function<bool(printing::PrintTarget &)>;

struct Fixture
{
    Fixture()
    {
        ScriptedPrompter prompter;
        RunStatistics(session, *stats, prompter, false);
        for (int c = 1; c <= Classes; ++c)
            classes.push_back(c);
        reports = {
            [this](printing::PrintTarget &t) {
                ScriptedPrompter p;
                return PrintRankTable(session, p, t, 5);
            },
            [this](printing::PrintTarget &t) {
                ScriptedPrompter p;
                return PrintLevelList(session, p, t, classes);
            },
            [this](printing::PrintTarget &t) {
                ScriptedPrompter p;
                return PrintDistribution(session, *stats, p, t);
            },
        };
        // What each report draws, kept once to be replayed by the plain program.
        for (const Report &report : reports) {
            recordings.push_back(std::make_unique<printing::RecordingTarget>(
                printing::PdfTarget::DefaultResolution, printing::PdfTarget::DefaultResolution));
            report(*recordings.back());
        }
    }

    Session session = fullGrade();
    std::unique_ptr<GradeStatistics> stats = std::make_unique<GradeStatistics>();
    std::vector<int> classes;
    std::vector<Report> reports;
    std::vector<std::unique_ptr<printing::RecordingTarget>> recordings;
    QTemporaryDir dir;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void ReportToPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto index = static_cast<size_t>(state.range(0));
    const QString path = f.dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        printing::PdfTarget target(path);
        target.setPageSetup(printing::PageSetup{QPageSize::A4});
        if (!f.reports[index](target))
            state.SkipWithError("the report was not written");
    }
    state.counters["pages"] = f.recordings[index]->pageCount();
}

Qt::PenStyle penStyle(printing::PenStyle style)
{
    return style == printing::PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine;
}

// The same pages drawn straight onto QPdfWriter: same fonts, texts, positions, lines
// and boxes.
void PlainPdfWriter(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto &calls = f.recordings[static_cast<size_t>(state.range(0))]->calls();
    const QString path = f.dir.filePath(QStringLiteral("plain.pdf"));
    const int dpi = printing::PdfTarget::DefaultResolution;
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(dpi);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        printing::FontSpec current;
        int ascent = 0;
        for (const printing::RecordedCall &c : calls) {
            if (c.kind == Kind::NewPage) {
                writer.newPage();
            } else if (c.kind == Kind::Text) {
                if (!(c.font == current) || ascent == 0) {
                    current = c.font;
                    QFont font(c.font.name);
                    font.setPixelSize(printing::pointsToPixels(c.font.pointSize, dpi));
                    font.setBold(c.font.bold);
                    painter.setFont(font);
                    ascent = QFontMetrics(font, &writer).ascent();
                }
                painter.setPen(c.font.color);
                painter.drawText(QPoint(c.from.x(), c.from.y() + ascent), c.text);
            } else if (c.kind == Kind::Line) {
                painter.setPen(QPen(c.pen.color, c.pen.width, penStyle(c.pen.style)));
                painter.drawLine(c.from, c.to);
            } else if (c.kind == Kind::Rect) {
                painter.setPen(QPen(c.pen.color, c.pen.width));
                painter.setBrush(c.brush.style == printing::BrushStyle::DiagonalCross
                                     ? QBrush(c.brush.color, Qt::DiagCrossPattern)
                                     : QBrush());
                painter.drawRect(c.rect);
            }
        }
        painter.end();
    }
}

} // namespace

// 0 the rank table, 1 the level list, 2 the distribution report.
BENCHMARK(ReportToPdf)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPdfWriter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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
