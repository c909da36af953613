// The grade list through a real spooler: CUPS with Debian's cups-pdf virtual printer,
// whose jobs land as PDF files. Skipped, with the reason, where no such queue exists.
#include "calc/Statistics.h"
#include "platform/ScriptedPrompter.h"
#include "printing/ui/PrintSettings.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterTarget.h"
#include "reports/ClassLists.h"
#include "support/Printers.h"
#include "support/SampleGrade.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace printing;

QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The queue whose device is cups-pdf, from `lpstat -v`.
QString cupsPdfQueue()
{
    const QString devices = run(QStringLiteral("lpstat"), {QStringLiteral("-v")});
    const auto match =
        QRegularExpression(QStringLiteral("device for (\\S+): cups-pdf:/")).match(devices);
    return match.hasMatch() ? match.captured(1) : QString();
}

// cups-pdf's "Out" folder for jobs of this user (Debian: ${HOME}/PDF).
QString cupsPdfOutputFolder()
{
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : conf.readAll().split('\n')) {
            if (line.startsWith("Out "))
                out = QString::fromUtf8(line.mid(4).trimmed());
        }
    }
    out.replace(QStringLiteral("${HOME}"), QDir::homePath());
    out.replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER", QStringLiteral("root")));
    return out;
}

QStringList pdfFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

// Waits for a PDF that was not there before and whose size has settled.
QString waitForNewPdf(const QString &folder, const QStringList &before)
{
    QDeadlineTimer deadline(120000);
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        for (const QString &name : pdfFiles(folder)) {
            if (before.contains(name))
                continue;
            const qint64 size = QFileInfo(QDir(folder).filePath(name)).size();
            if (size > 0 && size == lastSize)
                return QDir(folder).filePath(name);
            lastSize = size;
        }
        QThread::msleep(500);
    }
    return {};
}

TEST(CupsPrint, GradeListReachesTheSpoolerAsThreePages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty())
        GTEST_SKIP() << "no CUPS here: lpstat is not installed (packages cups cups-client "
                        "printer-driver-cups-pdf, started by scripts/test.sh)";
    const QString queue = cupsPdfQueue();
    if (queue.isEmpty())
        GTEST_SKIP() << "no cups-pdf queue: cupsd is not running or has no cups-pdf printer "
                        "(scripts/test.sh adds one with lpadmin)";
    if (!PrinterSelection::installedPrinters().contains(queue))
        GTEST_SKIP() << "Qt does not list the CUPS queue " << queue.toStdString();

    Session session = SampleGradeSession(SampleGradeShape{});
    ScriptedPrompter prompter;
    GradeStatistics stats;
    ASSERT_TRUE(RunStatistics(session, stats, prompter, false))
        << prompter.transcript().toStdString();

    session.PrinterName = queue;
    PrinterSelection selection;
    ApplyPrintSettings(session, selection);
    ASSERT_EQ(selection.printerName(), queue);
    SetPaperB5A4(selection, QStringLiteral("A4"));

    const QString folder = cupsPdfOutputFolder();
    const QStringList before = pdfFiles(folder);
    PrinterTarget target(selection);
    ASSERT_TRUE(PrintGradeList(session, prompter, target, {1, 2, 3}))
        << prompter.transcript().toStdString();

    const QString pdf = waitForNewPdf(folder, before);
    ASSERT_FALSE(pdf.isEmpty()) << "no job PDF appeared in " << folder.toStdString();
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")).match(info).hasMatch())
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    // cups-pdf names the file after the job's title, its UTF-8 bytes in octal: the
    // title the print queue showed was the report's.
    QStringList octal;
    for (const char byte : QStringLiteral("成績一覧表").toUtf8())
        octal << QString::number(static_cast<unsigned char>(byte), 8);
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(octal.join(QLatin1Char('_'))))
        << pdf.toStdString();
    QFile::remove(pdf);
}

} // namespace
