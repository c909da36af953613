/*
 * Shows the guide's Markdown contents page in one shared top-level window. A QPointer kept in a
 * function-local static tracks that window. The window deletes itself when closed and the pointer
 * then reads null, so the next showContents() builds a new one, while an open window only reloads
 * the contents page and comes forward. Where the guide is looked for comes from guideFolders(),
 * which a list given to setGuideFolders() replaces.
 */
#include "platform/ui/HelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPointer<HelpWindow> &openWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

const QString IndexName = QStringLiteral("index.md");

QStringList &folderOverride()
{
    static QStringList folders;
    return folders;
}

} // namespace

void HelpWindow::setGuideFolders(const QStringList &folders)
{
    folderOverride() = folders;
}

QStringList HelpWindow::guideFolders()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    const QString program = QCoreApplication::applicationDirPath();
    // Example: a program in /opt/k/bin looks in /opt/k/bin/guide, then /opt/k/share/karuten/guide,
    // with cleanPath folding the "..".
    return {QDir(program).filePath(QStringLiteral("guide")),
            QDir::cleanPath(program + QStringLiteral("/../share/karuten/guide"))};
}

QString HelpWindow::contentsPage()
{
    // The first folder holding index.md wins; finding none gives an empty string, which
    // showContents() treats as no guide.
    for (const QString &folder : guideFolders()) {
        const QString page = QDir(folder).filePath(IndexName);
        if (QFileInfo(page).isFile())
            return page;
    }
    return QString();
}

HelpWindow *HelpWindow::showContents()
{
    const QString page = contentsPage();
    // Without a guide no window is made and callers get null.
    if (page.isEmpty())
        return nullptr;
    if (!openWindow()) {
        openWindow() = new HelpWindow(page);
        openWindow()->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        openWindow()->m_browser->setSource(QUrl::fromLocalFile(page),
                                           QTextDocument::MarkdownResource);
    }
    openWindow()->show();
    openWindow()->raise();
    openWindow()->activateWindow();
    return openWindow();
}

void HelpWindow::closeOpen()
{
    if (openWindow())
        openWindow()->close();
}

// With no parent the window belongs to no form, so it stays open while forms come and go.
HelpWindow::HelpWindow(const QString &page) : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("カルテン　ヘルプ"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(true);
    QFont text(QStringLiteral("ＭＳ Ｐゴシック"));
    text.setPixelSize(14);
    m_browser->setFont(text);
    m_browser->setSource(QUrl::fromLocalFile(page), QTextDocument::MarkdownResource);

    auto *contents = new QPushButton(QStringLiteral("目次"), this);
    contents->setObjectName(QStringLiteral("contentsButton"));
    // home() goes back to the first page this browser loaded, which is the contents page.
    connect(contents, &QPushButton::clicked, m_browser, &QTextBrowser::home);
    auto *back = new QPushButton(QStringLiteral("戻る"), this);
    back->setObjectName(QStringLiteral("backButton"));
    back->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    resize(640, 720);
}
