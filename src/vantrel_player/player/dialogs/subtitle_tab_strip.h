#pragma once

#include "vantrel_player/session/subtitles/subtitle_choice.h"
#include "vl_design/controls/tab_strip.h"

#include <array>

namespace vl {

inline constexpr std::array kSubtitleTabs{SubtitleTab::Embedded, SubtitleTab::Sidecar,
                                          SubtitleTab::Online};

// The subtitle dialog's tabs, each with its count and a dot for the one in use.
class SubtitleTabStrip : public TabStrip {
public:
    struct TabState {
        bool selected = false;
        bool inUse = false;
        bool busy = false;  // in place of the count
        std::optional<int> count;
    };

    explicit SubtitleTabStrip(std::function<void(SubtitleTab)> onSelected);

    void showTab(SubtitleTab which, const TabState& state);

private:
    struct Marks {
        QWidget* dot;
        Label* count;
        QWidget* spinner;
    };

    std::vector<Marks> marks_;
};

}  // namespace vl
