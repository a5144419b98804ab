#pragma once

#include "ocr_bridge/words.h"

#include <vector>

// What scenery adds to the words of a line of letters, as Tesseract reads them, and what it hides.
namespace vl {

// The word of `signs`, all of which are its.
Word wordOf(std::vector<Sign> signs, float confidence);

// Whether a word's letters are a word the language knows, whichever apostrophe it is written with.
bool isKnown(const std::vector<Sign>& signs, const IsWord& isWord);

// Specks read as marks between or inside the words of a line are dropped. A mark that follows a
// letter of its word, an apostrophe or closing quote, the comma or stop after it or a hyphen
// within it, is measured against the line of its letters, `letters`; a quote before a word, a mark
// on its own or any other sign glued to a word against the whole `line`, whose height tells them
// from the specks that a bright shape beside the line leaves.
std::vector<Word> withoutSpecksReadAsMarks(std::vector<Word> words, const QImage& pixels,
                                           const QRect& line, const QRect& letters, int baseline,
                                           const IsWord& isWord);

// Over a busy picture the dot of a thin i is lost in the scenery, and its stem is read as an
// apostrophe: "Illino’s" for "Illinois", or with the l before it read as a capital, "I'kes" for
// "likes"; where the stem is lost under its dot, the dot alone is, "I'st" for "list", which the
// quote left out would make "I st", the ordinal. An apostrophe or quote hangs from the top of the
// line; one between two letters whose box reaches down to the baseline, or that is no higher than
// it is wide, is an i, where that makes the word known.
void mendStemsReadAsQuotes(std::vector<Word>& words, int baseline, int ascent,
                           const IsWord& isWord);

// Over a busy picture, a speck of scenery in the space between two words hides it from Tesseract,
// which reads them as one, "Itisn't" for "It isn't", and the speck as a mark, "Let«me", or as part
// of a letter's box. Without the marks and specks that float above the baseline, the space shows
// as columns without ink, as wide as a space is. A word that is not known but falls apart there
// into two known words is two, without the signs that lie wholly in the space. A hyphen there is
// the word's own.
std::vector<Word> splitAtHiddenSpaces(std::vector<Word> words, const QImage& pixels,
                                      const QRect& line, int baseline, const IsWord& isWord);

// Over a bright, busy picture, scenery seen between the outlines of two words passes for a faint
// stroke of a letter and is read as one, "didithe" for "did the". Each loose shape of the page is
// read as part of the sign whose box lies nearest; of a word that is not known, the fewest such
// signs are dropped that leave known words. Where accents are in doubt, a part left is known
// where it is so without its loose accents, "aftér-the" for "after the".
std::vector<Word> withoutSpecksReadAsLetters(std::vector<Word> words, const InkPage& page,
                                             const IsWord& isWord, bool accentsInDoubt);

// A loose speck that touches the letters of an English line is read as what its words seldom hold:
// an accent, "thé" for "the", an apostrophe between two whole words, "did’the" for "did the", or
// a quote that opens a word and is never closed, "‘Turn left". A loose quote before a word's
// letters is dropped where no quote after it in the line, other than an apostrophe between two
// letters, may close it. A word whose accents are in doubt is taken without them where it is a
// word so. A word that is not known but falls apart at an apostrophe of loose ink into two known
// words is two words; the ending of a contraction has at most two letters, as "'ll" and "n't", so
// the word after the quote has three or more. A quote before the l of a word that is known only
// with a capital I there ("from'lowa") parts them however it touches the letters: no word goes on
// after an apostrophe with a capital, and the quote hid the I from the rules that mend it.
std::vector<Word> withoutSpecksTouchingLetters(std::vector<Word> words, const InkPage& page,
                                               const IsWord& isWord);

// Over a bright, busy picture, a speck of it low in the gap after a word is read as a full stop,
// "thé. bridge": it is as small as a real one and lies where one does, and both are remembered as
// loose where the picture beside the line shows such specks. A full stop comes before a word in
// lower case only in a short form: one that holds another, as "a.m.", or a title, as "Mr." or
// "Dr.", which begins in a capital. A loose one elsewhere, in a line that ends as a sentence
// does, is a speck. A line that ends otherwise may be a sentence followed by scenery read as
// small words.
std::vector<Word> withoutSpecksReadAsFullStops(std::vector<Word> words, const InkPage& page,
                                               const QRect& line, int baseline);

// A comma or full stop set a little apart from the word it ends, as blur leaves the tail of a
// small comma, is read as a word of its own: "closely ,". Neither ever follows a space.
std::vector<Word> withMarksJoinedToTheirWords(std::vector<Word> words);

// A speck of the picture just after a full stop is read as a second one, "Yes..", or as a word of
// stops of its own, "Yes. .". No sentence ends in two stops, and an ellipsis has three.
std::vector<Word> withoutSpecksReadAsSecondStops(std::vector<Word> words);

}  // namespace vl
