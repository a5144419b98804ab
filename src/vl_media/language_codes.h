#pragma once

#include <QStringList>

#include <optional>

// Containers name a track's language in two letters or three, and some languages in two ways.
namespace vl {

// "en" for "eng", "en-US" and " EN "; empty for "und" and for no tag.
QString cueLanguageKey(const std::optional<QString>& tag);

// The codes under which a container may list a language, in the order to try: "zh-CN" gives
// chi, zh, zho.
QStringList cueAudioLanguageTags(const std::optional<QString>& languageTag);

}  // namespace vl
