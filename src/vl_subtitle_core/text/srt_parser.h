#pragma once

#include "vl_subtitle_core/subtitle_parser.h"

namespace vl {

// SubRip, also where it is only roughly that: no numbers, short fractions, mixed markup.
class SrtParser final : public SubtitleParser {
public:
    Result<SubtitleParseReport> parse(const QString& text, const QString& trackId) const override;
};

}  // namespace vl
