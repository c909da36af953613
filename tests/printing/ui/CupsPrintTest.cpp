// The grade list through a real spooler: CUPS with Debian's cups-pdf virtual printer,
// whose jobs land as PDF files. Skipped, with the reason, where no such queue exists.
#include "calc/Statistics.h"
#include "platform/ScriptedPrompter.h"
#include "printing/ui/PrintSettings.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterTarget.h"
#include "reports/ClassLists.h"
#include "support/CupsPdf.h"
#include "support/Printers.h"
#include "support/SampleGrade.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace printing;

TEST(CupsPrint, GradeListReachesTheSpoolerAsThreePages)
{
    if (const QString why = cupspdf::whyNotAvailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString queue = cupspdf::queue();
    if (!PrinterSelection::installedPrinters().contains(queue))
        GTEST_SKIP() << "Qt does not list the CUPS queue " << queue.toStdString();

    Session session = SampleGradeSession(SampleGradeShape{});
    ScriptedPrompter prompter;
    GradeStatistics stats;
    ASSERT_TRUE(RunStatistics(session, stats, prompter, false))
        << prompter.transcript().toStdString();

    session.PrinterName = queue;
    PrinterSelection selection;
    ApplyPrintSettings(session, selection);
    ASSERT_EQ(selection.printerName(), queue);
    SetPaperB5A4(selection, QStringLiteral("A4"));

    const QString folder = cupspdf::outputFolder();
    const QStringList before = cupspdf::pdfFiles(folder);
    PrinterTarget target(selection);
    ASSERT_TRUE(PrintGradeList(session, prompter, target, {1, 2, 3}))
        << prompter.transcript().toStdString();

    const QString pdf = cupspdf::waitForNewPdf(folder, before);
    ASSERT_FALSE(pdf.isEmpty()) << "no job PDF appeared in " << folder.toStdString();
    const QString info = cupspdf::run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")).match(info).hasMatch())
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    // cups-pdf names the file after the job's title, its UTF-8 bytes in octal: the
    // title the print queue showed was the report's.
    QStringList octal;
    for (const char byte : QStringLiteral("成績一覧表").toUtf8())
        octal << QString::number(static_cast<unsigned char>(byte), 8);
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(octal.join(QLatin1Char('_'))))
        << pdf.toStdString();
    QFile::remove(pdf);
}

} // namespace
