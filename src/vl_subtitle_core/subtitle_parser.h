#pragma once

#include "vl_core/entities/cue.h"
#include "vl_core/result.h"

#include <vector>

namespace vl {

enum class SubtitleFormat { Srt, WebVtt, Ass };

struct SubtitleParseReport {
    std::vector<Cue> cues;  // never empty; sorted by start and numbered in that order
    int skipped = 0;        // blocks or lines that looked like cues and were unusable
};

// Reads one subtitle text format. Readers hold no state, so any thread may use them.
//
//     SubtitleParser::forSource(text).parse(text, trackId)
class SubtitleParser {
public:
    // By content alone. What is neither WebVTT nor ASS counts as SRT.
    static SubtitleFormat detectFormat(const QString& text);
    static const SubtitleParser& forSource(const QString& text);

    // Malformed parts are dropped and counted; a text without a usable cue is a ParseFailure.
    virtual Result<SubtitleParseReport> parse(const QString& text,
                                              const QString& trackId) const = 0;

protected:
    ~SubtitleParser() = default;
};

}  // namespace vl
