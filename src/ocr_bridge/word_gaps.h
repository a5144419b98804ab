#pragma once

#include "ocr_bridge/words.h"

#include <optional>
#include <vector>

namespace vl {

// How far apart a line sets its letters and its words, as its ink shows them: the middle gap
// between the letters of its words, and the middle space between its words.
struct LineSpacing {
    int betweenLetters = 0;
    int betweenWords = 0;

    // Whether a gap of `width` columns is nearer the line's spaces than its gaps between letters.
    // A face set with letter spacing parts its letters by more than a space of a face set tight,
    // and parts its words by as much more.
    bool isSpace(int width) const;
};

// None where the line shows no space between two words to go by.
std::optional<LineSpacing> spacingOf(const std::vector<Word>& words, const QImage& pixels,
                                     const QRect& line, int baseline);

// Tesseract sets no space where the gap between two words of a serif face is no wider than it
// expects between the serifs of two letters, most often beside a word of one letter: "ina" for
// "in a", "meta" for "met a", "Iam" for "I am", "ajar" for "a jar". The line's own spaces tell how
// wide its gaps between words are, and its words how wide those between letters: a gap within a
// word nearly as wide as the line's spaces, and clearly wider than its gaps between letters, is a
// space where the word falls apart there into two known words; into a word of one letter and
// another where it is known whole.
std::vector<Word> splitAtWordGaps(std::vector<Word> words, const QImage& pixels, const QRect& line,
                                  int baseline, const IsWord& isWord);

// A stroke that begins a word two fifths of its height or more apart from the next letter is read
// as the word I before the next one ("I am" for "Iam"). A face set with letter spacing parts every
// letter so far: there the stroke stays the first letter of its word ("Irene", not "I rene") where
// the gap after it is nearer the line's gaps between letters than its spaces.
std::vector<Word> joinedAfterSpacedStrokes(std::vector<Word> words, const QImage& pixels,
                                           const QRect& line, int baseline);

}  // namespace vl
