/*
 * Runs the built karuten-cli and installed tools as child processes and waits for each one to end
 * before reading its output. GradeCommand builds the argument list that RunCli takes for grade
 * commands.
 */
#include "support/Processes.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

CliRun RunCli(const QStringList &args)
{
    // Starts from the test's own environment, so PATH and everything else carry over; only the two
    // variables below differ.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("KARUTEN_CLI_DEBUG"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KARUTEN_CLI_PATH), args);
    CliRun run;
    // Waits up to two minutes. On a timeout the run keeps exitCode -1 and empty output, and the
    // expectation records the full command line.
    const bool finished = process.waitForFinished(120000);
    EXPECT_TRUE(finished) << "karuten-cli " << args.join(QLatin1Char(' ')).toStdString();
    if (!finished)
        return run;
    // A crash has no exit status of its own; -1 keeps it from passing for success.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList GradeCommand(const QString &command, const QString &data, int year, int grade, int test,
                         const QString &password)
{
    return {command,
            QStringLiteral("--data"),
            data,
            QStringLiteral("--year"),
            QString::number(year),
            QStringLiteral("--grade"),
            QString::number(grade),
            QStringLiteral("--test"),
            QString::number(test),
            QStringLiteral("--password"),
            password};
}

QString ToolOutput(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // The result of the wait is not checked, so whatever the tool wrote before it finished or the
    // thirty seconds ran out is returned. The text is empty if the tool never started.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString MissingProgram(std::initializer_list<const char *> programs)
{
    // Programs are checked in the order given, and only the first missing one is named.
    for (const char *name : programs) {
        if (QStandardPaths::findExecutable(QLatin1String(name)).isEmpty())
            return QLatin1String(name);
    }
    return {};
}
