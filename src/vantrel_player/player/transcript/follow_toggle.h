#pragma once

#include "vl_design/controls/clickable.h"

namespace vl {

class Label;
class Switch;

// Checked while the transcript follows playback, as it does at first.
class FollowToggle : public Clickable {
public:
    FollowToggle();

private:
    void showState();

    Label* label_;
    Switch* switch_;
};

}  // namespace vl
