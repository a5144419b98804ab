#pragma once

#include "vl_core/entities/cue.h"

#include <QStringList>

#include <vector>

namespace vl {

// What was read in the picture for a stretch of time; the text may be empty, and then what was
// read without confidence may be given. `faint` is the line of a neighbouring picture that this one
// shows too faintly to be read, as where it rises or fades: the line read, if it shows only a few
// of its letters. A picture that was not read itself takes the text of a reading beside it: it
// tells how long that line shows, but has no vote where the line's text is chosen.
struct OcrReading {
    Duration start{};
    Duration end{};
    QString text;
    QString unsure = {};
    QString faint = {};
    bool isRead = true;
    // Whether its text was read only once the band's contrast was stretched, which makes a sign or
    // two of a busy picture's fine edges too.
    bool isReadStretched = false;
};

// Whether the texts differ by no more than two readings of one subtitle do. A reply of its own
// made of the other's words ("Really?" beside "Yes, really.") is another subtitle, however few
// letters they differ in, but not among ideographs.
bool isSameSubtitle(const QString& a, const QString& b);

// One reading for each run of samples that follow on each other and show the same subtitle, with
// the text on which they agree best.
std::vector<OcrReading> mergeReadings(const std::vector<OcrReading>& readings);

// A cue for each reading that has a text, with an index but no id.
std::vector<Cue> cuesOf(const std::vector<OcrReading>& readings);

// The cues of the readings of pictures in a row, merged. Where no line is read in three pictures
// or more, the film shows none: subtitles are held for a while, and what a busy picture without
// them is read as, in a picture here and there, is not held. A sentence read unsurely, alike, in
// as many pictures on end and in none surely, is a line held over a picture as bright as its text.
std::vector<Cue> cuesOfPictures(std::vector<OcrReading> pictures);

}  // namespace vl
