#include "data/SampleYear.h"

#include "data/SchoolYear.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/SheetConfig.h"
#include "data/YearFiles.h"
#include "platform/Cp932.h"

#include <QRandomGenerator>
#include <QSet>
#include <QString>

#include <algorithm>
#include <vector>

namespace {

struct NamePart
{
    const char *kanji;
    const char *reading;
};

// 髙 and 﨑 are characters only code page 932 has: they must survive every round trip.
constexpr NamePart FamilyNames[] = {
    {"佐藤", "さとう"},   {"鈴木", "すずき"},   {"高橋", "たかはし"},   {"田中", "たなか"},
    {"伊藤", "いとう"},   {"渡辺", "わたなべ"}, {"山本", "やまもと"},   {"中村", "なかむら"},
    {"小林", "こばやし"}, {"加藤", "かとう"},   {"吉田", "よしだ"},     {"山田", "やまだ"},
    {"佐々木", "ささき"}, {"山口", "やまぐち"}, {"松本", "まつもと"},   {"井上", "いのうえ"},
    {"木村", "きむら"},   {"林", "はやし"},     {"斎藤", "さいとう"},   {"清水", "しみず"},
    {"森", "もり"},       {"池田", "いけだ"},   {"橋本", "はしもと"},   {"阿部", "あべ"},
    {"石川", "いしかわ"}, {"前田", "まえだ"},   {"藤田", "ふじた"},     {"小川", "おがわ"},
    {"岡田", "おかだ"},   {"後藤", "ごとう"},   {"長谷川", "はせがわ"}, {"村上", "むらかみ"},
    {"近藤", "こんどう"}, {"石井", "いしい"},   {"坂本", "さかもと"},   {"遠藤", "えんどう"},
    {"青木", "あおき"},   {"西村", "にしむら"}, {"髙橋", "たかはし"},   {"山﨑", "やまさき"},
};
constexpr NamePart BoysNames[] = {
    {"翔太", "しょうた"}, {"大輝", "だいき"}, {"蓮", "れん"},     {"悠真", "ゆうま"},
    {"陽翔", "はると"},   {"湊", "みなと"},   {"大和", "やまと"}, {"拓海", "たくみ"},
    {"健太", "けんた"},   {"誠", "まこと"},   {"直樹", "なおき"}, {"隼人", "はやと"},
    {"亮", "りょう"},     {"陸", "りく"},     {"海斗", "かいと"}, {"悠人", "ゆうと"},
    {"樹", "いつき"},     {"一輝", "かずき"}, {"光", "ひかる"},   {"颯太", "そうた"},
};
constexpr NamePart GirlsNames[] = {
    {"陽菜", "ひな"},   {"結衣", "ゆい"},   {"美咲", "みさき"}, {"さくら", "さくら"},
    {"葵", "あおい"},   {"花子", "はなこ"}, {"結菜", "ゆいな"}, {"美羽", "みう"},
    {"芽依", "めい"},   {"七海", "ななみ"}, {"彩花", "あやか"}, {"真央", "まお"},
    {"千尋", "ちひろ"}, {"愛", "あい"},     {"杏", "あん"},     {"優花", "ゆうか"},
    {"莉子", "りこ"},   {"心春", "こはる"}, {"紗希", "さき"},   {"楓", "かえで"},
};
constexpr const char *TeacherGivenNames[] = {"太郎", "浩", "恵子", "和子", "誠一",
                                             "由美", "修", "直子", "健一", "明美"};

// Easier and harder subjects, in subject order 国語 … 技家.
constexpr int SubjectLean[sheet::Subjects + 1] = {0, 3, 0, -4, -2, -1, 8, 7, 9, 5};

struct SampleStudent
{
    std::int8_t sex = 0;
    QString name;
    QString reading;
    int ability = 60;
    std::array<int, sheet::Subjects + 1> aptitude{};
};

template <typename T, size_t N> const T &pick(QRandomGenerator &rng, const T (&pool)[N])
{
    return pool[rng.bounded(static_cast<quint32>(N))];
}

// A value of mean 0 spread over [-range, range], denser in the middle.
int spread(QRandomGenerator &rng, int range)
{
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += rng.bounded(-range, range + 1);
    return sum / 3;
}

SampleStudent newStudent(QRandomGenerator &rng)
{
    SampleStudent student;
    student.sex = static_cast<std::int8_t>(rng.bounded(2));
    const NamePart &family = pick(rng, FamilyNames);
    const NamePart &given = student.sex == 0 ? pick(rng, BoysNames) : pick(rng, GirlsNames);
    student.name = QString::fromUtf8(family.kanji) + u'　' + QString::fromUtf8(given.kanji);
    student.reading = QString::fromUtf8(family.reading) + u'　' + QString::fromUtf8(given.reading);
    student.ability = 60 + spread(rng, 30);
    for (int s = 1; s <= sheet::Subjects; ++s)
        student.aptitude[static_cast<size_t>(s)] = spread(rng, 12);
    return student;
}

// Rosters as schools keep them: the same name twice in a grade told apart by ① and ②,
// and a reading typed in half-width kana by an older program.
void addOddCases(std::vector<SampleStudent> &students, int grade)
{
    if (grade != 3 || students.size() < 3)
        return;
    students[0].sex = students[1].sex = students[2].sex = 0;
    students[0].name = QStringLiteral("鈴木　翔太①");
    students[1].name = QStringLiteral("鈴木　翔太②");
    students[0].reading = students[1].reading = QStringLiteral("すずき　しょうた");
    students[2].name = QStringLiteral("伊藤　健太");
    students[2].reading = QStringLiteral("ｲﾄｳ ｹﾝﾀ");
}

// Boys first, then girls, each in the order of their readings: the usual class list.
bool rosterOrder(const SampleStudent &a, const SampleStudent &b)
{
    if ((a.sex % 10) != (b.sex % 10))
        return (a.sex % 10) < (b.sex % 10);
    return a.reading < b.reading;
}

std::int16_t score(QRandomGenerator &rng, const SampleStudent &student, int subject)
{
    const int value = student.ability + SubjectLean[subject] +
                      student.aptitude[static_cast<size_t>(subject)] + spread(rng, 15);
    return static_cast<std::int16_t>(std::clamp(value, 0, 100));
}

// Tests 1..3: now and then a student misses a whole test or one subject of it; the
// subject left out of a test has nothing entered.
void fillScores(QRandomGenerator &rng, const Session &session, const SampleStudent &student,
                StudentRecord &record)
{
    for (int test = 1; test <= sample::ScoredTests; ++test) {
        const bool absentFromTest = rng.bounded(60) == 0;
        auto &row = record.Score[static_cast<size_t>(test)];
        for (int s = 1; s <= sheet::Subjects; ++s) {
            const std::int16_t value = score(rng, student, s);
            if (session.UntestedMark[test][s] != TestedMark())
                row[static_cast<size_t>(s)] = sheet::NothingEntered;
            else if (absentFromTest || rng.bounded(200) == 0)
                row[static_cast<size_t>(s)] = sheet::Absent;
            else
                row[static_cast<size_t>(s)] = value;
        }
    }
}

// Every text above is code page 932; a slip would show as an empty name in the tests.
QByteArray cp932Of(const QString &text)
{
    return cp932::encode(text).value_or(QByteArray());
}

StudentRecord recordOf(const SampleStudent &student)
{
    StudentRecord record = StudentRecord::empty();
    record.Sex = student.sex;
    record.Name = ShortString<20>::padded(cp932Of(student.name));
    record.Kana = ShortString<40>::padded(cp932Of(student.reading));
    return record;
}

std::int16_t classCode(int classNo, int number)
{
    return static_cast<std::int16_t>(classNo * 100 + number);
}

// The grade's students in their class blocks, with the classes they were in before.
void fillGrade(QRandomGenerator &rng, Session &session, int students)
{
    const int grade = session.EditGrade;
    const int classes = session.ClassCount[static_cast<size_t>(grade)];
    // The same name twice in a grade only where the roster marks it (see addOddCases).
    std::vector<SampleStudent> pool;
    QSet<QString> names;
    for (int i = 0; i < students; ++i) {
        SampleStudent student = newStudent(rng);
        for (int retry = 0; retry < 50 && names.contains(student.name); ++retry)
            student = newStudent(rng);
        names.insert(student.name);
        pool.push_back(student);
    }
    addOddCases(pool, grade);

    session.Students.assign(sheet::MaxSlots + 1, StudentRecord::empty());
    std::vector<std::vector<SampleStudent>> byClass(static_cast<size_t>(classes));
    for (int i = 0; i < students; ++i)
        byClass[static_cast<size_t>(i % classes)].push_back(pool[static_cast<size_t>(i)]);
    std::vector<StudentRecord *> records;
    for (int c = 1; c <= classes; ++c) {
        auto &members = byClass[static_cast<size_t>(c - 1)];
        std::stable_sort(members.begin(), members.end(), rosterOrder);
        for (size_t k = 0; k < members.size(); ++k) {
            const int slot = (c - 1) * session.ClassMax + static_cast<int>(k) + 1;
            StudentRecord &record = session.Students[static_cast<size_t>(slot)];
            record = recordOf(members[k]);
            record.ClassNo[static_cast<size_t>(grade)] = classCode(c, static_cast<int>(k) + 1);
            fillScores(rng, session, members[k], record);
            records.push_back(&record);
        }
    }
    // Earlier grades had their own classes: deal the students out again, in a mixed order.
    for (int earlier = 1; earlier < grade; ++earlier) {
        std::vector<StudentRecord *> mixed = records;
        for (size_t i = mixed.size(); i > 1; --i)
            std::swap(mixed[i - 1], mixed[rng.bounded(static_cast<quint32>(i))]);
        for (size_t i = 0; i < mixed.size(); ++i)
            mixed[i]->ClassNo[static_cast<size_t>(earlier)] =
                classCode(static_cast<int>(i) % classes + 1, static_cast<int>(i) / classes + 1);
    }
    // One student of grade 2 left the school after the first term's tests.
    if (grade == 2 && !records.empty()) {
        StudentRecord &leaver = *records.back();
        leaver.Sex = static_cast<std::int8_t>(leaver.Sex + 10);
        leaver.Score[3].fill(sheet::NothingEntered);
    }
}

void nameTeachers(QRandomGenerator &rng, Session &session)
{
    for (int grade = 1; grade <= 3; ++grade)
        for (int c = 1; c <= session.ClassCount[static_cast<size_t>(grade)]; ++c) {
            const QString name = QString::fromUtf8(pick(rng, FamilyNames).kanji) + u'　' +
                                 QString::fromUtf8(pick(rng, TeacherGivenNames));
            session.TeacherName[static_cast<size_t>(grade)][static_cast<size_t>(c)] = cp932Of(name);
        }
}

bool writeGrade(QRandomGenerator &rng, Session &session, Prompter &prompter, int grade,
                int students)
{
    session.EditGrade = static_cast<std::uint8_t>(grade);
    resetSheetConfig(session);
    session.UntestedMark[sample::UntestedTest][sample::UntestedSubject] = NotTestedMark();
    if (!WriteSheetData(session, prompter))
        return false;
    BuildScorePath(session);
    if (!OpenScoreFile(session, prompter, u"meibo"))
        return false;
    fillGrade(rng, session, students);
    session.FileCode = sample::OwnerCode;
    session.ScoreAccess = true;
    return WriteScoreFile(session, prompter);
}

} // namespace

int SampleClassCount(int students)
{
    return std::max(1, (students + sample::StudentsPerClass - 1) / sample::StudentsPerClass);
}

bool WriteSampleYear(Session &session, Prompter &prompter, const SampleYearShape &shape)
{
    QRandomGenerator rng(shape.seed);
    ClassSetting setting;
    const int classes = SampleClassCount(shape.studentsPerGrade);
    setting.counts = {0, classes, classes, classes};
    setting.classMax = sample::SlotsPerClass;
    // The sample is a trial folder, written as the guest that will open it.
    session.LoginCode = GuestCode;
    session.TrialRun = true;
    if (!CreateYear(session, prompter, shape.year, setting))
        return false;
    nameTeachers(rng, session);
    if (!WriteClassData(session, prompter, shape.year))
        return false;
    for (int grade = 1; grade <= 3; ++grade)
        if (!writeGrade(rng, session, prompter, grade, shape.studentsPerGrade))
            return false;
    session.EditGrade = 1;
    BuildScorePath(session);
    return true;
}
