/*
 * Turns a parse report into one line of text per cue, in the report's order, so that a test can
 * compare times, speaker and text at once.
 */
#pragma once

#include "vl_subtitle_core/subtitle_parser.h"

#include <QStringList>

namespace vl::test {

// "1000-2500 Ann: Hello" for each cue, in milliseconds.
inline QStringList summaryOf(const SubtitleParseReport& report)
{
    QStringList lines;
    for (const Cue& cue : report.cues) {
        lines << QString("%1-%2 %3%4")
                     .arg(wholeMilliseconds(cue.start))
                     .arg(wholeMilliseconds(cue.end))
                     .arg(cue.actor ? *cue.actor + ": " : QString(), cue.plainText);
    }
    return lines;
}

}  // namespace vl::test
