// The score grid repaints only the cells a key changed: what the screen keeps after
// typing must be what a full repaint draws, or a teacher would read a stale score.
#include "data/YearFiles.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntryFixture.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "scores/ui/ScoreGridView.h"

#include <QImage>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using scorecells::columnOfSubject;

namespace {

// The window as the screen holds it, without painting anything again.
QImage onScreen(QWidget &window)
{
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

QImage repaintedFully(QWidget &window)
{
    window.repaint();
    for (QWidget *child : window.findChildren<QWidget *>())
        child->repaint();
    return onScreen(window);
}

} // namespace

TEST(ScoreGridRepaint, WhatStaysOnScreenAfterTypingIsAFullRepaint)
{
    entryfixture::Grade grade;
    grade.numberAllSlots();
    for (int slot : {1, 2, 4, 5, 6, 8, 9, 10, 11})
        grade.addStudent(slot, slot % 2, "生徒", {slot, 50 + slot, -1});
    grade.session.UntestedMark[1][3] = NotTestedMark();
    grade.writeFile();
    WriteSheetData(grade.session, grade.prompter);
    ScoreEntryWindow form(grade.session, grade.prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ScoreGridView *view = form.grid();
    view->setFocus();
    form.entry().grid().setCurrent(columnOfSubject(1), 1);

    struct Step
    {
        const char *keys;
        const char *what;
    };
    // Whole scores, an absence, a digit left waiting for its second, then a deletion.
    for (const Step &step : {Step{"85", "a score"}, Step{"-", "an absence"},
                             Step{"7", "a waiting digit"}, Step{"", "a deletion"}}) {
        if (*step.keys)
            QTest::keyClicks(view, QString::fromUtf8(step.keys));
        else
            QTest::keyClick(view, Qt::Key_Backspace);
        const QImage shown = onScreen(form);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown, repaintedFully(form)) << "after " << step.what;
    }
    EXPECT_EQ(form.entry().grid().cell(columnOfSubject(1), 1), QStringLiteral("85"));
}
