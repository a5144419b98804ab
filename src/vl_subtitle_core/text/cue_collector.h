#pragma once

#include "vl_subtitle_core/subtitle_parser.h"

#include <QRegularExpression>

#include <span>
#include <vector>

namespace vl {

// What a reader has found so far, and the report that it becomes.
class CueCollector {
public:
    struct Wording {
        const char* noCues;       // the message for a text without a usable cue
        const char* skippedUnit;  // follows the count of what was dropped
    };

    void add(Cue cue) { report_.cues.push_back(std::move(cue)); }
    void skip() { ++report_.skipped; }

    // What the collectors of consecutive pieces of one text found, in their order.
    static CueCollector joined(std::vector<CueCollector> pieces);

    Result<SubtitleParseReport> finish(const QString& trackId, const Wording& wording) &&;

private:
    SubtitleParseReport report_;
};

struct CueTiming {
    Duration start;
    Duration end;
};

// The pattern of "start --> end". `time` captures hours, minutes, seconds and the fraction.
QRegularExpression timingPattern(const QString& time);

// The first timing anywhere in `line`.
std::optional<CueTiming> findTiming(const QRegularExpression& pattern, QStringView line);

// Lines that follow each other in one text, with the line feeds between them.
QString joinedLines(std::span<const QStringView> lines);

}  // namespace vl
