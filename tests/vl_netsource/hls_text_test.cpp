/*
 * Feeds chunks of WebVTT text to mergeHlsSubtitleChunks and compares the merged file character by
 * character, so spacing and time format are tested along with the times. A chunk is its text and
 * its place in the playlist, with a video clock and a segment length where a case needs them;
 * together these decide how its cue times are read. The last two tests cover a playlist
 * synthesized from byte-range addresses and the signs of DRM in an address.
 */
#include "support/test.h"
#include "vl_netsource/hls/hls_subtitles.h"
#include "vl_netsource/hls/synthesized_hls.h"
#include "vl_netsource/media_downloader.h"

namespace vl::test {
namespace {

TEST(HlsSubtitles, ShiftsRelativeChunksAndWritesARepeatedCueOnce)
{
    // The cue starts at 9 s, before the second chunk's place at 10 s, yet it is not moved to 19 s:
    // both copies stand for the same title time and become one. The third chunk's 1 s lies far
    // before its place at 20 s, so it counts from there and gives 21 s. That chunk has no WEBVTT
    // header and is still read.
    const QString across = "WEBVTT\n\n00:09.000 --> 00:10.500\nacross\n";
    EXPECT_EQ(mergeHlsSubtitleChunks(
                  {{across, 0s}, {across, 10s}, {"00:01.000 --> 00:03.000\nlate", 20s}}),
              "WEBVTT\n\n00:00:09.000 --> 00:00:10.500\nacross\n\n"
              "00:00:21.000 --> 00:00:23.000\nlate\n\n");
}

TEST(HlsSubtitles, ALineWithAnArrowIsTheNextCuesTimingBlankLineOrNot)
{
    // The map has no video clock to go with it here, so the times stay as they are. Cue settings
    // such as align:start, the note and the identifier 7 are left out of the result. The 8
    // directly above a timing line is the next cue's identifier too, not a second line of Seven.
    const QString chunk = "WEBVTT\nX-TIMESTAMP-MAP=MPEGTS:900000,LOCAL:00:00:00.000\n"
                          "00:01.000 --> 00:02.000\nOne\n"
                          "00:03.000 --> 00:04.000 align:start\nTwo\nlines\n\n"
                          "NOTE a comment\n00:05.000 --> 00:06.000\nSix\n\n"
                          "7\n00:07.000 --> 00:08.000\nSeven\n8\n00:08.000 --> 00:09.000\nEight\n";
    EXPECT_EQ(mergeHlsSubtitleChunks({{chunk, 0s}}),
              "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nOne\n\n"
              "00:00:03.000 --> 00:00:04.000\nTwo\nlines\n\n"
              "00:00:05.000 --> 00:00:06.000\nSix\n\n00:00:07.000 --> 00:00:08.000\nSeven\n\n"
              "00:00:08.000 --> 00:00:09.000\nEight\n\n");
}

// A chunk whose header maps its times to the MPEG-TS clock plays where the video shows that time;
// the segment's place in the playlist, or how its cue times look beside it, does not move it.
TEST(HlsSubtitles, MappedChunkPlaysWhereTheVideoShowsItsTime)
{
    // The timing goes in verbatim ahead of the text, so it can carry a whole earlier cue. The last
    // check does so: with the clock below, "early" falls at -0.9 s to -0.4 s and is dropped, while
    // 1 s to 2 s becomes -0.4 s to 0.6 s and is cut to start at zero.
    const auto mapped = [](const QString& map, const QString& timing) {
        return "WEBVTT\nX-TIMESTAMP-MAP=" + map + "\n\n" + timing + "\nline\n";
    };
    // MPEG-TS stamps count 90000 to the second, so 126000 is the 1.4 s that this clock shows at
    // the title's start.
    const HlsVideoClock fromStart{.pts = 1400ms, .at = 0s};
    // A mapped cue plays at cue - LOCAL + MPEGTS / 90000 - pts + at. The third row gives 1 - 0 +
    // 10 - 1.4 + 0 = 9.6 s, whatever its chunk's place of 8 s. Where the clock goes round, the
    // video stands 1 s before 2^33 ticks, so stamp 0 is 1 s later and the cue plays at 10 + 1 +
    // 0.5 = 11.5 s. Without a clock or a LOCAL time the place counts again: 20 + 1 = 21 s.
    const struct {
        const char* what;
        HlsSubtitleChunk chunk;
        const char* timing;
    } rows[] = {
        {"the map names the video's first time stamp",
         {mapped("MPEGTS:126000,LOCAL:00:00:00.000", "00:01.000 --> 00:02.000"), 4s, fromStart},
         "00:00:01.000 --> 00:00:02.000"},
        {"each segment maps its own start",
         {mapped("LOCAL:00:00:00.000,MPEGTS:1926000", "00:01.000 --> 00:02.000"), 20s, fromStart},
         "00:00:21.000 --> 00:00:22.000"},
        {"the map's time stamp is not the video's first",
         {mapped("MPEGTS:900000,LOCAL:00:00:00.000", "00:01.000 --> 00:02.000"), 8s, fromStart},
         "00:00:09.600 --> 00:00:10.600"},
        {"local times that do not start at zero",
         {mapped("MPEGTS:900000,LOCAL:00:00:10.000", "00:10.500 --> 00:11.000"), 6s,
          HlsVideoClock{10s, 5s}},
         "00:00:05.500 --> 00:00:06.000"},
        {"content after a break, on a clock of its own",
         {mapped("MPEGTS:126000,LOCAL:00:00:00.000", "00:25.000 --> 00:27.000"), 30s,
          HlsVideoClock{25400ms, 30s}},
         "00:00:31.000 --> 00:00:33.000"},
        {"the MPEG-TS clock goes round",
         {mapped("MPEGTS:0,LOCAL:00:00:00.000", "00:00.500 --> 00:01.000"), 10s,
          HlsVideoClock{Duration((1LL << 33) * 100 / 9 - 1'000'000), 10s}},
         "00:00:11.500 --> 00:00:12.000"},
        {"no video clock: read as its times stand",
         {mapped("MPEGTS:900000,LOCAL:00:00:00.000", "00:01.000 --> 00:02.000"), 20s},
         "00:00:21.000 --> 00:00:22.000"},
        {"a time stamp written far past the 33-bit clock",
         {mapped("MPEGTS:10000000000000,LOCAL:00:00:00.000", "00:01.000 --> 00:02.000"), 0s,
          HlsVideoClock{Duration(10'000'000'000'000 % (1LL << 33) * 100 / 9), 0s}},
         "00:00:01.000 --> 00:00:02.000"},
        {"a map without its local time",
         {mapped("MPEGTS:900000", "00:01.000 --> 00:02.000"), 20s, fromStart},
         "00:00:21.000 --> 00:00:22.000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(mergeHlsSubtitleChunks({row.chunk}),
                  QString("WEBVTT\n\n%1\nline\n\n").arg(row.timing));
    }
    // A cue that two chunks repeat, each mapping its own start to a local time rounded to the
    // millisecond, is written once.
    EXPECT_EQ(
        mergeHlsSubtitleChunks(
            {{mapped("MPEGTS:100000,LOCAL:00:00:01.111", "00:05.000 --> 00:07.000"), 0s, fromStart},
             {mapped("MPEGTS:550009,LOCAL:00:00:06.111", "00:05.000 --> 00:07.000"), 5s,
              fromStart}}),
        "WEBVTT\n\n00:00:03.600 --> 00:00:05.600\nline\n\n");
    // Nothing is written before the title's start.
    EXPECT_EQ(mergeHlsSubtitleChunks(
                  {{mapped("MPEGTS:0,LOCAL:00:00:00.000", "00:00.500 --> 00:01.000\nearly\n\n"
                                                          "00:01.000 --> 00:02.000"),
                    0s, fromStart}}),
              "WEBVTT\n\n00:00:00.000 --> 00:00:00.600\nline\n\n");
}
// Without a map, a chunk after a break whose video is on a clock of its own counts its times as
// the title's start does, where that puts its cues within its segment; else as before.
TEST(HlsSubtitles, UnmappedChunkAfterABreakCountsAsTheTitlesStart)
{
    // On this clock a cue at 25 s has the stamp 25 + 1.48 = 26.48 s, 1 s after the segment's
    // first, and plays at 31 s. The last check's 30.5 s would become 36.5 s that way, also inside
    // its 10 s segment, but the plain reading fits and comes first.
    const HlsVideoClock ownClock{.pts = 25480ms, .at = 30s, .titleStart = 1480ms};
    // 31.48 s is just 30 s after the title's first stamp, so here both readings give the same
    // time.
    const HlsVideoClock titlesClock{.pts = 31480ms, .at = 30s, .titleStart = 1480ms};
    const struct {
        const char* what;
        const char* cue;
        HlsVideoClock clock;
        const char* timing;
    } rows[] = {
        {"content going on on its own clock", "00:25.000 --> 00:27.000", ownClock,
         "00:00:31.000 --> 00:00:33.000"},
        {"times counted from the segment", "00:01.000 --> 00:03.000", ownClock,
         "00:00:31.000 --> 00:00:33.000"},
        {"the video on the title's clock", "00:31.000 --> 00:33.000", titlesClock,
         "00:00:31.000 --> 00:00:33.000"},
    };
    // Each segment runs from 30 s to 34 s. A cue at 1 s would land at 7 s on the title's count,
    // outside it, so it is counted from the segment's start instead.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(mergeHlsSubtitleChunks(
                      {{QString("WEBVTT\n\n%1\nline\n").arg(row.cue), 30s, row.clock, 4s}}),
                  QString("WEBVTT\n\n%1\nline\n\n").arg(row.timing));
    }
    // Where the times as they stand fall within their segment too, they are read as they stand.
    EXPECT_EQ(
        mergeHlsSubtitleChunks({{"WEBVTT\n\n00:30.500 --> 00:33.000\nline\n", 30s, ownClock, 10s}}),
        "WEBVTT\n\n00:00:30.500 --> 00:00:33.000\nline\n\n");
}

TEST(RangeChunkLayout, PlansTheWholeFileFromTwoCapturedChunks)
{
    const QString sample = "https://cdn.test/v?start=0&end=4194304&len=4194304&sig=%7E";
    // One address does not make a layout; two are needed, though they may be the same.
    EXPECT_FALSE(RangeChunkLayout::fromSamples({sample}));
    auto layout = RangeChunkLayout::fromSamples({sample, sample}).value();
    // Chunks of 4194304 bytes cut this into two whole ones and a rest of 1611392. Time is shared
    // out by bytes: the first gets 41.943 s, rounded up to a target of 42, and the last 16.114 s.
    layout.totalBytes = 10'000'000;
    const QString playlist = buildSynthesizedHls(layout.plan(100s));
    EXPECT_TRUE(playlist.contains("#EXT-X-TARGETDURATION:42\n"));
    EXPECT_TRUE(playlist.endsWith(
        "#EXTINF:16.114,\nhttps://cdn.test/v?sig=%7E&start=8388608&end=10000000\n#EXT-X-ENDLIST\n"));
}

TEST(DrmMarkers, OnlyTheQueryCounts)
{
    for (const char* query : {"drm=1", "encryptionScheme=CBCS", "keyformat=com.widevine.alpha"})
        EXPECT_TRUE(looksDrmProtected(QString("https://a.test/v?") + query)) << query;
    // A marker in the path does not count, nor do query values that say there is no DRM.
    EXPECT_FALSE(looksDrmProtected("https://a.test/widevine/v?drm=0&keyformat=identity"));
}

}  // namespace
}  // namespace vl::test
