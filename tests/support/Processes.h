// Programs a test runs as a script would: the built karuten-cli, and tools such as the
// poppler utilities that read back the PDF files the reports write.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

struct CliRun
{
    int exitCode = -1; // -1 when it crashed or did not finish in time
    QByteArray out;
    QString err;
};

// Runs karuten-cli with `args`. XDG_RUNTIME_DIR and KARUTEN_CLI_DEBUG are left out of its
// environment: Qt then has a notice to give, which must stay off standard error.
CliRun RunCli(const QStringList &args);

// The options every grade command takes: "COMMAND --data DIR --year Y --grade G --test T
// --password TEXT".
QStringList GradeCommand(const QString &command, const QString &data, int year, int grade, int test,
                         const QString &password);

// Standard output of an installed tool, as text.
QString ToolOutput(const QString &program, const QStringList &args);

// The first of `programs` not found on PATH; empty when all are there.
QString MissingProgram(std::initializer_list<const char *> programs);
