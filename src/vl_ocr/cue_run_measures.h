#pragma once

#include <QString>

// What the rules about runs of pictures judge by, in cue_runs.cpp and in brief_lines.cpp.
namespace vl::cue_runs {

// Over a busy picture a line is often misread in a single picture of its own, most of all where
// it gives way to the next and the picture's specks weigh most. Such a reading keeps half the
// line's signs or more, in their order and about their number. Two lines that follow each other
// seldom do, unless they are long, and a line shown so briefly is rarely long; but two short ones
// often share a sign or two.
constexpr double kLeastLoneShare = 1.0 / 2;
constexpr int kLeastLoneSharedSigns = 3;
// Where one line gives way to another, or rises out of nothing or fades into it, a picture whose
// frames show both is read as a blend of their letters, each where its line has it: most of its
// letters stand in order where one of the two lines has them, within a few signs of the place,
// three or more. Two lines of their own seldom share so many letters in their places, unless they
// are short: "Yes" has two where "Put the keys down" has them.
constexpr double kLeastBlendedShare = 2.0 / 3;
constexpr int kLeastBlendedLetters = 3;
// A picture beside that of a brief line's peak, as the line rises or fades, reads two thirds of
// its letters or fewer.
constexpr double kMostLettersOfAPart = 2.0 / 3;
// A picture that shows a line faintly as it rises or fades, and reads two of its signs or more in
// their order amid signs of the picture's, reads that line: a reply of its own that the line rises
// from or fades into may share a common sign with it ("好吧。" before "好的，我知道了"), but seldom
// two, with others of its own.
constexpr int kLeastSignsOfAFaintCopy = 2;

// The letters of `text` in the script of `line`: over a busy picture, a line of ideographs that
// shows only faintly is read amid pieces of the picture, which the engine reads as letters and
// numbers too ("我 11 他名" where "我不记得他的名字" rises).
QString inScriptOf(const QString& text, const QString& line);

}  // namespace vl::cue_runs
