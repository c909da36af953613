// "素点入力": the score entry form. One grade's students in rows, the nine subjects of
// one test in columns; teachers type two-digit scores, switch tests by tab and grades
// by button. The logic lives in ScoreEntry; this form lays out the controls and wires
// them to it.
#pragma once

#include "scores/ScoreEntry.h"

#include <QDialog>
#include <array>
#include <functional>

struct Session;
class Prompter;
namespace printing {
class PrinterSelection;
}
class ScoreGridView;
class QButtonGroup;
class QComboBox;
class StatusLine;
class QLineEdit;
class QMenu;
class QTabBar;
class QToolBar;
class QToolButton;
class QTimer;

class ScoreEntryWindow : public QDialog
{
    Q_OBJECT
public:
    ScoreEntryWindow(Session &session, Prompter &prompter, QWidget *parent = nullptr);
    ~ScoreEntryWindow() override;

    ScoreEntry &entry() { return m_entry; }
    ScoreGridView *grid() const { return m_grid; }
    // The school-year choice of "開く"; returns true when the teacher chose a year.
    void setSchoolYearChooser(std::function<bool(QWidget *)> chooser);
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus(QMenu *popup);
    QToolBar *buildToolBar();
    QWidget *buildGradeBar();
    QWidget *buildTestBar();
    void addTestShortcuts();
    void stepTest(int step);
    void updateStatus();
    void placeWindow();
    // Other computers' saves into this grade come into the grid (cells not changed
    // here), on a timer and when the window gets the focus.
    void takeOthersScores();
    // Typing is saved by itself after a short quiet time.
    void saveAfterQuiet();

    void showSheet();
    void rebuildTabs();
    void applyTabBehaviour();
    void showGrade();

    void enterBySubject();
    void enterByStudent();
    void chooseUntestedSubjects();
    void editSheetAttributes();
    void printReports();
    void printConfirmation();
    void printRawScores();
    void gradeClick(int grade);
    void switchToTest(int index);
    void openSchoolYear();
    void saveScores();
    void importText();
    void exportText();
    void showHelp();
    void setUpPrinter();
    // The current printer, set to the remembered choice on the form's first use of it.
    printing::PrinterSelection &printer();
    void reloadScores();
    void undoChange();
    void findStudent();
    void findNext();

    Session &m_session;
    Prompter &m_prompter;
    ScoreEntry m_entry;
    ScoreGridView *m_grid = nullptr;
    QTabBar *m_tabs = nullptr;
    QComboBox *m_testList = nullptr;
    StatusLine *m_statusLine = nullptr;
    bool m_statusStale = false; // a key changed what the status line shows
    QToolBar *m_toolBar = nullptr;
    QToolButton *m_vertical = nullptr;
    QToolButton *m_horizontal = nullptr;
    QButtonGroup *m_grades = nullptr;
    QDialog *m_find = nullptr;
    QLineEdit *m_findText = nullptr;
    std::function<bool(QWidget *)> m_chooseSchoolYear;
    QTimer *m_othersTimer = nullptr;
    QTimer *m_quietTimer = nullptr;
    bool m_closed = false;
    bool m_rebuildingTabs = false;
    bool m_printerChosen = false;
};
