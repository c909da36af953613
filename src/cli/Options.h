// Shared option handling of the karuten-cli commands: "--name value" pairs and
// "--flag" switches, with one-line errors.
#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Options
{
public:
    // `flags` are options without a value; every other "--name" takes the next argument.
    Options(const QStringList &args, const QSet<QString> &flags);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    bool has(const QString &name) const;
    QString value(const QString &name) const;
    // The value of a required option; records an error when it is missing.
    QString required(const QString &name);
    // An integer option within [low, high]; records an error otherwise.
    std::optional<int> integer(const QString &name, int low, int high);

    // Prints "karuten-cli: <error>" to stderr and returns 1.
    int fail() const;
    static int fail(const QString &message);

private:
    QMap<QString, QString> m_values;
    QSet<QString> m_flags;
    QString m_error;
};

// "1,3" into the ascending, distinct class numbers 1..classCount; false with `error`
// set for a part that is not a class of the grade.
bool ParseClassList(const QString &text, int classCount, std::vector<int> &classes, QString &error);
