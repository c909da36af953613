// Whole report runs as karuten-cli's print command makes them: the same function the
// command calls, so the grade is opened from disk, print.dat and the settings are read,
// the statistics run and the fonts are matched before the PDF is written. The grade is
// a sample year of 700 students a grade (20 classes of 35) in a temporary folder, made
// by karuten-cli's sample command.
//
// For each report, in turn so a busy machine slows all alike (the whole run and its
// floor taking turns to go first), the process's CPU time of
// - the whole run (whole_ms);
// - what the run does before it draws: the grade opened, the settings and print.dat
//   read, the statistics (the roster: its table filled) (before_drawing_ms);
// - the floor: a plain QPdfWriter drawing the very same texts, lines and shapes,
//   recorded once from the report outside the timing (plain_pdf_ms).
// ratio_whole is the whole run against the floor; ratio_drawing the run less what comes
// before drawing, against the floor: the report and printing layers' own cost.
// process_ms is the same print as a karuten-cli process of its own (CPU time, as
// hyperfine's user + system), process_start_ms a karuten-cli that only starts: the
// process measure is whole_ms plus the start plus the first matching of the fonts.
#include "calc/Statistics.h"
#include "cli/Commands.h"
#include "cli/GradeSession.h"
#include "cli/Options.h"
#include "data/Passwords.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "printing/Fonts.h"
#include "printing/PdfTarget.h"
#include "printing/RecordingTarget.h"
#include "reports/ClassLists.h"
#include "reports/Distribution.h"
#include "reports/LevelList.h"
#include "reports/RankTable.h"
#include "reports/ReportSettings.h"
#include "reports/StudentSheet.h"
#include "roster/RosterTable.h"
#include "roster/TablePrint.h"
#include "scores/GridModel.h"

#include <QDate>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

using Kind = printing::RecordedCall::Kind;

const QStringList Reports = {QStringLiteral("grade-list"),     QStringLiteral("level-list"),
                             QStringLiteral("rank-table"),     QStringLiteral("distribution"),
                             QStringLiteral("student-sheets"), QStringLiteral("roster")};

struct SampleYear
{
    QTemporaryDir dir;

    SampleYear()
    {
        if (runSample({QStringLiteral("--data"), dir.path(), QStringLiteral("--year"),
                       QStringLiteral("2025"), QStringLiteral("--students"),
                       QStringLiteral("700")}) != 0)
            qFatal("the sample year was not written");
    }

    // karuten-cli print's arguments for one report of grade 1, test 1.
    QStringList printArguments(const QString &report, const QString &pdf) const
    {
        QStringList args = {QStringLiteral("--data"),     dir.path(),
                            QStringLiteral("--year"),     QStringLiteral("2025"),
                            QStringLiteral("--grade"),    QStringLiteral("1"),
                            QStringLiteral("--password"), QString::fromUtf16(GuestPassword),
                            QStringLiteral("--report"),   report,
                            QStringLiteral("--pdf"),      pdf};
        if (report != QLatin1String("roster"))
            args << QStringLiteral("--test") << QStringLiteral("1");
        return args;
    }
};

SampleYear &sampleYear()
{
    static SampleYear year;
    return year;
}

// What the print command does before it draws: the grade opened, print.dat and the
// settings read, the statistics run (the roster: its table filled).
struct Prepared
{
    Session session;
    ScriptedPrompter prompter;
    ReportSettings settings;
    std::vector<int> classes;
    std::unique_ptr<GradeStatistics> stats = std::make_unique<GradeStatistics>();
    GridModel table;

    explicit Prepared(const QString &report)
    {
        QStringList args = sampleYear().printArguments(report, QStringLiteral("unused.pdf"));
        if (report == QLatin1String("roster"))
            args << QStringLiteral("--test") << QStringLiteral("1");
        Options options(args, {QStringLiteral("reverse")});
        QString error;
        if (!OpenTestForScoreWork(options, session, prompter, error))
            qFatal("the sample grade did not open");
        LoadReportSettings(session, prompter, QDate::currentDate(), settings);
        for (int c = 1; c <= session.ClassCount[session.EditGrade]; ++c)
            classes.push_back(c);
        if (report == QLatin1String("roster")) {
            roster::setUpRosterTable(table);
            roster::fillRosterTable(table, session);
        } else {
            RunStatistics(session, *stats, prompter, false);
        }
    }

    // The report drawn onto `target` through the functions the command calls.
    bool print(const QString &report, printing::PrintTarget &target)
    {
        if (report == QLatin1String("grade-list"))
            return PrintGradeList(session, prompter, target, classes);
        if (report == QLatin1String("level-list"))
            return PrintLevelList(session, prompter, target, classes);
        if (report == QLatin1String("rank-table"))
            return PrintRankTable(session, prompter, target, settings.rankBasis);
        if (report == QLatin1String("distribution"))
            return PrintDistribution(session, *stats, prompter, target);
        if (report == QLatin1String("student-sheets"))
            return PrintStudentSheets(target, prompter, SheetFiguresFromStatistics(session, *stats),
                                      SheetTextsFromSettings(session, settings),
                                      settings.sheetPaper == QLatin1String("A4"), 1);
        return PrintRoster(table, session, prompter, target, 1,
                           session.ClassCount[session.EditGrade]);
    }
};

// What one report draws, recorded once.
std::unique_ptr<printing::RecordingTarget> recordingOf(const QString &report)
{
    auto recording = std::make_unique<printing::RecordingTarget>(
        printing::PdfTarget::DefaultResolution, printing::PdfTarget::DefaultResolution);
    recording->setPageSetup(printing::PageSetup{QPageSize::A4, QPageLayout::Portrait});
    Prepared prepared(report);
    if (!prepared.print(report, *recording))
        qFatal("the recording of a report failed");
    return recording;
}

bool hasBoldFace(const QFont &font)
{
    const QString family = QFontInfo(font).family();
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(), [&family](const QString &style) {
        return QFontDatabase::weight(family, style) >= QFont::DemiBold;
    });
}

// The recorded pages drawn straight onto QPdfWriter with the same fonts, pens and paper.
void replay(const printing::RecordingTarget &recording, const QString &path)
{
    const int dpi = printing::PdfTarget::DefaultResolution;
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    const auto layoutOf = [](const printing::PageSetup &setup) {
        return QPageLayout(QPageSize(setup.paper), setup.orientation, QMarginsF(0, 0, 0, 0));
    };
    const QList<printing::RecordedCall> &calls = recording.calls();
    if (!calls.isEmpty())
        writer.setPageLayout(layoutOf(calls.first().setup));
    QPainter painter(&writer);
    printing::FontSpec current;
    QFont font;
    bool strokedBold = false;
    int ascent = 0;
    for (const printing::RecordedCall &c : calls) {
        switch (c.kind) {
        case Kind::NewPage:
            writer.setPageLayout(layoutOf(c.setup));
            writer.newPage();
            break;
        case Kind::Text:
        case Kind::WrappedText:
            if (!(c.font == current) || ascent == 0) {
                current = c.font;
                font = QFont(c.font.name);
                font.setPixelSize(c.font.pixelHeight > 0
                                      ? c.font.pixelHeight
                                      : printing::pointsToPixels(c.font.pointSize, dpi));
                // Bold as the program prints it where the font has no bold face: the
                // regular face with its outline stroked.
                strokedBold = c.font.bold && !hasBoldFace(font);
                font.setBold(c.font.bold && !strokedBold);
                painter.setFont(font);
                ascent = QFontMetrics(font, &writer).ascent();
            }
            painter.setPen(c.font.color);
            if (c.kind == Kind::WrappedText) {
                painter.drawText(c.rect, Qt::TextWordWrap, c.text);
            } else {
                const QPoint baseline(c.from.x(), c.from.y() + ascent);
                painter.drawText(baseline, c.text);
                if (strokedBold) {
                    QPainterPath outline;
                    outline.addText(baseline, font, c.text);
                    painter.strokePath(outline,
                                       QPen(c.font.color, std::max(1.0, font.pixelSize() / 28.0)));
                }
            }
            break;
        case Kind::Line:
            painter.setPen(QPen(c.pen.color, c.pen.width));
            painter.drawLine(c.from, c.to);
            break;
        case Kind::Rect:
        case Kind::RoundedRect:
        case Kind::Ellipse:
            painter.setPen(QPen(c.pen.color, c.pen.width));
            painter.setBrush(c.brush.style == printing::BrushStyle::Clear ? QBrush()
                                                                          : QBrush(c.brush.color));
            if (c.kind == Kind::Ellipse)
                painter.drawEllipse(c.rect);
            else
                painter.drawRect(c.rect);
            break;
        case Kind::FillRect:
            painter.fillRect(c.rect, c.brush.color);
            break;
        default:
            break;
        }
    }
    painter.end();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

template <class Work> double cpuTimeOf(Work &&work)
{
    const double start = cpuMilliseconds();
    work();
    return cpuMilliseconds() - start;
}

// One report: the whole run, what it does before drawing, and its floor, in turn, so a
// busy machine slows all three alike. Times are the process's CPU time (medians).
// CPU time (user and system) of one karuten-cli process with `args`, its output dropped;
// negative when it could not run or failed.
double cliProcessMilliseconds(const QStringList &args, bool mustSucceed = true)
{
    std::vector<QByteArray> bytes{QByteArrayLiteral(KARUTEN_CLI_PATH)};
    for (const QString &arg : args)
        bytes.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || (mustSucceed && status != 0))
        return -1;
    const auto ms = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void ReportRun(benchmark::State &state)
{
    const QString report = Reports.at(state.range(0));
    state.SetLabel(report.toStdString());
    SampleYear &year = sampleYear();
    const QStringList args =
        year.printArguments(report, year.dir.filePath(report + QStringLiteral(".pdf")));
    const QString plainPdf =
        year.dir.filePath(QStringLiteral("plain-") + report + QStringLiteral(".pdf"));
    const auto recording = recordingOf(report);
    std::vector<double> whole, before, plain, process, start;
    const auto runWhole = [&] {
        whole.push_back(cpuTimeOf([&] {
            if (runPrint(args) != 0)
                state.SkipWithError("karuten-cli print failed");
        }));
    };
    const auto runPlain = [&] {
        plain.push_back(cpuTimeOf([&] { replay(*recording, plainPdf); }));
    };
    bool wholeFirst = true;
    for (auto _ : state) {
        process.push_back(cliProcessMilliseconds(QStringList{QStringLiteral("print")} + args));
        start.push_back(cliProcessMilliseconds({}, false));
        // The run just after the processes finds the caches cold: the whole run and
        // its floor take that place in turns.
        if (wholeFirst)
            runWhole();
        else
            runPlain();
        before.push_back(cpuTimeOf([&] { Prepared prepared(report); }));
        if (wholeFirst)
            runPlain();
        else
            runWhole();
        wholeFirst = !wholeFirst;
    }
    const double wholeMs = median(whole), beforeMs = median(before);
    const double plainMs = median(plain);
    state.counters["pages"] = recording->pageCount();
    state.counters["whole_ms"] = wholeMs;
    state.counters["before_drawing_ms"] = beforeMs;
    state.counters["plain_pdf_ms"] = plainMs;
    state.counters["ratio_whole"] = wholeMs / plainMs;
    state.counters["ratio_drawing"] = (wholeMs - beforeMs) / plainMs;
    // The same run as a process of its own, and a process that only starts: what a
    // fresh process adds beyond the two is its first matching of fonts.
    if (*std::min_element(process.begin(), process.end()) < 0)
        state.SkipWithError("karuten-cli could not be run");
    state.counters["process_ms"] = median(process);
    state.counters["process_start_ms"] = median(start);
}

BENCHMARK(ReportRun)->DenseRange(0, 5)->Iterations(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
