/*
 * Checks that text subtitles are read out of Matroska and MP4 files with the right tracks, times
 * and text. Some cases have ffmpeg and mkvmerge write real files. Others build files byte by byte
 * from small helpers, to reach layouts those tools aren't asked for here, such as clusters of
 * unknown size, negative block times or 64-bit boxes. Both kinds end in the same calls: extract()
 * wraps the bytes in a memory source, and cuesOf() reduces the report to lines of start, end and
 * text.
 */
#include "cue_summary.h"
#include "memory_source.h"
#include "support/test.h"
#include "vl_core/bytes.h"
#include "vl_subtitle_core/embedded_subtitle.h"

namespace vl::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The reader is chosen by the extension, whatever its case; the pointer is dereferenced at once,
// so both names have to be supported ones.
const EmbeddedSubtitleExtractor& mkv = *EmbeddedSubtitleExtractor::forPath("film.MKV");
const EmbeddedSubtitleExtractor& mp4 = *EmbeddedSubtitleExtractor::forPath("film.m4v");

// The second cue lasts 19.75 seconds. Matroska cases expect it whole, while the MP4 cases expect
// it to end after ten.
constexpr QByteArrayView kSrt = "1\n00:00:01,000 --> 00:00:02,000\nHello <i>world</i>\n\n"
                                "2\n00:00:03,250 --> 00:00:23,000\n你好\nagain\n\n"
                                "3\n00:00:30,000 --> 00:00:31,000\nBye\n";

auto extract(const EmbeddedSubtitleExtractor& reader, const QByteArray& file, int number,
             const CancelCheck& cancelled = {})
{
    MemorySource source(file);
    return reader.extract(source, number, cancelled, "T");
}

QStringList cuesOf(const EmbeddedSubtitleExtractor& reader, const QByteArray& file, int number)
{
    // Two layers are opened: must() takes the result, which may be a failure, and value() the
    // optional inside, which is empty when the reader found nothing it can extract.
    return summaryOf(must(extract(reader, file, number)).value().report);
}

QByteArray number32(std::uint32_t value)
{
    QByteArray bytes;
    appendBigEndian<std::uint32_t>(bytes, value);
    return bytes;
}

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

QByteArray element(const char* id, const QByteArray& data)
{
    // The size takes four bytes: the leading bits 0001 give that length and the other 28 hold the
    // value, so five bytes of data are announced as 10 00 00 05.
    return hex(id) + number32(0x10000000 | data.size()) + data;
}

QByteArray openElement(const char* id, const QByteArray& data)
{
    // A size byte of FF has all its value bits set, which in EBML means that the size is unknown.
    // The element then runs on until something that can't belong to it, or the end of the file.
    return hex(id) + '\xff' + data;
}

QByteArray matroska(const QByteArray& segment)
{
    return element("1A45DFA3", "") + openElement("18538067", segment);
}

QByteArray textTrack(const QByteArray& fields = {})
{
    // A Tracks element with one entry: number 1 and the codec of plain UTF-8 text. Further fields
    // go into the same entry.
    return element("1654AE6B",
                   element("AE", element("D7", "\x01") + element("86", "S_TEXT/UTF8") + fields));
}

// The default header is track number 1 in a one-byte form, a signed 16-bit time relative to the
// cluster, and the flags. fromHex() skips the spaces, which just set the three parts apart.
QByteArray block(const QByteArray& text, const char* header = "81 0000 00")
{
    return element("A3", hex(header) + text);
}

QByteArray liveCluster(std::uint32_t ticks, const QByteArray& blocks)
{
    return openElement("1F43B675", element("E7", number32(ticks)) + blocks);
}

QByteArray box(const char* type, const QByteArray& data)
{
    // Unlike an element's size, a box's size counts its own header, four bytes of size and four of
    // type, hence the 8.
    return number32(data.size() + 8) + type + data;
}

TEST(MkvSubtitles, ReadsWhatMkvmergeMuxed)
{
    const TempFolder folder;
    ffmpeg({"-f", "lavfi", "-i", "testsrc=d=32:s=64x64:r=5", folder.path("video.mp4")});
    const QString srt = folder.write("a.srt", kSrt);
    const QString ass = folder.write(
        "a.ass", "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n\n[Events]\n"
                 "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                 "Dialogue: 0,0:00:02.00,0:00:03.00,Default,Bob,0,0,0,,Hi, {\\i1}you\\Nthere\n"
                 "Dialogue: 0,0:00:02.00,0:00:04.00,Default,,0,0,0,,嗨\n"
                 "Dialogue: 0,0:00:05.00,0:00:09.00,Default,,0,0,0,,{\\p1}m 0 0 l 9 0 9 9{\\p0}\n");
    // Blocks give their own ends, in ticks of either scale.
    for (const auto& [compression, scale] :
         {std::pair<QString, QString>{"0:none", "1000000"}, {"0:zlib", "100000"}}) {
        // A tick of 1000000 ns is one millisecond and one of 100000 a tenth of that. Both scales,
        // and plain as well as zlib-packed blocks, must give the same cues.
        const QString path = folder.path("film.mkv");
        const QStringList scaled{"--timestamp-scale", scale};
        runTool("mkvmerge",
                scaled
                    + QStringList{"-o", path, folder.path("video.mp4"), "--compression",
                                  compression, "--sub-charset", "0:UTF-8", "--language", "0:en-US",
                                  "--track-name", "0:SDH", "--default-track-flag", "0:no", srt,
                                  "--compression", compression, "--sub-charset", "0:UTF-8", ass});
        MediaFileByteSource source(path);
        const auto tracks = must(mkv.listSubtitleTracks(source));
        ASSERT_EQ(tracks.size(), 2U);
        // The video is track 1, so the two subtitles are 2 and 3 in the order they are passed in.
        EXPECT_EQ(tracks[0], (EmbeddedSubtitleInfo{"S_TEXT/UTF8", 2, "en-US", "SDH", false}));
        EXPECT_TRUE(tracks[1].isDefault);
        EXPECT_EQ(tracks[1].displayLabel(), "内嵌字幕 #3");

        const QByteArray file = contentOf(path);
        EXPECT_THAT(cuesOf(mkv, file, 2), ElementsAre("1000-2000 Hello world",
                                                      "3250-23000 你好\nagain", "30000-31000 Bye"));
        // The speaker's name becomes a prefix, style codes go and \N breaks the line. The comma in
        // "Hi, you" stays, because the text is the last column and takes the rest of the line. The
        // third event is a vector drawing and yields no cue.
        EXPECT_THAT(cuesOf(mkv, file, 3),
                    ElementsAre("2000-3000 Bob: Hi, you\nthere", "2000-4000 嗨"));
        EXPECT_THAT(extract(mkv, file, 9), FailsWith("容器里没有字幕轨 #9"));
        EXPECT_THAT(extract(mkv, file, 1),
                    FailsWith("字幕轨 #1 是 V_MPEG4/ISO/AVC，位图字幕需要走 OCR"));
    }
}

// mkvmerge writes the fields of an ASS block in the order that Matroska names them, ffmpeg in that
// of the script's Format line, and each keeps the other's blocks when it remuxes a file: here lines
// with Name before Style and no Effect, with Matroska's order under the old name Actor, with fewer
// columns, and with Name before Style in a script that defines its styles.
TEST(MkvSubtitles, ReadsAssBlocksInTheOrderOfTheirMuxer)
{
    const TempFolder folder;
    const QString picture = folder.path("video.mp4");
    ffmpeg({"-f", "lavfi", "-i", "testsrc=d=6:s=64x64:r=5", picture});
    const auto script = [&](const char* name, const char* format, const char* first,
                            const char* second, const char* styles = "") {
        // %4 stands before the others in the text but takes the last argument, as the numbers
        // decide: a script's styles go ahead of its events.
        return folder.write(name, QString("[Script Info]\nScriptType: v4.00+\n\n%4[Events]\n"
                                          "Format: %1\nDialogue: 0,0:00:01.00,0:00:02.00,%2\n"
                                          "Dialogue: 0,0:00:04.00,0:00:05.00,%3\n")
                                      .arg(format, first, second, styles)
                                      .toUtf8());
    };
    const QString scripts[] = {
        script("swapped.ass", "Layer, Start, End, Name, Style, MarginL, MarginR, MarginV, Text",
               "Zed,Default,0,0,0,Hello, world", ",Default,0,0,0,Second"),
        script("actor.ass",
               "Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text",
               "Default,Zed,0,0,0,,Hello, world", "Default,,0,0,0,,Second"),
        script("few.ass", "Layer, Start, End, Style, Name, Text", "Default,Zed,Hello, world",
               "Default,,Second"),
        script("styled.ass",
               "Layer, Start, End, Name, Style, MarginL, MarginR, MarginV, Effect, Text",
               "Zed,Default,0,0,0,,Hello, world", ",Alt,0,0,0,,Second",
               "[V4+ Styles]\nFormat: Name, Fontname, Fontsize\nStyle: Default,Arial,20\n"
               "Style: Alt,Arial,20\n\n"),
    };
    for (const QString& ass : scripts) {
        runTool("mkvmerge", {"-q", "-o", folder.path("mkvmerge.mkv"), picture, ass});
        ffmpeg({"-i", picture, "-i", ass, "-map", "0", "-map", "1", "-c", "copy",
                folder.path("ffmpeg.mkv")});
        // Remuxing in both directions gives files whose last writer isn't the one that ordered the
        // block fields, so the name of the muxer alone can't tell the order.
        ffmpeg({"-i", folder.path("mkvmerge.mkv"), "-map", "0", "-c", "copy",
                folder.path("ffmpeg after mkvmerge.mkv")});
        runTool("mkvmerge",
                {"-q", "-o", folder.path("mkvmerge after ffmpeg.mkv"), folder.path("ffmpeg.mkv")});
        for (const QString muxer :
             {"mkvmerge", "ffmpeg", "ffmpeg after mkvmerge", "mkvmerge after ffmpeg"}) {
            SCOPED_TRACE((ass + " by " + muxer).toStdString());
            // Read in the wrong order, the style "Default" would show up as the speaker. The
            // second line has no name and so must have no prefix.
            EXPECT_THAT(cuesOf(mkv, contentOf(folder.path(muxer + ".mkv")), 2),
                        ElementsAre("1000-2000 Zed: Hello, world", "4000-5000 Second"));
        }
    }
}

TEST(MkvSubtitles, ReadsWebVttTracksAsFfmpegAndMkvmergeWriteThem)
{
    const TempFolder folder;
    // The identifier "intro", the settings after the times and the bold tags are all things that
    // must not reach the cue text.
    const QString vtt = folder.write("a.vtt", "WEBVTT\n\nintro\n00:00:00.500 --> 00:00:01.500 "
                                              "align:start line:80%\nHello <b>there</b>\n\n"
                                              "00:00:02.000 --> 00:00:03.250\nSecond\nline\n");
    const QString picture = folder.path("video.webm");
    ffmpeg({"-f", "lavfi", "-i", "testsrc=d=4:s=64x64:r=5", "-c:v", "libvpx-vp9", "-deadline",
            "realtime", picture});
    // ffmpeg keeps WebM's own codec, whose blocks open with the identifier and the settings, in
    // Matroska too; mkvmerge writes Matroska's, with those two beside the text.
    ffmpeg({"-i", picture, "-i", vtt, "-c", "copy", folder.path("ffmpeg.webm")});
    ffmpeg({"-i", picture, "-i", vtt, "-c", "copy", folder.path("ffmpeg.mkv")});
    runTool("mkvmerge", {"-q", "-o", folder.path("mkvmerge.mkv"), picture, vtt});
    for (const auto& [name, codec] :
         {std::pair<QString, QString>{"ffmpeg.webm", "D_WEBVTT/SUBTITLES"},
          {"ffmpeg.mkv", "D_WEBVTT/SUBTITLES"},
          {"mkvmerge.mkv", "S_TEXT/WEBVTT"}}) {
        SCOPED_TRACE(name.toStdString());
        MediaFileByteSource source(folder.path(name));
        const auto tracks = must(mkv.listSubtitleTracks(source));
        ASSERT_EQ(tracks.size(), 1U);
        // The codec name shows which of the two block layouts the file holds; the cues expected
        // below are the same for both.
        EXPECT_EQ(tracks[0].codec, codec);
        EXPECT_TRUE(tracks[0].isText());
        EXPECT_THAT(cuesOf(mkv, contentOf(folder.path(name)), tracks[0].number),
                    ElementsAre("500-1500 Hello there", "2000-3250 Second\nline"));
    }
}

TEST(MkvSubtitles, ReadsALiveRecordingWhoseTracksComeLate)
{
    // A tick is 100'000 ns, so the first cluster starts at 1000 ms and the second at 3000. FFF6 is
    // -10 ticks, which puts "earlier" at 2999 ms, and 2710 is 10000 ticks, which puts the empty
    // block at 4000. The laced block and the one for track 2 are skipped, and the track's
    // description follows the first cluster's blocks.
    const QByteArray file = matroska(
        element("1549A966", element("2AD7B1", number32(100'000)))
        + liveCluster(10'000, block("Hello\\NWorld\r\n \r\nagain") + block("laced", "81 0001 02")
                                  + block("other track", "82 0002 00"))
        + textTrack(element("536E", QByteArray("Padded\0\0", 8)) + element("22B59C", "eng")
                    + element("22B59D", ""))
        + liveCluster(30'000, block("earlier", "81 FFF6 00") + block("", "81 2710 00")));
    const auto extracted = must(extract(mkv, file, 1)).value();
    // The padding after the name goes, the empty second language field leaves "eng" in force, and
    // a track that says nothing about being the default counts as one.
    EXPECT_EQ(extracted.info, (EmbeddedSubtitleInfo{"S_TEXT/UTF8", 1, "eng", "Padded", true}));
    // No block here has a length, so each cue ends where the next one starts. The empty block
    // makes no cue of its own but still ends "earlier".
    EXPECT_THAT(summaryOf(extracted.report),
                ElementsAre("1000-2999 Hello World\nagain", "2999-4000 earlier"));
}

TEST(MkvSubtitles, EndsACueWhereItsGroupSaysAndItsTextAtTheFirstNul)
{
    const auto group = [](const QByteArray& text, const char* header, std::uint32_t ticks) {
        // A block inside a group can carry its length, in ticks, beside it; a simple block can't.
        return element("A0", element("A1", hex(header) + text) + element("9B", number32(ticks)));
    };
    // A tick is 10 ms and the cluster starts at 1000 ms. "Hello world" has a length of 150 ticks
    // and so ends at 2500, not at the next block. The second starts at 200 ticks, or 3000 ms, and
    // ends at the third. A length of 0 counts as none, so the third, at 4000, lasts until the
    // empty group at 5000.
    const QByteArray file = matroska(
        element("1549A966", element("2AD7B1", number32(10'000'000))) + textTrack()
        + element("1F43B675",
                  element("E7", number32(100))
                      + group(QByteArray("Hello world\0\x01\xff", 14), "81 0000 00", 150)
                      + block("until the next", "81 00C8 00") + group("no length", "81 012C 00", 0)
                      + group("", "81 0190 00", 50)));
    EXPECT_THAT(
        summaryOf(must(extract(mkv, file, 1)).value().report),
        ElementsAre("1000-2500 Hello world", "3000-4000 until the next", "4000-5000 no length"));
}

TEST(MkvSubtitles, ACancellationAtAnyMomentNeverAnswersAShortenedTrack)
{
    const QByteArray file =
        matroska(textTrack() + element("1F43B675", block("one") + block("two", "81 1000 00")));
    for (int polls = 0; polls < 4; ++polls) {
        // The check answers no for the given number of polls and yes from then on: with 2, the
        // third poll cancels. The reader has to poll at least four times on this file, or the last
        // round would return cues instead of the failure.
        EXPECT_THAT(extract(mkv, file, 1, [left = polls]() mutable { return left-- <= 0; }),
                    FailsWith("内嵌字幕提取已取消"));
    }
}

TEST(ContainerSubtitles, BadInputGetsItsAnswer)
{
    // A track whose blocks are packed by header stripping, compression method 3, without the
    // stripped bytes being given.
    const QByteArray headerStripping =
        element("6D80", element("6240", element("5034", element("4254", "\x03"))));
    // The answer is empty rather than a failure, unlike the track below whose only text is blank.
    EXPECT_FALSE(
        must(extract(mkv, matroska(textTrack(headerStripping) + liveCluster(0, block("x"))), 1)));
    EXPECT_THAT(extract(mkv, matroska(textTrack() + liveCluster(0, block(" "))), 1),
                FailsWith("内嵌字幕解析失败：SRT 解析失败：没有可用的字幕块"));

    // Bytes that are no container at all give an empty list and an empty answer. A file that can't
    // be opened is an error, as the next checks show.
    for (const auto* reader : {&mkv, &mp4}) {
        MemorySource text(kSrt.toByteArray());
        EXPECT_THAT(must(reader->listSubtitleTracks(text)), IsEmpty());
        EXPECT_FALSE(must(reader->extract(text, 1, {}, "T")));
    }
    MediaFileByteSource missing("/nonexistent/film");
    EXPECT_THAT(mkv.listSubtitleTracks(missing), FailsWith("MKV 字幕轨列表读取失败"));
    EXPECT_THAT(mp4.extract(missing, 1, {}, "T"), FailsWith("MP4 内嵌字幕提取失败"));
    // The extension has to be the last one, so a partly downloaded film isn't taken for a Matroska
    // file.
    EXPECT_FALSE(EmbeddedSubtitleExtractor::supportsPath("film.mkv.part"));

    const TempFolder folder;
    // A box size of 0 means that the box reaches to the end of the file, so growing the file to 65
    // MiB makes the moov box that large without writing its content.
    const QString huge = folder.write("huge.mp4", number32(0) + "moov");
    QFile::resize(huge, 65 * kMiB);
    MediaFileByteSource source(huge);
    EXPECT_THAT(mp4.listSubtitleTracks(source), FailsWith("MP4 的 moov 盒过大，无法解析内嵌字幕"));
}

TEST(Mp4Subtitles, ReadsWhatFfmpegMuxed)
{
    const TempFolder folder;
    // The chapters become a third track, of text, that the video names as its chapter track.
    const QString chapters =
        folder.write("chapters.txt",
                     ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=9000\ntitle=Opening\n"
                     "[CHAPTER]\nTIMEBASE=1/1000\nSTART=9000\nEND=32000\ntitle=Part two\n");
    // The index of an MP4 file can lie before or after the samples, and the reader must find it in
    // either place.
    for (const QString moovPlace : {"+faststart", "-faststart"}) {
        ffmpeg({"-f", "lavfi", "-i", "testsrc=d=32:s=64x64:r=5", "-i", folder.write("a.srt", kSrt),
                "-i", chapters, "-map_chapters", "2", "-c:s", "mov_text", "-movflags", moovPlace,
                folder.path("film.mp4")});
        const QByteArray file = contentOf(folder.path("film.mp4"));
        MemorySource source(file);
        // The chapter track holds text as well, but it is left out of the list and can't be
        // extracted by its number either.
        EXPECT_THAT(must(mp4.listSubtitleTracks(source)),
                    ElementsAre(EmbeddedSubtitleInfo{.codec = "tx3g", .number = 2}));
        // The second cue would run to 23000; here it is cut to ten seconds from its start, 3250 to
        // 13250.
        EXPECT_THAT(cuesOf(mp4, file, 2), ElementsAre("1000-2000 Hello world",
                                                      "3250-13250 你好\nagain", "30000-31000 Bye"));
        EXPECT_THAT(extract(mp4, file, 1), FailsWith("MP4 里没有字幕轨 #1"));
        EXPECT_THAT(extract(mp4, file, 3), FailsWith("MP4 里没有字幕轨 #3"));
        EXPECT_THAT(extract(mp4, file, 2, [] { return true; }), FailsWith("内嵌字幕提取已取消"));
    }
}

// A movie of one WebVTT track, with a gap at 0 and a cue at 1000 in ticks of 600 per second, whose
// samples lie in a box of 64-bit size.
QByteArray webVttMovie(const QByteArray& movieHeader = {}, const QByteArray& edits = {})
{
    const QByteArray gap = box("vtte", "");
    const QByteArray cue = box("vttc", box("sttg", "align:start") + box("payl", "<b>Hi</b>"));
    // A table starts with a word of version and flags, here 0, followed by 32-bit numbers.
    const auto table = [](const char* type, std::initializer_list<qsizetype> numbers) {
        QByteArray data = number32(0);
        for (const qsizetype number : numbers)
            data += number32(number);
        return box(type, data);
    };
    constexpr qsizetype kVersion1 = 0x01000000;
    // In version 1 of these headers the creation and change times take eight bytes each, so the
    // value sits after 16 bytes: the clock rate in mdhd, the track's number in tkhd.
    const auto header = [](const char* type, std::uint32_t value) {
        return box(type, number32(kVersion1) + QByteArray(16, 0) + number32(value));
    };
    // Two samples of 1000 ticks each, with sizes of their own, in a single chunk. The chunk's
    // offset is a 64-bit number written as the halves 0 and 16, as the samples follow a box header
    // of 16 bytes at the start of the file.
    const QByteArray stbl = box("stsd", QByteArray(12, 0) + "wvtt") + table("stts", {1, 2, 1000})
                            + table("stsz", {0, 2, gap.size(), cue.size()})
                            + table("stsc", {1, 1, 2, 1}) + table("co64", {1, 0, 16});
    const QByteArray mdia = header("mdhd", 600) + box("hdlr", QByteArray(8, 0) + "text")
                            + box("minf", box("stbl", stbl));
    // A size field of 1 says that the real size follows the type in eight bytes, so the header is
    // 16 bytes long and counts towards the total. mdat must stay first, or the offset of 16 no
    // longer points at the samples.
    return number32(1) + "mdat" + number32(0) + number32(16 + gap.size() + cue.size()) + gap + cue
           + box("moov", movieHeader + box("trak", header("tkhd", 7) + edits + box("mdia", mdia)));
}

TEST(Mp4Subtitles, ReadsWebVttSamplesThroughSixtyFourBitBoxes)
{
    // The cue is the second sample, from tick 1000 to 2000 at 600 per second: 1666 to 3333 ms. The
    // empty first sample gives no cue.
    EXPECT_THAT(cuesOf(mp4, webVttMovie(), 7), ElementsAre("1666-3333 Hi"));
}

TEST(Mp4Subtitles, PlacesTheTextWhereTheEditListPutsIt)
{
    // A movie clock of 1000 per second; edits of version 0 and 1, each of its length, the time
    // it starts in the track (-1 for a pause) and a rate of 1.
    const QByteArray movieHeader = box("mvhd", number32(0) + QByteArray(8, 0) + number32(1000));
    const auto edits = [](int version, std::initializer_list<std::pair<qint64, qint64>> list) {
        // The version is the top byte of the first word, and the number of edits comes next.
        QByteArray data = number32(static_cast<std::uint32_t>(version) << 24)
                          + number32(static_cast<std::uint32_t>(list.size()));
        for (const auto& [length, start] : list) {
            // Version 0 stores lengths and starts in 32 bits, version 1 in 64. The -1 of a pause
            // becomes all ones in either width.
            if (version == 0) {
                data += number32(static_cast<std::uint32_t>(length))
                        + number32(static_cast<std::uint32_t>(start));
            } else {
                appendBigEndian<std::uint64_t>(data, static_cast<std::uint64_t>(length));
                appendBigEndian<std::uint64_t>(data, static_cast<std::uint64_t>(start));
            }
            // The rate is a fixed-point number with 16 bits after the point, so 0x10000 is 1.
            data += number32(0x10000);
        }
        return box("edts", box("elst", data));
    };
    // Unedited, the cue lies at 1666-3333. An edit from 0 leaves it there, and its length of 1000
    // doesn't cut it. Pauses of 500 and 250 push it back by 750, to 2416. A pause of 1000 and a
    // start of 600 ticks, one second on the track's own clock, cancel out, and the edit after them
    // changes nothing. A start of 1200 ticks pulls the cue forward by 2000 ms: 1666 would be
    // negative and becomes 0, and 3333 becomes 1333.
    for (const auto& [list, cue] : std::initializer_list<std::pair<QByteArray, const char*>>{
             {edits(0, {{1000, 0}}), "1666-3333 Hi"},
             {edits(0, {{500, -1}, {250, -1}, {9000, 0}}), "2416-4083 Hi"},
             {edits(1, {{1000, -1}, {9000, 600}, {1000, 0}}), "1666-3333 Hi"},
             {edits(0, {{9000, 1200}}), "0-1333 Hi"},
         }) {
        EXPECT_THAT(cuesOf(mp4, webVttMovie(movieHeader, list), 7), ElementsAre(cue));
    }
    // Every text is over before the movie starts.
    EXPECT_FALSE(must(extract(mp4, webVttMovie(movieHeader, edits(0, {{9000, 3000}})), 7)));

    // ffmpeg keeps a cut film's samples whole and starts each track where the cut lies in them.
    const TempFolder folder;
    ffmpeg({"-f", "lavfi", "-i", "testsrc=d=32:s=64x64:r=5", "-i", folder.write("a.srt", kSrt),
            "-c:s", "mov_text", folder.path("film.mp4")});
    ffmpeg({"-ss", "1.5", "-i", folder.path("film.mp4"), "-map", "0", "-c", "copy",
            folder.path("cut.mp4")});
    // It lengthens the last sample by the part cut away.
    const QStringList cut = cuesOf(mp4, contentOf(folder.path("cut.mp4")), 2);
    ASSERT_EQ(cut.size(), 3);
    // Cutting 1.5 seconds off moves 1000-2000 to a start before the film, so it is clipped to
    // 0-500. The second cue moves from 3250 to 1750 and keeps its ten seconds.
    EXPECT_THAT(cut.first(2), ElementsAre("0-500 Hello world", "1750-11750 你好\nagain"));
    // 30000 less 1500 is 28500. The end isn't compared, as it depends on how far ffmpeg stretches
    // the sample.
    EXPECT_TRUE(cut[2].startsWith("28500-")) << cut[2].toStdString();
}

}  // namespace
}  // namespace vl::test
