// One press of the report dialog's 印刷: the statistics, the paper messages and each
// chosen report as its own print document, in the fixed order of the school's set.
#pragma once

#include "printing/CombinedTarget.h"
#include "reports/LevelTable.h"
#include "reports/ReportSettings.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

struct GradeStatistics;
struct Session;
class Prompter;

// The reports of the dialog, numbered as its check boxes are.
enum class ReportKind {
    Cover = 0,
    GradeList = 1,
    DeviationList = 2,
    RankTable = 3,
    Distribution = 4,
    StudentSheets = 5,
    LevelList = 6
};

// The check box caption of a report.
QString ReportCaption(ReportKind report);

struct ReportRunOptions;

// What a report needs to print its document: the figures of this run are in the
// session's sheet.
struct ReportContext
{
    Session &session;
    Prompter &prompter;
    printing::PrintTarget &target;
    const ReportRunOptions &options;
    std::vector<int> classes;                    // the chosen classes of the grade, ascending
    const GradeStatistics *statistics = nullptr; // the figures of this run
};

// Prints one report as one document; false when it stopped (said so).
using ReportPrinter = std::function<bool(const ReportContext &)>;
// One entry per report, numbered as the check boxes; an empty entry is a report not
// built yet, which keeps its check box and setting but prints nothing, and the run
// says so.
using ReportPrinters = std::array<ReportPrinter, ReportSettings::Reports>;

// The reports of this build: the one place where each report is wired in.
ReportPrinters DefaultReportPrinters();
bool ReportAvailable(ReportKind report);
QString ReportsNotAvailableMessage(const std::vector<ReportKind> &reports);
// A run whose only reports are class reports and no class is chosen stops with this.
QString NoClassMessage();
// A run with other reports prints them and names the class reports it left out.
QString ReportsWithoutClassMessage(const std::vector<ReportKind> &reports);

// The distribution cover's texts: the title, the school name (printed with "中学校"),
// the notes with lines joined by "|", and the date as era, year and month.
struct CoverPage
{
    QString title;
    QString school;
    QString remarks;
    QString era;
    int year = 1;
    QString month;
};

// The cover title the dialog proposes: "第１学年　<test>考査".
QString DefaultCoverTitle(int grade, const QString &testName);
CoverPage CoverPageOf(const ReportSettings &settings, const QString &title);

// "配布用表紙": one page.
bool PrintCover(printing::PrintTarget &target, Prompter &prompter, const CoverPage &cover);

// One step of a run: a paper message, or a report printed as one document.
struct PrintStep
{
    enum class Kind { PaperMessage, Document };
    Kind kind = Kind::Document;
    ReportKind report = ReportKind::Cover;
    QString message;
    // The paper of the document; nothing keeps what the printer has.
    std::optional<QPageSize::PageSizeId> paper;
    int printerCopies = 1;
    // The copy of the set the run repeats (1 ..), 0 for what comes once before it.
    int copy = 0;

    bool operator==(const PrintStep &) const = default;
};

QString B5PaperMessage();
QString A4PaperMessage();

// The steps for the chosen reports: the student sheets on B5 first, once with the
// printer making the copies; then, for each copy, the other reports in the set's order.
std::vector<PrintStep> PlanPrintRun(const ReportSettings &settings);

struct RunProgress
{
    int documentsDone = 0;
    int documents = 0;
    int pagesDone = 0;
};

struct ReportRunOptions
{
    ReportSettings settings;
    // The table as the dialog shows it; it holds for this run whether saved or not.
    LevelTable levels;
    CoverPage cover;
    // A preview or a PDF file: one copy and no paper to lay in.
    bool toScreen = false;
    // The print dialog's pages, numbered as the preview shows one copy of the set; each
    // copy prints these pages. A paper message comes only before paper that prints.
    std::optional<printing::PageRange> pages;
    std::function<void(const RunProgress &)> progress;
    // Asked before each document and each new page; true stops the run there (中止):
    // the document begun is aborted, the run says so and returns false.
    std::function<bool()> stopRequested;
    ReportPrinters printers = DefaultReportPrinters();
};

QString StatisticsStatus();
QString RunStoppedMessage();

// Runs the statistics and prints. False when nothing or not everything was printed
// (the reason has been shown).
bool RunReports(Session &session, Prompter &prompter, printing::PrintTarget &target,
                const ReportRunOptions &options);
