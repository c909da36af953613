// The commands of karuten-cli. Each takes the arguments after its name and returns
// the process exit status (0 success, 1 failure with a one-line reason on stderr).
#pragma once

#include <QStringList>

int runInit(const QStringList &args);
int runDump(const QStringList &args);
int runStats(const QStringList &args);
int runPrint(const QStringList &args);
int runSample(const QStringList &args);
int runRoster(const QStringList &args);
int runExport(const QStringList &args);

class Options;
// print --report roster: the roster print of the grade, every class, as a PDF file.
int runRosterPrint(Options &options, const QString &pdfPath);
// print --report student-sheets | raw-score-slips | confirmation.
bool IsScorePrintReport(const QString &report);
int runScorePrint(Options &options, const QString &report, const QString &pdfPath);
// print --report progress [--classes 1,2,...] [--student CODE].
int runProgressPrint(Options &options, const QString &pdfPath);
