#pragma once

#include "vl_core/entities/word_card.h"

namespace vl {

// How the stills and the clips of card contexts are named. Contexts of one cue share them.

// Names a cue: its medium, start and end.
QString vocabularyCueKey(const CardContext& context);

QString vocabularyThumbnailPath(const QString& folder, const QString& mediaId, Duration start);

// The path stored with the context, else the one that follows from its cue and audio language.
QString cueAudioPathFor(const QString& folder, const CardContext& context);

}  // namespace vl
