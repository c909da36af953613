/*
 * Prints the raw-score slips and keeps their settings. PrintRawScoreSlips runs the statistics into
 * the session, turns the range into slots with SlipSlots, sets the paper and walks the slots
 * forward or backward. It draws one page per occupied slot with DrawRawScoreSlip, which places
 * each figure through SlipUnits at millimetre positions of the form plus the teacher's offsets.
 * Read/Write move the settings between the 素点印刷 section and RawScoreSlipSettings, and Load/Save
 * wrap the file access and its messages. The SlipRangeChoice functions keep the dialog's from and
 * to controls in order as either one changes.
 */
#include "reports/RawScoreSlips.h"
#include "calc/Statistics.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/SheetConfig.h"
#include "platform/Cp932.h"
#include "platform/ProfileFile.h"
#include "platform/Prompter.h"
#include "printing/DrawingSurface.h"
#include "printing/MillimetreCanvas.h"
#include "printing/PrintProgress.h"
#include "reports/ByteWidthText.h"
#include "reports/ReportSettings.h"

#include <cmath>
#include <memory>

namespace {

// The section that every key below is both read from and written to, so a saved value is found
// again on the next read.
const QString Section = QStringLiteral("素点印刷");
// Two font names that differ only in how "MS" is spelled: the slip figures use the full-width
// spelling, and the class, number and name use the half-width one.
const QString SlipGothic = QStringLiteral("ＭＳ ゴシック");
const QString NameGothic = QStringLiteral("MS ゴシック");

// Millimetres of the B5 form to device pixels: 12 mm from the left and 187 mm from
// the top of the page is the form's origin; A4 enlarges everything by 210 / 182.
class SlipUnits
{
public:
    // Keeps pixels per millimetre on each axis and the scaled origin. At 600 dpi on B5, m_dx is
    // 600 / 25.4 ≈ 23.622, so m_x0 = trunc(12 × 23.622 + 0.5) = 283 and m_y0 = trunc(187 × 23.622
    // + 0.5) = 4417. On A4 both millimetre counts are multiplied by the zoom first.
    SlipUnits(int dpiX, int dpiY, bool a4)
        : m_dx(dpiX / 25.4), m_dy(dpiY / 25.4),
          m_scale(a4 ? printing::MillimetreTransform::A4Zoom : 1.0),
          m_x0(truncRound(m_scale * 12 * m_dx)), m_y0(truncRound(m_scale * 187 * m_dy))
    {}

    // Scales and rounds the offset from the origin, then adds the origin that was already rounded.
    // At 600 dpi on B5, (15, 6) lands at (354 + 283, 142 + 4417).
    QPoint point(double x, double y) const
    {
        return {truncRound(x * m_dx * m_scale) + m_x0, truncRound(y * m_dy * m_scale) + m_y0};
    }
    // Font height in pixels from a height in millimetres, scaled for A4 like the positions: a 7 mm
    // score at 600 dpi on B5 is lround(165.35) = 165 pixels.
    int fontHeight(double mm) const { return static_cast<int>(std::lround(mm * m_dy * m_scale)); }

private:
    // Adds one half and drops the fraction, so 283.46 becomes 283 and 4417.8 becomes 4418.
    static int truncRound(double value) { return static_cast<int>(std::trunc(value + 0.5)); }

    // Device pixels per millimetre, horizontally and vertically.
    double m_dx;
    double m_dy;
    // 1.0 on B5 and the A4 zoom on A4; every position and font height is multiplied by it.
    double m_scale;
    // The form's origin in device pixels, already scaled and rounded.
    int m_x0;
    int m_y0;
};

// Sets the whole font again for each piece of text, because size and colour change from one item
// to the next. `size` is a height in millimetres, and (x, y) are form millimetres before scaling.
void drawAt(printing::DrawingSurface &surface, const SlipUnits &units, const QString &font,
            double size, const QColor &color, double x, double y, const QString &text)
{
    printing::FontSpec style;
    style.name = font;
    style.pixelHeight = units.fontHeight(size);
    style.color = color;
    surface.setFont(style);
    surface.drawText(units.point(x, y), text);
}

// Right-aligns the value in three characters padded with spaces: 7 gives "  7" and 123 stays
// "123".
QString threeDigits(int value)
{
    return QStringLiteral("%1").arg(value, 3);
}

// Nothing entered prints three spaces and an absent subject prints the absent mark, so both fill
// the same width as a score.
QString scoreText(int score)
{
    if (score == sheet::NothingEntered)
        return QStringLiteral("   ");
    if (score == sheet::Absent)
        return QStringLiteral("***");
    return threeDigits(score);
}

// Ranks, level letters and totals belong only to students the statistics ranked: an
// absent or excluded student has a rank of -1 or -9, and the level of such a rank, or
// the sum of the subjects that exist, would be a false figure on a slip that goes home.
bool ranked(int rank)
{
    return rank >= 1;
}

// Four characters right-aligned for a ranked student, and empty for anyone else so that nothing is
// drawn.
QString rankText(int rank)
{
    return ranked(rank) ? QStringLiteral("%1").arg(rank, 4) : QString();
}

// A level letter shows only when one is stored (non-zero) and the same subject or total has a
// rank.
QString letter(char c, int rank)
{
    return c == 0 || !ranked(rank) ? QString() : QString(QLatin1Char(c));
}

// A total that lacks an absent subject shows the absent mark, as the lists do.
QString totalText(int total, int rank)
{
    if (ranked(rank))
        return threeDigits(total);
    // An unranked total shows the absent mark only when its rank holds sheet::Absent; any other
    // unranked value leaves the box empty.
    return rank == sheet::Absent ? QStringLiteral("***") : QString();
}

// Slot 0 and any slot past the vector count as empty, so callers may pass any slot number.
bool holdsStudent(const Session &session, int slot)
{
    return slot >= 1 && slot < static_cast<int>(session.Students.size()) &&
           session.Students[static_cast<size_t>(slot)].inUse();
}

// False for an empty range, including one whose first slot comes after its last, because the loop
// then never runs.
bool rangeHoldsStudent(const Session &session, int first, int last)
{
    for (int slot = first; slot <= last; ++slot)
        if (holdsStudent(session, slot))
            return true;
    return false;
}

} // namespace

QString NoStudentInRangeMessage()
{
    return QStringLiteral("印刷範囲に生徒がいません。");
}

// Red goes in the low byte, then green, then blue. Fuchsia (255, 0, 255) is stored as 255 + 255 ×
// 65536 = 16711935, green (0, 128, 0) as 32768 and blue (0, 0, 255) as 16711680, which are the
// defaults read below.
int ColorToStored(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QColor ColorFromStored(int value)
{
    // Takes one byte for each channel and ignores anything above the third byte.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

RawScoreSlipSettings ReadRawScoreSlipSettings(const ProfileFile &file)
{
    RawScoreSlipSettings s;
    // Item indexes outside the radio groups would select nothing: keep them in range.
    s.reflectionIndex = std::clamp(file.readInt(Section, QStringLiteral("反省感想"), 0), 0, 1);
    s.rankIndex = std::clamp(file.readInt(Section, QStringLiteral("順位印刷"), 0), 0, 1);
    s.reverseIndex = std::clamp(file.readInt(Section, QStringLiteral("逆順印刷"), 0), 0, 1);
    // Offsets are kept within ±999 mm, whatever the file holds.
    auto offset = [&file](const char16_t *key) {
        return std::clamp(file.readInt(Section, QString::fromUtf16(key), 0), -999, 999);
    };
    s.scoreX = offset(u"Score Xmergin");
    s.scoreY = offset(u"Score Ymergin");
    s.nameX = offset(u"Name Xmergin");
    s.nameY = offset(u"Name Ymergin");
    // Any paper name other than exactly "A4" becomes "B5", and so does a missing key.
    s.paper = file.readString(Section, QStringLiteral("用紙"), QStringLiteral("B5")) == u"A4"
                  ? QStringLiteral("A4")
                  : QStringLiteral("B5");
    // The default colours are the stored forms of the struct's own defaults, so a missing key
    // gives the same colour as a fresh RawScoreSlipSettings.
    s.nameColor = ColorFromStored(file.readInt(Section, QStringLiteral("氏名色"), 0));
    s.scoreColor = ColorFromStored(file.readInt(Section, QStringLiteral("得点色"), 16711935));
    s.rankColor = ColorFromStored(file.readInt(Section, QStringLiteral("順位色"), 32768));
    s.levelColor = ColorFromStored(file.readInt(Section, QStringLiteral("階級色"), 16711680));
    // 保護者名 is read and later written back unchanged, so saving this section keeps its value.
    s.parentName = file.readInt(Section, QStringLiteral("保護者名"), 0);
    s.showLevels = file.readBool(Section, QStringLiteral("段階表示"), false);
    return s;
}

void WriteRawScoreSlipSettings(ProfileFile &file, const RawScoreSlipSettings &s)
{
    // Writes the same keys that ReadRawScoreSlipSettings reads, so settings saved from in-range
    // values read back equal.
    file.writeInt(Section, QStringLiteral("反省感想"), s.reflectionIndex);
    file.writeInt(Section, QStringLiteral("順位印刷"), s.rankIndex);
    file.writeInt(Section, QStringLiteral("逆順印刷"), s.reverseIndex);
    file.writeInt(Section, QStringLiteral("Score Xmergin"), s.scoreX);
    file.writeInt(Section, QStringLiteral("Score Ymergin"), s.scoreY);
    file.writeInt(Section, QStringLiteral("Name Xmergin"), s.nameX);
    file.writeInt(Section, QStringLiteral("Name Ymergin"), s.nameY);
    file.writeString(Section, QStringLiteral("用紙"), s.paper);
    file.writeInt(Section, QStringLiteral("氏名色"), ColorToStored(s.nameColor));
    file.writeInt(Section, QStringLiteral("得点色"), ColorToStored(s.scoreColor));
    file.writeInt(Section, QStringLiteral("順位色"), ColorToStored(s.rankColor));
    file.writeInt(Section, QStringLiteral("階級色"), ColorToStored(s.levelColor));
    file.writeInt(Section, QStringLiteral("保護者名"), s.parentName);
    file.writeBool(Section, QStringLiteral("段階表示"), s.showLevels);
}

RawScoreSlipSettings LoadRawScoreSlipSettings(const Session &session, Prompter &prompter)
{
    ProfileFile file;
    // Any failure to load gives the default settings after the message; nothing is read from the
    // file in that case.
    if (!file.load(ReportSettingsPath(session))) {
        prompter.message(
            QStringLiteral("印刷設定（print.dat）が読めません。\n初期設定を使います。"));
        return {};
    }
    return ReadRawScoreSlipSettings(file);
}

bool SaveRawScoreSlipSettings(const Session &session, Prompter &prompter,
                              const RawScoreSlipSettings &settings)
{
    const QString path = ReportSettingsPath(session);
    ProfileFile file;
    // The report dialog keeps its settings in the same file: one that cannot be read
    // is left whole rather than rewritten with this section alone.
    if (!file.load(path)) {
        prompter.message(ReportSettingsNotSavedMessage());
        return false;
    }
    // Only this section's keys are changed; the other sections loaded above go back to disk with
    // them.
    WriteRawScoreSlipSettings(file, settings);
    if (!file.save(path)) {
        prompter.message(QStringLiteral("ファイルの書き込みに失敗しました。"));
        return false;
    }
    return true;
}

bool SlipsUseFiveSubjects(const Session &session)
{
    // A test number out of range is clamped to the first or last test, so the array index stays
    // valid.
    const auto test = static_cast<size_t>(std::clamp(session.TestNo, 1, sheet::Tests));
    // A subject the test is marked to hold keeps its column before anyone is entered.
    for (size_t s = 6; s <= 9; ++s)
        if (session.UntestedMark[test][s] != NotTestedMark())
            return false;
    // The loop bound stays below the vector's size even when slotCount() reports more slots than
    // the session stores.
    const int slotTotal = static_cast<int>(
        std::min<qint64>(session.slotCount(), static_cast<qint64>(session.Students.size()) - 1));
    for (int slot = 1; slot <= slotTotal; ++slot) {
        const StudentRecord &student = session.Students[static_cast<size_t>(slot)];
        if (!student.inUse())
            continue;
        // An absent mark counts as entered here, so a subject with even one absentee keeps the
        // nine-column form.
        for (size_t s = 6; s <= 9; ++s)
            if (student.Score[test][s] != sheet::NothingEntered)
                return false;
    }
    return true;
}

void SlipSlots(const Session &session, const SlipRange &range, int &first, int &last)
{
    // The same bound as in SlipsUseFiveSubjects keeps `last` inside the student vector.
    const int slotTotal = static_cast<int>(
        std::min<qint64>(session.slotCount(), static_cast<qint64>(session.Students.size()) - 1));
    if (range.all) {
        first = 1;
        // max keeps a grade with no slots at 1..1; that range then holds no student.
        last = std::max(1, slotTotal);
        return;
    }
    // The codes are looked up as given. `first` can end up after `last`, which SlipPageCount and
    // PrintRawScoreSlips treat as an empty range.
    first = FindStudentByCode(session, range.fromCode);
    last = FindStudentByCode(session, range.toCode);
}

int SlipPageCount(const Session &session, const SlipRange &range)
{
    int first = 1;
    int last = 1;
    SlipSlots(session, range, first, last);
    // Only occupied slots add a page, so empty slots in the range and an inverted range contribute
    // nothing.
    int pages = 0;
    for (int slot = first; slot <= last; ++slot)
        pages += holdsStudent(session, slot);
    return pages;
}

void DrawRawScoreSlip(printing::DrawingSurface &surface, const Session &session,
                      const RawScoreSlipSettings &s, bool fiveSubjects, int slot)
{
    const SlipUnits units(surface.dpiX(), surface.dpiY(), s.a4());
    const StudentRecord &student = session.Students[static_cast<size_t>(slot)];
    const auto test = static_cast<size_t>(std::clamp(session.TestNo, 1, sheet::Tests));
    // Column spacing and the first column's left edge, in mm. On nine columns subject 3 sits at 2
    // × 12.3 + 15 = 39.6 mm, and on five at 2 × 22.2 + 20 = 64.4 mm, each plus scoreX.
    const double pitch = fiveSubjects ? 22.2 : 12.3;
    const double firstColumn = fiveSubjects ? 20 : 15;
    // On the five-column form the boxes of subjects 6 to 9 do not exist; their values
    // would land in the total boxes.
    const int subjects = fiveSubjects ? 5 : sheet::Subjects;
    // Scores, ranks and levels shift by scoreX/scoreY, while class, number and name use
    // nameX/nameY. This lets the two blocks of the form be aligned separately.
    const double sx = s.scoreX;
    const double sy = s.scoreY;

    // The ranks of the two totals go on the top line at 130 and 144 mm across; unranked students
    // get no rank text.
    if (s.rankIndex == 1)
        for (int k = 1; k <= 2; ++k) {
            const QString text = rankText(student.totalRank[static_cast<size_t>(k)]);
            if (!text.isEmpty())
                drawAt(surface, units, SlipGothic, 4, s.rankColor, sx + 130 + (k - 1) * 14, sy + 1,
                       text);
        }
    // Level letters share the top line with the ranks, and each one also needs its item ticked in
    // DisplayItem. The two totals use items 10 and 11.
    if (s.showLevels) {
        for (int subject = 1; subject <= subjects; ++subject) {
            const auto index = static_cast<size_t>(subject);
            const QString text = letter(student.subjectLevel[index], student.subjectRank[index]);
            if (session.DisplayItem[static_cast<size_t>(subject)] && !text.isEmpty())
                drawAt(surface, units, SlipGothic, 5, s.levelColor,
                       (subject - 1) * pitch + firstColumn + sx, sy + 1, text);
        }
        for (int k = 1; k <= 2; ++k) {
            const auto index = static_cast<size_t>(k);
            const QString text = letter(student.totalLevel[index], student.totalRank[index]);
            if (session.DisplayItem[static_cast<size_t>(9 + k)] && !text.isEmpty())
                drawAt(surface, units, SlipGothic, 5, s.levelColor, sx + 128 + (k - 1) * 14, sy + 1,
                       text);
        }
    }
    // Every subject column gets a score text, including blank and absent ones. The two totals
    // follow on the lower line at 128 and 142 mm.
    for (int subject = 1; subject <= subjects; ++subject)
        drawAt(surface, units, SlipGothic, 7, s.scoreColor,
               (subject - 1) * pitch + firstColumn + sx, sy + 6,
               scoreText(student.Score[test][static_cast<size_t>(subject)]));
    for (int k = 1; k <= 2; ++k)
        drawAt(surface, units, SlipGothic, 7, s.scoreColor, sx + 128 + (k - 1) * 14, sy + 6,
               totalText(student.total[static_cast<size_t>(k)],
                         student.totalRank[static_cast<size_t>(k)]));

    // The code is class × 100 + number: 305 prints "  3" in the class box and "  5" in the number
    // box.
    const int code = student.ClassNo[session.EditGrade];
    // On the form without the reflection box, the labels 組, 番 and 氏名 are drawn with the values,
    // and the name starts at 35 mm instead of 50 mm.
    const bool plainForm = !s.withReflection();
    const QByteArray nameBytes = student.Name.toByteArray();
    drawAt(surface, units, NameGothic, 4, s.nameColor, s.nameX + 5, s.nameY + 45,
           threeDigits(code / 100) + (plainForm ? QStringLiteral("　組") : QString()));
    drawAt(surface, units, NameGothic, 4, s.nameColor, s.nameX + 20, s.nameY + 45,
           threeDigits(code % 100) + (plainForm ? QStringLiteral("　番") : QString()));
    // The labelled name goes through CutCp932Bytes with a limit of 26 bytes, the label included.
    // The other form passes the name's whole byte length as the limit.
    if (plainForm)
        drawAt(surface, units, NameGothic, 4, s.nameColor, s.nameX + 35, s.nameY + 45,
               cp932::toDisplay(CutCp932Bytes(cp932::bytesOf("氏名　") + nameBytes, 26)));
    else
        drawAt(surface, units, NameGothic, 4, s.nameColor, s.nameX + 50, s.nameY + 45,
               cp932::toDisplay(CutCp932Bytes(nameBytes, static_cast<int>(nameBytes.size()))));
}

namespace {

// Within one class the from number may not exceed the to number; when it does, from is lowered to
// to.
void keepNumbersInOrder(SlipRangeChoice &choice)
{
    if (choice.fromClass == choice.toClass && choice.toNumber < choice.fromNumber)
        choice.fromNumber = choice.toNumber;
}

} // namespace

// Clamps the class to 1..classCount (1 when there are no classes) and moves the to class up when
// from passes it. For example, from 3 with to 2 makes both 3; then a from number of 20 with a to
// number of 10 becomes 10.
void ChooseFromClass(SlipRangeChoice &choice, int classNo, int classCount)
{
    choice.fromClass = std::clamp(classNo, 1, std::max(1, classCount));
    if (choice.fromClass > choice.toClass)
        choice.toClass = choice.fromClass;
    keepNumbersInOrder(choice);
}

// The mirror of ChooseFromClass: a to class before the from class pulls from back to it.
void ChooseToClass(SlipRangeChoice &choice, int classNo, int classCount)
{
    choice.toClass = std::clamp(classNo, 1, std::max(1, classCount));
    if (choice.toClass < choice.fromClass)
        choice.fromClass = choice.toClass;
    keepNumbersInOrder(choice);
}

// After the from number is edited, a larger from number within one class raises the to number to
// match.
void LeaveFromNumber(SlipRangeChoice &choice)
{
    if (choice.fromClass == choice.toClass && choice.fromNumber > choice.toNumber)
        choice.toNumber = choice.fromNumber;
}

// After the to number is edited, a smaller to number within one class lowers the from number to
// match.
void LeaveToNumber(SlipRangeChoice &choice)
{
    keepNumbersInOrder(choice);
}

QString SlipPaperMessage(const RawScoreSlipSettings &settings)
{
    return settings.paper + QStringLiteral("の用紙を用意して、プリンタにセットしてください。");
}

bool PrintRawScoreSlips(Session &session, Prompter &prompter, printing::PrintTarget &target,
                        const RawScoreSlipSettings &settings, const SlipRange &range,
                        printing::PrintProgress &progress, bool toScreen)
{
    // The slips read their ranks, levels and totals from the session's student records, not from
    // this object.
    auto stats = std::make_unique<GradeStatistics>();
    if (!RunStatistics(session, *stats, prompter, false))
        return false;
    int first = 1;
    int last = 1;
    SlipSlots(session, range, first, last);
    const bool fiveSubjects = SlipsUseFiveSubjects(session);
    // This check comes before any paper is set or message shown, and returning true marks an empty
    // range as handled rather than failed. It also ensures first ≤ last, which the loop below
    // needs in order to reach `to`.
    if (!rangeHoldsStudent(session, first, last)) {
        prompter.message(NoStudentInRangeMessage());
        return true;
    }

    // The paper comes from the settings on every print, in portrait, before the document begins.
    printing::PageSetup setup = target.pageSetup();
    setup.paper = printing::paperFromName(settings.paper);
    setup.orientation = QPageLayout::Portrait;
    target.setPageSetup(setup);
    if (!toScreen)
        prompter.message(SlipPaperMessage(settings));

    if (!target.beginDocument(QStringLiteral("素点差し込み印刷"))) {
        prompter.message(QStringLiteral("印刷を開始できませんでした。\n") + target.errorString());
        return false;
    }
    // Reverse order walks from the last slot down to the first. `count` includes empty slots, so
    // progress moves evenly across the range.
    const int step = settings.reverse() ? -1 : 1;
    const int from = settings.reverse() ? last : first;
    const int to = settings.reverse() ? first : last;
    const int count = std::abs(to - from) + 1;
    bool pageStarted = false;
    int done = 0;
    for (int slot = from;; slot += step) {
        ++done;
        // The percentage of slots visited, rounded: the 3rd of 8 slots reports 38. A false answer
        // from `progress` stops the loop, but the document is still ended below.
        if (!progress.advance(static_cast<int>(std::trunc(done * 100.0 / count + 0.5))))
            break;
        if (holdsStudent(session, slot)) {
            // A page is started only for the next student, so neither an empty last
            // slot nor an abort leaves a blank sheet behind.
            if (pageStarted && !target.newPage())
                break;
            DrawRawScoreSlip(target.surface(), session, settings, fiveSubjects, slot);
            pageStarted = true;
        }
        // Stops after handling `to`, in either direction.
        if (slot == to)
            break;
    }
    // This is reached after an abort too, so the pages already drawn are kept.
    if (!target.endDocument()) {
        prompter.message(QStringLiteral("印刷に失敗しました。\n") + target.errorString());
        return false;
    }
    return true;
}
