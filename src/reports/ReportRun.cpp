/*
 * Runs a batch of report documents and supplies what surrounds them: captions, messages, the cover
 * page and the default printer table. RunReports leaves out the class reports when no class is
 * chosen, puts the dialog's level table into the session for the run and computes the statistics
 * once. It then walks the steps of PlanPrintRun, setting paper and copies before each document and
 * calling its ReportPrinter with a ReportContext. Every document draws through RunTargets, a chain
 * that counts pages, honours 中止, applies a page range and shows pending paper messages before
 * reaching the device.
 */
#include "reports/ReportRun.h"
#include "calc/Statistics.h"
#include "data/Helpers.h"
#include "platform/Prompter.h"
#include "printing/CombinedTarget.h"
#include "reports/ClassLists.h"
#include "reports/Distribution.h"
#include "reports/LevelList.h"
#include "reports/PageModel.h"
#include "reports/RankTable.h"
#include "reports/StudentSheet.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <utility>

using printing::FontSpec;
using printing::PrintTarget;

namespace {

constexpr int ReportCount = ReportSettings::Reports;

// Reads the chosen flag at the report's enum value.
bool chosen(const ReportSettings &settings, ReportKind report)
{
    return settings.reportChosen[static_cast<size_t>(report)];
}

// Puts the dialog's level table into the session for one run and the sheet's own
// table back afterwards, so an unsaved edit never reaches sheet.dat unasked.
class LevelTableForRun
{
public:
    // Saves the session's own table before storing the dialog's one. The destructor puts it back
    // on every return from RunReports, early ones included.
    LevelTableForRun(Session &session, const LevelTable &table)
        : m_session(session), m_saved(LevelTableOf(session))
    {
        StoreLevelTable(session, table);
    }
    ~LevelTableForRun() { StoreLevelTable(m_session, m_saved); }
    // Not copyable, because a copy's destructor would restore the table a second time.
    LevelTableForRun(const LevelTableForRun &) = delete;
    LevelTableForRun &operator=(const LevelTableForRun &) = delete;

private:
    Session &m_session;
    LevelTable m_saved;
};

// On destruction, sets copies back to 1 on the target it was given. RunReports passes the device
// itself, not the top of the target chain.
class OneCopyAfterwards
{
public:
    explicit OneCopyAfterwards(PrintTarget &target) : m_target(target) {}
    ~OneCopyAfterwards()
    {
        printing::PageSetup setup = m_target.pageSetup();
        setup.copies = 1;
        m_target.setPageSetup(setup);
    }
    OneCopyAfterwards(const OneCopyAfterwards &) = delete;
    OneCopyAfterwards &operator=(const OneCopyAfterwards &) = delete;

private:
    PrintTarget &m_target;
};

// Shows the paper message of the run just before the first document that reaches the
// printer after it: a message is worth showing only when paper of its kind prints, and
// a page range may leave every page of that paper out.
class PaperMessageTarget : public printing::ForwardingTarget
{
public:
    PaperMessageTarget(PrintTarget &inner, Prompter &prompter)
        : ForwardingTarget(inner), m_prompter(prompter)
    {}

    // Only the latest pending message is kept; a newer one replaces one that has not been shown
    // yet.
    void setPendingMessage(const QString &message) { m_message = message; }

    bool beginDocument(const QString &title) override
    {
        // std::exchange clears the message as it is shown, so later documents begin without it.
        if (!m_message.isEmpty())
            m_prompter.message(std::exchange(m_message, QString()));
        return m_inner.beginDocument(title);
    }

private:
    Prompter &m_prompter;
    QString m_message;
};

// True only when a class report is both chosen and has a printer; a chosen one without a printer
// does not count.
bool hasClassReport(const ReportSettings &settings, const ReportPrinters &printers)
{
    for (ReportKind report :
         {ReportKind::GradeList, ReportKind::DeviationList, ReportKind::LevelList}) {
        if (chosen(settings, report) && printers[static_cast<size_t>(report)])
            return true;
    }
    return false;
}

// Without a class the class reports have nothing to print: they are taken out of the
// run, which prints the grade's reports and names those it left out.
std::vector<ReportKind> leaveOutClassReportsWithoutClass(const Session &session,
                                                         ReportSettings &settings,
                                                         const ReportPrinters &printers)
{
    std::vector<ReportKind> left;
    // Nothing is taken out when no class report would print or when at least one class is chosen.
    if (!hasClassReport(settings, printers) ||
        !ChosenClasses(session, settings.classChosen).empty())
        return left;
    for (ReportKind report :
         {ReportKind::GradeList, ReportKind::DeviationList, ReportKind::LevelList}) {
        // Every chosen class report is unchecked and listed, whether it has a printer or not.
        if (chosen(settings, report)) {
            left.push_back(report);
            settings.reportChosen[static_cast<size_t>(report)] = false;
        }
    }
    return left;
}

// The targets a run draws through, from the reports down to the device: the count of
// pages for the progress window, 中止 between pages, the page range and the paper
// messages.
class RunTargets
{
public:
    // From the top, the chain is: counting, stoppable, the optional page range, the paper
    // messages, then the device. Members are built in declaration order, so m_ranged already
    // exists as an empty optional when m_stoppable's initializer calls rangeOf to fill it.
    // Reordering the members would break this.
    RunTargets(PrintTarget &device, Prompter &prompter, const ReportRunOptions &options,
               std::function<void(int)> pageDone)
        : m_messages(device, prompter), m_stoppable(rangeOf(options), options.stopRequested),
          m_counted(m_stoppable, std::move(pageDone))
    {}

    PrintTarget &top() { return m_counted; }
    bool stopped() const { return m_stoppable.stopped(); }
    void setPaperMessage(const QString &message) { m_messages.setPendingMessage(message); }

    // Every copy numbers its pages as the first one: "pages 2-3, two copies" prints
    // pages 2 and 3 of each copy.
    void startCopy(int copy)
    {
        // Nothing to do without a page range, or while the copy number has not changed.
        if (!m_ranged || copy == m_copy)
            return;
        // The page number reached before the first copy change, after any copy-0 document such as
        // the B5 sheets, is recorded once. Each later copy rewinds the numbering to it. With no
        // earlier pages and a range of 2-3, copy 2 starts again from 0, so its pages 2 and 3 print
        // too.
        if (m_pagesBeforeCopies < 0)
            m_pagesBeforeCopies = m_ranged->lastPageNumber();
        m_ranged->setLastPageNumber(m_pagesBeforeCopies);
        m_copy = copy;
    }

private:
    // Called from the member initializer list. Returns the page-range target when a range is asked
    // for, and the message target otherwise.
    PrintTarget &rangeOf(const ReportRunOptions &options)
    {
        if (!options.pages)
            return m_messages;
        // Pages are numbered across documents, so a range counts the pages of the whole run rather
        // than of each document.
        m_ranged.emplace(m_messages, options.pages->first, options.pages->last,
                         printing::PageRangeTarget::Numbering::AcrossDocuments);
        return *m_ranged;
    }

    PaperMessageTarget m_messages;
    std::optional<printing::PageRangeTarget> m_ranged;
    printing::StoppableTarget m_stoppable;
    printing::PageCountingTarget m_counted;
    // -1 until the first copy change records the page number.
    int m_pagesBeforeCopies = -1;
    int m_copy = 0;
};

} // namespace

QString ReportCaption(ReportKind report)
{
    // Indexed by the report's enum value, so the entries must stay in that enum's order; at()
    // throws on an index past the end.
    static const std::array<QString, ReportCount> captions = {
        QStringLiteral("配布表紙"),
        QStringLiteral("クラス別一覧表　素点"),
        QStringLiteral("クラス別一覧表　偏差値"),
        QStringLiteral("順位表"),
        QStringLiteral("度数分布、平均など"),
        QStringLiteral("度数分布表　　（個表原稿）"),
        QStringLiteral("クラス別一覧表　階級値")};
    return captions.at(static_cast<size_t>(report));
}

ReportPrinters DefaultReportPrinters()
{
    ReportPrinters printers;
    // Each entry adapts the shared ReportContext to one report's print function. An empty entry
    // makes the run list that report as not available.
    printers[size_t(ReportKind::Cover)] = [](const ReportContext &c) {
        return PrintCover(c.target, c.prompter, c.options.cover);
    };
    printers[size_t(ReportKind::GradeList)] = [](const ReportContext &c) {
        return PrintGradeList(c.session, c.prompter, c.target, c.classes);
    };
    printers[size_t(ReportKind::DeviationList)] = [](const ReportContext &c) {
        return PrintDeviationList(c.session, c.prompter, c.target, c.classes);
    };
    printers[size_t(ReportKind::RankTable)] = [](const ReportContext &c) {
        return PrintRankTable(c.session, c.prompter, c.target, c.options.settings.rankBasis);
    };
    // The distribution needs the computed statistics and reports failure without them.
    printers[size_t(ReportKind::Distribution)] = [](const ReportContext &c) {
        return c.statistics && PrintDistribution(c.session, *c.statistics, c.prompter, c.target);
    };
    printers[size_t(ReportKind::LevelList)] = [](const ReportContext &c) {
        return PrintLevelList(c.session, c.prompter, c.target, c.classes);
    };
    printers[size_t(ReportKind::StudentSheets)] = [](const ReportContext &c) {
        if (!c.statistics)
            return false;
        // The run has set the paper: on B5 the printer makes the copies, on A4 the run
        // repeats the document once per copy.
        const bool a4 = c.target.pageSetup().paper != QPageSize::JisB5;
        // On B5 the copy count comes from the page setup, which RunReports sets from the step's
        // printerCopies.
        return PrintStudentSheets(c.target, c.prompter,
                                  SheetFiguresFromStatistics(c.session, *c.statistics),
                                  SheetTextsFromSettings(c.session, c.options.settings), a4,
                                  a4 ? 1 : c.target.pageSetup().copies);
    };
    return printers;
}

// Builds the whole default table on every call and checks only whether the report has an entry in
// it.
bool ReportAvailable(ReportKind report)
{
    return static_cast<bool>(DefaultReportPrinters()[static_cast<size_t>(report)]);
}

QString ReportsNotAvailableMessage(const std::vector<ReportKind> &reports)
{
    QStringList names;
    for (ReportKind report : reports)
        names << QStringLiteral("・") + ReportCaption(report);
    return QStringLiteral("次の帳票は、このバージョンではまだ印刷できません。\n") +
           names.join(QLatin1Char('\n'));
}

QString NoClassMessage()
{
    return QStringLiteral("印刷するクラスを「クラス別指定」で選んでください。");
}

QString ReportsWithoutClassMessage(const std::vector<ReportKind> &reports)
{
    QStringList names;
    for (ReportKind report : reports)
        names << QStringLiteral("・") + ReportCaption(report);
    return QStringLiteral("クラスが選ばれていないため、次の帳票は印刷しませんでした。\n") +
           names.join(QLatin1Char('\n')) +
           QStringLiteral("\n印刷するクラスを「クラス別指定」で選んでください。");
}

QString DefaultCoverTitle(int grade, const QString &testName)
{
    return QStringLiteral("第") + FullWidthDigits(grade) + QStringLiteral("学年　") + testName +
           QStringLiteral("考査");
}

CoverPage CoverPageOf(const ReportSettings &settings, const QString &title)
{
    CoverPage cover;
    cover.title = title;
    cover.school = settings.schoolName;
    cover.remarks = settings.remarks;
    cover.era = settings.eraText;
    cover.year = settings.eraYear;
    cover.month = settings.monthText;
    return cover;
}

bool PrintCover(PrintTarget &target, Prompter &prompter, const CoverPage &cover)
{
    prompter.status(QStringLiteral("　配布用の表紙を印刷します。"));
    // The status line is cleared on the failure path here and on the success path below.
    if (!target.beginDocument(QStringLiteral("配布用表紙"))) {
        prompter.status(QString());
        prompter.message(QStringLiteral("印刷を開始できませんでした。\n") + target.errorString());
        return false;
    }
    printing::DrawingSurface &surface = target.surface();
    // Pixels per millimetre on each axis. Positions below are millimetres from the page's top-left
    // corner, rounded with roundHalfEven: at 600 dpi, y(60) = 1417.
    const double pxPerMmX = surface.dpiX() / 25.4;
    const double pxPerMmY = surface.dpiY() / 25.4;
    const auto x = [&](double mm) { return roundHalfEven(mm * pxPerMmX); };
    const auto y = [&](double mm) { return roundHalfEven(mm * pxPerMmY); };
    const int pageWidth = surface.pageSize().width();
    // Centres the text horizontally on the page's pixel width, at the given top.
    const auto centred = [&](const QString &text, int top) {
        surface.drawText({(pageWidth - surface.textExtent(text).width()) / 2, top}, text);
    };

    surface.setFont(FontSpec{QStringLiteral("ＤＦ極太楷書体"), 36, 0, true});
    centred(cover.title, y(60));
    surface.setFont(FontSpec{QStringLiteral("ＭＳ 明朝"), 20});
    centred(cover.school + QStringLiteral("中学校"), y(260));
    surface.setFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 10});
    QString remarks = cover.remarks;
    // A '|' in the stored remarks marks a line break.
    remarks.replace(QLatin1Char('|'), QLatin1Char('\n'));
    // The remarks box spans 40 to 170 mm across and 210 to 240 mm down. The minus one keeps the
    // right and bottom edges inside those lines, because QRect's corner point is inclusive.
    const QRect box(QPoint(x(40), y(210)), QPoint(x(170) - 1, y(240) - 1));
    // The text is first measured inside the box, then drawn into the measured rectangle.
    surface.drawWrappedText(surface.measureWrappedText(box, remarks), remarks);
    surface.setFont(FontSpec{QStringLiteral("ＭＳ 明朝"), 12});
    const QString date =
        cover.era + QString::number(cover.year) + QStringLiteral("年") + cover.month;
    // Right-aligned, so the date ends 10 mm from the page's right edge.
    surface.drawText({pageWidth - x(10) - surface.textExtent(date).width(), y(15)}, date);

    // The status is cleared before any failure message is shown.
    const bool ended = target.endDocument();
    prompter.status(QString());
    if (!ended)
        prompter.message(QStringLiteral("印刷に失敗しました。\n") + target.errorString());
    return ended;
}

QString B5PaperMessage()
{
    return QStringLiteral("Ｂ５の用紙を用意して、プリンタにセットしてください。");
}

QString A4PaperMessage()
{
    return QStringLiteral("Ａ４の用紙を用意して、プリンタにセットしてください。");
}

std::vector<PrintStep> PlanPrintRun(const ReportSettings &settings)
{
    using Kind = PrintStep::Kind;
    std::vector<PrintStep> steps;
    const bool sheets = chosen(settings, ReportKind::StudentSheets);
    const bool sheetsOnB5 = sheets && settings.sheetPaper == QLatin1String("B5");
    // Copy counts outside 1..99 are clamped.
    const int copies = std::clamp(settings.copies, 1, 99);
    std::optional<QPageSize::PageSizeId> paper;
    // B5 sheets come first as a single document with copy 0, before the copy loop; the printer
    // makes all copies of it.
    if (sheetsOnB5) {
        steps.push_back(
            {Kind::PaperMessage, ReportKind::StudentSheets, B5PaperMessage(), {}, 1, 0});
        steps.push_back(
            {Kind::Document, ReportKind::StudentSheets, {}, QPageSize::JisB5, copies, 0});
    }
    // The level list alone leaves the paper as it is; after B5 sheets in the same run
    // it would come out on B5 and be cut off, so it gets the A4 message then.
    bool needsA4 =
        (sheets && !sheetsOnB5) || (sheetsOnB5 && chosen(settings, ReportKind::LevelList));
    // Every report whose enum value is at most Distribution's also needs A4; the level list and
    // the sheets are decided above.
    for (int i = 0; i <= static_cast<int>(ReportKind::Distribution); ++i)
        needsA4 = needsA4 || settings.reportChosen[static_cast<size_t>(i)];
    if (needsA4) {
        // Without needsA4, `paper` stays empty, and the documents keep whatever paper the run's
        // setup already holds.
        steps.push_back({Kind::PaperMessage, ReportKind::Cover, A4PaperMessage(), {}, 1, 0});
        paper = QPageSize::A4;
    }
    static const std::array order = {ReportKind::Cover,         ReportKind::GradeList,
                                     ReportKind::DeviationList, ReportKind::LevelList,
                                     ReportKind::RankTable,     ReportKind::Distribution};
    // A4 runs repeat the whole sequence per copy. Two copies with the grade list and A4 sheets
    // give the A4 message, then grade list 1, sheets 1, grade list 2 and sheets 2.
    for (int copy = 1; copy <= copies; ++copy) {
        for (ReportKind report : order) {
            if (chosen(settings, report))
                steps.push_back({Kind::Document, report, {}, paper, 1, copy});
        }
        if (sheets && !sheetsOnB5)
            steps.push_back(
                {Kind::Document, ReportKind::StudentSheets, {}, QPageSize::A4, 1, copy});
    }
    return steps;
}

QString RunStoppedMessage()
{
    return QStringLiteral("印刷を中止しました。");
}

QString StatisticsStatus()
{
    return QStringLiteral("　合計・順位などを算出しています。");
}

bool RunReports(Session &session, Prompter &prompter, PrintTarget &target,
                const ReportRunOptions &options)
{
    ReportSettings settings = options.settings;
    // A preview or file needs only one copy.
    if (options.toScreen)
        settings.copies = 1;
    const ReportPrinters &printers = options.printers;
    const std::vector<ReportKind> withoutClass =
        leaveOutClassReportsWithoutClass(session, settings, printers);
    // The run stops only when the class reports were the whole choice; a run with nothing chosen
    // at all continues and prints nothing.
    if (std::none_of(settings.reportChosen.begin(), settings.reportChosen.end(),
                     [](bool on) { return on; }) &&
        !withoutClass.empty()) {
        prompter.message(NoClassMessage());
        return false;
    }

    // From here on, every return restores the sheet's level table.
    const LevelTableForRun levels(session, options.levels);
    prompter.status(StatisticsStatus());
    auto stats = std::make_unique<GradeStatistics>();
    // Deviation values are computed only when the deviation list is chosen.
    const bool computed =
        RunStatistics(session, *stats, prompter, chosen(settings, ReportKind::DeviationList));
    prompter.status(QString());
    if (!computed)
        return false;

    const std::vector<PrintStep> steps = PlanPrintRun(settings);
    RunProgress progress;
    // Counts only documents that have a printer, matching the documentsDone increments below.
    for (const PrintStep &step : steps)
        progress.documents +=
            step.kind == PrintStep::Kind::Document && printers[size_t(step.report)];
    // After each page, the count from the counting target is stored and the progress callback is
    // told.
    RunTargets targets(target, prompter, options, [&](int pages) {
        progress.pagesDone = pages;
        if (options.progress)
            options.progress(progress);
    });

    // However the run ends, the printer is left making one copy: a failed 個表 run
    // must not hand its copy count to the next print.
    const OneCopyAfterwards oneCopy(target);
    std::vector<ReportKind> notAvailable;
    // A single setup is read from the device and carried through the steps, so a step without a
    // paper keeps the paper of the step before it.
    printing::PageSetup setup = target.pageSetup();
    for (const PrintStep &step : steps) {
        if (step.kind == PrintStep::Kind::PaperMessage) {
            // The message is held until the next document actually begins; a preview or file gets
            // none.
            if (!options.toScreen)
                targets.setPaperMessage(step.message);
            continue;
        }
        // A stop requested between documents ends the run before the next one starts.
        if (options.stopRequested && options.stopRequested()) {
            prompter.message(RunStoppedMessage());
            return false;
        }
        // Rewinds the page numbering when this step begins a new copy.
        targets.startCopy(step.copy);
        const ReportPrinter &print = printers[size_t(step.report)];
        // A report without a printer is skipped and recorded only once, however many copies name
        // it.
        if (!print) {
            if (std::find(notAvailable.begin(), notAvailable.end(), step.report) ==
                notAvailable.end())
                notAvailable.push_back(step.report);
            continue;
        }
        if (step.paper)
            setup.paper = *step.paper;
        setup.orientation = QPageLayout::Portrait;
        // This is 1 except for the B5 sheets, whose step carries the run's copy count.
        setup.copies = step.printerCopies;
        setup.duplex = settings.duplex;
        targets.top().setPageSetup(setup);
        const bool printed =
            print(ReportContext{session, prompter, targets.top(), options,
                                ChosenClasses(session, settings.classChosen), stats.get()});
        // A stop during the document is reported as a stop, not as a failed print.
        if (targets.stopped()) {
            prompter.message(RunStoppedMessage());
            return false;
        }
        // A failed document ends the run, and no message is added here.
        if (!printed)
            return false;
        ++progress.documentsDone;
        if (options.progress)
            options.progress(progress);
    }
    // Both notices come after the last document, so they do not interrupt printing.
    if (!notAvailable.empty())
        prompter.message(ReportsNotAvailableMessage(notAvailable));
    if (!withoutClass.empty())
        prompter.message(ReportsWithoutClassMessage(withoutClass));
    return true;
}
