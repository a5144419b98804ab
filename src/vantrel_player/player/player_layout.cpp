/*
 * Computes the player's rectangles from the area's size, the transcript's state and the controls'
 * height, without touching a widget. playerLayoutFor picks the arrangement, and layOutPlayer
 * divides the area by it.
 */
#include "vantrel_player/player/player_layout.h"

#include <algorithm>

namespace vl {
namespace {

constexpr int kPanelWidth = 420;

// The transcript takes what a 16:9 picture leaves, but at least its header and two rows: the
// picture shrinks for them while it keeps room of its own.
int stackedTranscriptHeight(int width, int available)
{
    constexpr int kLeastTranscript = 96;  // the header and one row
    constexpr int kWantedTranscript = 180;
    constexpr int kLeastStage = 120;
    const int most = available - kLeastStage;
    // With 210 available, the stage's 120 leave 90, which is under 96, so the transcript is
    // dropped.
    if (most < kLeastTranscript)
        return 0;
    // At width 800 with 500 available, a 16:9 picture leaves 50, which is raised to 180; at width
    // 400 with 600 it leaves 375, which stands. The lower bound is capped at `most` because
    // std::clamp needs its bounds in order.
    return std::clamp(available - width * 9 / 16, std::min(kWantedTranscript, most), most);
}

}  // namespace

PlayerLayoutKind playerLayoutFor(QSize area)
{
    // A flatter area gets by with less width: 900 x 560 is Wide, since 900 reaches 896, while 900
    // x 600 is not. Width is tested before orientation, so 1000 x 1200 is Wide too.
    const int leastWidth = area.width() >= 1.6 * area.height() ? 860 : 941;
    if (area.height() >= 200 && area.width() >= leastWidth)
        return PlayerLayoutKind::Wide;
    return area.height() > area.width() ? PlayerLayoutKind::Portrait : PlayerLayoutKind::Narrow;
}

PlayerGeometry layOutPlayer(QSize area, bool transcriptShown,
                            const std::function<int(int width)>& controlsHeightFor)
{
    PlayerGeometry geometry;
    const bool wide = playerLayoutFor(area) == PlayerLayoutKind::Wide;
    int width = area.width();
    if (wide && transcriptShown) {
        width -= kPanelWidth + 1;
        geometry.rule = {width, 0, 1, area.height()};
        geometry.transcript = {width + 1, 0, kPanelWidth, area.height()};
    }

    // Asked only after the panel and rule have taken their 421, because the height depends on the
    // width: 579 is left of 1000.
    const int controlsHeight = controlsHeightFor(width);
    int stageHeight = std::max(area.height() - controlsHeight, 0);
    if (!wide && transcriptShown) {
        const int height = stackedTranscriptHeight(width, stageHeight);
        stageHeight -= height;
        geometry.transcript = {0, stageHeight + controlsHeight, width, height};
    }
    geometry.stage = {0, 0, width, stageHeight};
    geometry.controls = {0, stageHeight, width, controlsHeight};
    return geometry;
}

}  // namespace vl
