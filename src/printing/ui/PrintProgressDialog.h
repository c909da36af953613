// "印刷中": the small window a long print shows beside its form, with a progress bar
// and an abort button. The print loop calls advance() after each page and stops when
// aborted() says so; advance() lets the window draw and take the click.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace printing {

class PrintProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PrintProgressDialog(QWidget *parent = nullptr);

    void setPageCount(int pages);
    // After page `pagesDone` has been drawn.
    void advance(int pagesDone);
    bool aborted() const { return m_aborted; }

    QLabel *textLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *abortButton = nullptr;

protected:
    // Closing the window stops the print as the abort button does.
    void reject() override;

private:
    bool m_aborted = false;
};

} // namespace printing
