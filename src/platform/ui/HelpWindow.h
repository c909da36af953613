// ヘルプ → 目次: the teachers' guide, Markdown pages installed with the program, in a
// window of its own beside the forms. One window serves the whole program.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // The guide's contents page, or empty when the guide is not installed.
    static QString contentsPage();
    // The folders searched for the guide, in order: beside the program (a build or a
    // Windows installation), then the installed data folder.
    static QStringList guideFolders();
    // Tests read the guide from the source tree; an empty list restores the real ones.
    static void setGuideFolders(const QStringList &folders);
    // Shows the contents page, raising the window when it is already open; returns it.
    static HelpWindow *showContents();
    // Closes the window (the program is ending).
    static void closeOpen();

    QTextBrowser *browser() const { return m_browser; }

private:
    explicit HelpWindow(const QString &page);

    QTextBrowser *m_browser = nullptr;
};
