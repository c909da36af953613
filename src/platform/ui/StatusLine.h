// The one-line status strip of a form whose status changes with every key. Its size
// never follows its text, so a new text repaints the strip alone instead of laying the
// whole form out again. A text too wide for the strip ends in "…" and shows whole as
// the strip's tooltip. The text is left-aligned.
#pragma once

#include <QLabel>
#include <QWidget>

class StatusLine : public QWidget
{
public:
    explicit StatusLine(QWidget *parent = nullptr);

    // The label that holds the whole text; its object name is the form's to choose.
    QLabel *label() const { return m_label; }
    void setText(const QString &text);
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_label;
};
