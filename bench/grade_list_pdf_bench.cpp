// Time to write the grade list of a full grade (20 classes of 50, 1000 slots) as a
// PDF, beside a plain QPdfWriter drawing the very same texts and lines without the
// report code: the ratio of the two is the report layer's own cost.
#include "BenchSupport.h"

#include "calc/Statistics.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "printing/Fonts.h"
#include "printing/PdfTarget.h"
#include "printing/RecordingTarget.h"
#include "reports/ClassLists.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using bench::Classes;

// Names on every row and a student absent in 英語 now and then.
Session fullGrade()
{
    static const char *const names[] = {"佐藤花子", "鈴木一郎", "高橋美咲", "田中翔太", "伊藤陽菜"};
    Session s = bench::fullGradeInMemory();
    s.TestName[1] = cp932::bytesOf("１学期 中間");
    for (int slot = 1; slot <= Classes * bench::ClassMax; ++slot) {
        StudentRecord &r = s.Students[static_cast<size_t>(slot)];
        r.Name = ShortString<20>::padded(cp932::bytesOf(names[slot % 5]));
        for (int subject = 1; subject <= sheet::Subjects; ++subject)
            r.Score[1][static_cast<size_t>(subject)] =
                static_cast<std::int16_t>((slot * 37 + subject * 11) % 61 + 40);
        if (slot % 23 == 0)
            r.Score[1][5] = sheet::Absent;
    }
    return s;
}

struct Fixture
{
    Fixture()
    {
        ScriptedPrompter prompter;
        auto stats = std::make_unique<GradeStatistics>();
        RunStatistics(session, *stats, prompter, false);
        for (int c = 1; c <= Classes; ++c)
            classes.push_back(c);
        // What the report draws, kept once to be replayed by the plain program.
        PrintGradeList(session, prompter, recording, classes);
    }

    Session session = fullGrade();
    std::vector<int> classes;
    printing::RecordingTarget recording{printing::PdfTarget::DefaultResolution,
                                        printing::PdfTarget::DefaultResolution};
    QTemporaryDir dir;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void GradeListToPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        ScriptedPrompter prompter;
        printing::PdfTarget target(path);
        target.setPageSetup(printing::PageSetup{QPageSize::A4});
        if (!PrintGradeList(f.session, prompter, target, f.classes))
            state.SkipWithError("the grade list was not written");
    }
    state.counters["pages"] = Classes;
}

// The same pages drawn straight onto QPdfWriter: same fonts, texts, positions, lines.
void PlainPdfWriter(benchmark::State &state)
{
    using Kind = printing::RecordedCall::Kind;
    Fixture &f = fixture();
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
        for (const printing::RecordedCall &c : f.recording.calls()) {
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
                painter.drawText(QPoint(c.from.x(), c.from.y() + ascent), c.text);
            } else if (c.kind == Kind::Line) {
                painter.setPen(QPen(Qt::black, c.pen.width));
                painter.drawLine(c.from, c.to);
            }
        }
        painter.end();
    }
    state.counters["pages"] = Classes;
}

} // namespace

BENCHMARK(GradeListToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPdfWriter)->Unit(benchmark::kMillisecond);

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
