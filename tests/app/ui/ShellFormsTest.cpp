// Small things of the shell a teacher would trip over: the wait notice within the
// screen, and Qt's own question buttons in Japanese.
#include "app/ui/JapaneseQtTexts.h"
#include "app/ui/WaitNotice.h"
#include "platform/ui/QtPrompter.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// The main menu stands at Left 0 on a first run; the wider wait notice centred on it
// must not hang off the screen's edge.
TEST(WaitNotice, StaysOnTheScreenOverAMenuAtTheEdge)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char *name;
        QPoint menuAt;
        QSize menuSize;
    };
    const Case cases[] = {
        {"top left corner", room.topLeft(), QSize(288, 320)},
        {"past the bottom right", room.bottomRight() - QPoint(100, 40), QSize(288, 320)},
        {"in the middle", room.center(), QSize(288, 320)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget menu;
        menu.setGeometry(QRect(c.menuAt, c.menuSize));
        menu.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        WaitNotice notice(&menu);
        notice.showCentredOn(&menu);
        EXPECT_TRUE(room.contains(notice.frameGeometry()));
        if (c.menuAt == room.center()) {
            EXPECT_NEAR(notice.frameGeometry().center().x(), menu.frameGeometry().center().x(), 1);
        }
    }
}

TEST(QtTexts, QuestionsAnswerInJapanese)
{
    ASSERT_TRUE(installJapaneseQtTexts(*qApp));
    QtPrompter prompter;
    QStringList buttons;
    whenModal<QMessageBox>([&buttons](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(
        prompter.ask(QStringLiteral("新しくフォルダーを作りますか？"), Prompter::Buttons::YesNo),
        Prompter::Answer::No);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}));
    for (QTranslator *translator : qApp->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(translator);
}

} // namespace
