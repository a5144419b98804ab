#pragma once

#include "vantrel_player/player/dialogs/choice_option.h"
#include "vl_design/kit.h"
#include "vl_subtitle_online/remote_subtitle.h"

namespace vl {

// One result of an online search. It only reports taps.
class OnlineResultRow : public QWidget {
public:
    struct State {
        QString activity;  // what is being done with it now; the row takes no taps meanwhile
        QString calibration;
        AlignOutcome outcome;
    };

    OnlineResultRow(const RemoteSubtitle& result, Action onSelect, Action onReset);

    void setState(const State& state);

private:
    Label* calibration_ = label({}, {.size = 11, .color = VlTheme::kAmber});
    Label* progress_ = paragraph({}, {.size = 11}, 2);
    Spinner* spinner_ = new Spinner(18);
    IconView* downloadIcon_ = new IconView(Icon::Download);
    QWidget* calibrationLine_;
    Clickable* area_;
};

}  // namespace vl
