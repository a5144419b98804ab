#pragma once

#include "vl_subtitle_core/subtitle_parser.h"

namespace vl {

// The [Events] of an ASS or SSA script. Styles are dropped; the Name column is the actor.
class AssParser final : public SubtitleParser {
public:
    Result<SubtitleParseReport> parse(const QString& text, const QString& trackId) const override;
};

// The columns of the last Format line of a script's [Events] that has a Start, an End and a Text,
// as they are written; empty when there is none.
QStringList assEventColumns(const QString& script);

}  // namespace vl
