#pragma once

#include "vl_design/icon.h"
#include "vl_netsource/sources/online_source.h"

namespace vl {

// How the learner is told what a link is.
struct SourceLook {
    Icon icon;
    const char* label;
    QColor tone;
};

const SourceLook& lookOf(OnlineSourceKind kind);

}  // namespace vl
