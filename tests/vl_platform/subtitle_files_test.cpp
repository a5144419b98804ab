/*
 * Writes subtitles in many encodings, reads them back and checks both the text and the label of
 * the recognised encoding. Most tests then overwrite the file through LocalFileSystemAccess and
 * compare its bytes, since an edit must keep the encoding, or leave the file alone where it
 * cannot. The last test looks instead for the subtitles that lie beside a video.
 */
#include "support/test.h"
#include "vl_platform/charset_decoding.h"
#include "vl_platform/local_file_system_access.h"

namespace vl::test {
namespace {

using testing::ElementsAre;

TEST(SubtitleFiles, AreRecognisedAndRewrittenInTheirOwnEncoding)
{
    struct Case {
        // What the reader reports, which differs from the charset name that the encoder takes.
        QString label;
        QString charset;
        QString text;
    };
    const Case cases[] = {
        {"UTF-8", "UTF-8", "你好 😀"},
        {"UTF-8 (BOM)", "UTF-8", "你好"},
        {"UTF-16 LE", "UTF-16LE", "你好 😀"},
        {"UTF-16 BE", "UTF-16BE", "你好"},
        {"GB18030", "GB18030", "我们一起学习语言，好吗？"},
        {"BIG5", "BIG5", "我們一起學習語言，好嗎？"},
        {"Latin-1", "ISO-8859-1", "déjà vu, café"},
    };
    const TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        const auto encoded = [&](const QString& text) {
            return *PlatformCharsetEncoder::encode(c.charset, text);
        };
        // The mark is encoded with the text, so it becomes EF BB BF in UTF-8 and FF FE in UTF-16
        // LE. The reader must drop it from the text.
        const QString mark = c.label.contains("BOM") || c.label.contains("16")
                                 ? QString(QChar::ByteOrderMark)
                                 : QString();
        const QString path = folder.write("a.srt", encoded(mark + c.text + "\r\n"));
        const SubtitleText read = must(SubtitleTextReader::read(path));
        EXPECT_EQ(read.encoding, c.label);
        EXPECT_EQ(read.text, c.text + "\r\n");

        // The new text has a bare line feed, but the file had CRLF, so "1\n" must land as "1\r\n",
        // behind the same mark as before.
        must(await(LocalFileSystemAccess::overwriteTextKeepingEncoding("1\n" + c.text, path)));
        EXPECT_EQ(contentOf(path), encoded(mark + "1\r\n" + c.text));
    }
}

// iconv, like several subtitle tools, writes UTF-16 without a byte-order mark.
TEST(SubtitleFiles, UnmarkedUtf16IsRecognisedByItsByteOrderAndNulPaddingIsNot)
{
    // Plain ASCII, whose NULs show the byte order: "1" is 31 00 in UTF-16 LE and 00 31 in UTF-16
    // BE.
    const QString srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
    struct Case {
        QString charset;
        QString text;
        QString label;
    };
    // The last two cases hold NULs in UTF-8, forty at the end or one between lines. They must not
    // pass for UTF-16, and the NULs stay in the text.
    const Case cases[] = {
        {"UTF-16LE", srt + "Hello\r\n", "UTF-16 LE"},
        {"UTF-16BE", srt + "Hello\r\n", "UTF-16 BE"},
        // U+4E00 and U+3000 hold a NUL on the other side of the pair.
        {"UTF-16LE", srt + "一万　你好，世界！\r\n", "UTF-16 LE"},
        {"UTF-16BE", srt + "一万　你好，世界！\r\n", "UTF-16 BE"},
        {"UTF-8", srt + "Hello\r\n" + QString(40, QChar(0)), "UTF-8"},
        {"UTF-8", srt + QChar(0) + "Hello\r\n", "UTF-8"},
    };
    const TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.charset + " " + c.text.last(8)).toStdString());
        const QString path =
            folder.write("a.srt", runTool("iconv", {"-f", "UTF-8", "-t", c.charset,
                                                    folder.write("in.txt", c.text.toUtf8())}));
        const SubtitleText read = must(SubtitleTextReader::read(path));
        EXPECT_EQ(read.encoding, c.label);
        EXPECT_EQ(read.text, c.text);
    }

    // An edit is written back in the same byte order, now with its mark.
    const QString path =
        folder.write("b.srt", *PlatformCharsetEncoder::encode("UTF-16BE", srt + "你好\r\n"));
    must(await(LocalFileSystemAccess::overwriteTextKeepingEncoding(srt + "再见", path)));
    EXPECT_EQ(contentOf(path),
              *PlatformCharsetEncoder::encode("UTF-16BE", QChar::ByteOrderMark + srt + "再见"));
}

// Western files are mostly Windows-1252. Where its curly quotes stand before a letter, all of the
// file is valid GB18030 too, but read so each quote eats the letter after it.
TEST(SubtitleFiles, WesternTextIsNotReadAsChineseAndKeepsItsQuotes)
{
    struct Case {
        QString charset;
        QString text;
        QString label;
    };
    // In the first case "’m" is stored as 92 6D, which GB18030 would take for one character. The
    // last two mix Latin letters into Chinese and must still be read as Chinese.
    const Case cases[] = {
        {"WINDOWS-1252", "I’m sure we’re late. It’s fine.", "Latin-1"},
        {"WINDOWS-1252", "Ça va — “très” bien…", "Latin-1"},
        {"ISO-8859-1", QString("Na") + QChar(0x81) + "ve",
         "Latin-1"},  // a byte that Windows-1252 leaves undefined
        {"GB18030", "我用iPhone拍了OK吗", "GB18030"},
        {"BIG5", "你用Mac嗎", "BIG5"},
    };
    const TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray bytes = *PlatformCharsetEncoder::encode(c.charset, c.text);
        const QString path = folder.write("a.srt", bytes);
        const SubtitleText read = must(SubtitleTextReader::read(path));
        EXPECT_EQ(read.encoding, c.label);
        EXPECT_EQ(read.text, c.text);

        // The label Latin-1 covers both Western charsets here, so text written back unedited must
        // give the same bytes: a curly quote as its Windows-1252 byte, U+0081 as 81.
        must(await(LocalFileSystemAccess::overwriteTextKeepingEncoding(read.text, path)));
        EXPECT_EQ(contentOf(path), bytes);
    }
}

TEST(SubtitleFiles, AnEditThatTheEncodingCannotHoldLeavesTheFile)
{
    const TempFolder folder;
    // E9 is "é" in Latin-1; at the end of the file it has no following bytes, so it cannot be
    // UTF-8.
    const QString path = folder.write("a.srt", "caf\xE9");
    EXPECT_THAT(await(LocalFileSystemAccess::overwriteTextKeepingEncoding("咖啡", path)),
                FailsWith("原字幕是 Latin-1 编码，正文包含它无法表示的字符；请另存为 .srt"));
    EXPECT_EQ(contentOf(path), "caf\xE9");
    // Overwriting needs an existing file and does not create one.
    EXPECT_THAT(await(LocalFileSystemAccess::overwriteTextKeepingEncoding("", path + "x")),
                FailsWith("原字幕文件已不存在"));
    EXPECT_THAT(SubtitleTextReader::read(folder.write("empty.srt", "")), FailsWith("字幕文件为空"));
}

TEST(SubtitleFiles, SidecarsShareTheBaseNameAndHaveAnEndingInAnyCase)
{
    const TempFolder folder;
    // The brackets would be a character set in a wildcard pattern, so the name must be matched
    // literally. The video's base name is "a [1].b": "a [1].b.en.srt" has more after it and "a
    // [1].srt" falls short of it, so neither belongs.
    for (const char* name : {"a [1].b.ass", "a [1].b.SRT", "a [1].b.en.srt", "a [1].srt"})
        folder.write(name, "x");
    // The order counts too: the SRT file comes first although it was written second.
    EXPECT_THAT(await(LocalFileSystemAccess::findSidecarSubtitles(folder.path("a [1].b.mkv"))),
                ElementsAre(folder.path("a [1].b.SRT"), folder.path("a [1].b.ass")));
}

}  // namespace
}  // namespace vl::test
