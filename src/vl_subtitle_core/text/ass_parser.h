#pragma once

#include "vl_subtitle_core/subtitle_parser.h"

namespace vl {

// The [Events] of an ASS or SSA script. Styles are dropped; the Name column is the actor.
class AssParser final : public SubtitleParser {
public:
    Result<SubtitleParseReport> parse(const QString& text, const QString& trackId) const override;
};

}  // namespace vl
