// CUPS with Debian's cups-pdf virtual printer, whose jobs land as PDF files: finding
// its queue and the files its jobs leave.
#pragma once

#include <QString>
#include <QStringList>

namespace cupspdf {

// The standard output of a program, empty when it does not finish in 30 seconds.
QString run(const QString &program, const QStringList &args);
// The queue whose device is cups-pdf, from `lpstat -v`; empty when there is none.
QString queue();
// Why the cups-pdf tests cannot run here (no CUPS, no cups-pdf queue), or empty.
QString whyNotAvailable();
// cups-pdf's "Out" folder for jobs of this user (Debian: ${HOME}/PDF).
QString outputFolder();
QStringList pdfFiles(const QString &folder);
// Waits for a PDF that was not there before and whose size has settled.
QString waitForNewPdf(const QString &folder, const QStringList &before);

} // namespace cupspdf
