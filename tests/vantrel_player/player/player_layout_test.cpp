/*
 * Pins the sizes at which the player changes its arrangement, and how a stacked layout shares its
 * height between picture and transcript.
 */
#include "vantrel_player/player/player_layout.h"

#include "support/test.h"

namespace vl::test {
namespace {

TEST(PlayerLayout, FollowsTheShapeOfTheArea)
{
    using enum PlayerLayoutKind;
    // Width alone does not decide: Wide begins at 941 when the area is 700 high, but at 860 when
    // it is 500 high.
    const std::pair<QSize, PlayerLayoutKind> cases[] = {
        {{940, 700}, Narrow}, {{941, 700}, Wide},    {{860, 500}, Wide},
        {{859, 500}, Narrow}, {{1200, 199}, Narrow}, {{500, 800}, Portrait},
    };
    for (const auto& [area, kind] : cases)
        EXPECT_EQ(playerLayoutFor(area), kind) << area.width() << 'x' << area.height();
}

TEST(PlayerLayout, AStackedTranscriptTakesWhatTheStageLeaves)
{
    const auto heights = [](QSize area) {
        const PlayerGeometry geometry = layOutPlayer(area, true, [](int) { return 100; });
        return std::pair(geometry.stage.height(), geometry.transcript.height());
    };
    // The fixed 100 comes off first. A 16:9 picture 400 wide needs 225, which leaves 850 - 100 -
    // 225 = 525.
    EXPECT_EQ(heights({400, 850}), std::pair(225, 525));
    EXPECT_EQ(heights({800, 600}), std::pair(320, 180));  // the picture gives way to two rows
    EXPECT_EQ(heights({400, 400}), std::pair(120, 180));
    EXPECT_EQ(heights({400, 360}), std::pair(120, 140));
    EXPECT_EQ(heights({400, 316}), std::pair(120, 96));
    // With the stage at its least height of 120, 95 would remain, one less than the 96 that still
    // passed, so the transcript is dropped and the stage takes 215.
    EXPECT_EQ(heights({400, 315}), std::pair(215, 0));
}

}  // namespace
}  // namespace vl::test
