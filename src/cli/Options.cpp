/*
 * Parses "--name value" arguments once, in the constructor. Later calls (required, integer) add at
 * most one error, and the first error recorded is the one reported. fail() prints that error, and
 * the static fail() prints any message the same way. ParseClassList is separate and turns a class
 * list into sorted, distinct numbers.
 */
#include "cli/Options.h"

#include <QTextStream>
#include <algorithm>

Options::Options(const QStringList &args, const QSet<QString> &flags)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Parsing stops at the first bare argument, and the arguments after it are never read.
        if (!arg.startsWith(QLatin1String("--"))) {
            m_error = QStringLiteral("unexpected argument: %1").arg(arg);
            return;
        }
        const QString name = arg.mid(2);
        if (flags.contains(name)) {
            m_flags.insert(name);
            continue;
        }
        if (i + 1 >= args.size()) {
            m_error = QStringLiteral("option --%1 needs a value").arg(name);
            return;
        }
        // The next argument is taken as the value even when it starts with "--". A repeated name
        // keeps its last value; for example, "--year 2020 --year 2021" gives 2021.
        m_values.insert(name, args[++i]);
    }
}

bool Options::has(const QString &name) const
{
    return m_flags.contains(name) || m_values.contains(name);
}

QString Options::value(const QString &name) const
{
    return m_values.value(name);
}

QString Options::required(const QString &name)
{
    if (!m_values.contains(name) && m_error.isEmpty())
        m_error = QStringLiteral("missing option --%1").arg(name);
    return m_values.value(name);
}

std::optional<int> Options::integer(const QString &name, int low, int high)
{
    const QString text = required(name);
    // Any earlier error makes this return nullopt, even when this option is present.
    if (!ok())
        return std::nullopt;
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // toInt fails on empty text and on text like "12a". For example, "--grade 4" against 1..3
    // records "--grade must be a number from 1 to 3".
    if (!isNumber || number < low || number > high) {
        m_error =
            QStringLiteral("--%1 must be a number from %2 to %3").arg(name).arg(low).arg(high);
        return std::nullopt;
    }
    return number;
}

int Options::fail() const
{
    return fail(m_error);
}

int Options::fail(const QString &message)
{
    QTextStream(stderr) << "karuten-cli: " << message << '\n';
    return 1;
}

bool ParseClassList(const QString &text, int classCount, std::vector<int> &classes, QString &error)
{
    // Empty text splits into one empty part, which is refused. The numbers are appended to
    // `classes`, and "3,1,3" gives 1,3.
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool isNumber = false;
        const int c = part.trimmed().toInt(&isNumber);
        if (!isNumber || c < 1 || c > classCount) {
            error = QStringLiteral("--classes: \"%1\" is not a class of this grade (1 to %2)")
                        .arg(part)
                        .arg(classCount);
            return false;
        }
        classes.push_back(c);
    }
    std::sort(classes.begin(), classes.end());
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    return true;
}
