/*
 * Builds the 印刷中 window and feeds its progress bar. The print loop calls setPageCount once and
 * then advance after each page, which also runs pending events. The abort button and closing the
 * window both reach reject, which only raises the flag that aborted() reports and leaves the
 * window open.
 */
#include "printing/ui/PrintProgressDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

PrintProgressDialog::PrintProgressDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintProgressDialog"));
    setWindowTitle(QStringLiteral("印刷中"));
    textLabel = new QLabel(QStringLiteral("印刷中です。"), this);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // A range of 0 to 1, not 0 to 0, keeps Qt from showing a busy bar before setPageCount is
    // called.
    progressBar->setRange(0, 1);
    progressBar->setValue(0);
    abortButton = new QPushButton(QStringLiteral("中止"), this);
    abortButton->setObjectName(QStringLiteral("abortButton"));
    connect(abortButton, &QPushButton::clicked, this, &PrintProgressDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(textLabel);
    layout->addWidget(progressBar);
    layout->addWidget(abortButton, 0, Qt::AlignHCenter);
}

void PrintProgressDialog::setPageCount(int pages)
{
    // A count of 0 or less still gives the range 0 to 1.
    progressBar->setRange(0, std::max(pages, 1));
    progressBar->setValue(0);
}

void PrintProgressDialog::advance(int pagesDone)
{
    // Clamped to the maximum: with 3 pages set, advance(5) shows 3.
    progressBar->setValue(std::min(pagesDone, progressBar->maximum()));
    // The print runs on this thread: the window draws and hears its button only here.
    QCoreApplication::processEvents();
}

void PrintProgressDialog::reject()
{
    // QDialog::reject is not called, so the dialog stays open until its owner closes it. Disabling
    // the button makes a second click do nothing.
    m_aborted = true;
    abortButton->setEnabled(false);
    textLabel->setText(QStringLiteral("印刷を中止しています。"));
}

} // namespace printing
