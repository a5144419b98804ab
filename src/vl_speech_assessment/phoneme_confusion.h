#pragma once

#include "vl_speech_assessment/language_pack.h"

#include <map>
#include <set>

namespace vl {

// For a phoneme id, the ids that it may be mistaken for, itself included.
using CompetitorMap = std::map<int, std::set<int>>;

CompetitorMap resolveCompetitorIds(const std::vector<ConfusionGroup>& groups,
                                   const QStringList& symbols);

}  // namespace vl
