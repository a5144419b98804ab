#pragma once

#include "vl_subtitle_core/subtitle_parser.h"

namespace vl {

// WebVTT. Settings and styling are dropped; the first voice tag names the actor.
class VttParser final : public SubtitleParser {
public:
    Result<SubtitleParseReport> parse(const QString& text, const QString& trackId) const override;
};

}  // namespace vl
