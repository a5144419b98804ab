#pragma once

#include "vl_subtitle_core/subtitle_parser.h"

#include <QSet>

namespace vl {

// The [Events] of an ASS or SSA script. Styles are dropped; the Name column is the actor.
class AssParser final : public SubtitleParser {
public:
    Result<SubtitleParseReport> parse(const QString& text, const QString& trackId) const override;
};

// The columns of the last Format line of a script's [Events] that has a Start, an End and a Text,
// as they are written; empty when there is none.
QStringList assEventColumns(const QString& script);

// The names of the styles that a script defines, as `assStyleKey` gives them.
QSet<QString> assStyleNames(const QString& script);

// A style's name as an event refers to it: a leading "*" and the case do not matter.
QString assStyleKey(QStringView name);

}  // namespace vl
