// The list of backup generations of the current year, from which a restore is chosen.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
struct Session;
class Prompter;

class RestoreDialog : public QDialog
{
    Q_OBJECT
public:
    RestoreDialog(const Session &session, Prompter &prompter, QWidget *parent = nullptr);

    // The generation of the selected row; 0 when no row is selected.
    int selectedGeneration() const;

    QLabel *yearLabel; // the year
    QTableWidget *generationList;
    QPushButton *restoreButton; // リストア 実行
    QPushButton *cancelButton;

private:
    // The restore button: closes the list only when a generation is chosen.
    void restoreChosen();

    Prompter &m_prompter;
};
