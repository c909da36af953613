// The progress window of long prints: the bar follows the pages and the abort button
// stops the loop that asks it.
#include "printing/ui/PrintProgressDialog.h"
#include "support/Printers.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using printing::PrintProgressDialog;

TEST(PrintProgressDialog, FollowsThePagesUntilAborted)
{
    PrintProgressDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), u"印刷中"_qs);
    EXPECT_EQ(dialog.textLabel->text(), u"印刷中です。"_qs);
    dialog.setPageCount(10);

    // The teacher clicks 中止 while page 3 prints; the click arrives in advance().
    int printed = 0;
    for (int page = 1; page <= 10 && !dialog.aborted(); ++page) {
        if (page == 3)
            QTimer::singleShot(0, dialog.abortButton, &QPushButton::click);
        printed = page;
        dialog.advance(page);
    }
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(dialog.progressBar->value(), 3);
    EXPECT_TRUE(dialog.aborted());
    EXPECT_FALSE(dialog.abortButton->isEnabled());
    EXPECT_TRUE(dialog.isVisible()) << "the print loop closes it when it has stopped";
}

TEST(PrintProgressDialog, EscapeAbortsAsTheButtonDoes)
{
    PrintProgressDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.aborted());
}

} // namespace
