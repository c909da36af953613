// "生徒名簿　管理": the roster editor. One grade's slots in rows (class code, status,
// name, reading); teachers type names, mark sexes with the palette, fill class codes,
// name the homeroom teachers, import a text roster and print it per class. The work
// lives in RosterEditor; this form lays out the controls and wires them to it.
#pragma once

#include "roster/ClassChange.h"
#include "roster/RosterEditor.h"
#include "roster/RosterHistory.h"

#include <QDialog>
#include <functional>

struct Session;
class Prompter;
class RosterGridView;
class SexPalette;
class QButtonGroup;
class QMenu;
class QToolBar;
class QToolButton;
class QKeyEvent;
class QLabel;
class QLineEdit;

class RosterWindow : public QDialog
{
    Q_OBJECT
public:
    RosterWindow(Session &session, Prompter &prompter, QWidget *parent = nullptr);
    ~RosterWindow() override;

    RosterEditor &editor() { return m_editor; }
    RosterGridView *grid() const { return m_grid; }
    SexPalette *palette() const { return m_palette; }
    // The school-year choice of "開く"; returns true when the teacher chose a year.
    void setSchoolYearChooser(std::function<bool(QWidget *)> chooser);
    // The class setting dialog of 名簿初期化; tests answer it themselves.
    void setClassSettingChooser(ClassSettingChooser chooser);
    // Between the two presses of クラス替え (the second one captioned "実行").
    bool inClassChange() const { return m_change.active(); }
    void done(int result) override;
    // Where the school-year dialog of "開く" opens: just inside the editor, below its
    // tool bar.
    QPoint yearDialogPosition() const;

    QToolButton *exitButton;
    QToolButton *openButton;
    QToolButton *teacherButton;
    QToolButton *numberFillButton;
    QToolButton *classChangeButton;
    QButtonGroup *gradeButtons;
    // The menu's 番号埋込 and クラス替え, enabled by the same rule as the buttons.
    QAction *numberFillAction = nullptr;
    QAction *classChangeAction = nullptr;
    // Why the table is read-only; hidden when it is not.
    QLabel *statusLine = nullptr;

    void numberFill();
    void editTeachers();
    void classChange();
    void initialiseRoster();
    void importText();
    void printRoster();
    void openSchoolYear();
    void saveRoster();
    void undoChange(bool redo);
    void gradeClick(int grade);
    void applyPalette(int action);
    // Ctrl+F: a small search box; 次を検索 moves to the next row with the number, name
    // or reading.
    void findStudent();
    void findNext();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus(QMenu *popup);
    QToolBar *buildToolBar();
    void placeWindow();
    void showGrade();
    void updateCommands();
    void cellSelected(int column, int row);
    void openPalette();
    void closePalette();
    void selectCell(int column, int row);
    void startClassChange();
    void executeClassChange();
    // After class change: next year's new grade in this editor, the program's year
    // with it.
    void openNewGrade(int year, int grade);
    void showNewClassColumn(bool shown);
    void leaveClassChange();
    bool classChangeKey(QKeyEvent *event);
    // True (after the beep) when the table is read-only and must not change.
    bool refuseEdit();
    QDialog *m_find = nullptr;
    QLineEdit *m_findText = nullptr;

    Session &m_session;
    Prompter &m_prompter;
    RosterEditor m_editor;
    RosterHistory m_history{m_editor.table()};
    RosterGridView *m_grid = nullptr;
    SexPalette *m_palette = nullptr;
    QToolBar *m_toolBar = nullptr;
    std::function<bool(QWidget *)> m_chooseSchoolYear;
    ClassSettingChooser m_chooseClasses;
    roster::ClassChange m_change;
    int m_normalWidth = 0;
    bool m_entryUnderWay = false;
    bool m_closed = false;
};
