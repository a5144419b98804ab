#pragma once

#include <QString>

#include <functional>

namespace vl {

// Whether a word begins a sentence where `before` is the text of its line before it: at the line's
// start where the line begins one (`lineBeginsSentence`, the first line of a subtitle), after a
// dialogue dash there, and after a full stop, a question or an exclamation mark, with the quotes
// and brackets that close on it. An ellipsis begins none: in subtitles it pauses a sentence more
// often than it ends one ("Sorry... it won't happen again."), and the word after it keeps its own
// case.
bool beginsSentenceAfter(const QString& before, bool lineBeginsSentence);

// In many sans-serif faces a capital I and a small l are the same stroke, and Tesseract reads a
// word-initial one as l nearly always. English settles most of them: no word begins with l and
// another consonant than l or y, nor with l and an apostrophe, and a sentence never begins with a
// small letter. Where a word begins with l and a vowel inside a sentence, the one that
// `isWord` knows wins, and l when it knows both, but for the names Ian and Iain, which subtitles
// say far more often than the rare words "lan" and "lain". A stroke and "st" is the ordinal 1st.
// "I m", "I d", "I ll" and "I ve" are contractions whose apostrophe was lost, and so are "Im",
// "Ive", an apostrophe before one stroke at a word's end ("I'l", "we'L"), and an ending after an
// apostrophe alone, whose I was taken for a quote ("'m", "''d"). A 1 alone before a
// small letter, in a line of no other digit, is I where it begins a sentence or a clause.
// `lineAbove` is the subtitle's line before this one, whose last words a verb's may follow.
QString mendCapitalI(const QString& line, bool beginsSentence,
                     const std::function<bool(const QString&)>& isWord,
                     const QString& lineAbove = {});

// A 1 within a word of small letters is an i or l that Tesseract read as the digit, as it reads the
// small i of a bold serif face ("1t" for "it", "f1le" for "file"): the i where `isWord` knows the
// word with it, else the l where it knows that, a capital at the start of a sentence. A 1 that
// begins a unit or an ordinal ("1pm", "1st", "1km") stays, as do numbers and words with capitals
// or other digits ("1A", "B12").
QString mendOnesInWords(const QString& line, bool beginsSentence,
                        const std::function<bool(const QString&)>& isWord);

// A negative contraction whose apostrophe was lost, its t a space apart or joined to the next
// word ("isn t mine", "isn tmine"), read as "isn't mine", where `isWord` knows the word after the t
// and not the t with it; and one whose t stands against the verb ("didnt"), but for the words
// "cant" and "wont".
QString mendNegativeContractions(const QString& line,
                                 const std::function<bool(const QString&)>& isWord);

}  // namespace vl
