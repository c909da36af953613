// "テキスト読み込み": which columns the score text file holds, then the file itself.
// The choice is remembered for the next import.
#pragma once

#include <QDialog>

struct Session;
class Prompter;
class GridModel;
class TextColumnsBox;

class TextImportDialog : public QDialog
{
    Q_OBJECT
public:
    TextImportDialog(Session &session, Prompter &prompter, GridModel &grid,
                     QWidget *parent = nullptr);
    // Accepting imports; the dialog stays open when nothing was imported, so the
    // teacher can correct the columns and choose the file again.
    void done(int result) override;

private:
    Session &m_session;
    Prompter &m_prompter;
    GridModel &m_grid;
    TextColumnsBox *m_items = nullptr;
};
