#pragma once

#include "ocr_bridge/blots.h"
#include "ocr_bridge/ink.h"
#include "ocr_bridge/lattices.h"
#include "ocr_bridge/ocr_engine.h"

#include <QSize>

#include <vector>

// A band's ink read by the engine, and how surely a line must be read to stand.
namespace vl {

using Lines = std::vector<RecognizedLine>;

// Tesseract is less sure of ideographs that it reads rightly than of letters.
struct LeastConfidence {
    float letters;
    float ideographs;
};

constexpr LeastConfidence kWhenOutlined{60, 40};
constexpr LeastConfidence kWhenWhite{80, 80};

// The lines that can be trusted, and those of more than a sign that were read without
// confidence. Scenery that passed for ink is read too, as a stray sign or without confidence.
// A line read surely from a page that holds only part of it is cut.
struct Reading {
    Lines credible;
    Lines unsure;
    Lines cut = {};
    Lines gapped = {};  // credible lines, also, of pages that may lack letters
};

// The lines of `pages`, without the boxes of a regular picture (`withoutBoxesOfALattice`): those
// read at least as surely as `least` asks, where the pages are not scenery, and those read without
// confidence; of a page of a line that runs on past it, cut. A lone capital I of a page is read as
// I. `band` is the size of the band read.
Reading readInk(const InkPages& pages, OcrEngine& engine, LeastConfidence least, QSize band);

struct KnownWords {
    int known = 0;
    int all = 0;
};

// How many of the lines' words, without the marks around them, the language knows.
KnownWords knownWordsOf(const Lines& lines, OcrEngine& engine);

// Whether the lines hold words, and the language knows each of them.
bool isAllKnownWords(const Lines& lines, OcrEngine& engine);

}  // namespace vl
