#pragma once

#include "vl_core/time.h"

#include <QString>

#include <set>
#include <vector>

namespace vl {

struct HlsAdBreak {
    Duration start{};
    Duration duration{};
    std::vector<int> segmentIndexes;
};

struct HlsAdStrip {
    QString text;
    std::vector<HlsAdBreak> breaks;
    std::vector<int> keptIndexes;  // the source's number of each segment of `text`
    bool isLive = false;
    int segmentCount = 0;  // of the source

    bool changed() const { return !breaks.empty(); }
};

// Removes the advertisement breaks of an ended media playlist: those that a comment marks, else
// short even stretches from a foreign host or path, and the segments `probeIndexes`. Any other
// playlist comes back unchanged.
HlsAdStrip stripHlsAds(const std::set<int>& probeIndexes, const QString& text);

}  // namespace vl
