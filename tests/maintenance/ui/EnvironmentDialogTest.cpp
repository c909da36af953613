// The environment dialog's own buttons: restore from the generation list, and the
// password buttons' states; its keyboard order and the folder chooser it opens.
#include "maintenance/ui/EnvironmentDialog.h"
#include "data/SchoolYear.h"
#include "data/Session.h"
#include "maintenance/Backup.h"
#include "maintenance/ui/FolderChooser.h"
#include "maintenance/ui/RestoreDialog.h"
#include "platform/ScriptedPrompter.h"
#include "support/ModalDriver.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Fixed time put on one backup file so that its date column can be checked exactly.
const QDateTime Saved(QDate(2007, 7, 20), QTime(16, 5, 9));

// Append mode opens the file without truncating it, so its contents survive; a failed ASSERT
// leaves only this helper, and the test carries on.
void setTime(const QString &path, const QDateTime &time)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

TEST(EnvironmentDialog, RestoreListsTheGenerationsWithDatesAndBringsOneBack)
{
    TempDir dir;
    Session session;
    session.ProgramDir = session.DataPath = session.BackPath = dir.slashed();
    session.EditYear = 2007;
    session.LoginSlot = 1; // restore is for registered passwords
    dir.write(QStringLiteral("2007年/1年/2007)1_素点.dat"), "today");
    // Only generations 01 and 03 exist, so the restore list has two rows.
    dir.write(QStringLiteral("カルテンBackUp/01/2007年/1年/2007)1_素点.dat"), "yesterday");
    dir.write(QStringLiteral("カルテンBackUp/03/2007年/1年/2007)1_素点.dat"), "last week");
    // Only generation 03 has a grade-3 file, so restoring it brings back a file the live year
    // lacks.
    dir.write(QStringLiteral("カルテンBackUp/03/2007年/3年/2005)3_素点.dat"), "last week");
    setTime(dir.path(QStringLiteral("カルテンBackUp/03/2007年/1年/2007)1_素点.dat")), Saved);
    ScriptedPrompter prompter;
    // One answer is queued for the single question the restore asks, as the questions count below
    // confirms.
    prompter.answers.enqueue(Prompter::Answer::Ok);

    EnvironmentDialog dialog(session, prompter, false);
    QStringList listed;
    // The lambda drives the restore list: it clicks restore with nothing selected, which must
    // leave the list open, then selects the second row and clicks again.
    whenModal<RestoreDialog>([&](RestoreDialog *list) {
        listed.append(list->yearLabel->text());
        for (int row = 0; row < list->generationList->rowCount(); ++row)
            for (int column = 0; column < 4; ++column)
                listed.append(list->generationList->item(row, column)->text());
        // With no row selected, restore only shows the choose-a-generation message.
        list->generationList->clearSelection();
        QTest::mouseClick(list->restoreButton, Qt::LeftButton);
        EXPECT_TRUE(list->isVisible());
        list->generationList->selectRow(1);
        QTest::mouseClick(list->restoreButton, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.restoreButton, Qt::LeftButton);

    // The label, then each row: generation, and the score file dates of grades 1..3.
    ASSERT_EQ(listed.size(), 9);
    EXPECT_EQ(listed[0], QStringLiteral("2007年"));
    EXPECT_EQ(listed[1], QStringLiteral(" 1"));
    // This date is the file's real write time, so only its presence is checked; the two empty
    // columns are grades with no file in generation 1.
    EXPECT_FALSE(listed[2].isEmpty());
    EXPECT_EQ(listed.mid(3, 2), (QStringList{QString(), QString()}));
    EXPECT_EQ(listed[5], QStringLiteral(" 3"));
    EXPECT_EQ(listed[6], QStringLiteral("2007/07/20 16:05:09"));
    EXPECT_EQ(listed[7], QString());
    // Written during the test, so again only its presence is checked.
    EXPECT_FALSE(listed[8].isEmpty());
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.messages, (QStringList{QStringLiteral("リストアする世代を選んでください。"),
                                              QStringLiteral("リストアが完了しました。")}));
    // Both files now hold generation 3's content, including the grade-3 file that was missing
    // before.
    EXPECT_EQ(dir.read(QStringLiteral("2007年/1年/2007)1_素点.dat")), QByteArray("last week"));
    EXPECT_EQ(dir.read(QStringLiteral("2007年/3年/2005)3_素点.dat")), QByteArray("last week"));
}

TEST(EnvironmentDialog, PasswordButtonsFollowTheStoreWhenOpened)
{
    struct Case
    {
        const char *name;
        int used;
        bool change;
        bool add;
    };
    // Adding is disabled only when all five slots hold a code; changing needs at least one stored
    // code.
    const Case cases[] = {{"none stored", 0, false, true},
                          {"some stored", 2, true, true},
                          {"all five stored", 5, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        // Codes are put into slots 1 to c.used; slot 0 is left as it is.
        for (int slot = 1; slot <= c.used; ++slot)
            session.PassWordCode[static_cast<size_t>(slot)] = 1000 + slot;
        ScriptedPrompter prompter;
        EnvironmentDialog dialog(session, prompter, false);
        EXPECT_EQ(dialog.changePasswordButton->isEnabled(), c.change);
        EXPECT_EQ(dialog.addPasswordButton->isEnabled(), c.add);

        prompter.answers.enqueue(Prompter::Answer::Ok);
        // Deleting every password puts the login back to guest, but the button states set when the
        // dialog was built stay the same.
        QTest::mouseClick(dialog.deleteAllPasswordsButton, Qt::LeftButton);
        EXPECT_EQ(session.LoginCode, GuestCode);
        // Not refreshed while the dialog is open.
        EXPECT_EQ(dialog.addPasswordButton->isEnabled(), c.add);
    }
}

// A teacher who opens the dialog types the data folder first and meets OK and Cancel
// last when tabbing through it.
TEST(EnvironmentDialog, KeyboardStartsInTheDataFolderAndEndsAtOkAndCancel)
{
    Session session;
    session.DataDir = QStringLiteral("data\\");
    ScriptedPrompter prompter;
    EnvironmentDialog dialog(session, prompter, false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    QList<QWidget *> order;
    // Rebuilds the Tab order by walking the focus chain from the dialog and keeping only widgets
    // that take Tab focus, are enabled and are visible within it.
    for (QWidget *w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&dialog))
            order.append(w);
    ASSERT_GE(order.size(), 3);
    EXPECT_EQ(order.first(), dialog.dataFolderEdit);
    EXPECT_EQ(order.mid(order.size() - 2),
              (QList<QWidget *>{dialog.okButton, dialog.cancelButton}));
    EXPECT_EQ(dialog.focusWidget(), dialog.dataFolderEdit);
    // Entering the box selects its text, so typing replaces the folder.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return dialog.dataFolderEdit->selectedText() == QStringLiteral("data\\");
    })) << qPrintable(dialog.dataFolderEdit->selectedText());
}

TEST(EnvironmentDialog, RelativeFolderBoxesShowTheFoldersAsStored)
{
    TempDir dir;
    // Each held value is given to both the data and backup folders, and both boxes must show the
    // same text.
    const struct
    {
        QString held; // as the session holds it after reading the settings
        QString shown;
    } cases[] = {
        {dir.slashed(), QString()}, // first start: no key, the program folder
        {QString(), QString()},     // the program folder as stored
        {QStringLiteral("data\\"), QStringLiteral("data\\")},
        {QStringLiteral("..\\backup\\"), QStringLiteral("..\\backup\\")},
        {dir.path(QStringLiteral("school/")), QStringLiteral("school\\")},
    };
    for (const auto &c : cases) {
        Session session;
        session.ProgramDir = dir.slashed();
        session.DataDir = session.BackDir = c.held;
        ScriptedPrompter prompter;
        EnvironmentDialog dialog(session, prompter, false);
        EXPECT_EQ(dialog.dataFolderEdit->text(), c.shown) << c.held.toStdString();
        EXPECT_EQ(dialog.backupFolderEdit->text(), c.shown) << c.held.toStdString();
    }
}

TEST(FolderChooser, OpensShowingTheFolderOfTheEditBox)
{
    TempDir dir;
    const QString folder = dir.path(QStringLiteral("seiseki/data/2007年"));
    ASSERT_TRUE(QDir().mkpath(folder));
    FolderChooser chooser;
    // The folder is set before the chooser is shown; after it is exposed, the tree's current
    // index, the returned folder and the focus are all checked.
    chooser.setFolder(folder);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));

    QTreeView *tree = chooser.folderTree;
    // The tree's model is expected to be a QFileSystemModel, which filePath needs.
    const auto *model = static_cast<const QFileSystemModel *>(tree->model());
    EXPECT_EQ(model->filePath(tree->currentIndex()), folder);
    EXPECT_EQ(chooser.folder(), folder);
    EXPECT_EQ(chooser.focusWidget(), tree);
    // The chosen folder is in sight, not scrolled away below the root's folders.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())); }));
}

} // namespace
