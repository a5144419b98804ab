/*
 * Converts board fractions to pixels in a 1000 by 500 box, to pin where moving, resizing and
 * placing the settings panel stop.
 */
#include "vantrel_player/player/mask/mask_geometry.h"

#include "support/test.h"

namespace vl::test {
namespace {

const QRect kBox(0, 0, 1000, 500);
// Left, top, right and bottom as fractions: in kBox this is 200 by 100 pixels at (100, 50).
constexpr MaskRect kBoard{0.1, 0.1, 0.3, 0.3};

TEST(MaskGeometry, AMoveStaysInsideAndSnapsToTheMiddle)
{
    const auto moved = [](QPointF by) {
        return pixelRectOf(movedRect(kBoard, by, kBox.size()), kBox);
    };
    // The centre lands at (493, 241): 7 pixels from the middle snaps across, 9 pixels does not
    // snap down.
    EXPECT_EQ(moved({293, 141}), QRect(400, 191, 200, 100));
    EXPECT_EQ(moved({5000, -5000}), QRect(800, 0, 200, 100));
}

TEST(MaskGeometry, AResizeStopsAtTheMinimumAndAtTheBox)
{
    const auto resized = [](MaskRect start, Qt::Edges edges, QPointF by) {
        return pixelRectOf(resizedRect(start, edges, by, kBox.size()), kBox);
    };
    EXPECT_EQ(resized(kBoard, Qt::TopEdge | Qt::LeftEdge, {900, 900}), QRect(260, 126, 40, 24));
    EXPECT_EQ(resized(kBoard, Qt::BottomEdge, {900, 900}), QRect(100, 50, 200, 450));
    // Already narrower than the 40 pixel minimum, the board neither shrinks nor jumps wider.
    EXPECT_EQ(resized({0, 0, 0.03, 1}, Qt::LeftEdge, {5, 0}), QRect(0, 0, 30, 500));
}

TEST(MaskGeometry, ThePanelGoesAboveWhenItFits)
{
    EXPECT_EQ(settingsPanelRect({100, 245, 400, 20}, kBox), QRect(300, 8, 196, 229));
    // One pixel short of fitting above, the panel goes below and is pushed up to keep 8 pixels
    // free: 500 - 8 - 229 = 263.
    EXPECT_EQ(settingsPanelRect({0, 244, 40, 20}, kBox), QRect(8, 263, 196, 229));
    EXPECT_FALSE(settingsPanelRect({0, 0, 40, 20}, {0, 0, 165, 500}));
    EXPECT_FALSE(settingsPanelRect({0, 0, 40, 20}, {0, 0, 500, 244}));
}

}  // namespace
}  // namespace vl::test
