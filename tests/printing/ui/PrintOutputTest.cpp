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
    whenModal<QPrintDialog>([](QPrintDialog *dialog) {
        auto *range = dialog->findChild<QRadioButton *>(QStringLiteral("printRange"));
        auto *from = dialog->findChild<QSpinBox *>(QStringLiteral("from"));
        auto *to = dialog->findChild<QSpinBox *>(QStringLiteral("to"));
        ASSERT_TRUE(range && from && to) << "the print dialog's page-range controls";
        EXPECT_EQ(to->maximum(), 5);
        range->setChecked(true);
        from->setValue(2);
        to->setValue(4);
        dialog->accept();
    });
    EXPECT_EQ(ChoosePageRange(nullptr, selection, 5), (PageRange{2, 4}));

    whenModal<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(ChoosePageRange(nullptr, selection, 5), std::nullopt);
}

TEST(PrintOutput, EveryDocumentOfAPrintInOnePdf)
{
    TempDir dir;
    ScriptedPrompter prompter;
    prompter.paths.enqueue(dir.slashed() + u"roster"_qs);
    const auto twoDocuments = [](PrintTarget &target) {
        for (const QString &title : {u"一"_qs, u"二"_qs}) {
            if (!target.beginDocument(title))
                return false;
            target.surface().drawText({100, 100}, title);
            target.newPage();
            target.endDocument();
        }
        return true;
    };
    ASSERT_TRUE(SaveAsPdf(prompter, dir.path(), u"名簿"_qs, QPageSize::A4, twoDocuments));
    const QByteArray pdf = dir.read(u"roster.pdf"_qs);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression(u"/Type /Page\\b"_qs)), 4);

    // Cancelled: no file, no message.
    EXPECT_FALSE(SaveAsPdf(prompter, dir.path(), u"名簿"_qs, QPageSize::A4, twoDocuments));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

} // namespace
