// ヘルプ → 目次: the guide in the repository opens in its own window, and its pages link
// to one another and show their pictures.
#include "platform/ui/HelpWindow.h"

#include "printing/Fonts.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// The guide lies beside the tests in the source tree.
const QString GuideFolder = QStringLiteral(KARUTEN_GUIDE_DIR);

struct GuideInSource
{
    GuideInSource()
    {
        // The fonts the program itself starts with.
        printing::installFontSubstitutions();
        HelpWindow::setGuideFolders({GuideFolder});
    }
    ~GuideInSource()
    {
        HelpWindow::closeOpen();
        HelpWindow::setGuideFolders({});
    }
};

} // namespace

TEST(HelpWindow, EveryLinkAndPictureOfTheGuideIsThere)
{
    QStringList missing;
    const QRegularExpression target(QStringLiteral(R"(\]\(([^)#:]+)\))"));
    QDirIterator pages(GuideFolder, {QStringLiteral("*.md")});
    int count = 0;
    while (pages.hasNext()) {
        QFile page(pages.next());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        ++count;
        const QString text = QString::fromUtf8(page.readAll());
        for (const auto &match : target.globalMatch(text))
            if (!QFileInfo::exists(QDir(GuideFolder).filePath(match.captured(1))))
                missing << QFileInfo(page).fileName() + QStringLiteral(": ") + match.captured(1);
    }
    EXPECT_GE(count, 9);
    EXPECT_EQ(missing, QStringList());
}

TEST(HelpWindow, ContentsOpenInAWindowOfTheirOwnAndLinksFollow)
{
    GuideInSource guide;
    HelpWindow *window = HelpWindow::showContents();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->isWindow());
    QTextBrowser *browser = window->browser();
    EXPECT_TRUE(browser->toPlainText().startsWith(u"成績処理『カルテン』 先生のための手引き"_qs))
        << browser->toPlainText().toStdString();
    // Markdown is rendered, not shown as text.
    EXPECT_FALSE(browser->toPlainText().contains(u"](scores.md)"_qs));

    browser->setSource(QUrl(QStringLiteral("scores.md")));
    EXPECT_TRUE(browser->toPlainText().contains(u"保存と元に戻す"_qs));
    EXPECT_FALSE(browser->toPlainText().contains(u"## "_qs));
    // A second 目次 raises the same window at the contents.
    EXPECT_EQ(HelpWindow::showContents(), window);
    EXPECT_TRUE(browser->toPlainText().contains(u"目次"_qs));
}

TEST(HelpWindow, MissingGuideIsSaidNotIgnored)
{
    TempDir empty;
    HelpWindow::setGuideFolders({empty.path(QStringLiteral("none"))});
    EXPECT_EQ(HelpWindow::contentsPage(), QString());
    EXPECT_EQ(HelpWindow::showContents(), nullptr);
    HelpWindow::setGuideFolders({});
}
