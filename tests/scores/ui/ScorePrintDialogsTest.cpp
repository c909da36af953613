// The confirmation print's class choice and the raw-score print dialog: their controls,
// print.dat section, range rules and colours, and the buttons of the score entry form
// that open them.
#include "data/YearFiles.h"
#include "platform/ProfileFile.h"
#include "printing/PrintProgress.h"
#include "printing/RecordingTarget.h"
#include "printing/ui/PagePreviewDialog.h"
#include "printing/ui/PrintOutput.h"
#include "reports/ConfirmationPrint.h"
#include "reports/ReportSettings.h"
#include "scores/ConfirmationRows.h"
#include "scores/GridModel.h"
#include "scores/ScoreEntryFixture.h"
#include "scores/ui/ConfirmationPrintDialog.h"
#include "scores/ui/RawScorePrintDialog.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using entryfixture::Grade;

namespace {

struct Slips : Grade
{
    // Five students in slots 1, 2, 5, 6 and 9, with nine scores each. The third score is -1, an
    // absence.
    Slips()
    {
        numberAllSlots();
        for (int slot : {1, 2, 5, 6, 9})
            addStudent(slot, slot % 2, "生徒", {60 + slot, 50, -1, 70, 80, 90, 70, 60, 50});
        writeFile();
        // Creates the year and grade folder under DataPath before any dialog runs.
        QDir().mkpath(session.DataPath + QStringLiteral("2007年/1年"));
    }
    // The print.dat path that the dialogs read from and write to.
    QString printDat() const { return ReportSettingsPath(session); }
};

TEST(ConfirmationPrintDialog, OneTickedBoxPerClassInColumnsOfFive)
{
    ConfirmationPrintDialog dialog(7);
    ASSERT_EQ(dialog.classBoxes.size(), 7);
    EXPECT_EQ(dialog.classBoxes[0]->text(), QStringLiteral("1組"));
    // Class boxes fill columns of five, so class 6 starts a second column 45 px to the right at
    // the same height.
    EXPECT_EQ(dialog.classBoxes[0]->pos(), QPoint(30, 23));
    EXPECT_EQ(dialog.classBoxes[5]->pos(), QPoint(75, 23)) << "class 6 starts the second column";
    // Every class starts ticked. Unticking class 2 removes only that class from the list.
    EXPECT_EQ(dialog.chosenClasses(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    dialog.classBoxes[1]->setChecked(false);
    EXPECT_EQ(dialog.chosenClasses(), (std::vector<int>{1, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(dialog.printButton->isDefault());
}

TEST(ConfirmationPrintDialog, OpensFromTheConfirmationButtonAndCancelPrintsNothing)
{
    Slips g;
    WriteSheetData(g.session, g.prompter);
    ScoreEntryWindow form(g.session, g.prompter);
    form.show();
    bool seen = false;
    // onModal registers the handler before the click, which blocks until the modal dialog is
    // closed. The fixture's three classes must give three boxes.
    onModal<ConfirmationPrintDialog>([&](ConfirmationPrintDialog *dialog) {
        seen = dialog->classBoxes.size() == 3;
        dialog->cancelButton->click();
    });
    form.findChild<QToolButton *>(QStringLiteral("confirmationButton"))->click();
    EXPECT_TRUE(seen);
}

TEST(RawScorePrintDialog, ControlsComeFromPrintDatAndEveryKeyIsWrittenOnClose)
{
    Slips g;
    ProfileFile file;
    // Writes values into both print.dat sections before the dialog is built, so the controls can
    // be seen to come from the file.
    file.writeInt(QStringLiteral("素点印刷"), QStringLiteral("順位印刷"), 1);
    file.writeInt(QStringLiteral("素点印刷"), QStringLiteral("Score Xmergin"), -3);
    file.writeString(QStringLiteral("素点印刷"), QStringLiteral("用紙"), QStringLiteral("A4"));
    file.writeInt(QStringLiteral("素点印刷"), QStringLiteral("保護者名"), 2);
    file.writeInt(QStringLiteral("印刷"), QStringLiteral("印刷部数"), 4);
    ASSERT_TRUE(file.save(g.printDat()));

    RawScorePrintDialog dialog(g.session, g.prompter);
    EXPECT_EQ(dialog.rankChoice->checkedId(), 1);
    EXPECT_EQ(dialog.scoreRightBox->value(), -3);
    EXPECT_EQ(dialog.paperChoice->checkedId(), 1);
    EXPECT_EQ(dialog.reverseChoice->checkedId(), 0) << "reverse order by default";
    EXPECT_TRUE(dialog.allButton->isChecked());

    dialog.nameDownBox->setValue(7);
    // Replaces the colour dialog with a fixed answer. QColor(1, 2, 3) is stored as 0x030201, with
    // red in the low byte.
    dialog.setColorChooser([](const QColor &) { return std::optional<QColor>(QColor(1, 2, 3)); });
    dialog.scoreSwatch->click();
    dialog.closeButton->click();

    ProfileFile saved;
    ASSERT_TRUE(saved.load(g.printDat()));
    const QString section = QStringLiteral("素点印刷");
    EXPECT_EQ(saved.readInt(section, QStringLiteral("Name Ymergin"), 0), 7);
    EXPECT_EQ(saved.readInt(section, QStringLiteral("得点色"), 0), 0x030201);
    // Keys the dialog did not change keep their values, and keys missing from the file are written
    // with their defaults on close.
    EXPECT_EQ(saved.readInt(section, QStringLiteral("保護者名"), 0), 2) << "kept unchanged";
    EXPECT_EQ(saved.readInt(section, QStringLiteral("逆順印刷"), -1), 0);
    EXPECT_EQ(saved.readInt(section, QStringLiteral("氏名色"), -1), 0);
    EXPECT_EQ(saved.readInt(QStringLiteral("印刷"), QStringLiteral("印刷部数"), 0), 4);
}

TEST(RawScorePrintDialog, DefaultColoursAndRangeRules)
{
    Slips g;
    RawScorePrintDialog dialog(g.session, g.prompter);
    dialog.setColorChooser([](const QColor &) { return std::optional<QColor>(Qt::yellow); });
    dialog.nameSwatch->click();
    EXPECT_EQ(dialog.settingsFromControls().nameColor, QColor(Qt::yellow));
    // The defaults button resets every setting to a default-built RawScoreSlipSettings.
    dialog.defaultColorsButton->click();
    EXPECT_EQ(dialog.settingsFromControls(), RawScoreSlipSettings{});

    // Choosing a "from" class after the "to" class moves "to" along and ticks 範囲指定.
    dialog.fromClassBox->setCurrentIndex(2);
    // Emitting activated as a user choice would. A from class after the to class pushes to along
    // and ticks the range button.
    emit dialog.fromClassBox->activated(2);
    EXPECT_TRUE(dialog.rangeButton->isChecked());
    EXPECT_EQ(dialog.toClassBox->currentIndex(), 2);
    dialog.fromNumberBox->setValue(4);
    dialog.toNumberBox->setValue(2);
    emit dialog.toNumberBox->editingFinished();
    // Within one class, a to number below the from number pulls from down to it: from 4 and to 2
    // leave both at 2.
    EXPECT_EQ(dialog.fromNumberBox->value(), 2) << "equal classes: from takes the lower to number";
    dialog.toClassBox->setCurrentIndex(0);
    // Moving to back before from pulls from back with it.
    emit dialog.toClassBox->activated(0);
    EXPECT_EQ(dialog.fromClassBox->currentIndex(), 0);
}

TEST(RawScorePrintDialog, PrintsTheRangeOfTheControls)
{
    Slips g;
    RawScorePrintDialog dialog(g.session, g.prompter);
    // Forward order, and a range from the first number of the second class to the first number of
    // the third.
    dialog.reverseChoice->button(1)->setChecked(true); // forward
    dialog.rangeButton->setChecked(true);
    dialog.fromClassBox->setCurrentIndex(1);
    dialog.toClassBox->setCurrentIndex(2);
    dialog.fromNumberBox->setValue(1);
    dialog.toNumberBox->setValue(1);
    // The recording target counts pages without a printer, and NoProgress reports nothing.
    printing::RecordingTarget target;
    printing::NoProgress progress;
    ASSERT_TRUE(dialog.printTo(target, progress));
    EXPECT_EQ(target.pageCount(), 3) << "slots 5, 6 and 9: 201 to 301";
}

TEST(RawScorePrintDialog, OpensFromTheStudentSheetsButton)
{
    Slips g;
    WriteSheetData(g.session, g.prompter);
    ScoreEntryWindow form(g.session, g.prompter);
    form.show();
    QString title;
    onModal<RawScorePrintDialog>([&](RawScorePrintDialog *dialog) {
        title = dialog->windowTitle();
        dialog->closeButton->click();
    });
    form.findChild<QToolButton *>(QStringLiteral("studentSheetsButton"))->click();
    EXPECT_EQ(title, QStringLiteral("素点印刷 設定"));
    EXPECT_TRUE(QFile::exists(g.printDat())) << "closing keeps the settings";
}

TEST(RawScorePrintDialog, RangeIsTickedOnlyByARealChange)
{
    Slips g;
    RawScorePrintDialog dialog(g.session, g.prompter);
    // Tabbing through the number boxes and picking the class shown again change nothing.
    emit dialog.fromNumberBox->editingFinished();
    emit dialog.toNumberBox->editingFinished();
    emit dialog.fromClassBox->activated(dialog.fromClassBox->currentIndex());
    emit dialog.toClassBox->activated(dialog.toClassBox->currentIndex());
    EXPECT_TRUE(dialog.allButton->isChecked());
    // Picks a number that differs from the current one, so that the edit is a real change.
    dialog.toNumberBox->setValue(dialog.toNumberBox->value() == 7 ? 8 : 7);
    emit dialog.toNumberBox->editingFinished();
    EXPECT_TRUE(dialog.rangeButton->isChecked());
}

TEST(RawScorePrintDialog, PdfAsksOnceProposesItsOwnNameAndNamesTheFile)
{
    Slips g;
    RawScorePrintDialog dialog(g.session, g.prompter);
    const QString first = QDir(g.session.DataPath).filePath(u"slips1.pdf"_qs);
    const QString second = QDir(g.session.DataPath).filePath(u"slips2.pdf"_qs);
    // Each PDF click takes the next queued path from the scripted prompter.
    g.prompter.paths.enqueue(first);
    dialog.pdfButton->click();
    g.prompter.paths.enqueue(second);
    dialog.pdfButton->click();
    // Each save asks for its file, proposing this print's name, never the last file.
    ASSERT_EQ(g.prompter.saveFolders.size(), 2);
    // The proposed name is built from this print, whichever file was saved before.
    for (const QString &proposed : g.prompter.saveFolders)
        EXPECT_TRUE(proposed.endsWith(u"年_1年_個表.pdf"_qs) || proposed.contains(u"_個表.pdf"_qs))
            << proposed.toStdString();
    EXPECT_EQ(g.prompter.messages,
              (QStringList{printing::PdfSavedMessage(first), printing::PdfSavedMessage(second)}))
        << "no paper message for a file";
    EXPECT_TRUE(QFile(first).exists());
    EXPECT_TRUE(QFile(second).exists());
}

TEST(RawScorePrintDialog, PreviewShowsOnePagePerStudent)
{
    Slips g;
    RawScorePrintDialog dialog(g.session, g.prompter);
    int pages = -1;
    // The preview must hold one page per student, five here. The screenshot is taken only when
    // KARUTEN_SHOTS names a folder.
    onModal<printing::PagePreviewDialog>([&](printing::PagePreviewDialog *preview) {
        pages = preview->pageCount();
        const QString folder = qEnvironmentVariable("KARUTEN_SHOTS");
        if (!folder.isEmpty())
            preview->grab().save(QDir(folder).filePath(u"slips_preview.png"_qs));
        preview->reject();
    });
    dialog.previewButton->click();
    EXPECT_EQ(pages, 5);
    EXPECT_TRUE(g.prompter.messages.isEmpty()) << g.prompter.transcript().toStdString();
}

TEST(ConfirmationPrintDialog, PdfAsksOnceAndNamesTheFile)
{
    Slips g;
    const QString path = QDir(g.session.DataPath).filePath(u"check.pdf"_qs);
    g.prompter.paths.enqueue(path);
    // Prints classes 1 and 2 to PDF with no parent window, using the grid built from the sheet.
    RunConfirmationPrint(nullptr, g.session, g.prompter,
                         ConfirmationGridFromSheet(g.session, false), {1, 2},
                         ConfirmationPrintDialog::Way::Pdf);
    ASSERT_EQ(g.prompter.saveFolders.size(), 1);
    EXPECT_TRUE(g.prompter.saveFolders[0].endsWith(u"_確認.pdf"_qs))
        << g.prompter.saveFolders[0].toStdString();
    EXPECT_EQ(g.prompter.messages, QStringList{printing::PdfSavedMessage(path)});
    EXPECT_TRUE(QFile(path).exists());
}

} // namespace
