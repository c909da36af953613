// The most common way a grade's roster is made: 番号埋込, a few students typed by hand,
// then the rest of the grade from the list the school office hands over (UTF-8 CSV
// with column titles). Every class block ends up holding its own students.
// With KARUTEN_SCREENSHOT_DIR set (xvfb-run, xcb) the editor is saved as a picture.
#include "roster/ui/RosterWindow.h"

#include "roster/RosterFields.h"
#include "roster/RosterImport.h"
#include "roster/RosterTable.h"
#include "roster/ui/NumberFillDialog.h"
#include "roster/ui/RosterGridView.h"
#include "scores/ScoreEntryFixture.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using entryfixture::Grade;
using namespace roster;

namespace {

constexpr int Classes = 3;
constexpr int ClassMax = 5;

// The codes 番号埋込 gives by default with ClassMax 5: boys 1–2, girls 11–13.
const int Numbers[ClassMax] = {1, 2, 11, 12, 13};

QString nameFor(int code)
{
    return QStringLiteral("生徒%1").arg(code);
}

// Classes 2 and 3 as an office exports them: titles, quoted names, 男/女.
QByteArray officeCsv()
{
    QString text = QStringLiteral("出席番号,性別,氏名,ふりがな\r\n");
    for (int c = 2; c <= Classes; ++c)
        for (int i = 0; i < ClassMax; ++i) {
            const int code = c * 100 + Numbers[i];
            text += QStringLiteral("%1,%2,\"%3\",せいと\r\n")
                        .arg(code)
                        .arg(Numbers[i] < 10 ? u"男" : u"女")
                        .arg(nameFor(code));
        }
    return "\xEF\xBB\xBF" + text.toUtf8();
}

void typeInto(RosterWindow &form, int column, int row, const QString &text)
{
    RosterGridView *view = form.grid();
    view->setCurrentIndex(view->model()->index(row - 1, column));
    QCoreApplication::processEvents();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(view, &commit);
    ASSERT_NE(view->openEditor(), nullptr);
    QTest::keyClick(view->openEditor(), Qt::Key_Return);
}

} // namespace

TEST(OfficeListRoute, NumberTypeFiveImportTheRestAndEveryClassHoldsItsOwn)
{
    Grade g(Classes, ClassMax);
    g.writeFile();
    RosterWindow form(g.session, g.prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    whenModal<NumberFillDialog>([](NumberFillDialog *dialog) { dialog->okButton->click(); });
    form.numberFillButton->click();
    ASSERT_EQ(form.editor().table().cell(NumberColumn, 15), u"313"_qs);

    for (int row = 1; row <= ClassMax; ++row) {
        typeInto(form, NameColumn, row, nameFor(100 + Numbers[row - 1]));
        typeInto(form, KanaColumn, row, u"てにゅうりょく"_qs);
    }

    g.dir.write(u"office.csv"_qs, officeCsv());
    g.prompter.paths.enqueue(g.dir.path(u"office.csv"_qs));
    g.prompter.answers.enqueue(Prompter::Answer::Yes);
    form.importText();
    EXPECT_EQ(g.prompter.messages, QStringList{HeaderSkippedMessage()});
    EXPECT_EQ(g.prompter.questions, QStringList{ImportQuestion(10, 0)});

    const GridModel &table = form.editor().table();
    for (int c = 1; c <= Classes; ++c)
        for (int i = 0; i < ClassMax; ++i) {
            const int row = (c - 1) * ClassMax + i + 1;
            const int code = c * 100 + Numbers[i];
            SCOPED_TRACE(code);
            EXPECT_EQ(table.cell(NumberColumn, row), QString::number(code));
            EXPECT_EQ(table.cell(NameColumn, row), nameFor(code));
            EXPECT_EQ(table.cell(SexColumn, row), Numbers[i] < 10 ? u"男"_qs : u"女"_qs);
        }
    EXPECT_EQ(table.cell(KanaColumn, 1), u"てにゅうりょく"_qs);
    EXPECT_EQ(table.cell(KanaColumn, 6), u"せいと"_qs);

    if (!qEnvironmentVariableIsEmpty("KARUTEN_SCREENSHOT_DIR")) {
        const QDir folder(qEnvironmentVariable("KARUTEN_SCREENSHOT_DIR"));
        QDir().mkpath(folder.path());
        form.resize(form.width(), 420);
        QTest::qWait(200);
        form.grab().save(folder.filePath(u"office-list-route.png"_qs));
    }

    form.close();
    for (int slot = 1; slot <= Classes * ClassMax; ++slot) {
        const StudentRecord record = g.recordOnDisk(slot);
        EXPECT_EQ(record.ClassNo[1] / 100, (slot - 1) / ClassMax + 1) << slot;
        EXPECT_TRUE(record.inUse()) << slot;
    }
    EXPECT_TRUE(g.dir.read(u"2007)1_名簿.dat"_qs).startsWith(cp932::bytesOf("101,,生徒101,")));
}
