// The print dialog with a page range, and the PDF file of a whole print.
#include "printing/ui/PrintOutput.h"
#include "platform/ScriptedPrompter.h"
#include "printing/DrawingSurface.h"
#include "printing/ui/PrinterSelection.h"
#include "support/ModalDriver.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QPrintDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using namespace printing;

TEST(PrintOutput, PageRangeChosenInThePrintDialog)
{
    PrinterSelection selection;
    // The handler is set up before ChoosePageRange opens its dialog, and it drives that dialog
    // while it is modal.
    whenModal<QPrintDialog>([](QPrintDialog *dialog) {
        auto *range = dialog->findChild<QRadioButton *>(QStringLiteral("printRange"));
        auto *from = dialog->findChild<QSpinBox *>(QStringLiteral("from"));
        auto *to = dialog->findChild<QSpinBox *>(QStringLiteral("to"));
        // If any control is missing, the assertion leaves the handler before a null pointer is
        // used.
        ASSERT_TRUE(range && from && to) << "the print dialog's page-range controls";
        // The spin box's maximum is the page count of 5 passed to ChoosePageRange.
        EXPECT_EQ(to->maximum(), 5);
        range->setChecked(true);
        from->setValue(2);
        to->setValue(4);
        dialog->accept();
    });
    // The extra parentheses keep the comma of the braced PageRange from splitting the macro's
    // arguments.
    EXPECT_EQ(ChoosePageRange(nullptr, selection, 5), (PageRange{2, 4}));

    // Rejecting gives std::nullopt rather than any default range.
    whenModal<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(ChoosePageRange(nullptr, selection, 5), std::nullopt);
}

// Builds a request whose job prints two documents on different paper, so a saved PDF can be
// checked for both page sizes.
PrintRequest twoDocuments(const QString &folder)
{
    PrintRequest request;
    request.title = u"名簿"_qs;
    request.folder = folder;
    // Year 2026, grade 1 and an empty test name give the name the last test expects the file
    // dialog to offer.
    request.fileName = ProposedPdfName(2026, 1, QString(), u"名簿"_qs);
    request.job = [](PrintTarget &target) {
        // Elements of a braced initializer are evaluated left to right: on the first pass n++ == 0
        // holds and then n == 1 holds (B5 portrait), on the second n goes from 1 to 2 and neither
        // holds (A4 landscape).
        int n = 0;
        for (const QString &title : {u"一"_qs, u"二"_qs}) {
            // The first document on B5, the second on A4 turned.
            target.setPageSetup(PageSetup{n++ == 0 ? QPageSize::JisB5 : QPageSize::A4,
                                          n == 1 ? QPageLayout::Portrait : QPageLayout::Landscape});
            // A document that cannot start ends the whole job with false, and the second document
            // is never begun.
            if (!target.beginDocument(title))
                return false;
            target.surface().drawText({100, 100}, title);
            // newPage after the only drawing still opens a second page, so each document has two
            // pages, which the count of four below relies on.
            target.newPage();
            target.endDocument();
        }
        return true;
    };
    return request;
}

TEST(PrintOutput, EveryDocumentOfAPrintInOnePdfOnItsOwnPaper)
{
    TempDir dir;
    ScriptedPrompter prompter;
    // The path is given without an extension; SaveAsPdf returns it with ".pdf" added.
    prompter.paths.enqueue(dir.slashed() + u"roster"_qs);
    const PrintRequest request = twoDocuments(dir.path());
    EXPECT_EQ(SaveAsPdf(prompter, request), dir.slashed() + u"roster.pdf"_qs);
    EXPECT_EQ(prompter.messages, QStringList{PdfSavedMessage(dir.slashed() + u"roster.pdf"_qs)});
    const QByteArray pdf = dir.read(u"roster.pdf"_qs);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Latin-1 maps each byte to one character, so the binary PDF can be searched with regular
    // expressions without any decoding failure.
    const QString text = QString::fromLatin1(pdf);
    // The \b keeps "/Type /Pages" from counting; two documents of two pages give 4.
    EXPECT_EQ(text.count(QRegularExpression(u"/Type /Page\\b"_qs)), 4);
    // JIS B5 portrait is 516 × 729 points, A4 landscape 842 × 595.
    QStringList boxes;
    // The third and fourth numbers of each box are taken as width and height; a box that does not
    // split into four numbers adds an empty entry, so the comparison fails rather than skipping
    // it.
    auto found = QRegularExpression(u"/MediaBox \\[([^\\]]*)\\]"_qs).globalMatch(text);
    while (found.hasNext()) {
        const QStringList numbers = found.next().captured(1).split(u' ', Qt::SkipEmptyParts);
        boxes << (numbers.size() == 4 ? QStringLiteral("%1x%2")
                                            .arg(qRound(numbers[2].toDouble()))
                                            .arg(qRound(numbers[3].toDouble()))
                                      : QString());
    }
    // The expected list is in page order: both B5 pages of the first document, then both A4
    // landscape pages of the second.
    EXPECT_EQ(boxes, (QStringList{u"516x729"_qs, u"516x729"_qs, u"842x595"_qs, u"842x595"_qs}));

    // Cancelled: no file, no message.
    prompter.messages.clear();
    // No path is queued any more, which the test treats as a cancelled save dialog: an empty
    // result.
    EXPECT_TRUE(SaveAsPdf(prompter, request).isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST(PrintOutput, TheFileDialogProposesANameOfThisPrint)
{
    // The space in the test name is dropped while its full-width digit stays; the expected string
    // is written with a half-width digit and then replaced to show that.
    EXPECT_EQ(ProposedPdfName(2026, 1, u"１学期 中間"_qs, u"個表"_qs),
              u"2026年度_1年_1学期中間_個表.pdf"_qs.replace(u"1学期"_qs, u"１学期"_qs));
    // An empty test name leaves out both its part and its underscore.
    EXPECT_EQ(ProposedPdfName(2026, 2, QString(), u"名簿"_qs), u"2026年度_2年_名簿.pdf"_qs);
    // The slash and the colon each become an underscore.
    EXPECT_EQ(ProposedPdfName(2026, 3, u"a/b:c"_qs, u"確認"_qs), u"2026年度_3年_a_b_c_確認.pdf"_qs);

    TempDir dir;
    ScriptedPrompter prompter;
    const PrintRequest request = twoDocuments(dir.path());
    EXPECT_TRUE(SaveAsPdf(prompter, request).isEmpty()); // cancelled
    // The save dialog is opened exactly once, offered the request's folder joined with the
    // proposed name.
    ASSERT_EQ(prompter.saveFolders.size(), 1);
    EXPECT_EQ(prompter.saveFolders.first(), dir.slashed() + u"2026年度_1年_名簿.pdf"_qs);
}

} // namespace
