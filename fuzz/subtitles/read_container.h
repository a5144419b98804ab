#pragma once

#include "../../tests/vl_subtitle_core/memory_source.h"
#include "vl_subtitle_core/embedded_subtitle.h"

// Lists the tracks of a file of this name and content, and extracts the first few.
inline void readContainer(const QString& name, QByteArrayView content)
{
    constexpr std::size_t kMostTracks = 3;
    const auto* reader = vl::EmbeddedSubtitleExtractor::forPath(name);
    vl::test::MemorySource source(content.toByteArray());
    auto tracks =
        reader->listSubtitleTracks(source).value_or(std::vector<vl::EmbeddedSubtitleInfo>());
    tracks.resize(std::min(tracks.size(), kMostTracks));
    for (const auto& track : tracks)
        reader->extract(source, track.number, {}, "track");
}
