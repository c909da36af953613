// The raw-score slips: one page per student filled into the school's pre-printed result
// form (class, number, name, the scores of the current test, the totals and, on request,
// ranks and level letters), at millimetre positions the teacher can shift with offsets.
#pragma once

#include <QColor>
#include <QString>

struct Session;
struct StudentRecord;
class Prompter;
class ProfileFile;
namespace printing {
class DrawingSurface;
class PrintProgress;
class PrintTarget;
} // namespace printing

// The section "素点印刷" of the grade's print.dat, under the meanings its keys have.
struct RawScoreSlipSettings
{
    int reflectionIndex = 0; // 反省感想: 0 "あ　り", 1 "な　し"
    int rankIndex = 0;       // 順位印刷: 1 prints the two total ranks
    int reverseIndex = 0;    // 逆順印刷: 0 "す　る" (reverse), 1 "しない"
    int scoreX = 0;          // mm
    int scoreY = 0;
    int nameX = 0;
    int nameY = 0;
    QString paper = QStringLiteral("B5"); // "B5" or "A4"
    QColor nameColor = Qt::black;
    QColor scoreColor = QColor(255, 0, 255); // fuchsia
    QColor rankColor = QColor(0, 128, 0);    // green
    QColor levelColor = QColor(0, 0, 255);   // blue
    int parentName = 0;                      // kept for the student sheet's section
    bool showLevels = false;                 // 段階表示

    bool reverse() const { return reverseIndex == 0; }
    bool withReflection() const { return reflectionIndex == 0; }
    bool a4() const { return paper == QLatin1String("A4"); }
    bool operator==(const RawScoreSlipSettings &) const = default;
};

// Colours are kept as 0x00BBGGRR.
int ColorToStored(const QColor &color);
QColor ColorFromStored(int value);

RawScoreSlipSettings ReadRawScoreSlipSettings(const ProfileFile &file);
void WriteRawScoreSlipSettings(ProfileFile &file, const RawScoreSlipSettings &settings);
// A missing file gives the defaults; an unreadable one the defaults after a message.
RawScoreSlipSettings LoadRawScoreSlipSettings(const Session &session, Prompter &prompter);
// Keeps the other sections of print.dat; false after a message when it cannot write,
// and when print.dat exists but cannot be read (it is then left as it is).
bool SaveRawScoreSlipSettings(const Session &session, Prompter &prompter,
                              const RawScoreSlipSettings &settings);

// The form has five subject columns only when the current test marks 音楽, 美術, 保体
// and 技家 all untested and no student of the grade has anything entered for them;
// else nine: a tested subject keeps its box before any score is in, and a score that
// exists is never dropped from its slip.
bool SlipsUseFiveSubjects(const Session &session);

// The slots to print: every slot of the grade, or the slots of two class × 100 +
// number codes (a code that names no student starts or ends at slot 1).
struct SlipRange
{
    bool all = true;
    int fromCode = 101;
    int toCode = 155;
};
void SlipSlots(const Session &session, const SlipRange &range, int &first, int &last);
// The pages of the range: one for each student in it.
int SlipPageCount(const Session &session, const SlipRange &range);

// The dialog's range controls and the rules that keep "from" at or before "to".
struct SlipRangeChoice
{
    int fromClass = 1;
    int toClass = 1;
    int fromNumber = 1;
    int toNumber = 55;

    SlipRange range() const
    {
        return {false, fromClass * 100 + fromNumber, toClass * 100 + toNumber};
    }
    bool operator==(const SlipRangeChoice &) const = default;
};
void ChooseFromClass(SlipRangeChoice &choice, int classNo, int classCount);
void ChooseToClass(SlipRangeChoice &choice, int classNo, int classCount);
void LeaveFromNumber(SlipRangeChoice &choice);
void LeaveToNumber(SlipRangeChoice &choice);

// Draws the page of the student in `slot` (the statistics of this run must be in the
// sheet).
void DrawRawScoreSlip(printing::DrawingSurface &surface, const Session &session,
                      const RawScoreSlipSettings &settings, bool fiveSubjects, int slot);

// "B5の用紙を用意して、プリンタにセットしてください。"
QString SlipPaperMessage(const RawScoreSlipSettings &settings);

// Shown instead of printing when the range holds no student (also when its first slot
// lies after its last).
QString NoStudentInRangeMessage();

// The whole print: the statistics, the paper message, then one page per student of
// the range in the chosen order, asking `progress` before each slot. Returns false
// when the statistics stop or the document cannot be printed (a message has been
// shown); an abort ends the document cleanly with the pages done so far.
// A preview or a PDF file (`toScreen`) has no paper to lay in: no paper message.
bool PrintRawScoreSlips(Session &session, Prompter &prompter, printing::PrintTarget &target,
                        const RawScoreSlipSettings &settings, const SlipRange &range,
                        printing::PrintProgress &progress, bool toScreen = false);
