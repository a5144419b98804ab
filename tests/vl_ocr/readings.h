// Readings of pictures written as text, and the cues built of them written the same way.
#pragma once

#include "vl_ocr/cue_builder.h"

#include <QStringList>

#include <span>
#include <vector>

namespace vl::test {

// "1200-3600 text"
QStringList summaryOf(const std::vector<Cue>& cues);

// Readings of one picture each, 300 ms apart, as a film gives them; an empty text is a picture
// read without any.
std::vector<OcrReading> picturesOf(const QStringList& texts);

// The same, where a picture written "?text" showed nothing surely, and "text" without confidence.
std::vector<OcrReading> unsurePicturesOf(const QStringList& texts);

// The same, where a picture written "text~line" read "text", and showed the ink of "line" faintly.
std::vector<OcrReading> faintPicturesOf(const QStringList& texts);

// Pictures in a row, some read only without confidence ("?text"), and the cues they must make.
struct PicturesAndCues {
    const char* what;
    QStringList pictures;
    QStringList cues;
};

void expectCuesOfUnsurePictures(std::span<const PicturesAndCues> cases);

QStringList repeated(const QString& text, int times);

}  // namespace vl::test
