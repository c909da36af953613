// "成績推移": the progress page of one student in a window, drawn by the same code as
// the printed page, with 印刷 / プレビュー / PDFに保存 for this student or the whole class.
#pragma once

#include "printing/ui/PrintOutput.h"
#include "reports/ProgressTable.h"

#include <QDialog>

#include <vector>

struct Session;
class Prompter;
class QComboBox;
class QLabel;
class QRadioButton;

class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    // `slot` is the student shown first; the figures are computed once, from the sheet
    // as the caller hands it over (its typing stored).
    ProgressWindow(const Session &session, Prompter &prompter, int slot, QWidget *parent = nullptr);

    int currentSlot() const;
    // The students 印刷 and PDFに保存 would print: this one, or the whole class.
    std::vector<int> chosenSlots() const;

    void print();
    void preview();
    void saveAsPdf();

private:
    printing::PrintRequest request(const std::vector<int> &chosen);
    void printOnPrinter(const std::vector<int> &chosen);
    void fillStudents(int classNo, int slot);
    void showPage();

    const Session &m_session;
    Prompter &m_prompter;
    GradeProgress m_progress;
    QComboBox *m_classes = nullptr;
    QComboBox *m_students = nullptr;
    QRadioButton *m_wholeClass = nullptr;
    QLabel *m_page = nullptr;
};

// The progress window for the student in `slot`; a slot without a student gets a
// message instead.
void ShowProgressWindow(QWidget *parent, const Session &session, Prompter &prompter, int slot);
