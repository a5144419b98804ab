#pragma once

#include <QStringList>

// The measures by which the cue builder compares what pictures are read as: how far two readings
// are apart, what most of them agree on, and whether one is a stretch of a line or a blend of two.
namespace vl::cue_texts {

// The edits between two texts.
int distance(const QString& a, const QString& b);

// The letters and numbers of a text, lower case.
QString lettersOf(QString text);

// Each of the letters and numbers of a text, lower case, as a sign of its own.
QStringList lettersIn(const QString& text);

// Each ideograph, and each word of other letters or numbers, in order.
QStringList signsOf(const QString& text);

// Each ideograph of a text, in order.
QStringList ideographsOf(const QString& text);

// How many signs both have in the same order, at most.
int sharedInOrder(const QStringList& a, const QStringList& b);

// The reading that is closest to all the others.
QString consensusOf(const QStringList& texts);

bool isEachReadOnce(const QStringList& texts);

// `text`, the reading chosen for a held line, with the signs and the pieces between words that
// most of `readings`, those of the same line among them, show: over a picture that moves behind
// the line, a cell beside it or in a word space is read as a sign or a letter in one picture and
// is gone in the next, while the line's own marks are read in nearly every picture. A vote needs
// three readings or more; letters read otherwise are left as they are.
QString withSignsMostRead(const QString& text, const QStringList& readings);

// The text of a run of readings of one line.
QString textOf(const QStringList& texts);

// Whether `a` reads a line more clearly than `b`: more of its letters, and fewer specks read as
// marks or, beside ideographs, as letters and numbers, a speck weighing as three letters.
bool isClearerThan(const QString& a, const QString& b);

// Whether `a` reads a line with as many of its letters or more than `b`, and fewer specks: a
// reading of the line itself, cleaner.
bool isCleanerThan(const QString& a, const QString& b);

// How many letters of `blend` stand, in order, where `first` or `second` has them.
int blendedLetters(const QString& blend, const QString& first, const QString& second);

// Whether `text`, a picture between the lines `first` and `second`, is read in words of its own, as
// a reply is, and holds no pieces of theirs where they stand: the picture of a change between two
// lines holds their words, cut where the picture cut them or misread, with specks between ("iby
// wes too ho ora" as "Ibiza was too hot for us." fades, "1st n."), while a reply is read whole,
// in words of its own, one of them of three letters or more, however it begins ("and then?",
// "um, fine").
bool isMadeOfWordsOfItsOwn(const QString& text, const QString& first, const QString& second);

// Whether each letter of `part` follows the one before it in `whole`.
bool isInOrderIn(const QString& part, const QString& whole);

// Whether `text` is read as a line of its own: it begins with a capital or a number, after any
// speaker's dash or quote, and ends in a stop. The piece of a line that a rising or fading picture
// shows is cut wherever the picture cuts it, and seldom so. The engine may read a capital I as an
// l ("lt is."), so that counts as a capital too.
bool readsAsALineOfItsOwn(const QString& text);

// Whether `text` is a reply in two languages, as a film of two languages shows one: a line of
// ideographs alone, over or under lines of letters that each read as a line of their own
// ("好" over "OK.").
bool isReplyInTwoLanguages(const QString& text);

// Whether `text` begins as a line of its own does, however it ends: a reply often has no stop, or
// loses it over a busy picture ("Yes", "Come on"), or ends in a quote. It begins with a capital, an
// l (a capital I misread), a small letter that the engine may read for its capital ("okay.", "so
// what?"), an ellipsis that carries on from the line before ("...and then?"), or a number that is
// a word of its own ("3 o'clock.", "1 know." for "I know."). A number run into letters ("1st") is
// a capital I or an l misread amid the pieces of a line.
bool beginsAsALine(const QString& text);

// Whether `text` carries on a sentence from the line before, as a line of its own may: it begins
// with an ellipsis, read in two dots or more, or a speaker's dash and a space, before its first
// letter ("...or I leave", "- so I heard"). The stretch of a line that a picture cuts begins
// with no such mark, and the pieces that a busy picture makes seldom do.
bool carriesOnALine(const QString& text);

// Whether `text` begins with a capital that `line` holds nowhere, in words of letters alone: a
// line read worse, or the pieces a busy picture makes of its lost strokes, keep its capitals where
// they stand, or hold numbers, while a reply of short words begins with its own ("Oh no" beside
// "No one else knows about the garden."). An I is not told so, for the engine reads an l so.
// Letters that the engine makes of grain are no reply: specks read as marks stand alone between
// their words ("HR «) EF BY"), where a reply has only the marks of a sentence there.
bool beginsWithACapitalOfItsOwn(const QString& text, const QString& line);

// The same for `text` read beside `line`: beside ideographs, which have no capitals, a line of its
// own is told by its stop alone.
bool readsAsALineOfItsOwnBeside(const QString& text, const QString& line);

// Whether `part`, a line of its own, is a reply made of a stretch of `whole`'s words after its
// start or before its end, and no reading of `whole`: "Really?" beside "Yes, really.", "真的？"
// beside "当然是真的". A picture that shows a line only in part reads the stretch as the line has
// it, with the line's own capital and a stop after it, whatever spaces and marks it reads between
// ("Captain." of "Yes, Captain.", "I knowit." of "Yes, I know it .", "见面。" of
// "我们在门口见面。").
bool isReplyWithin(const QString& part, const QString& whole);

// Whether `whole` is `part` read whole: `part` is it read without its end or its start, in about
// the whole's first or last letters, half of them or more, and does not read as a line of its
// own, which ends in a stop, as "Thank you." beside "Thank you, Captain." does; and `whole` holds
// no more specks of the picture than `part` has.
bool isReadWholeIn(const QString& part, const QString& whole);

// Whether `part` is a stretch of `whole` that begins or ends inside one of its words, with no stop
// on that side, and no reply within it nor a sentence carried on.
bool isCutStretchOf(const QString& part, const QString& whole);

}  // namespace vl::cue_texts
