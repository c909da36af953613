// INI files as Windows writes them: code page 932, CR LF, keys in any case.
#include "platform/ProfileFile.h"
#include "platform/Cp932.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

QByteArray sjis(const char *utf8)
{
    // Builds the bytes a Windows installation would hold, so that the files in these tests can be
    // compared byte for byte with what the parser writes.
    return cp932::bytesOf(utf8);
}

// A settings file as a Windows installation leaves it: other key case, extra keys and
// sections, a comment, a line without "=", and no line end after the last line.
QByteArray windowsFile()
{
    // The section "[window]" and key "TOP" differ in case from the names the tests read; "Left"
    // passed through sjis stays ASCII, and the last line, EditYear=2007, has no CR LF after it.
    return QByteArray("[window]\r\nleft=459\r\nTOP=205\r\n\r\n[Extra]\r\nKeep=me\r\n; note\r\n"
                      "[") +
           sjis("名簿") + "]\r\n" + sjis("Left") + "=-1\r\nbroken line\r\n" + sjis("メモ") + "=" +
           sjis("髙橋①") + "\r\n[Data]\r\nEditYear=2007";
}

TEST(ProfileFile, ReadsWindowsFileWithoutRegardToCase)
{
    ProfileFile ini;
    ini.setBytes(windowsFile());
    // Neither section nor key names match in case, yet both values are found.
    EXPECT_EQ(ini.readInt(QStringLiteral("Window"), QStringLiteral("Left"), 0), 459);
    EXPECT_EQ(ini.readInt(QStringLiteral("WINDOW"), QStringLiteral("top"), 0), 205);
    // The 名簿 section has its own Left=-1, so -1 rather than the default 5 shows that the lookup
    // stayed in that section and did not reach [window].
    EXPECT_EQ(ini.readInt(QStringLiteral("名簿"), QStringLiteral("LEFT"), 5), -1);
    EXPECT_EQ(ini.readString(QStringLiteral("名簿"), QStringLiteral("メモ"), QString()),
              QStringLiteral("髙橋①"));
    EXPECT_EQ(ini.readInt(QStringLiteral("data"), QStringLiteral("edityear"), -1), 2007);
    EXPECT_EQ(ini.readInt(QStringLiteral("Data"), QStringLiteral("Missing"), 42), 42);
    EXPECT_EQ(ini.readInt(QStringLiteral("Nowhere"), QStringLiteral("Left"), 7), 7);
}

TEST(ProfileFile, UpdatesInPlaceAndKeepsEverythingElse)
{
    ProfileFile ini;
    ini.setBytes(windowsFile());
    // The existing line left=459 is rewritten in place as Left=10, taking the key's spelling from
    // the write; EditGrade follows EditYear, first adding the line end the file lacked, and the
    // new section 印刷 goes at the end of the file.
    ini.writeInt(QStringLiteral("Window"), QStringLiteral("Left"), 10);
    ini.writeInt(QStringLiteral("Data"), QStringLiteral("EditGrade"), 2);
    ini.writeString(QStringLiteral("印刷"), QStringLiteral("縦横"), QStringLiteral("縦"));
    const QByteArray expected =
        QByteArray("[window]\r\nLeft=10\r\nTOP=205\r\n\r\n[Extra]\r\nKeep=me\r\n; note\r\n[") +
        sjis("名簿") + "]\r\n" + sjis("Left") + "=-1\r\nbroken line\r\n" + sjis("メモ") + "=" +
        sjis("髙橋①") + "\r\n[Data]\r\nEditYear=2007\r\nEditGrade=2\r\n[" + sjis("印刷") + "]\r\n" +
        sjis("縦横") + "=" + sjis("縦") + "\r\n";
    EXPECT_EQ(ini.bytes(), expected);
}

TEST(ProfileFile, NewKeyGoesAfterTheLastKeyOfItsSection)
{
    ProfileFile ini;
    ini.setBytes("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    // z lands straight after x and before the blank line, so the blank line that separates the
    // sections stays in place.
    ini.writeInt(QStringLiteral("a"), QStringLiteral("z"), 3);
    EXPECT_EQ(ini.bytes(), QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"));
}

TEST(ProfileFile, ValuesFollowTheWindowsReadingRules)
{
    ProfileFile ini;
    // Key and value are trimmed ("  12  " gives 12) and quotes stripped; an empty value reads as
    // an empty string but falls back to the default for readInt, as do "12x" and 99999999999,
    // which exceeds int; of the two "first" keys the earlier one wins.
    ini.setBytes("[S]\r\n  spaced  =  12  \r\nquoted=\"a b\"\r\nempty=\r\nbad=12x\r\n"
                 "huge=99999999999\r\nfirst=1\r\nfirst=2\r\n");
    const QString s = QStringLiteral("S");
    EXPECT_EQ(ini.readInt(s, QStringLiteral("spaced"), 0), 12);
    EXPECT_EQ(ini.readBytes(s, QStringLiteral("quoted"), QByteArray()), QByteArray("a b"));
    EXPECT_EQ(ini.readString(s, QStringLiteral("empty"), QStringLiteral("default")), QString());
    EXPECT_EQ(ini.readInt(s, QStringLiteral("empty"), -1), -1);
    EXPECT_EQ(ini.readInt(s, QStringLiteral("bad"), -1), -1);
    EXPECT_EQ(ini.readInt(s, QStringLiteral("huge"), -1), -1);
    EXPECT_EQ(ini.readInt(s, QStringLiteral("first"), 0), 1);
}

TEST(ProfileFile, DoubleByteNamesAreNotFoldedLikeLetters)
{
    // The second byte of 年 (0x94 0x4E) is "N"; its lower-case twin must not match.
    ProfileFile ini;
    ini.setBytes(QByteArray("[Data]\r\n\x94\x6E=1\r\n", 12));
    // The default 7 coming back shows that no match was made.
    EXPECT_EQ(ini.readInt(QStringLiteral("Data"), QStringLiteral("年"), 7), 7);
}

TEST(ProfileFile, SaveAndLoadRoundTripsBytes)
{
    TempDir dir;
    ProfileFile ini;
    ini.setBytes(windowsFile());
    ASSERT_TRUE(ini.save(dir.path(QStringLiteral("a.ini"))));
    // The missing line end after the last line survives both save and load: neither step rewrites
    // the bytes.
    EXPECT_EQ(dir.read(QStringLiteral("a.ini")), windowsFile());
    ProfileFile again;
    ASSERT_TRUE(again.load(dir.path(QStringLiteral("a.ini"))));
    EXPECT_EQ(again.bytes(), windowsFile());
}

TEST(ProfileFile, MissingFileIsEmptyAndOversizedFileIsRefused)
{
    TempDir dir;
    ProfileFile ini;
    // A missing file is a successful load of an empty profile, not an error.
    EXPECT_TRUE(ini.load(dir.path(QStringLiteral("none.ini"))));
    EXPECT_TRUE(ini.bytes().isEmpty());

    // One byte over ProfileFile::MaxFileSize is enough for the load to be refused with a message.
    dir.write(QStringLiteral("big.ini"), QByteArray(ProfileFile::MaxFileSize + 1, 'x'));
    QString error;
    EXPECT_FALSE(ini.load(dir.path(QStringLiteral("big.ini")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ProfileFile, FailedSaveKeepsTheOldFile)
{
    TempDir dir;
    dir.write(QStringLiteral("sub/a.ini"), "[A]\r\nx=1\r\n");
    ProfileFile ini;
    ini.setBytes("[A]\r\nx=2\r\n");
    // A folder in the way of the file name cannot be replaced by a file.
    EXPECT_FALSE(ini.save(dir.path(QStringLiteral("sub"))));
    EXPECT_EQ(dir.read(QStringLiteral("sub/a.ini")), QByteArray("[A]\r\nx=1\r\n"));
}

// Values the reader would trim or unquote are written so that they come back exactly.
TEST(ProfileFile, EveryValueReadsBackExactly)
{
    // Each value begins or ends with spaces or quotes, or looks like a comment, a section or a key
    // line; it is written once over an existing key and once as a new key, because replacing a
    // line and inserting one must both produce text that reads back as the same bytes.
    const QByteArray values[] = {
        " leading",        "trailing ", " both ", "\ttab",   "\"quoted\"",   "'single'",    "\"",
        "\"open",          "close\"",   "' \"",   " \"a\" ", "\"\"",         "''",          "a=b",
        "; not a comment", "[x]",       "",       "plain",   sjis(" 髙橋 "), sjis("\"○×\"")};
    for (const QByteArray &value : values) {
        ProfileFile ini;
        ini.setBytes("[S]\r\nk=old\r\n");
        ASSERT_TRUE(ini.writeBytes(QStringLiteral("S"), QStringLiteral("k"), value));
        ASSERT_TRUE(ini.writeBytes(QStringLiteral("S"), QStringLiteral("new"), value));
        ProfileFile reread;
        reread.setBytes(ini.bytes());
        EXPECT_EQ(reread.value(QStringLiteral("S"), QStringLiteral("k")), value) << value.data();
        EXPECT_EQ(reread.value(QStringLiteral("S"), QStringLiteral("new")), value) << value.data();
    }
}

TEST(ProfileFile, ValueWithALineBreakIsRefusedAndTheFileKept)
{
    ProfileFile ini;
    ini.setBytes("[S]\r\nk=old\r\n");
    // A value with a line break would add lines of its own, here a section [T]; both CR LF and a
    // lone LF are refused, and the bytes stay as they were.
    EXPECT_FALSE(ini.writeBytes(QStringLiteral("S"), QStringLiteral("k"), "a\r\n[T]\r\nx=1"));
    EXPECT_FALSE(ini.writeBytes(QStringLiteral("S"), QStringLiteral("k"), "a\nb"));
    EXPECT_EQ(ini.bytes(), QByteArray("[S]\r\nk=old\r\n"));
}

// Section and key names are decoded once per line; lookups after a write that
// inserted lines still find the first section of a name.
TEST(ProfileFile, LookupsStayRightAfterInsertionsAmongManySections)
{
    QByteArray many;
    // Two thousand sections s0 to s1999, then a second section "[S5]" whose name matches s5 when
    // case is ignored; the first [s5] has no keys, so k is not found there.
    for (int i = 0; i < 2000; ++i)
        many += "[s" + QByteArray::number(i) + "]\r\n";
    many += "[S5]\r\nk=second\r\n";
    ProfileFile ini;
    ini.setBytes(many);
    EXPECT_FALSE(ini.value(QStringLiteral("s5"), QStringLiteral("k")).has_value());
    // Inserting k under [s3] shifts every line after it; the write to s5 must still go to the
    // first [s5] near the top, not to the later [S5], and 新, a name with no section yet, becomes a
    // new section.
    ini.writeInt(QStringLiteral("S3"), QStringLiteral("k"), 3);
    ini.writeInt(QStringLiteral("s5"), QStringLiteral("k"), 5);
    ini.writeInt(QStringLiteral("新"), QStringLiteral("k"), 7);
    EXPECT_EQ(ini.readInt(QStringLiteral("s3"), QStringLiteral("K"), 0), 3);
    EXPECT_EQ(ini.readInt(QStringLiteral("S5"), QStringLiteral("k"), 0), 5);
    EXPECT_EQ(ini.readInt(QStringLiteral("新"), QStringLiteral("k"), 0), 7);
    // The header "[s3]" keeps its own spelling even though it was written as S3, and k=5 appears
    // directly under the first [s5].
    EXPECT_TRUE(
        ini.bytes().startsWith("[s0]\r\n[s1]\r\n[s2]\r\n[s3]\r\nk=3\r\n[s4]\r\n[s5]\r\nk=5"));
}

} // namespace
