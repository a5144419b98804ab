#include "vl_ocr/reading_progress.h"

#include "support/test.h"

namespace vl::test {
namespace {

double seconds(Duration time)
{
    return toSeconds(time);
}

// A minute read in two parts, whose readings call for closer looks: the passes end short of the
// film's end by the looks' share, each look moves it on, and it reaches the end with the last.
TEST(ReadingProgress, LeavesTheCloserLooksTheirShareOfTheWay)
{
    ReadingProgress progress(60s);
    // Half of each part read, two looks called for by each so far: as many are to come.
    EXPECT_NEAR(seconds(progress.read(0, 15s, 2)), 60 * 15 / 79.2, 0.01);
    EXPECT_NEAR(seconds(progress.read(1, 15s, 2)), 60 * 30 / 79.2, 0.01);
    progress.read(0, 30s, 4);
    const Duration passed = progress.read(1, 30s, 4);
    EXPECT_NEAR(seconds(passed), 60 * 60 / 79.2, 0.01);
    EXPECT_EQ(progress.willLook(0, 4), passed);

    // The second part takes three looks fewer than its readings called for at the end of its
    // pass.
    const Duration fewer = progress.willLook(1, 1);
    EXPECT_NEAR(seconds(fewer), 60 * 60 / 72.0, 0.01);
    Duration before = fewer;
    for (int look = 0; look < 4; ++look) {
        const Duration now = progress.looked();
        EXPECT_GT(now, before);
        EXPECT_LT(now, 60s);
        before = now;
    }
    EXPECT_EQ(progress.looked(), 60s);
}

// What is told never goes back, though a part's readings call for more looks than were thought
// to come; and without looks the passes take the whole way.
TEST(ReadingProgress, NeverGoesBack)
{
    ReadingProgress progress(60s);
    const Duration early = progress.read(0, 30s, 0);
    EXPECT_EQ(early, 30s);
    EXPECT_EQ(progress.read(1, 2s, 10), early);
    EXPECT_EQ(progress.willLook(2, 3), early);

    ReadingProgress plain(60s);
    plain.read(0, 30s, 0);
    EXPECT_EQ(plain.read(1, 30s, 0), 60s);
}

}  // namespace
}  // namespace vl::test
