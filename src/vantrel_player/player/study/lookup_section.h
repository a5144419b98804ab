#pragma once

#include "vantrel_player/player/study/word_lookup_target.h"

class QLayout;

namespace vl {

class WordSpeaker;

// What the offline dictionary says about a target: its heading, its pronunciation, and its senses
// or why there are none.
QLayout* lookupSection(const WordLookupTarget& target, const Result<Senses>& senses,
                       bool dictionaryAvailable, WordSpeaker& speaker);

}  // namespace vl
