// The drawing back-ends: paper sizes, the font stand-ins, and PDF files that are
// written whole or not at all.
#include "printing/CombinedTarget.h"
#include "printing/Fonts.h"
#include "printing/PainterSurface.h"
#include "printing/PdfTarget.h"
#include "printing/RecordingTarget.h"
#include "support/FailingDisk.h"
#include "support/Printers.h"
#include "support/Processes.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace printing;

TEST(Surface, PaperSizesInDevicePixels)
{
    struct Case
    {
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        QSize pixels;
    };
    // B5 is JIS B5, 182 × 257 mm, not ISO B5 (176 × 250 mm).
    const Case cases[] = {
        {paperFromName(QStringLiteral("B5")), QPageLayout::Portrait, {4299, 6071}},
        {paperFromName(QStringLiteral("A4")), QPageLayout::Portrait, {4961, 7016}},
        {paperFromName(QStringLiteral("A4")), QPageLayout::Landscape, {7016, 4961}},
    };
    for (const Case &c : cases) {
        RecordingTarget target(600, 600);
        target.setPageSetup(PageSetup{c.paper, c.orientation});
        EXPECT_EQ(target.pageSize(), c.pixels) << QPageSize::name(c.paper).toStdString();
    }
}

// The layouts' fonts must come out as real Japanese fonts, never as empty boxes or
// a Latin font with another width for the digits.
TEST(Surface, LayoutFontsResolveToInstalledJapaneseFonts)
{
    struct Case
    {
        const char16_t *name;
        const char *family;
    };
    const Case cases[] = {
        {u"ＭＳ ゴシック", "IPAGothic"},  {u"MS ゴシック", "IPAGothic"},
        {u"ＭＳ 明朝", "IPAMincho"},      {u"ＭＳ Ｐゴシック", "IPAPGothic"},
        {u"ＤＦ極太楷書体", "IPAMincho"},
    };
    for (const Case &c : cases) {
        const QFont font = toQFont(FontSpec{QString::fromUtf16(c.name)}, 600);
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(c.family))
            << QString::fromUtf16(c.name).toStdString();
    }
    // 10 point at 600 dpi is 83 pixels; a pixel height is taken as it is.
    EXPECT_EQ(toQFont(FontSpec{QStringLiteral("ＭＳ 明朝"), 10}, 600).pixelSize(), 83);
    FontSpec byPixels{QStringLiteral("ＭＳ 明朝")};
    byPixels.pixelHeight = 40;
    EXPECT_EQ(toQFont(byPixels, 600).pixelSize(), 40);
}

TEST(Surface, WrappedTextIsMeasuredWithinTheGivenWidth)
{
    RecordingTarget target;
    target.setFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 10});
    const QRect bounds(100, 200, 1000, 50);
    const QString text =
        QStringLiteral("来週の面談では、二学期の成績と家庭での学習について話します。");
    const QRect needed = target.measureWrappedText(bounds, text);
    EXPECT_EQ(needed.topLeft(), bounds.topLeft());
    EXPECT_LE(needed.width(), bounds.width());
    // Wider than one line: it wraps onto more lines than the 50 pixels hold.
    EXPECT_GT(target.textExtent(text).width(), bounds.width());
    EXPECT_GE(needed.height(), 2 * target.textExtent(text).height());
}

// Pens, brushes and text colour on a real painter: a clear brush leaves the inside
// of a rectangle alone, and text takes the font's colour without changing the pen.
TEST(Surface, PainterSurfaceKeepsPenBrushAndTextColourApart)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterSurface surface(painter);
    surface.setBrush(BrushSpec{BrushStyle::Solid, Qt::red});
    surface.fillRect(QRect(10, 10, 20, 20));
    surface.setBrush(BrushSpec{BrushStyle::Clear});
    surface.setPen(PenSpec{3, Qt::black});
    surface.drawRect(QRect(50, 50, 40, 40));
    FontSpec blue{QStringLiteral("ＭＳ ゴシック"), 0, 40, true};
    blue.color = Qt::blue;
    surface.setFont(blue);
    surface.drawText({100, 120}, QStringLiteral("国語"));
    surface.drawLine({0, 190}, {199, 190});
    painter.end();

    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(70, 70), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50, 70), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(100, 190), QColor(Qt::black)); // the pen is still black
    int bluePixels = 0;
    for (int y = 120; y < 165; ++y) {
        for (int x = 100; x < 190; ++x)
            bluePixels += image.pixelColor(x, y) == QColor(Qt::blue);
    }
    EXPECT_GT(bluePixels, 100) << "the text is drawn in its font's colour, below its top";
}

TEST(Surface, PdfTargetWritesTitledPagesOnJisB5)
{
    if (!MissingProgram({"pdfinfo"}).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    TempDir dir;
    const QString path = dir.path(QStringLiteral("list.pdf"));
    PdfTarget pdf(path);
    pdf.setPageSetup(PageSetup{QPageSize::JisB5});
    ASSERT_TRUE(pdf.beginDocument(QStringLiteral("成績一覧表")));
    EXPECT_EQ(pdf.surface().dpiX(), 600);
    // Qt keeps JIS B5 in whole points (516 × 729), a pixel or four off the millimetres;
    // ISO B5 would be 4157 pixels wide.
    EXPECT_NEAR(pdf.surface().pageSize().width(), 4299, 2);
    EXPECT_NEAR(pdf.surface().pageSize().height(), 6071, 4);
    pdf.surface().setFont(FontSpec{QStringLiteral("ＭＳ 明朝")});
    pdf.surface().drawText({100, 100}, QStringLiteral("国語"));
    ASSERT_TRUE(pdf.newPage());
    pdf.surface().drawLine({0, 0}, {100, 100});
    ASSERT_TRUE(pdf.endDocument());

    const QString info = ToolOutput(QStringLiteral("pdfinfo"), {path});
    const auto has = [&info](const char *pattern) {
        return QRegularExpression(QString::fromUtf8(pattern)).match(info).hasMatch();
    };
    EXPECT_TRUE(has("Title:\\s+成績一覧表\\n")) << info.toStdString();
    EXPECT_TRUE(has("Pages:\\s+2\\n")) << info.toStdString();
    // JIS B5, 182 × 257 mm, as Qt gives it in whole points; ISO B5 would be 499 × 709.
    EXPECT_TRUE(has("Page size:\\s+516 x 729 pts")) << info.toStdString();
}

TEST(Surface, UnfinishedOrImpossiblePdfLeavesTheOldFile)
{
    TempDir dir;
    dir.write(QStringLiteral("list.pdf"), "old report");
    {
        PdfTarget pdf(dir.path(QStringLiteral("list.pdf")));
        ASSERT_TRUE(pdf.beginDocument(QStringLiteral("t")));
        pdf.surface().drawText({0, 0}, QStringLiteral("half"));
        // Dropped without endDocument(), as when a report stops half-way.
    }
    EXPECT_EQ(dir.read(QStringLiteral("list.pdf")), "old report");

    PdfTarget nowhere(dir.path(QStringLiteral("list.pdf/inside.pdf")));
    EXPECT_FALSE(nowhere.beginDocument(QStringLiteral("t")));
    EXPECT_FALSE(nowhere.errorString().isEmpty());
    EXPECT_FALSE(nowhere.endDocument());
}

// A small PDF is written whole only at its end: a full disk there must fail the
// document, not leave an empty file in place of the old one.
TEST(Surface, APdfThatMeetsAFullDiskAtItsEndFailsAndKeepsTheOldFile)
{
    TempDir dir;
    dir.write(QStringLiteral("list.pdf"), "old report");
    PdfTarget pdf(dir.path(QStringLiteral("list.pdf")));
    ASSERT_TRUE(pdf.beginDocument(QStringLiteral("t")));
    pdf.surface().drawText({0, 0}, QStringLiteral("short"));
    {
        FileSizeLimit fullDisk(100);
        EXPECT_FALSE(pdf.endDocument());
    }
    EXPECT_FALSE(pdf.errorString().isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("list.pdf")), "old report");
}

// A report written onto a disk that fills up, or turns read-only, says so in a
// teacher's words and leaves the old PDF as it was.
TEST(Surface, APdfOnAFullOrReadOnlyDiskSaysWhyAndKeepsTheOldFile)
{
    TinyDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    const QString path = disk.path(QStringLiteral("list.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old report") == 10);
    }
    PdfTarget pdf(path);
    // A disk filled by something else, and a document larger than the room left: the
    // disk takes part of it and the system says nothing more to Qt.
    for (const bool filledBefore : {true, false}) {
        SCOPED_TRACE(filledBefore ? "filled before" : "larger than the room left");
        if (filledBefore)
            disk.fill();
        ASSERT_TRUE(pdf.beginDocument(QStringLiteral("t")));
        for (int page = 0; page < 200; ++page) {
            if (page > 0)
                pdf.newPage();
            pdf.surface().drawText({0, 0}, QStringLiteral("山田　太郎 %1").arg(page));
        }
        EXPECT_FALSE(pdf.endDocument());
        EXPECT_EQ(pdf.errorString(), QStringLiteral("ディスクがいっぱいです。"));
        disk.unfill();
    }

    ASSERT_TRUE(disk.setReadOnly(true));
    EXPECT_FALSE(pdf.beginDocument(QStringLiteral("t")));
    EXPECT_EQ(pdf.errorString(), QStringLiteral("ディスクが読み取り専用です。"));
    ASSERT_TRUE(disk.setReadOnly(false));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old report");
}

} // namespace

namespace {

// Dark pixels of `text` drawn in a 40-pixel Gothic, bold or not.
int inkOf(const QString &text, bool bold, QFont *used = nullptr)
{
    QImage image(400, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    printing::PainterSurface surface(painter);
    surface.setFont(printing::FontSpec{QStringLiteral("ＭＳ ゴシック"), 10, 40, bold});
    surface.drawText({10, 10}, text);
    if (used)
        *used = painter.font();
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

} // namespace

TEST(Surface, BoldWithoutABoldFaceIsOneTextWithItsOutlineStroked)
{
    QFont used;
    const int bold = inkOf(QStringLiteral("第１学年"), true, &used);
    const int regular = inkOf(QStringLiteral("第１学年"), false);
    if (QFontInfo(used).bold())
        GTEST_SKIP() << "this machine's Gothic has a bold face of its own";
    // Qt's made-up bold would draw the text twice into a PDF; the text goes in once in
    // the regular face and its outline makes it bold.
    EXPECT_FALSE(used.bold());
    EXPECT_GT(bold, regular * 11 / 10);
}

TEST(Surface, PageRangePassesOnlyItsPages)
{
    printing::RecordingTarget target;
    printing::PageRangeTarget range(target, 2, 3);
    ASSERT_TRUE(range.beginDocument(QStringLiteral("slips")));
    for (int page = 1; page <= 5; ++page) {
        if (page > 1) {
            ASSERT_TRUE(range.newPage());
        }
        range.surface().drawText({0, 0}, QString::number(page));
    }
    ASSERT_TRUE(range.endDocument());
    EXPECT_EQ(target.documentCount(), 1);
    ASSERT_EQ(target.pageCount(), 2);
    EXPECT_TRUE(target.findText(1, QStringLiteral("2")));
    EXPECT_TRUE(target.findText(2, QStringLiteral("3")));

    // No page in the range: nothing reaches the printer.
    printing::RecordingTarget none;
    printing::PageRangeTarget after(none, 7, 9);
    ASSERT_TRUE(after.beginDocument(QStringLiteral("slips")));
    after.surface().drawText({0, 0}, QStringLiteral("1"));
    ASSERT_TRUE(after.endDocument());
    EXPECT_EQ(none.documentCount(), 0);
}
