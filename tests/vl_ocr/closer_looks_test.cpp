#include "vl_ocr/closer_looks.h"

#include "readings.h"
#include "support/test.h"
#include "vl_ocr/faint_lines.h"
#include "vl_ocr/sample_memory.h"

namespace vl::test {
namespace {

// A band, as the sampler gives it, in which the ink of a line of `width` pixels starts at `from`.
QByteArray bandWithLine(int from, int width)
{
    constexpr int kWidth = 200;
    constexpr int kHeight = 20;
    constexpr int kChannels = 3;
    QByteArray image = "P6\n200 20\n255\n" + QByteArray(kWidth * kHeight * kChannels, char(40));
    char* const pixels = image.end() - kWidth * kHeight * kChannels;
    for (int y = 8; y < 12; ++y)
        std::fill_n(pixels + (y * kWidth + from) * kChannels, width * kChannels, char(240));
    return image;
}

// A band over a plain ground of 40 with a line of `brightness` in columns `from` to `from + 60`,
// and a patch of scenery of 200 in columns `patch` to `patch + 20` where one is given.
BandSample bandShowing(Duration start, int brightness, int from = 20, int patch = -1)
{
    constexpr int kWidth = 200;
    constexpr int kHeight = 20;
    constexpr int kChannels = 3;
    QByteArray image = "P6\n200 20\n255\n" + QByteArray(kWidth * kHeight * kChannels, char(40));
    char* const pixels = image.end() - kWidth * kHeight * kChannels;
    for (int y = 0; y < kHeight; ++y) {
        if (y >= 8 && y < 12)
            std::fill_n(pixels + (y * kWidth + from) * kChannels, 60 * kChannels, char(brightness));
        if (patch >= 0)
            std::fill_n(pixels + (y * kWidth + patch) * kChannels, 20 * kChannels, char(200));
    }
    return {start, image};
}

TEST(FaintLines, FindsTheLineThatAPictureShowsFaintly)
{
    const QByteArray bare = bandShowing(0ms, 40).image;
    const QByteArray full = bandShowing(0ms, 240).image;
    const auto share = [&](const QByteArray& faint) { return shareShown(bare, faint, full, full); };
    EXPECT_NEAR(share(bandShowing(0ms, 140).image), 0.5, 0.01);
    EXPECT_NEAR(share(full), 1, 0.01);
    EXPECT_EQ(share(bare), 0);
    // Another line, in other places, even where some of it lies where this one does.
    EXPECT_EQ(share(bandShowing(0ms, 240, 120).image), 0);
    EXPECT_EQ(share(bandShowing(0ms, 240, 65).image), 0);
    EXPECT_EQ(share("P6\n10 10\n255\n" + QByteArray(300, char(240))), 0);  // another size
    // Scenery that moves on between the pictures of the line, where the faint picture, taken
    // between, shows some of what it covers in each.
    const auto moved = [](int brightness, int patch) {
        return bandShowing(0ms, brightness, 20, patch).image;
    };
    EXPECT_LT(shareShown(moved(40, 110), moved(40, 120), moved(240, 130), moved(240, 150)), 0.1);

    // Rising in two samples, the later of which shows enough of it; fading in one that shows a
    // fifth of it; and rising again, after a sample that shows nothing, in one, but before a line
    // shown only once.
    FaintLines faintLines;
    QStringList faint;
    const auto take = [&](int brightness, const QString& text) {
        if (const auto line = faintLines.next(bandShowing(0ms, brightness), text))
            faint.append(*line);
    };
    for (const auto& [brightness, text] :
         std::initializer_list<std::pair<int, QString>>{{40, ""},
                                                        {100, ""},
                                                        {160, ""},
                                                        {240, "Lamp"},
                                                        {240, "Lamp"},
                                                        {80, ""},
                                                        {40, ""},
                                                        {140, ""},
                                                        {240, "Lamp"},
                                                        {240, "Lamp"},
                                                        {140, ""},
                                                        {240, "Lamp"}})
        take(brightness, text);
    EXPECT_EQ(faint + faintLines.last(),
              (QStringList{"", "", "Lamp", "", "", "", "", "Lamp", "", "", "", ""}));
}

// Of the frames between two samples that read different lines, those read are where a brief line's
// ink peaks. Over a busy picture, bright bars beside dark ones that move, the picture's own ink
// outweighs the line's and no frame stands out: the frame in the middle of the sample between that
// read a line of neither, in part, is read, and none where no sample did. A brief line in a thin
// face shows little ink even at its peak, but over a plain picture none shows around it.
TEST(CloserLooks, ReadsTheFramesWhereABriefLinePeaks)
{
    // A band over a ground of 40 with a line `length` pixels long of `brightness`, and where
    // `bars` is not 0, bars of that brightness two pixels wide, two apart, across its right half,
    // shifted by `shift`.
    const auto band = [](Duration start, int brightness, int length, int bars, int shift) {
        constexpr int kWidth = 200;
        constexpr int kHeight = 20;
        QByteArray image = "P6\n200 20\n255\n" + QByteArray(kWidth * kHeight * 3, char(40));
        char* const pixels = image.end() - kWidth * kHeight * 3;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool isLine = y >= 8 && y < 12 && x >= 20 && x < 20 + length;
                const bool isBar = bars > 0 && x >= 100 && (x + shift) % 4 < 2;
                if (isLine || isBar)
                    std::fill_n(pixels + (y * kWidth + x) * 3, 3, char(isLine ? brightness : bars));
            }
        }
        return BandSample{start, image};
    };
    const std::vector<int> rise{40, 120, 200, 240, 200, 120, 40};
    // A thin line at a small size stands out from the ground only about its peak.
    const std::vector<int> thinRise{40, 40, 120, 240, 120, 40, 40};
    constexpr int kBright = 240;
    // Of the dim ink, not the bright: a pale picture that moves.
    constexpr int kPale = 160;
    const struct {
        const char* what;
        const std::vector<int>& brightness;
        int length;
        int bars;
        std::optional<Duration> lone;
        std::vector<std::size_t> read;
        bool barsStill = false;
    } cases[]{
        {"over a plain picture, at the peak", rise, 60, 0, 100ms, {3}},
        {"over a busy picture, in the middle of the sample that read a line of neither",
         rise,
         60,
         kBright,
         100ms,
         {2}},
        // Over a busy picture whose own ink outweighs a brief line's, no frame stands out: the
        // middle of the pause between the two lines is where a line said between them is shown.
        {"over a busy picture, where no sample between read a line",
         rise,
         60,
         kBright,
         std::nullopt,
         {3}},
        {"a thin brief line over a plain picture, at the peak", thinRise, 6, 0, std::nullopt, {3}},
        {"a thin brief line over a busy picture, where no sample between read a line",
         thinRise,
         6,
         kBright,
         std::nullopt,
         {3}},
        {"a thin brief line over a pale picture, whose bright ink shows nothing around it",
         thinRise,
         6,
         kPale,
         std::nullopt,
         {3}},
        // The edges of bars that stand still, as a test card's, are ink in every frame; beside
        // them a brief line's rise is a small share, and still the peak.
        {"over bars that stand still, at the peak", rise, 60, kBright, 100ms, {3}, true},
    };
    for (const auto& [what, brightness, length, bars, lone, read, barsStill] : cases) {
        std::vector<BandSample> frames;
        for (std::size_t at = 0; at < brightness.size(); ++at)
            frames.push_back(band(std::ssize(frames) * 50ms, brightness[at], length, bars,
                                  barsStill ? 0 : int(at)));
        EXPECT_EQ(framesToReadOf(frames, lone), read) << what;
    }
    // The next line, rising unevenly, shows bumps of ink of its own, more than the thin line
    // before it; that line, with no ink on either side, is still read.
    std::vector<BandSample> frames;
    for (const int length : {0, 6, 0, 0, 15, 10, 15, 10, 11})
        frames.push_back(band(std::ssize(frames) * 50ms, 240, length, 0, 0));
    EXPECT_EQ(framesToReadOf(frames, std::nullopt), std::vector<std::size_t>{1});
}

// A brief line stands apart from its neighbours where, between its peak and each of them, a frame
// shows no ink: what is read there is no piece of theirs. Where a neighbour still shows, or the
// ink of a busy picture, it may be.
TEST(CloserLooks, TellsABriefLineThatStandsApartFromItsNeighbours)
{
    // A band over a ground of 40 whose brief line, from column 80, is of `brief`, beside the line
    // before it, from column 20, of `before`, and bars of 240 across its right half where `busy`.
    const auto band = [](int before, int brief, bool busy) {
        constexpr int kWidth = 200;
        constexpr int kHeight = 20;
        QByteArray image = "P6\n200 20\n255\n" + QByteArray(kWidth * kHeight * 3, char(40));
        char* const pixels = image.end() - kWidth * kHeight * 3;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool isLine = y >= 8 && y < 12;
                int level = 40;
                if (isLine && x >= 20 && x < 60)
                    level = before;
                if (isLine && x >= 80 && x < 120)
                    level = brief;
                if (busy && x >= 140 && x % 4 < 2)
                    level = 240;
                std::fill_n(pixels + (y * kWidth + x) * 3, 3, char(level));
            }
        }
        return BandSample{0ms, image};
    };
    const struct {
        const char* what;
        std::vector<int> before;
        bool busy;
        bool isApart;
    } cases[]{
        {"the line before fades out wholly first", {240, 120, 40, 40, 40, 40, 40}, false, true},
        {"the line before still shows", {240, 240, 240, 240, 240, 240, 240}, false, false},
        {"over a busy picture", {240, 120, 40, 40, 40, 40, 40}, true, false},
    };
    const std::vector<int> brief{40, 40, 120, 240, 120, 40, 40};
    for (const auto& [what, before, busy, isApart] : cases) {
        std::vector<BandSample> frames;
        for (std::size_t at = 0; at < brief.size(); ++at)
            frames.push_back(band(before[at], brief[at], busy));
        EXPECT_EQ(standsApart(frames, 3), isApart) << what;
    }
}

// A line that rises or fades is read in part, in a stretch of its words or ideographs, or cut
// inside one; a brief line of its own beside it may share a common word or ideograph with it, but
// holds others and reads as a line of its own.
TEST(FaintLines, TellsALineReadInPartFromABriefLineBesideIt)
{
    const struct {
        const char* text;
        const char* line;
        bool isShown;
    } cases[]{
        {"It looks Iike rain, doesn't it?", "It looks like rain, doesn't it?", true},
        {"I found", "I found the map in his coat.", true},
        {"I fo", "I found the map in his coat.", true},
        {"his coat.", "I found the map in his coat.", true},
        {"I see.", "I found the map in his coat.", false},
        {"I know.", "I wonder / who built the old mill.", false},
        {"I kn", "I wonder / who built the old mill.", true},
        {"the old mill.", "I wonder / who built the old mill.", true},
        {"门口见", "我们在门口见面", true},
        {"是我。", "我们在门口见面", false},
        {"是我", "我们在门口见面", true},
        {"门口兄面。", "我们在门口见面。", true},
    };
    for (const auto& [text, line, isShown] : cases)
        EXPECT_EQ(isShownBeside(text, QString(line).replace(" / ", "\n")), isShown) << text;
}

// Ink is a bright pixel within three pixels of a dark one along its row or its column, up to the
// edges of the band; dim ink is bright only for its ground.
TEST(FaintLines, CountsTheInkNearAnOutline)
{
    struct Pixel {
        int x;
        int y;
        int level;
    };
    const struct {
        const char* what;
        int ground;
        std::vector<Pixel> pixels;
        bool isDim;
        int ink;
    } cases[]{
        {"three along the row either way, not four",
         120,
         {{10, 4, 30}, {7, 4, 230}, {13, 4, 230}, {6, 4, 230}, {14, 4, 230}},
         false,
         2},
        {"three along the column either way, not four",
         120,
         {{10, 4, 30}, {10, 1, 230}, {10, 7, 230}, {10, 0, 230}, {10, 8, 230}},
         false,
         2},
        {"never aslant", 120, {{10, 4, 30}, {11, 5, 230}, {12, 6, 230}}, false, 0},
        {"at the corners of the band",
         120,
         {{0, 0, 30}, {3, 0, 230}, {0, 3, 230}, {19, 8, 30}, {16, 8, 230}, {19, 5, 230}},
         false,
         4},
        {"dim over a dark ground", 60, {{10, 4, 30}, {12, 4, 170}}, true, 1},
        {"not bright enough over a dark ground", 60, {{10, 4, 30}, {12, 4, 170}}, false, 0},
        {"dim only well above its ground", 100, {{10, 4, 30}, {12, 4, 170}}, true, 0},
    };
    constexpr int kWidth = 20;
    constexpr int kHeight = 9;
    for (const auto& [what, ground, pixels, isDim, ink] : cases) {
        QByteArray image = "P6\n20 9\n255\n" + QByteArray(kWidth * kHeight * 3, char(ground));
        char* const bits = image.end() - kWidth * kHeight * 3;
        for (const auto& [x, y, level] : pixels)
            std::fill_n(bits + (y * kWidth + x) * 3, 3, char(level));
        EXPECT_EQ(inkOf(image, isDim), ink) << what;
    }
    EXPECT_EQ(inkOf("not an image"), 0);
}

// A line shown at two fifths of its strength over a plain ground, as where a brief line rises and
// fades at once, stands out as a whole one once the band's contrast is stretched.
TEST(FaintLines, StretchesABandToShowAFaintLineWhole)
{
    EXPECT_EQ(withContrastStretched(bandShowing(0ms, 120).image), bandShowing(0ms, 240).image);
    EXPECT_EQ(withContrastStretched(bandShowing(0ms, 20).image), bandShowing(0ms, 0).image);
    EXPECT_EQ(withContrastStretched("not an image"), "not an image");
}

TEST(SampleMemory, GivesALookalikeSampleTheTextOfTheNearestInTime)
{
    const BandSample line{0ms, bandWithLine(50, 100)};
    const BandSample lostLine{1200ms, bandWithLine(50, 100)};
    const BandSample otherLine{2400ms, bandWithLine(30, 140)};
    SampleMemory memory;
    memory.remember(7, line, {"Nobody lives in that tower.", {}});
    memory.remember(7, lostLine, {});
    memory.remember(7, otherLine, {"Leave it to me.", {}});

    const struct {
        Duration at;
        QByteArray picture;
        std::uint64_t hash;
        std::optional<QString> text;
    } cases[]{
        {300ms, line.image, 7, "Nobody lives in that tower."},
        {900ms, line.image, 7, ""},
        {1500ms, line.image, 7, ""},
        {1500ms, otherLine.image, 7, "Leave it to me."},
        {600ms, bandWithLine(50, 90), 7, std::nullopt},  // another line of about one length
        {300ms, line.image, 8, std::nullopt},
    };
    for (const auto& [at, picture, hash, text] : cases)
        EXPECT_EQ(memory.recall(hash, {at, picture}), text) << wholeMilliseconds(at);
}

// Over a still picture the engine may read a held line only unsurely in one picture and surely in
// the next, which differs from it by its grain alone: a picture read so stands for no other. Its
// lookalikes are read alike, and one read unsurely too adds nothing to it.
TEST(SampleMemory, LetsTheEngineReadALookalikeOfAPictureThatShowedALineOnlyUnsurely)
{
    const QString gate = "Is the gate still open?";
    const QByteArray picture = bandWithLine(50, 100);
    SampleMemory memory;
    EXPECT_EQ(memory.remember(7, {0ms, picture}, {{}, gate}).unsure, gate);
    EXPECT_EQ(memory.recall(7, {300ms, picture}), std::nullopt);
    EXPECT_EQ(memory.remember(7, {300ms, picture}, {{}, gate}).unsure, "");
    EXPECT_EQ(memory.recall(7, {600ms, picture}), std::nullopt);
    EXPECT_EQ(memory.remember(7, {600ms, picture}, {gate, {}}).text, gate);
    EXPECT_EQ(memory.recall(7, {900ms, picture}), gate);
    EXPECT_EQ(memory.recall(7, {-300ms, picture}), gate);
    EXPECT_EQ(memory.remember(7, {1200ms, bandWithLine(30, 140)}, {{}, gate}).unsure, gate);
}

// Steps of a band over a plain ground of 40 with a line of each brightness: 240 is the line held,
// 190 it at four fifths of its strength as it rises or fades, which differs from it by less in each
// pixel than compression may.
TEST(SampleMemory, TellsALineHeldStillFromOneThatRisesOrFades)
{
    const struct {
        const char* what;
        std::vector<int> steps;
        std::size_t index;
        bool isStill;
    } cases[]{
        {"held", {240, 240, 240}, 1, true},
        {"shown at once", {40, 240, 240}, 1, true},
        {"given way to at once", {240, 240, 40}, 1, true},
        {"rising", {40, 190, 240}, 1, false},
        {"fading", {240, 190, 40}, 1, false},
        {"rising, the last step", {40, 190}, 1, false},
        {"alone", {190}, 0, true},
    };
    for (const auto& [what, levels, index, isStill] : cases) {
        std::vector<BandSample> steps;
        for (const int level : levels)
            steps.push_back(bandShowing(std::ssize(steps) * 300ms, level));
        EXPECT_EQ(isHeldStill(steps, index), isStill) << what;
    }
}

// A picture of a line as it rises may read it without its dimmer letters, or not at all, and look
// like the line held: it stands for no lookalike until one of them is read alike.
TEST(SampleMemory, LetsTheEngineReadTheLookalikesOfAPictureOfARisingLine)
{
    const QString line = "Ivan left the keys on the table.";
    const QByteArray rising = bandShowing(0ms, 190).image;
    const QByteArray held = bandShowing(0ms, 240).image;
    ASSERT_TRUE(looksUnchanged({0ms, rising}, {0ms, held}));
    for (const QString& misread : {QString("Ivan eft the keys on the table."), QString()}) {
        SampleMemory memory;
        memory.remember(7, {0ms, rising}, {misread, {}}, false);
        EXPECT_EQ(memory.recall(7, {300ms, held}), std::nullopt) << qUtf8Printable(misread);
        EXPECT_EQ(memory.recall(7, {300ms, rising}), std::nullopt) << qUtf8Printable(misread);
        memory.remember(7, {600ms, held}, {line, {}});
        EXPECT_EQ(memory.recall(7, {300ms, held}), line) << qUtf8Printable(misread);
        memory.remember(7, {2400ms, rising}, {misread, {}}, false);
        EXPECT_EQ(memory.recall(7, {2100ms, rising}), misread) << qUtf8Printable(misread);
    }
}

}  // namespace
}  // namespace vl::test
