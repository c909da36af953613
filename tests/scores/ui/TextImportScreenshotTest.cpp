// Pictures of the text exchange for a person to look at: the import's column dialog, a
// refused import's message, the export dialog and the locked test's question, as the
// desktop program shows them.
// Written only when KARUTEN_SCREENSHOT_DIR names a folder: scripts/screenshots.sh runs it.
#include "platform/ui/QtPrompter.h"
#include "scores/ScoreEntry.h"
#include "scores/ScoreEntryFixture.h"
#include "scores/TextImport.h"
#include "scores/ui/TextExportDialog.h"
#include "scores/ui/TextImportDialog.h"
#include "support/ModalDriver.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real message boxes, with the file choice answered.
class PickingPrompter : public QtPrompter
{
public:
    QString path;
    QString chooseOpenFile(const QString &, const QString &, const QString &) override
    {
        return path;
    }
};

bool save(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("KARUTEN_SCREENSHOT_DIR");
    QDir().mkpath(folder);
    return widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Saves the next message box as `name` and presses its default button (a box with
// one button may name none).
void snapNextBox(const QString &name)
{
    whenModal<QMessageBox>([name](QMessageBox *box) {
        QTest::qWait(200);
        EXPECT_TRUE(save(box, name));
        QAbstractButton *answer = box->defaultButton();
        (answer ? answer : box->buttons().first())->click();
    });
}

TEST(Screenshots, TextImport)
{
    if (qEnvironmentVariableIsEmpty("KARUTEN_SCREENSHOT_DIR"))
        GTEST_SKIP() << "KARUTEN_SCREENSHOT_DIR is not set";
    entryfixture::Grade g(2, 4);
    g.numberAllSlots();
    g.addStudent(1, 0, "山田　太郎", {80});
    g.writeFile();
    ScoreEntry entry(g.session, g.prompter);
    entry.prepare();
    entry.openGrade(ScoreEntry::OpenMoment::Creation);

    PickingPrompter prompter;
    prompter.path = g.dir.path(u"1学期 中間.txt"_qs);
    g.dir.write(u"1学期 中間.txt"_qs,
                u"101,男,山田　太郎,やまだ　たろう,80,72,欠,,90,,,,\r\n"
                u"102,女,鈴木　花子,すずき　はなこ,８５,7O,64,88,91,,,,\r\n"
                u"305,男,佐藤　一郎,さとう　いちろう,70,,,,,,,,\r\n"_qs.toUtf8());
    g.session.TextImportColumns = u"0000111111111"_qs;

    TextImportDialog dialog(g.session, prompter, entry.grid());
    whenModal<TextImportDialog>([](TextImportDialog *shown) {
        QTest::qWait(200);
        EXPECT_TRUE(save(shown, u"text-import-dialog"_qs));
        snapNextBox(u"text-import-refused"_qs);
        shown->findChild<QPushButton *>(u"readButton"_qs)->click();
        shown->reject();
    });
    dialog.exec();

    TextExportDialog exportDialog(g.session, prompter);
    exportDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&exportDialog));
    QTest::qWait(200);
    EXPECT_TRUE(save(&exportDialog, u"text-export-dialog"_qs));
    exportDialog.hide();

    g.session.TestLock[1] = "lock";
    snapNextBox(u"text-import-locked"_qs);
    EXPECT_FALSE(textimport::mayImport(entry, g.session, prompter));
}

} // namespace
