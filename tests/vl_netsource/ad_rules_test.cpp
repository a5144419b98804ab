/*
 * Checks the rules that find advertisements in HLS titles by two routes: from segment clocks,
 * which are read out of transport stream packets, and from the text of the playlist alone. Small
 * builders write the clock rows, packets and playlists, so that a case differs from an ordinary
 * title in the one thing it is about. Segment indexes count the playlist as it was handed in,
 * advertisements included.
 */
#include "support/test.h"
#include "vl_netsource/ads/ad_clock.h"
#include "vl_netsource/ads/hls_ad_filter.h"
#include "vl_netsource/ads/mp2t_pts.h"

namespace vl::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Gives every row 10 seconds and keeps the order it is handed, so a case can also supply its rows
// unsorted.
std::vector<AdClockRow> rowsOf(const std::vector<std::pair<int, Duration>>& ptsByIndex)
{
    std::vector<AdClockRow> rows;
    for (const auto& [index, pts] : ptsByIndex)
        rows.push_back({index, 10s, pts});
    return rows;
}

TEST(AdClockRuns, AForeignClockMustStartNearZeroAndTheContentResumeWhereItStopped)
{
    // In the first case, sorted by index, the content runs 100, 110, 120 and would go on at 130.
    // Rows 3 and 4 count from 0.5 s instead, and row 5 resumes at 130, so they form a run of 20 s.
    // Each later case breaks one condition; the run of seven rows fails by its 70 s alone, as its
    // content does resume at 110.
    const struct {
        const char* name;
        std::vector<std::pair<int, Duration>> rows;
        std::vector<AdClockRun> runs;
    } cases[] = {
        {"spliced",
         {{5, 130s}, {3, 500ms}, {0, 100s}, {4, 10500ms}, {1, 110s}, {2, 120s}},
         {{3, 4, 20s}}},
        {"content resumes late",
         {{0, 100s}, {1, 110s}, {2, 120s}, {3, 500ms}, {4, 10500ms}, {5, 150s}},
         {}},
        {"a row of the run is missing",
         {{0, 100s}, {1, 110s}, {2, 120s}, {3, 500ms}, {5, 130s}},
         {}},
        {"clock starts far from zero", {{0, 500s}, {1, 510s}, {2, 200s}, {3, 210s}, {4, 520s}}, {}},
        {"longer than a minute",
         {{0, 100s},
          {1, 0s},
          {2, 10s},
          {3, 20s},
          {4, 30s},
          {5, 40s},
          {6, 50s},
          {7, 60s},
          {8, 110s}},
         {}},
        {"two rows", {{0, 100s}, {1, 0s}}, {}},
    };
    for (const auto& [name, rows, runs] : cases)
        EXPECT_EQ(findAdClockRuns(rowsOf(rows)), runs) << name;
    // Built by hand because rowsOf cannot make a short row. The clock starts at zero and the
    // content resumes in place, yet a lone row of 1.5 s is not reported.
    EXPECT_THAT(findAdClockRuns({{0, 10s, 100s}, {1, 1500ms, 0s}, {2, 10s, 110s}}), IsEmpty());
}

// Makes one 188-byte MPEG transport stream packet that carries the given stream and its
// presentation time in ticks of 90 kHz.
QByteArray tsPacketWithPts(std::uint8_t streamId, std::int64_t ticks)
{
    QByteArray packet(188, char(0xFF));
    const std::uint8_t head[] = {0x47, 0x40, 0x11, 0x10, 0, 0, 1, streamId, 0, 0, 0x80, 0x80, 5};
    std::copy(std::begin(head), std::end(head), packet.begin());
    // The 33 bits of the time are spread over five bytes as 3, 8, 7, 8 and 7 bits, with a marker
    // bit set at the end of the first, third and fifth. For 900000 the last three bytes are 55,
    // 119 and 65: 27 * 32768 + 119 * 128 + 32 gives the ticks back.
    packet[13] = char(0x21 | ((ticks >> 29) & 0x0E));
    packet[14] = char(ticks >> 22);
    packet[15] = char(((ticks >> 14) & 0xFE) | 1);
    packet[16] = char(ticks >> 7);
    packet[17] = char(((ticks << 1) & 0xFE) | 1);
    return packet;
}

TEST(TsClock, TheFirstVideoTimeStampWinsOverAnEarlierAudioOne)
{
    const QByteArray audio = tsPacketWithPts(0xC0, 450'000);
    const QByteArray video = tsPacketWithPts(0xE0, 900'000);
    // The leading four bytes shift the packets, so their start has to be searched for. 900000
    // ticks are 10 s; the 5 s of the audio count only when there is no video, as in the next
    // check.
    EXPECT_EQ(firstVideoPtsUs("junk" + audio + video), 10s);
    EXPECT_EQ(firstVideoPtsUs(audio), 5s);
    EXPECT_EQ(firstVideoPtsUs(QByteArray(400, 'x')), std::nullopt);
}

// A VOD playlist of 10-second segments on one host, with `inserted` before segment `at`.
QString vodPlaylist(int segments, int at, const QString& inserted)
{
    QString text = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n";
    for (int index = 0; index < segments; ++index) {
        // An `at` of -1 matches no segment and gives the plain playlist.
        if (index == at)
            text += inserted;
        text += QString("#EXTINF:10.000,\nhttps://cdn.test/film/hd/%1.ts\n").arg(index);
    }
    return text + "#EXT-X-ENDLIST\n";
}

// The durations stay text, so that a playlist carries them exactly as a case spells them.
QString foreignStretch(std::initializer_list<const char*> durations)
{
    QString text = "#EXT-X-DISCONTINUITY\n";
    int number = 0;
    for (const char* duration : durations)
        text += QString("#EXTINF:%1,\nhttps://ads.test/spot/a/%2.ts\n").arg(duration).arg(number++);
    return text + "#EXT-X-DISCONTINUITY\n";
}

TEST(HlsAdFilter, MarkedBreaksGoWithTheirOpeningDiscontinuity)
{
    const QString marked = "# ADVERTISEMENT begins\n" + foreignStretch({"5", "5", "5"});
    // The three inserted segments take indexes 2 to 4 and push the last two of the film to 5 and
    // 6. The break starts after two segments of 10 s.
    const HlsAdStrip strip = stripHlsAds({}, vodPlaylist(4, 2, marked));
    ASSERT_EQ(strip.breaks.size(), 1u);
    EXPECT_EQ(strip.breaks[0].start, 20s);
    EXPECT_EQ(strip.breaks[0].duration, 15s);
    EXPECT_THAT(strip.breaks[0].segmentIndexes, ElementsAre(2, 3, 4));
    EXPECT_THAT(strip.keptIndexes, ElementsAre(0, 1, 5, 6));
    // Of the two discontinuity tags one remains, since the clock of the content may still jump
    // where the break was cut out.
    EXPECT_EQ(strip.text, vodPlaylist(4, 2, "#EXT-X-DISCONTINUITY\n"));

    // Without a closing tag the break ends where the content comes back.
    const QString open = "#ad-break\n#EXTINF:5,\nhttps://ads.test/spot/a/0.ts\n";
    EXPECT_EQ(stripHlsAds({}, vodPlaylist(4, 2, open)).text, vodPlaylist(4, 2, ""));
}

TEST(HlsAdFilter, ShortEvenForeignStretchesAreBreaksAndNothingElseIs)
{
    // Each case after the first fails for one reason: a duration that differs, 15 s against a
    // title of only 100 s, 61.5 s in all, or a lone segment.
    const struct {
        const char* name;
        int content;
        QString stretch;
        bool isBreak;
    } cases[] = {
        {"even", 100, foreignStretch({"5", "5", "5"}), true},
        {"uneven", 100, foreignStretch({"5.0", "5.0", "4.7"}), false},
        {"long against the title", 10, foreignStretch({"5", "5", "5"}), false},
        {"longer than a minute", 100, foreignStretch({"20.5", "20.5", "20.5"}), false},
        {"a single segment", 100, foreignStretch({"5"}), false},
    };
    for (const auto& [name, content, stretch, isBreak] : cases) {
        // The remainder keeps the place inside the title: 50 of 100 segments, but 0 where there
        // are only 10.
        const HlsAdStrip strip = stripHlsAds({}, vodPlaylist(content, 50 % content, stretch));
        EXPECT_EQ(strip.changed(), isBreak) << name;
        EXPECT_EQ(strip.text.contains("ads.test"), !isBreak) << name;
    }
    const HlsAdStrip even = stripHlsAds({}, vodPlaylist(100, 50, foreignStretch({"5", "5", "5"})));
    EXPECT_EQ(even.breaks[0].start, 500s);
    EXPECT_EQ(even.breaks[0].duration, 15s);
}

TEST(HlsAdFilter, HandedInIndexesAreCutByRunsThatTheTextHolds)
{
    const QString text = vodPlaylist(31, -1, "");
    // Neighbouring indexes form one break, so 7 to 9 are cut together and 30 by itself, which
    // leaves 31 - 4 = 27.
    const HlsAdStrip strip = stripHlsAds({7, 8, 9, 30}, text);
    ASSERT_EQ(strip.breaks.size(), 2u);
    EXPECT_THAT(strip.breaks[0].segmentIndexes, ElementsAre(7, 8, 9));
    EXPECT_EQ(strip.breaks[0].start, 70s);
    EXPECT_THAT(strip.breaks[1].segmentIndexes, ElementsAre(30));
    EXPECT_EQ(strip.keptIndexes.size(), 27u);
    // The last index is 30. A run that reaches beyond it is left alone as a whole, so 30 is not
    // cut either.
    EXPECT_FALSE(stripHlsAds({30, 31}, text).changed());
}

TEST(HlsAdFilter, OtherPlaylistsComeBackAsTheyAre)
{
    // Without an end tag the playlist counts as live and comes back byte for byte, carriage
    // returns included, even though an index was handed in.
    const QString live = "#EXTM3U\r\n#EXTINF:10,\r\na.ts\r\n";
    const QString master = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nv.m3u8\n#EXT-X-ENDLIST\n";
    EXPECT_TRUE(stripHlsAds({0}, live).isLive);
    EXPECT_EQ(stripHlsAds({0}, live).text, live);
    EXPECT_FALSE(stripHlsAds({0}, master).isLive);
    EXPECT_EQ(stripHlsAds({0}, master).text, master);

    // With nothing to cut, the text is still tidied: line ends and trailing spaces are evened out,
    // a discontinuity before the first segment goes, and a doubled one becomes one. changed()
    // stays false all the same, so it cannot serve to compare texts.
    const QString messy = "#EXTM3U  \r\n#EXT-X-DISCONTINUITY\r\n#EXTINF:10,\r\na.ts\r\n"
                          "#EXT-X-DISCONTINUITY\r\n#EXT-X-DISCONTINUITY\r\n#EXTINF:10,\r\nb.ts\r\n"
                          "#EXT-X-ENDLIST";
    const HlsAdStrip tidied = stripHlsAds({}, messy);
    EXPECT_EQ(tidied.text, "#EXTM3U\n#EXTINF:10,\na.ts\n#EXT-X-DISCONTINUITY\n#EXTINF:10,\nb.ts\n"
                           "#EXT-X-ENDLIST");
    EXPECT_FALSE(tidied.changed());
    EXPECT_THAT(tidied.keptIndexes, ElementsAre(0, 1));
}

}  // namespace
}  // namespace vl::test
