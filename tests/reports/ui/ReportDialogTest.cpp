// The report dialog opened from the score entry form's 集計表 button, driven while it is
// shown modally: settings kept in print.dat, the level table, printing to a recording
// target, the preview and the PDF file.
#include "reports/ui/ReportDialog.h"
#include "data/YearFiles.h"
#include "platform/Cp932.h"
#include "printing/RecordingTarget.h"
#include "printing/ui/PagePreviewDialog.h"
#include "printing/ui/PrintOutput.h"
#include "printing/ui/PrintProgressDialog.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterTarget.h"
#include "reports/ReportRun.h"
#include "scores/ScoreEntryFixture.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "support/ModalDriver.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using entryfixture::Grade;

namespace {

// Screenshots for a person to look at, when KARUTEN_SHOTS names a folder.
void shoot(QWidget *widget, const QString &name)
{
    // With the variable unset or empty, nothing is saved; otherwise the file is name.png in that
    // folder.
    const QString folder = qEnvironmentVariable("KARUTEN_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Three classes of four slots with full scores; slot 3 is empty.
struct Form : Grade
{
    // Held by pointer so that the window is built only after the constructor body has written the
    // grade's files.
    std::unique_ptr<ScoreEntryWindow> form;

    Form()
    {
        numberAllSlots();
        // Each student's scores vary with the slot in the first three subjects, e.g. slot 5 gets
        // 65, 55, 65, then the fixed 65, 55, 50, 60, 70, 80.
        for (int slot : {1, 2, 4, 5, 6, 7, 9, 10, 11, 12})
            addStudent(slot, slot % 2, "生徒",
                       {60 + slot, 50 + slot, 70 - slot, 65, 55, 50, 60, 70, 80});
        // The first test's name, stored as CP932 bytes; the cover title checked in the first test
        // carries it.
        session.TestName[1] = cp932::bytesOf("１学期中間");
        writeFile();
        WriteSheetData(session, prompter);
        form = std::make_unique<ScoreEntryWindow>(session, prompter);
        form->show();
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Opens the dialog from 集計表 and runs `act` on it; the dialog is closed after.
    void withDialog(std::function<void(ReportDialog *)> act)
    {
        // Set only inside the handler, so the check after the click fails if the dialog never came
        // up modally.
        bool ran = false;
        onModal<ReportDialog>([&](ReportDialog *dialog) {
            act(dialog);
            ran = true;
            // Closing ends the modal run so the button click returns; if the choices changed,
            // closing asks to save them, so a test that changes them queues the answer beforehand.
            dialog->closeButton->click();
        });
        form->findChild<QToolButton *>(QStringLiteral("reportsButton"))->click();
        EXPECT_TRUE(ran);
    }
};

// Clears every report box, then checks the listed ones, each box found by the report's enum value
// used as an index.
void chooseOnly(ReportDialog *d, std::initializer_list<ReportKind> reports)
{
    for (QCheckBox *box : d->reportBoxes)
        box->setChecked(false);
    for (ReportKind r : reports)
        d->reportBoxes[static_cast<size_t>(r)]->setChecked(true);
}

// Classes are numbered from 1, so class c is box c − 1; an empty list leaves no class chosen. The
// dialog is left on the settings tab.
void chooseClasses(ReportDialog *d, std::initializer_list<int> classes)
{
    d->pages->setCurrentIndex(ReportDialog::ClassesTab);
    for (QCheckBox *box : d->classBoxes)
        box->setChecked(false);
    for (int c : classes)
        d->classBoxes[static_cast<size_t>(c - 1)]->setChecked(true);
    d->pages->setCurrentIndex(ReportDialog::SettingsTab);
}

TEST(ReportDialog, SavedChoicesComeBackWhenReopened)
{
    Form f;
    f.withDialog([](ReportDialog *d) {
        EXPECT_EQ(d->windowTitle(), u"成績一覧表　印刷"_qs);
        EXPECT_EQ(d->coverTitleEdit->text(), u"第１学年　１学期中間考査"_qs);
        EXPECT_EQ(d->classBoxes.size(), 3u);
        chooseOnly(d, {ReportKind::GradeList, ReportKind::DeviationList});
        chooseClasses(d, {1, 3});
        EXPECT_EQ(d->classesLabel->text(), u"１，３ 組"_qs);
        d->copiesBox->setValue(4);
        d->schoolEdit->setText(u"第一"_qs);
        d->pages->setCurrentIndex(ReportDialog::LevelsTab);
        d->levelCountBox->setValue(3);
        // With three levels, the even split gives bounds 33, 66 and 100, as the reopened dialog
        // shows below.
        d->evenSplitButton->click();
        d->saveButton->click();
    });
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.transcript().toStdString();
    EXPECT_EQ(f.session.LevelCount, 3);

    f.withDialog([](ReportDialog *d) {
        const ReportSettings s = d->collectSettings();
        // Only the two reports chosen above are set, at their enum positions in the seven-entry
        // array.
        const std::array<bool, 7> reports = {false, true, true, false, false, false, false};
        EXPECT_EQ(s.reportChosen, reports);
        // classChosen is indexed by class number, so classes 1 and 3 are slots 1 and 3.
        EXPECT_TRUE(s.classChosen[1]);
        EXPECT_FALSE(s.classChosen[2]);
        EXPECT_TRUE(s.classChosen[3]);
        EXPECT_EQ(d->classesLabel->text(), u"１，３ 組"_qs);
        EXPECT_EQ(s.copies, 4);
        EXPECT_EQ(s.schoolName, u"第一"_qs);
        EXPECT_EQ(d->collectLevelTable().bounds, (std::vector<int>{33, 66, 100}));
        // 全クラス turns every box to the opposite of the first one.
        d->pages->setCurrentIndex(ReportDialog::ClassesTab);
        // Class 1 was chosen, so every box, class 1 included, ends unchecked.
        d->allClassesButton->click();
        for (QCheckBox *box : d->classBoxes)
            EXPECT_FALSE(box->isChecked());
    });
}

TEST(ReportDialog, LevelTableTypingAndTheRefusalToLeaveIt)
{
    Form f;
    f.withDialog([&f](ReportDialog *d) {
        d->pages->setCurrentIndex(ReportDialog::LevelsTab);
        // Four levels give four rows; the last is labelled Ｄ and its bound is 100.
        d->levelCountBox->setValue(4);
        EXPECT_EQ(d->levelGrid->rowCount(), 4);
        EXPECT_EQ(d->levelGrid->item(3, 0)->text(), u"Ｄ"_qs);
        EXPECT_EQ(d->levelGrid->item(3, 1)->text(), u"100"_qs);
        const auto type = [d](int row, const char *keys) {
            d->levelGrid->setCurrentCell(row, 1);
            QTest::keyClicks(d->levelGrid, QString::fromLatin1(keys));
        };
        // Typing 150 leaves the cell at 100, so a bound above 100 is not kept.
        type(0, "150");
        EXPECT_EQ(d->levelGrid->item(0, 1)->text(), u"100"_qs);
        // The bounds become 10, 20, 20, 100; the two equal bounds are what the next tab change
        // refuses.
        type(0, "10");
        type(1, "20");
        type(2, "20");
        shoot(d, u"report_tab6_levels"_qs);
        // Leaving the tab is refused: the levels tab stays current, the order message is shown and
        // one beep sounds.
        d->pages->setCurrentIndex(ReportDialog::SettingsTab);
        EXPECT_EQ(d->pages->currentIndex(), ReportDialog::LevelsTab);
        EXPECT_EQ(f.prompter.messages, QStringList{LevelTableOrderMessage()});
        EXPECT_EQ(f.prompter.beeps, 1);
        // With 10, 20, 30, 100 the bounds rise strictly, so this time the tab change goes through.
        type(2, "30");
        d->pages->setCurrentIndex(ReportDialog::SettingsTab);
        EXPECT_EQ(d->pages->currentIndex(), ReportDialog::SettingsTab);
        // Delete empties the cell, which counts as 0.
        d->levelGrid->setCurrentCell(1, 1);
        QTest::keyClick(d->levelGrid, Qt::Key_Delete);
        // collectLevelTable hands back the 0 without refusing, since no tab change takes place
        // here.
        EXPECT_EQ(d->collectLevelTable().bounds, (std::vector<int>{10, 0, 30, 100}));
        // The even split replaces whatever was typed: 100 ÷ 4 gives 25, 50, 75, 100.
        d->evenSplitButton->click();
        EXPECT_EQ(d->collectLevelTable().bounds, (std::vector<int>{25, 50, 75, 100}));
    });
}

// Notes, as each document begins, what the dialog shows meanwhile.
struct WatchingTarget : printing::RecordingTarget
{
    // Must be set before a print starts, because an empty std::function throws when it is called.
    std::function<void()> onBegin;
    bool beginDocument(const QString &title) override
    {
        // Called before the base class begins the document, so it sees the dialog as it stands at
        // the start of each document.
        onBegin();
        return RecordingTarget::beginDocument(title);
    }
};

TEST(ReportDialog, PrintsTheChosenReportsToTheTarget)
{
    Form f;
    WatchingTarget target;
    QStringList statusWhilePrinting;
    bool buttonsEnabledWhilePrinting = false;
    f.withDialog([&](ReportDialog *d) {
        target.onBegin = [&] {
            statusWhilePrinting << d->statusLabel->text();
            // ORed over every document begin, so the flag stays false only if all five buttons
            // were disabled each time.
            for (QPushButton *b : {d->printButton, d->saveButton, d->closeButton,
                                   d->printerSetupButton, d->previewButton})
                buttonsEnabledWhilePrinting = buttonsEnabledWhilePrinting || b->isEnabled();
        };
        // From here on, the print button draws to the recording target instead of a printer.
        d->setPrintTarget(&target);
        chooseOnly(d, {ReportKind::Cover, ReportKind::GradeList, ReportKind::DeviationList});
        chooseClasses(d, {1, 2});
        d->copiesBox->setValue(2);
        for (int tab = 0; tab < d->pages->count(); ++tab) {
            d->pages->setCurrentIndex(tab);
            shoot(d, QStringLiteral("report_tab%1").arg(tab + 1));
        }
        d->pages->setCurrentIndex(ReportDialog::SettingsTab);
        d->printButton->click();
        // After the run the buttons are enabled again and the status line is emptied.
        EXPECT_TRUE(d->printButton->isEnabled());
        EXPECT_TRUE(d->statusLabel->text().isEmpty());
    });
    // Three reports in each of two copies make six documents.
    EXPECT_EQ(target.documentCount(), 6);
    const auto newPages = target.callsOfKind(printing::RecordedCall::Kind::NewPage).size();
    // Each document's first page needs no newPage call, so pages = documents + newPage calls: a
    // copy has 1 cover page, 2 grade-list pages and 2 deviation-list pages, i.e. 5, and two copies
    // make 10, so there are 4 newPage calls.
    EXPECT_EQ(target.documentCount() + newPages, 2 * (1 + 2 + 2));
    EXPECT_EQ(f.prompter.messages, QStringList{A4PaperMessage()});
    EXPECT_TRUE(f.prompter.statuses.contains(StatisticsStatus()));
    EXPECT_TRUE(f.prompter.statuses.contains(u"　成績一覧表を印刷しています。"_qs));
    EXPECT_FALSE(buttonsEnabledWhilePrinting);
    // One status is recorded per document; within a copy the cover comes first, then the grade
    // list.
    ASSERT_EQ(statusWhilePrinting.size(), 6);
    EXPECT_EQ(statusWhilePrinting[0], u"　配布用の表紙を印刷します。"_qs);
    EXPECT_EQ(statusWhilePrinting[1], u"　成績一覧表を印刷しています。"_qs);
}

// 中止 while the second page of a class list is drawn: the third is never begun.
TEST(ReportDialog, AbortStopsTheRunBetweenPages)
{
    // Counts the page in the base class first, then clicks 中止 on the progress window when the
    // second page begins; dialog must be set before printing.
    struct AbortingTarget : printing::RecordingTarget
    {
        ReportDialog *dialog = nullptr;
        bool newPage() override
        {
            RecordingTarget::newPage();
            if (pageCount() == 2)
                dialog->findChild<printing::PrintProgressDialog *>()->abortButton->click();
            return true;
        }
    };
    Form f;
    AbortingTarget target;
    f.withDialog([&](ReportDialog *d) {
        target.dialog = d;
        d->setPrintTarget(&target);
        chooseOnly(d, {ReportKind::GradeList});
        chooseClasses(d, {1, 2, 3});
        d->printButton->click();
        EXPECT_TRUE(d->printButton->isEnabled());
    });
    // Two pages in one document: the run stopped before the third page of the three-class list.
    EXPECT_EQ(target.pageCount(), 2);
    EXPECT_EQ(target.documentCount(), 1);
    EXPECT_EQ(f.prompter.messages, (QStringList{A4PaperMessage(), RunStoppedMessage()}));
}

TEST(ReportDialog, PreviewShowsEveryPageOfTheSetOnItsOwnPaper)
{
    Form f;
    int previewPages = -1;
    std::vector<QSize> pageSizes;
    f.withDialog([&](ReportDialog *d) {
        chooseOnly(d, {ReportKind::StudentSheets, ReportKind::Cover, ReportKind::GradeList,
                       ReportKind::DeviationList});
        chooseClasses(d, {1, 2, 3});
        d->copiesBox->setValue(3); // the preview shows one copy
        onModal<printing::PagePreviewDialog>([&](printing::PagePreviewDialog *preview) {
            // Eight pages: the B5 sheet, the cover, and three classes each for the grade list and
            // the deviation list, with only one copy despite the three set above.
            previewPages = preview->pageCount();
            // Pages are numbered from 1 here, as the "3 / n ページ" label shows.
            preview->showPage(3);
            EXPECT_EQ(preview->currentPage(), 3);
            EXPECT_EQ(preview->pageLabel->text(),
                      QStringLiteral("3 / %1 ページ").arg(previewPages));
            // Zoomed out at the start: the B5 sheet above the A4 cover, each at its size.
            for (int i = 0; i < 4; ++i)
                preview->zoomOutButton->click();
            preview->showPage(1);
            EXPECT_EQ(preview->currentPage(), 1);
            shoot(preview, u"report_preview"_qs);
            preview->reject();
        });
        d->previewButton->click();
    });
    // The B5 sheet first, then the cover and one page per class of each list.
    EXPECT_EQ(previewPages, 1 + 1 + 3 + 3);
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.transcript().toStdString();
}

// Notes every page preview that comes up, however briefly.
class PreviewWatch : public QObject
{
public:
    int shown = 0;
    // Counts the Show events of any page preview; returning false lets every event through
    // unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<printing::PagePreviewDialog *>(watched))
            ++shown;
        return false;
    }
};

// A run that stops before its first page (no class chosen) shows no preview at all,
// only the message.
TEST(ReportDialog, PreviewOfARunThatStopsShowsNothing)
{
    Form f;
    PreviewWatch watch;
    // Installed on the application, so a preview made and shown inside the click below is seen
    // even if it closes at once.
    QApplication::instance()->installEventFilter(&watch);
    // Closed by hand only if one came up and stayed.
    QTimer handClose;
    handClose.setSingleShot(true);
    // If a preview comes up and stays modal, it is closed after 20 seconds so the test cannot hang
    // on it.
    QObject::connect(&handClose, &QTimer::timeout, [] {
        if (auto *preview =
                qobject_cast<printing::PagePreviewDialog *>(QApplication::activeModalWidget()))
            preview->reject();
    });
    f.withDialog([&](ReportDialog *d) {
        chooseOnly(d, {ReportKind::GradeList});
        chooseClasses(d, {});
        handClose.start(20000);
        d->previewButton->click();
        handClose.stop();
    });
    // Removed before watch goes out of scope, so the application keeps no filter that points at a
    // destroyed object.
    QApplication::instance()->removeEventFilter(&watch);
    EXPECT_EQ(watch.shown, 0);
    EXPECT_EQ(f.prompter.messages,
              QStringList{u"印刷するクラスを「クラス別指定」で選んでください。"_qs});
}

TEST(ReportDialog, SavesTheSetAsOnePdf)
{
    Form f;
    const QString path = f.dir.slashed() + u"set"_qs;
    f.prompter.paths.enqueue(path);
    f.withDialog([&](ReportDialog *d) {
        chooseOnly(d, {ReportKind::Cover, ReportKind::GradeList});
        chooseClasses(d, {2, 3});
        d->pdfButton->click();
    });
    QFile pdf(path + u".pdf"_qs);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // \b keeps the /Type /Pages tree nodes out of the count; three pages are the cover plus one
    // grade-list page for each of classes 2 and 3.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(u"/Type /Page\\b"_qs)), 3);
    // Asked once, with the name of this print proposed, and told where it went.
    EXPECT_EQ(f.prompter.saveFolders.size(), 1);
    EXPECT_TRUE(f.prompter.saveFolders.value(0).endsWith(u"_成績一覧表.pdf"_qs))
        << f.prompter.saveFolders.value(0).toStdString();
    EXPECT_EQ(f.prompter.messages, QStringList{printing::PdfSavedMessage(path + u".pdf"_qs)});
}

TEST(ReportDialog, PrintOffersThePagesOfOneCopyOrWithoutAPrinterOneFile)
{
    Form f;
    // The cover and two classes' grade list: three pages a copy.
    const auto choose = [](ReportDialog *d) {
        chooseOnly(d, {ReportKind::Cover, ReportKind::GradeList});
        chooseClasses(d, {2, 3});
        d->copiesBox->setValue(2);
    };
    // Which branch runs depends on whether the machine has a printer, so only one half is checked
    // on a given machine.
    if (!printing::CurrentPrinter().hasPrinter()) {
        // The question every print asks, then one file dialog and one copy in the file.
        const QString path = f.dir.slashed() + u"set.pdf"_qs;
        // The queued Yes answers the no-printer question, and the path answers the file dialog
        // that follows.
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        f.prompter.paths.enqueue(path);
        f.withDialog([&](ReportDialog *d) {
            choose(d);
            d->printButton->click();
        });
        EXPECT_EQ(f.prompter.questions.value(0), printing::NoPrinterQuestion());
        EXPECT_EQ(f.prompter.questions.count(printing::NoPrinterQuestion()), 1);
        EXPECT_EQ(f.prompter.saveFolders.size(), 1);
        EXPECT_EQ(f.prompter.messages, QStringList{printing::PdfSavedMessage(path)});
        // Three pages, though two copies were set: the file holds one copy. The path already ends
        // in .pdf, and no second .pdf is added.
        EXPECT_EQ(QString::fromLatin1(f.dir.read(u"set.pdf"_qs))
                      .count(QRegularExpression(u"/Type /Page\\b"_qs)),
                  3);
        return;
    }
    // With a printer: the print dialog offers the preview's pages and the set's copies;
    // cancelled, nothing prints and the printer is left at one copy.
    int last = 0;
    int copies = 0;
    bool all = false;
    f.withDialog([&](ReportDialog *d) {
        choose(d);
        whenModal<QPrintDialog>([&](QPrintDialog *dialog) {
            last = dialog->maxPage();
            all = dialog->printRange() == QAbstractPrintDialog::AllPages;
            copies = dialog->printer()->copyCount();
            // Rejecting cancels the print, so nothing is drawn and no message follows.
            dialog->reject();
        });
        d->printButton->click();
        EXPECT_EQ(d->copiesBox->value(), 2);
    });
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(all);
    EXPECT_EQ(copies, 2);
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.transcript().toStdString();
    // The copy count of 2 offered in the dialog is not left on the printer once the print is
    // cancelled.
    EXPECT_EQ(printing::CurrentPrinter().copies(), 1);
}

TEST(ReportDialog, ClosingWithChangedChoicesAsksToSaveThem)
{
    Form f;
    // Unchanged: no question.
    f.withDialog([](ReportDialog *) {});
    // The empty action changes nothing, so closing asks no question.
    EXPECT_TRUE(f.prompter.questions.isEmpty());

    // Changed and kept with はい: the next opening shows them.
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    // Closing this dialog asks the question, and the queued Yes saves both changes.
    f.withDialog([](ReportDialog *d) {
        d->schoolEdit->setText(u"第二"_qs);
        chooseClasses(d, {2});
    });
    EXPECT_EQ(f.prompter.questions, QStringList{ReportDialog::SaveChangesQuestion()});
    f.prompter.questions.clear();
    // No answers the question raised when the next dialog closes, so 第三 is not kept.
    f.prompter.answers.enqueue(Prompter::Answer::No);
    f.withDialog([](ReportDialog *d) {
        EXPECT_EQ(d->schoolEdit->text(), u"第二"_qs);
        EXPECT_EQ(d->classesLabel->text(), u"２ 組"_qs);
        d->schoolEdit->setText(u"第三"_qs);
    });
    // Changed and dropped with いいえ.
    EXPECT_EQ(f.prompter.questions, QStringList{ReportDialog::SaveChangesQuestion()});
    // Reopened, the dialog still shows the saved 第二; with nothing changed, no answer is needed.
    f.withDialog([](ReportDialog *d) { EXPECT_EQ(d->schoolEdit->text(), u"第二"_qs); });
}

TEST(ReportDialog, TwentyClassesInHalfWidthDigitsShrunkToFit)
{
    TempDir dir;
    Session session;
    session.DataPath = dir.slashed();
    session.EditYear = 2025;
    session.ClassCount = {0, 20, 1, 1};
    ScriptedPrompter prompter;
    ReportDialog dialog(session, prompter, u"期末"_qs);
    // Built directly, without a score entry form, so the dialog reads only the session set above.
    ASSERT_EQ(dialog.classBoxes.size(), 20u);
    // Class 11 sits in the third column, first row.
    EXPECT_EQ(dialog.classBoxes[10]->geometry().topLeft(), QPoint(15 + 2 * 55, 18));
    // A grade whose print.dat chooses no class starts with every class.
    const QString text = u"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20 組"_qs;
    EXPECT_EQ(dialog.classesLabel->text(), text);
    // 52 characters: 160 ÷ 52 × 2 + 1 pixels.
    ASSERT_EQ(text.size(), 52);
    // Integer division: 160 ÷ 52 = 3, × 2 = 6, + 1 = 7.
    EXPECT_EQ(dialog.classesLabel->font().pixelSize(), 7);
}

} // namespace
