// A whole run from the report dialog through CUPS to the cups-pdf printer: each chosen
// report arrives as its own job. Skipped, with the reason, where no such queue exists.
#include "data/YearFiles.h"
#include "platform/ScriptedPrompter.h"
#include "printing/ui/PrinterSelection.h"
#include "reports/ReportRun.h"
#include "reports/ui/ReportDialog.h"
#include "support/CupsPdf.h"
#include "support/Printers.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

int pages(const QString &pdf)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(cupspdf::run(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST(ReportDialogCups, CoverAndGradeListArriveAsTwoJobs)
{
    if (const QString why = cupspdf::whyNotAvailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString queue = cupspdf::queue();
    if (!printing::PrinterSelection::installedPrinters().contains(queue))
        GTEST_SKIP() << "Qt does not list the CUPS queue " << queue.toStdString();

    TempDir dir;
    Session session = SampleGradeSession(SampleGradeShape{});
    session.DataPath = dir.slashed();
    session.PrinterName = queue;
    ScriptedPrompter prompter;
    ReportDialog dialog(session, prompter, QStringLiteral("１学期 中間"));
    for (QCheckBox *box : dialog.reportBoxes)
        box->setChecked(false);
    dialog.reportBoxes[static_cast<size_t>(ReportKind::Cover)]->setChecked(true);
    dialog.reportBoxes[static_cast<size_t>(ReportKind::GradeList)]->setChecked(true);
    dialog.pages->setCurrentIndex(ReportDialog::ClassesTab);
    // A grade without a choice of its own starts with every class chosen: two only.
    for (QCheckBox *box : dialog.classBoxes)
        box->setChecked(false);
    dialog.classBoxes[0]->setChecked(true);
    dialog.classBoxes[1]->setChecked(true);
    dialog.pages->setCurrentIndex(ReportDialog::SettingsTab);

    const QString folder = cupspdf::outputFolder();
    QStringList before = cupspdf::pdfFiles(folder);
    dialog.printButton->click();
    EXPECT_EQ(prompter.messages, QStringList{A4PaperMessage()});
    EXPECT_EQ(printing::CurrentPrinter().printerName(), queue);

    QList<int> pageCounts;
    for (int job = 0; job < 2; ++job) {
        const QString pdf = cupspdf::waitForNewPdf(folder, before);
        ASSERT_FALSE(pdf.isEmpty())
            << "job " << job << " did not arrive in " << folder.toStdString();
        before << QFileInfo(pdf).fileName();
        pageCounts << pages(pdf);
        QFile::remove(pdf);
    }
    std::sort(pageCounts.begin(), pageCounts.end());
    EXPECT_EQ(pageCounts, (QList<int>{1, 2}));
}

} // namespace
