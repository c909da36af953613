// From the start of the process to the first paint of the main menu: what a teacher
// waits for after double-clicking the program. Each start is a fresh process (this
// program started again with --child=karuten or --child=plain), in turn:
// - karuten: the desktop program's start as main.cpp makes it (Japanese Qt texts, font
//   substitutions, the command line, the single-instance guard, the settings read, the
//   guest login the login dialog would accept, the trial data folder of --data) up to
//   the main menu painted; the data folder holds a sample year;
// - plain: a QApplication and a QWidget of the menu's size with the same title picture
//   (plain QPainter drawing), the same four buttons and their fonts, painted once.
// Both children are this one program, so both load the same libraries.
//
// Figures: medians in milliseconds, from just before the start of the child to the end
// of its first paint (steady clock, which the two processes share), and the ratio.
#include "UiBenchSupport.h"

#include "app/MainMenu.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/JapaneseQtTexts.h"
#include "app/ui/MainWindow.h"
#include "data/Passwords.h"
#include "data/SampleYear.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/SingleInstance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Starts = 25;

// The first paint of `window` is over; its moment goes to standard output.
void reportFirstPaint(QWidget &window)
{
    bench::PaintWatch watch;
    window.installEventFilter(&watch);
    window.show();
    if (!bench::waitForPaint(watch))
        qFatal("the window was never painted");
    std::printf("%lld\n", static_cast<long long>(Clock::now().time_since_epoch().count()));
    std::fflush(stdout);
}

// main.cpp's start with the login dialog's work done without the dialog: the settings
// of `programFolder` read and the guest password given. The font substitutions are
// made while the login window waits for its password, so this path has none.
int runKaruten(QApplication &app, const QString &programFolder)
{
    QApplication::setApplicationName(QStringLiteral("karuten"));
    QApplication::setApplicationVersion(QStringLiteral("1.3"));
    installJapaneseQtTexts(app);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("karuten")));

    QCommandLineParser parser;
    const QCommandLineOption dataOption(QStringLiteral("data"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption childOption(QStringLiteral("child"), QString(),
                                         QStringLiteral("WHAT"));
    parser.addOptions({dataOption, childOption});
    parser.process(app);
    const QString dataFolder = QDir(parser.value(dataOption)).absolutePath();

    SingleInstance guard(QStringLiteral("karuten-startup-bench"));
    if (!guard.claim())
        qFatal("another start of the benchmark is running");

    Session session;
    session.ProgramDir = programFolder;
    session.TrialRun = true;
    QDir::setCurrent(session.ProgramDir);
    QtPrompter prompter;
    MainWindow mainMenu(session, prompter);
    ReadSettings(session, prompter);
    if (TryLogin(session, prompter, QString::fromUtf16(GuestPassword)) != LoginResult::Accepted)
        qFatal("the guest login was refused");
    UseDataFolderForThisRun(session, prompter, dataFolder);
    reportFirstPaint(mainMenu);
    return 0;
}

// A window of the menu's size, picture and buttons, and nothing else of the program.
int runPlain()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("成績処理　『カルテン』"));
    window.setFixedSize(288, 320);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    auto *title = new QLabel(&window);
    title->setPixmap(TitlePicture(248, 88));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addSpacing(4);
    for (const QString &caption :
         {QStringLiteral("素　点　記　入"), QStringLiteral("名　簿　管　理"),
          QStringLiteral("環　境　設　定"), QStringLiteral("終　　了")}) {
        auto *button = new QPushButton(caption, &window);
        button->setMinimumHeight(36);
        QFont font = button->font();
        font.setPointSizeF(font.pointSizeF() * 1.15);
        font.setBold(true);
        button->setFont(font);
        layout->addWidget(button);
    }
    reportFirstPaint(window);
    return 0;
}

// Milliseconds from just before the child's start to its first paint.
double childStart(const QString &what, const QString &dataFolder)
{
    QProcess child;
    const auto start = Clock::now();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child=") + what, QStringLiteral("--data"), dataFolder});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    const long long painted = child.readAllStandardOutput().trimmed().toLongLong();
    return std::chrono::duration<double, std::milli>(Clock::duration(painted) -
                                                     start.time_since_epoch())
        .count();
}

void BM_StartToMainMenu(benchmark::State &state)
{
    // The trial folder of the program: a sample year, and the folder's own settings.
    QTemporaryDir folder;
    Session maker;
    maker.DataPath = folder.path() + QLatin1Char('/');
    ScriptedPrompter quiet;
    if (!WriteSampleYear(maker, quiet, SampleYearShape{}))
        return state.SkipWithError("the sample year was not written");
    bench::Latencies karuten, plain;
    for (auto _ : state) {
        for (int i = 0; i < Starts; ++i) {
            karuten.ms.push_back(childStart(QStringLiteral("karuten"), folder.path()));
            plain.ms.push_back(childStart(QStringLiteral("plain"), folder.path()));
        }
    }
    if (std::min(karuten.quantile(0), plain.quantile(0)) < 0)
        return state.SkipWithError("a start failed");
    state.counters["karuten_ms"] = karuten.quantile(0.5);
    state.counters["plain_ms"] = plain.quantile(0.5);
    state.counters["ratio"] = karuten.quantile(0.5) / plain.quantile(0.5);
}
BENCHMARK(BM_StartToMainMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--child=karuten") == 0)
        return runKaruten(app, QDir(QString::fromLocal8Bit(argv[argc - 1])).absolutePath() +
                                   QLatin1Char('/'));
    if (argc >= 2 && std::strcmp(argv[1], "--child=plain") == 0)
        return runPlain();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
