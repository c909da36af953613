// karuten-cli stats: the statistics of one test of a grade as JSON, computed as the
// report dialog computes them before printing (deviation values only when asked for),
// with the level table of the grade's sheet.dat.
#include "cli/Commands.h"

#include "calc/Statistics.h"
#include "cli/GradeSession.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <concepts>
#include <memory>

namespace {

// Nested arrays as they are, integers as raw numbers (fixed-point values × 10 000).
template <typename T> QJsonValue toJson(const T &value)
{
    if constexpr (std::integral<T>) {
        return QJsonValue(static_cast<qint64>(value));
    } else {
        QJsonArray out;
        for (const auto &item : value)
            out.append(toJson(item));
        return out;
    }
}

// An array the program counts from 1 (index 0 unused), written from index 0.
template <typename Array> QJsonArray fromOne(const Array &array)
{
    QJsonArray out;
    for (size_t i = 1; i < array.size(); ++i)
        out.append(toJson(array[i]));
    return out;
}

template <typename Array> QJsonArray letters(const Array &levels)
{
    QJsonArray out;
    for (size_t i = 1; i < levels.size(); ++i)
        out.append(levels[i] == 0 ? QString() : QString(QLatin1Char(levels[i])));
    return out;
}

QJsonObject studentJson(const StudentRecord &student, int slot)
{
    return QJsonObject{
        {QStringLiteral("slot"), slot},
        {QStringLiteral("deviation"), fromOne(student.deviation)},
        {QStringLiteral("total"), fromOne(student.total)},
        {QStringLiteral("totalRank"), fromOne(student.totalRank)},
        {QStringLiteral("subjectRank"), fromOne(student.subjectRank)},
        {QStringLiteral("subjectLevel"), letters(student.subjectLevel)},
        {QStringLiteral("totalLevel"), letters(student.totalLevel)},
    };
}

QJsonObject gradeJson(const GradeStatistics &stats)
{
    // Only the three- and five-subject totals have valid counts per sex group.
    const QJsonArray validTotalCount{toJson(stats.validTotalCount[1]),
                                     toJson(stats.validTotalCount[2])};
    return QJsonObject{
        {QStringLiteral("maxScore"), fromOne(stats.maxScore)},
        {QStringLiteral("minScore"), fromOne(stats.minScore)},
        {QStringLiteral("sum"), fromOne(stats.sum)},
        {QStringLiteral("count"), fromOne(stats.count)},
        {QStringLiteral("sumOfSquares"), fromOne(stats.sumOfSquares)},
        {QStringLiteral("average"), fromOne(stats.average)},
        {QStringLiteral("standardDeviation"), fromOne(stats.standardDeviation)},
        {QStringLiteral("averageTotal3"), toJson(stats.averageTotal3)},
        {QStringLiteral("averageTotal5"), toJson(stats.averageTotal5)},
        {QStringLiteral("band"), fromOne(stats.band)},
        {QStringLiteral("fullMarks"), fromOne(stats.fullMarks)},
        {QStringLiteral("bandWidth"), fromOne(stats.bandWidth)},
        {QStringLiteral("validTotalCount"), validTotalCount},
        {QStringLiteral("nineSubjectCount"), stats.nineSubjectCount},
    };
}

QByteArray statisticsJson(const Session &session, const GradeStatistics &stats)
{
    QJsonArray students;
    for (int slot = 1; slot <= session.slotCount(); ++slot)
        students.append(studentJson(session.Students[static_cast<size_t>(slot)], slot));
    const QJsonObject root{{QStringLiteral("students"), students},
                           {QStringLiteral("grade"), gradeJson(stats)}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

int runStats(const QStringList &args)
{
    Options options(args, {QStringLiteral("deviation")});
    Session session;
    ScriptedPrompter prompter;
    QString error;
    if (!OpenTestForScoreWork(options, session, prompter, error))
        return Options::fail(error);

    auto stats = std::make_unique<GradeStatistics>();
    const qsizetype shownBefore = prompter.messages.size();
    if (!RunStatistics(session, *stats, prompter, options.has(QStringLiteral("deviation")))) {
        // The program's own message, as the teacher would read it.
        QTextStream(stderr) << prompter.messages.mid(shownBefore).join(QLatin1Char('\n')) << '\n';
        return 1;
    }
    return WriteResult(statisticsJson(session, *stats));
}
