// The page model the class and grade lists share: millimetres converted with the
// printer's resolution, rows at a fixed pitch below a top margin, the seventeen
// columns, the horizontal rules, four-character number cells and the title line.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

struct Session;
namespace printing {
class DrawingSurface;
}

// Left edges, in mm, of number, name, the nine subjects, and the three totals each
// followed by its rank.
inline constexpr std::array<double, 17> ListColumns = {11,  20,  44,  54,  64,  74,  84,  94, 104,
                                                       114, 124, 135, 145, 157, 167, 179, 189};

namespace listcolumn {
constexpr int Number = 0;
constexpr int Name = 1;
constexpr int FirstSubject = 2; // subject s (1..9) is column s + 1
constexpr int LastSubject = 10;
constexpr int FirstTotal = 11; // total k (1..3) is column 9 + 2k, its rank the next one
constexpr int Last = 16;
} // namespace listcolumn

// Nearest integer, halves to even: the rounding of every position on the page.
int roundHalfEven(double value);

// Millimetres to device pixels for one document, from the resolution the target
// reports when the document begins.
class PageUnits
{
public:
    PageUnits(int dpiX, int dpiY, double topMarginMm, double pitchMm);

    double pxPerMmX() const { return m_pxPerMmX; }
    double pxPerMmY() const { return m_pxPerMmY; }
    int x(double mm) const { return roundHalfEven(mm * m_pxPerMmX); }
    int y(double mm) const { return roundHalfEven(mm * m_pxPerMmY); }
    int column(int index) const { return x(ListColumns.at(index)); }
    // Top of the text of row r.
    int rowTop(int row) const;
    // Half a millimetre above the next row: where the rule under row r runs.
    int ruleY(int row) const;

private:
    double m_pxPerMmX;
    double m_pxPerMmY;
    double m_pitchMm;
    int m_topPx;
};

// The class lists: 15 mm top margin, 4.5 mm line pitch.
PageUnits classListUnits(const printing::DrawingSurface &surface);

// A horizontal rule under `row` from the number column to 10 mm past column
// `lastColumn`, `penWidth` device pixels thick.
void DrawRule(printing::DrawingSurface &surface, const PageUnits &units, int row, int lastColumn,
              int penWidth);

// Four blanks in front, the last four characters kept: numbers right-aligned in a cell.
QString RightAlign4(const QString &text);
QString RightAlign4(long long number);

// Cell texts of the lists for absent and for nothing entered.
inline QString AbsentMark()
{
    return QStringLiteral(" ***");
}
inline QString NoneMark()
{
    return QStringLiteral(" ---");
}

// Code page 932 bytes padded with blanks and cut to `width` bytes; a double-byte
// character that the cut would split becomes a blank instead of half a character.
QByteArray PadCp932(const QByteArray &bytes, int width);

// The first line of every class list page, e.g.
// "第１学年　１学期 中間テスト　　１年　２組　　【　山田　太郎　　】　成績一覧表…".
QString ReportTitleLine(const Session &session, int classNo, const QString &caption);
