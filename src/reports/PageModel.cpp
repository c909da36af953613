/*
 * Converts millimetres to device pixels for the printed lists and provides the pieces drawn on
 * every list page: rules, four-character cells, padded code page 932 names and the title line.
 * PageUnits rounds the top margin to pixels once and places each row and rule from it. DrawRule
 * and the column lookups use the same half-even rounding.
 */
#include "reports/PageModel.h"
#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "printing/DrawingSurface.h"

#include <cmath>

int roundHalfEven(double value)
{
    // std::nearbyint rounds in the current mode, which is to nearest, ties to even.
    return static_cast<int>(std::nearbyint(value));
}

PageUnits::PageUnits(int dpiX, int dpiY, double topMarginMm, double pitchMm)
    : m_pxPerMmX(dpiX / 25.4), m_pxPerMmY(dpiY / 25.4), m_pitchMm(pitchMm),
      m_topPx(roundHalfEven(topMarginMm * m_pxPerMmY))
{}

int PageUnits::rowTop(int row) const
{
    // At 600 dpi with a 4.5 mm pitch, row 3 is 13.5 mm down, which is 318.9 px; adding 354 and
    // rounding gives 673.
    return roundHalfEven(row * m_pitchMm * m_pxPerMmY + m_topPx);
}

int PageUnits::ruleY(int row) const
{
    // Row 3 at 600 dpi: 18 mm minus 0.5 mm is 413.4 px; adding 354 and rounding gives 767.
    return roundHalfEven((row + 1) * m_pitchMm * m_pxPerMmY + m_topPx - 0.5 * m_pxPerMmY);
}

PageUnits classListUnits(const printing::DrawingSurface &surface)
{
    return PageUnits(surface.dpiX(), surface.dpiY(), 15.0, 4.5);
}

void DrawRule(printing::DrawingSurface &surface, const PageUnits &units, int row, int lastColumn,
              int penWidth)
{
    surface.setPen(printing::PenSpec{penWidth});
    const int y = units.ruleY(row);
    // ListColumns.at throws for a column outside 0..16.
    surface.drawLine(QPoint(units.x(ListColumns[0]), y),
                     QPoint(units.x(ListColumns.at(lastColumn) + 10), y));
}

QString RightAlign4(const QString &text)
{
    // Longer texts lose their leading characters: "12345" becomes "2345".
    return (QStringLiteral("    ") + text).right(4);
}

QString RightAlign4(long long number)
{
    return RightAlign4(QString::number(number));
}

namespace {

bool isLeadByte(unsigned char b)
{
    // These are the lead-byte ranges of code page 932; every other byte stands alone as a
    // character.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace

QByteArray PadCp932(const QByteArray &bytes, int width)
{
    QByteArray out = bytes.left(width);
    qsizetype i = 0;
    // Scanning from the start is needed because a trail byte can fall in the lead-byte ranges.
    // Only a lead byte left at the cut's end is blanked: width 3 over two double-byte characters
    // keeps the first and turns the lone lead byte into a blank.
    while (i < out.size()) {
        if (isLeadByte(static_cast<unsigned char>(out[i]))) {
            if (i + 1 >= out.size()) {
                out[i] = ' ';
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    if (out.size() < width)
        out.append(QByteArray(width - out.size(), ' '));
    return out;
}

QString ReportTitleLine(const Session &session, int classNo, const QString &caption)
{
    const int grade = session.EditGrade;
    const QString gradeDigits = FullWidthDigits(grade);
    // The teacher name is looked up only for grades 1..3 and a class in range; otherwise the
    // brackets hold blanks only.
    const QByteArray teacher = (grade >= 1 && grade <= 3 && classNo >= 1 && classNo <= MaxClasses)
                                   ? session.TeacherName[grade][classNo]
                                   : QByteArray();
    const QString testName = (session.TestNo >= 1 && session.TestNo <= sheet::Tests)
                                 ? cp932::toDisplay(session.TestName[session.TestNo])
                                 : QString();
    // The name is padded to 14 bytes, so the bracket has the same width in bytes for every
    // teacher.
    return QStringLiteral("第") + gradeDigits + QStringLiteral("学年　") + testName +
           QStringLiteral("テスト　　") + gradeDigits + QStringLiteral("年　") +
           FullWidthDigits(classNo) + QStringLiteral("組　　【　") +
           cp932::toDisplay(PadCp932(teacher, 14)) + QStringLiteral("】　") + caption;
}
