#pragma once

#include "ocr_bridge/words.h"

#include <QImage>
#include <QString>

#include <functional>

namespace vl {

// Small print blurs the serifs of a capital I, or the bar of a T, into a pixel of grey, and
// Tesseract reads the I as another upright stroke ("Tam" for "I am", "T'm", "Towa", "1am", "lan"),
// as a J whose hook its foot seemed to be ("Jan" for "Ian"), as the T, F or E that the long bars of
// a monospaced face's I suggest ("Tan's", "Fan", "Et's"), or takes it for part of the next letter
// ("think" for "I think"). Where the first letter is drawn as an I, it is one if that makes the
// word known, or the word I where a space follows it ("Tam" is a word too). A word known as it was
// read ("Tan", "Fan", "The") stays unless its first letter is drawn as that letter never is; an I
// drawn as a T, its foot lost, is one only where the word is known with an I alone. A lone stroke
// before a word in small letters is the word I. A 1 among digits stays, as does a word whose T lost
// its bar on the page ("Tim" drawn as "Iim", no word). Only serifs tell an l from an I, or a J from
// one; and an L whose foot the page lost is drawn as an I with a space after it ("I uke"), so an L
// stays.
void mendCapitalsIReadAsOtherStems(std::vector<Word>& words, const QImage& pixels,
                                   const IsWord& isWord);

// Tesseract reads the I and l that begin a word as one letter, "Ika" or "Han" for "Ilka" and
// "Ilan", or as other strokes, "lIka" and "\\Ika". Two upright strokes side by side at the start
// of a word of small letters, as tall as each other and as wide, are both letters: I and l, or
// the ll of a word the language knows so, as "llama", and three are the Ill of "Illness". A word
// of strokes alone, as "II", stays.
void mendStrokesBeginningAWord(std::vector<Word>& words, const QImage& pixels,
                               const IsWord& isWord);

// A word of upright strokes alone, as "Ill?", Tesseract reads as other strokes: "Tl?", "TI?",
// "Hl?". In a serif face a capital I has serifs alike on both sides at its top, and an l a flag
// to the left there, or it reaches above the capital to the ascenders. Three strokes of one
// height, the first drawn as an I and the others as l, are read so where that is a word; numerals
// of strokes alike, as "III", stay, and so does a word of two, which the dictionary cannot judge.
void mendWordsOfStrokes(std::vector<Word>& words, const QImage& pixels, const IsWord& isWord);

// In grotesque faces a capital I is as tall as an l, or nearly, and Tesseract reads "Ian" as
// "lan". But a capital's stem is drawn a little heavier than those of the small letters: of a
// word known both ways, a first stem clearly wider than the line's other l, b, d, h and k stems,
// above the height of the small letters, is an I; beside the word I, one nearer its width than
// theirs. A word that the language knows with an I is never its own measure.
void mendCapitalIByStem(std::vector<Word>& words, const QImage& pixels, int baseline,
                        const IsWord& isWord);

// Tesseract reads a capital I at the start of a word as l, "lan" for "Ian". Of a word known both
// ways, a first sign that stops clearly below the highest of the line's flat-topped ascenders is an
// I, to a part of a pixel.
void mendCapitalIByHeight(std::vector<Word>& words, const QImage& pixels, const IsWord& isWord);

// Of a word known both ways in a line without ascenders, a first stroke as tall as the line's
// capitals, whose stem is clearly wider than those of the small letters, is an I.
void mendCapitalIByCapitals(std::vector<Word>& words, const QImage& pixels, int baseline,
                            const IsWord& isWord);

// Where blur softens a line with the box it stands on, Tesseract reads the capital I that begins a
// word as a small i, "italy", "ice" for "Ice", "its", or as a t, "ts" for "Is". A small i is drawn
// as a stem as tall as the line's small letters, its dot apart above it, and a t has a bar; a
// first sign read as i or t whose stem runs on without a break clearly higher than the small
// letters reach, and without a bar, is an I, or the l of a word that the language knows with an
// l and not with an I. But a dot that blur joined to its stem, or a t or l that touches the i,
// runs on as high, so inside a sentence, where a small i or t begins many words, only the word I,
// its contractions and words that the language does not know with the small letter, as names,
// take one; and a t only where the word is known with the I. Where a sentence begins is judged as
// the spelling judges it, the line's start only where `lineBeginsSentence`.
void mendCapitalIReadAsSmallI(std::vector<Word>& words, const QImage& pixels,
                              bool lineBeginsSentence, const IsWord& isWord);

}  // namespace vl
