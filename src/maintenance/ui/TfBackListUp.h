// The list of backup generations of the current year, from which a restore is chosen.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
struct Session;

class TfBackListUp : public QDialog
{
    Q_OBJECT
public:
    explicit TfBackListUp(const Session &session, QWidget *parent = nullptr);

    // The generation of the selected row; 0 when no row is selected.
    int selectedGeneration() const;

    QLabel *Label2; // the year
    QTableWidget *ListView1;
    QPushButton *BitBtn1; // リストア 実行
    QPushButton *BitBtn2;
};
