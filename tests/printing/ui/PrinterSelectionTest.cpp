// The current printer: driver codes that survive the settings file, B5/A4, and the
// choice offered when no printer is installed.
#include "printing/ui/PrinterSelection.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "printing/PdfTarget.h"
#include "printing/ui/PrintSettings.h"
#include "printing/ui/PrinterTarget.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

using namespace printing;

TEST(PrinterSelection, DriverCodesOfPaperAndSource)
{
    EXPECT_EQ(pageSizeOfPaperCode(13), QPageSize::JisB5);
    EXPECT_EQ(pageSizeOfPaperCode(9), QPageSize::A4);
    EXPECT_EQ(pageSizeOfPaperCode(-1), std::nullopt);
    EXPECT_EQ(pageSizeOfPaperCode(260), std::nullopt);
    EXPECT_EQ(paperCodeOfPageSize(QPageSize::JisB5), 13);
    EXPECT_NE(paperCodeOfPageSize(QPageSize::B5), 13); // ISO B5 is another paper

    EXPECT_EQ(paperSourceOfCode(1), QPrinter::OnlyOne);
    EXPECT_EQ(paperSourceOfCode(4), QPrinter::Manual);
    EXPECT_EQ(paperSourceOfCode(7), QPrinter::Auto);
    EXPECT_EQ(paperSourceOfCode(14), QPrinter::Cassette);
    EXPECT_EQ(paperSourceOfCode(12), std::nullopt);
    EXPECT_EQ(codeOfPaperSource(QPrinter::FormSource), 15);
}

// What ApplyPrintSettings puts into the printer, TakePrintSettings gives back, also
// for codes this machine does not know (another school's driver, a custom form).
TEST(PrinterSelection, RememberedValuesRoundTrip)
{
    struct Case
    {
        int paper;
        int bin;
        const char16_t *orientation;
        const char16_t *orientationBack;
    };
    const Case cases[] = {
        {13, 4, u"横", u"横"},    {9, 7, u"縦", u"縦"}, {-1, 7, u"", u"縦"},
        {260, 300, u"縦", u"縦"}, {8, 1, u"x", u"横"},
    };
    for (const Case &c : cases) {
        Session session;
        session.PrinterName = QStringLiteral("no such printer");
        session.PaperSize = c.paper;
        session.PaperBin = c.bin;
        session.PrintOrientation = QString::fromUtf16(c.orientation);
        PrinterSelection selection;
        ApplyPrintSettings(session, selection);
        TakePrintSettings(session, selection);
        EXPECT_EQ(session.PaperSize, c.paper);
        EXPECT_EQ(session.PaperBin, c.bin);
        EXPECT_EQ(session.PrintOrientation, QString::fromUtf16(c.orientationBack));
        // An unknown printer falls back to the default one.
        EXPECT_EQ(session.PrinterName, PrinterSelection::defaultPrinterName());
    }
}

TEST(PrinterSelection, PaperChangedInADialogWins)
{
    Session session;
    session.PaperSize = 260;
    PrinterSelection selection;
    ApplyPrintSettings(session, selection);
    selection.printer().setPageSize(QPageSize(QPageSize::A3));
    TakePrintSettings(session, selection);
    EXPECT_EQ(session.PaperSize, 8);
}

TEST(PrinterSelection, SetPaperB5A4IsJisB5OrA4Portrait)
{
    struct Case
    {
        const char16_t *name;
        int code;
        QPageSize::PageSizeId page;
    };
    const Case cases[] = {
        {u"B5", 13, QPageSize::JisB5}, {u"A4", 9, QPageSize::A4}, {u"", 9, QPageSize::A4}};
    for (const Case &c : cases) {
        PrinterSelection selection;
        selection.setLandscape(true);
        SetPaperB5A4(selection, QString::fromUtf16(c.name));
        EXPECT_EQ(selection.paperCode(), c.code);
        EXPECT_FALSE(selection.isLandscape());
        EXPECT_EQ(selection.printer().pageLayout().pageSize().id(), c.page);
    }
}

// Without a printer Qt would quietly write a PDF file: the teacher is told and may
// choose a PDF file instead, or print nothing.
class NoPrinter : public ::testing::Test
{
protected:
    void SetUp() override { selection.printer().setOutputFormat(QPrinter::PdfFormat); }

    PrinterSelection selection;
    ScriptedPrompter prompter;
};

TEST_F(NoPrinter, AskedAndDeclinedPrintsNothing)
{
    ASSERT_FALSE(selection.hasPrinter());
    prompter.answers.enqueue(Prompter::Answer::No);
    EXPECT_EQ(OpenPrintTarget(selection, prompter, QStringLiteral("/tmp")), nullptr);
    EXPECT_EQ(prompter.questions, QStringList{QStringLiteral(
                                      "プリンタが見つかりません。\nPDFファイルに出力しますか？")});
    EXPECT_TRUE(prompter.paths.isEmpty());

    prompter.answers.enqueue(Prompter::Answer::Yes); // then the file dialog is cancelled
    EXPECT_EQ(OpenPrintTarget(selection, prompter, QStringLiteral("/tmp")), nullptr);
}

TEST_F(NoPrinter, AcceptedGivesAPdfFile)
{
    prompter.answers.enqueue(Prompter::Answer::Yes);
    prompter.paths.enqueue(QStringLiteral("/tmp/list"));
    const auto target = OpenPrintTarget(selection, prompter, QStringLiteral("/tmp"));
    ASSERT_NE(target, nullptr);
    EXPECT_NE(dynamic_cast<PdfTarget *>(target.get()), nullptr);
}

TEST_F(NoPrinter, PrinterTargetRefusesToPretend)
{
    PrinterTarget target(selection);
    EXPECT_FALSE(target.beginDocument(QStringLiteral("成績一覧表")));
    EXPECT_EQ(target.errorString(), QStringLiteral("プリンタがありません。"));
}

} // namespace
