// A whole run from the report dialog through CUPS to the cups-pdf printer: each chosen
// report arrives as its own job. Skipped, with the reason, where no such queue exists.
#include "data/YearFiles.h"
#include "platform/ScriptedPrompter.h"
#include "printing/ui/PrintProgressDialog.h"
#include "printing/ui/PrinterSelection.h"
#include "reports/ReportRun.h"
#include "reports/ui/ReportDialog.h"
#include "support/CupsPdf.h"
#include "support/ModalDriver.h"
#include "support/Printers.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

int pages(const QString &pdf)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(cupspdf::run(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The cups-pdf queue, or empty after a skip message.
QString cupsQueue()
{
    if (const QString why = cupspdf::whyNotAvailable(); !why.isEmpty())
        return {};
    const QString queue = cupspdf::queue();
    return printing::PrinterSelection::installedPrinters().contains(queue) ? queue : QString();
}

// The cover and the grade list, of classes 1 and 2.
void chooseCoverAndGradeListOfTwoClasses(ReportDialog &dialog)
{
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
}

// The page counts of the next `jobs` jobs, each as it arrives.
QList<int> arrivingPageCounts(int jobs, QStringList before)
{
    const QString folder = cupspdf::outputFolder();
    QList<int> counts;
    for (int job = 0; job < jobs; ++job) {
        const QString pdf = cupspdf::waitForNewPdf(folder, before);
        if (pdf.isEmpty())
            break;
        before << QFileInfo(pdf).fileName();
        counts << pages(pdf);
        // Kept for a person to look at, when KARUTEN_SHOTS names a folder.
        if (const QString shots = qEnvironmentVariable("KARUTEN_SHOTS"); !shots.isEmpty())
            QFile::copy(pdf, QDir(shots).filePath(QStringLiteral("range_job%1.pdf").arg(job + 1)));
        QFile::remove(pdf);
    }
    return counts;
}

// A sample grade whose printer is the cups-pdf queue; every test is skipped, with the
// reason, where there is none.
class ReportDialogCups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString queue = cupsQueue();
        if (queue.isEmpty())
            GTEST_SKIP() << "no cups-pdf queue that Qt lists: "
                         << cupspdf::whyNotAvailable().toStdString();
        session.DataPath = dir.slashed();
        session.PrinterName = queue;
    }

    TempDir dir;
    Session session = SampleGradeSession(SampleGradeShape{});
    ScriptedPrompter prompter;
};

TEST_F(ReportDialogCups, CoverAndGradeListArriveAsTwoJobs)
{
    ReportDialog dialog(session, prompter, QStringLiteral("１学期 中間"));
    chooseCoverAndGradeListOfTwoClasses(dialog);

    const QString folder = cupspdf::outputFolder();
    QStringList before = cupspdf::pdfFiles(folder);
    whenModal<QPrintDialog>([](QPrintDialog *print) { print->accept(); });
    dialog.printButton->click();
    EXPECT_EQ(prompter.messages, QStringList{A4PaperMessage()});
    EXPECT_EQ(printing::CurrentPrinter().printerName(), session.PrinterName);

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

// Pages 2-3 of two copies: the grade list's two pages once for each copy, and no cover.
TEST_F(ReportDialogCups, APageRangeAppliesToEachCopy)
{
    ReportDialog dialog(session, prompter, QStringLiteral("１学期 中間"));
    chooseCoverAndGradeListOfTwoClasses(dialog);

    int offered = 0;
    whenModal<QPrintDialog>([&](QPrintDialog *print) {
        offered = print->maxPage();
        auto *range = print->findChild<QRadioButton *>(QStringLiteral("printRange"));
        auto *from = print->findChild<QSpinBox *>(QStringLiteral("from"));
        auto *to = print->findChild<QSpinBox *>(QStringLiteral("to"));
        auto *copies = print->findChild<QSpinBox *>(QStringLiteral("copies"));
        ASSERT_TRUE(range && from && to && copies) << "the print dialog's range and copies";
        range->setChecked(true);
        from->setValue(2);
        to->setValue(3);
        copies->setValue(2);
        // A picture for a person to look at, when KARUTEN_SHOTS names a folder.
        if (const QString shots = qEnvironmentVariable("KARUTEN_SHOTS"); !shots.isEmpty()) {
            for (QPushButton *button : print->findChildren<QPushButton *>())
                if (button->text().contains(QStringLiteral("Options")))
                    button->click();
            print->adjustSize();
            print->grab().save(QDir(shots).filePath(QStringLiteral("report_print_dialog.png")));
        }
        print->accept();
    });
    const QStringList before = cupspdf::pdfFiles(cupspdf::outputFolder());
    dialog.printButton->click();
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(prompter.messages, QStringList{A4PaperMessage()});
    EXPECT_EQ(dialog.copiesBox->value(), 2);
    EXPECT_EQ(arrivingPageCounts(2, before), (QList<int>{2, 2}));
}

// 中止 after the first page of a class list: no second page is begun. CUPS cannot
// cancel a job through Qt, so the page already drawn arrives alone.
TEST_F(ReportDialogCups, AbortAfterAPageBeginsNoOther)
{
    ReportDialog dialog(session, prompter, QStringLiteral("１学期 中間"));
    for (QCheckBox *box : dialog.reportBoxes)
        box->setChecked(false);
    dialog.reportBoxes[static_cast<size_t>(ReportKind::GradeList)]->setChecked(true);

    // The progress window names the pages done; once it says one, 中止.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *progress = dialog.findChild<printing::PrintProgressDialog *>();
        if (progress && progress->textLabel->text().endsWith(QStringLiteral("1 ページ")))
            progress->abortButton->click();
    });
    watch.start(0);
    whenModal<QPrintDialog>([](QPrintDialog *print) { print->accept(); });
    const QStringList before = cupspdf::pdfFiles(cupspdf::outputFolder());
    dialog.printButton->click();
    watch.stop();
    EXPECT_EQ(prompter.messages, (QStringList{A4PaperMessage(), RunStoppedMessage()}));
    EXPECT_EQ(arrivingPageCounts(1, before), QList<int>{1});
}

} // namespace
