/*
 * Maps mastery levels to their label and colour, and lists them in rising order.
 */
#pragma once

#include "vl_core/entities/word_card.h"
#include "vl_design/theme.h"

#include <array>

namespace vl {

// How mastery is shown, on every screen alike.

inline constexpr std::array kMasteryLevels{MasteryLevel::Fuzzy, MasteryLevel::Familiar,
                                           MasteryLevel::Mastered};

inline QString labelOf(MasteryLevel level)
{
    using enum MasteryLevel;
    return level == Mastered ? "已掌握" : level == Familiar ? "熟悉" : "模糊";
}

constexpr QColor colorOf(MasteryLevel level)
{
    using enum MasteryLevel;
    // Fuzzy is the last branch here and in labelOf(), so a level added to the enum would look like
    // Fuzzy until both are extended.
    return level == Mastered   ? VlTheme::kGreen
           : level == Familiar ? VlTheme::kPrimary
                               : VlTheme::kAmber;
}

}  // namespace vl
