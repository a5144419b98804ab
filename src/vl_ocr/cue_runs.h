#pragma once

#include "vl_core/entities/cue.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <span>

// What a run of pictures that read one line is beside the runs around it: the judgements by which
// the cue builder takes a picture misread, cut, blended, faint or rising as part of a line.
namespace vl::cue_runs {

constexpr Duration kLargestGap = 100ms;
// A line is seldom taken down and shown again so soon, while over a busy picture the engine often
// loses it in a picture or two.
constexpr Duration kLongestLoss = 400ms;
// A film of subtitles holds some of its lines for a second or more, and each is read in most of
// the pictures of its time. Over a busy picture without them the engine may read a sign or two
// of scenery in a picture here and there, and now and then the same in two pictures on end, but
// seldom so in three.
constexpr int kFewestPicturesOfAHeldLine = 3;
// How many pictures on end a held line may be misread in, each otherwise, amid its readings.
constexpr qsizetype kMostMisreadPictures = 2;

struct Run {
    Duration start;
    Duration end;
    // One for each of its pictures.
    QStringList texts;
    // Those of its pictures that were read. A picture between two readings of a line takes the
    // text of the nearer without being read, and counts for the line's time but not its text.
    QStringList votes = {};
    // Until when it may have been read without confidence after its last sure reading; its end,
    // where it was so read up to a last picture that read it surely in part.
    Duration maybeUntil = {};
    // Since when it may have been read without confidence before its first sure reading, where
    // that is earlier than its start.
    std::optional<Duration> maybeFrom = {};
    // Where it fades: the pictures right after its last sure reading that read it alike, but only
    // unsurely, from `end` as it was then until `fadesUntil`.
    Duration fadesFrom = {};
    Duration fadesUntil = {};
    // Where it rises: the pictures right before its first sure reading that read it alike, but
    // only unsurely, from `risesFrom` until `start` as it was then, `risesUntil`.
    std::optional<Duration> risesFrom = {};
    Duration risesUntil = {};
    // The line of a neighbour that its one picture shows faintly.
    QString faint = {};
    // Whether a picture beside its one reading showed it in part, as a brief line rising or
    // fading: the reading is no blend of its neighbours, whose letters it may share.
    bool isShownInPart = false;
};

// The texts of which `run`'s own is chosen: those of its pictures that were read, or, where none
// was, those of all.
inline const QStringList& votesOf(const Run& run)
{
    return run.votes.isEmpty() ? run.texts : run.votes;
}

inline Duration gapBetween(const Run& a, const Run& b)
{
    return std::max(a.start, b.start) - std::min(a.end, b.end);
}

inline bool areAdjacent(const Run& a, const Run& b)
{
    return gapBetween(a, b) <= kLargestGap;
}

// Whether `b`, after `a`, is the same line read again after a loss, or `a` read in part. Over a
// busy picture a long line may be lost in several samples on end, the last of them reading it
// unsurely as it comes back ("我约一个工作介" before "我想换一个卫作"): where none read it as
// it went, the loss ends there.
bool areOneSubtitle(const Run& a, const Run& b);

// Whether `a` and `b`, single pictures in a row, are one brief line read each its own way: as a
// brief line rises or fades over a busy picture, the picture of its rise or fall reads it amid
// specks and pieces of the picture ("他说的十我？人1" before "他帝的话我听不懂"), in three of its
// ideographs or more in their order, and more of them than either shares with its other
// neighbour, `beforeA` or `afterB`, while the other reads it more cleanly. Two brief lines of their
// own in a row seldom share three ideographs, and each is read as cleanly as the other.
bool areOneBriefLineReadTwice(const Run& a, const Run& b, const Run* beforeA, const Run* afterB);

// Whether `chain`, two single pictures or more in a row, each read otherwise, are the held line
// `line` beside them rising or fading over a busy picture, each read amid pieces of the picture
// ("我们晚上二吃饮子", "我个晚上史饺巴 你张人来", "我们唤上网绞呈" before "我们晚上吃匀子
// 你来环来"): each shares three of its ideographs or more with it in their order, and more than
// with `other`, the line on the chain's other side. A brief line of its own is read alike in the
// pictures of its time, and so is one run.
bool isChainOfPieces(std::span<const Run> chain, const Run& line, const Run* other);

// Whether `part`, a single picture, is its neighbour `whole` misread, and more like it than the
// neighbour on its `other` side. Amid readings of one line both are alike.
bool isLoneMisreading(const Run& part, const Run* whole, const Run* other);

// Whether `part`, a single picture after `whole` and before a pause, shows only a stretch of its
// signs: where a line gives way to nothing, its last picture is made of frames that show it and
// frames that do not, and only the part of it over a dark stretch of the picture stands out. Where
// the line was read unsurely right up to the picture, it was still shown, and a single sign of it
// is its last showing too. A reply made of its words is read with a capital and a stop where the
// line has none ("Wait." after "Tell the driver to wait outside.").
bool isFadingPart(const Run& part, const Run& whole, const Run* next);

// Whether `part`, a single picture beside the single picture `line`, is that brief line rising or
// fading, read in a few of its letters: a brief line that rises and fades at once between two
// others is held whole for an instant, and the picture beside the one of that instant shows it in
// part, in two thirds of its letters or fewer, most of them in its order. A picture that blends
// it with a neighbour holds letters of both, about as many as the line's. Two ideographs on end
// from inside a line of them, read just before it, are a piece of its rise too ("说的？" before
// "他说的话我听不懂"), while a reply of its own that a brief line beside it repeats is its start
// or its end ("好吧" before "好吧，我去"), or follows a question whose verb it repeats ("喜欢。"
// after "你喜欢吗？").
bool isPartOfABriefLine(const Run& part, const Run* line);

// Whether `part`, a single picture just before the held line `line`, a line of ideographs, is its
// rise, read in two of its ideographs or more on end from inside it, whatever specks it reads as a
// stop after them ("月把." before "我叔叔三月把农场卖了"): a line that rises shows the stretch of
// it that stands out from the picture, cut on both sides, while a reply said before a line seldom
// repeats a stretch from inside it, unless it answers the line `before` it in its words.
bool isPieceOfARise(const Run& part, const Run* before, const Run* line);

// Whether `part`, a single picture between the held line `line` and the single picture `brief`,
// is `line` rising or fading, read in a few of its letters: a brief line that rises and fades at
// once between two others blends with each of them in the pictures beside it, and the engine may
// read only a few letters of the neighbour there, most of them in its order ("I dr" before "Igor
// will drive us"), far fewer than the brief line holds. A brief line of its own seldom stands
// beside another picture that reads a brief line, and one that does is read in words of its own,
// whatever letters of the held line it holds in order ("Listen!" beside "It isn't far now.").
bool isPartOfALineBesideABriefOne(const Run& part, const Run* line, const Run* brief);

// Whether `part`, a single picture between the held line `line` and the single picture `brief`,
// is the change between them, whatever it reads: where a brief line rises and fades at once
// between two others, the picture beside the one of its peak holds the ink of both lines in part,
// and over a busy picture the engine reads it as a few signs of neither ("Bi" between "Igor will
// drive us to the airport." and "It looks like rain, doesn't it?", "哥" between "他说的话我听不懂"
// and "桌上有一封信"), far fewer than either holds, or, among ideographs, as the held line rising
// or fading in as many signs, three of them or more its own in order amid misread ones, and no more
// than the brief line holds ("拉示操一个上作" before "我想换一个工作"). A line of its own seldom
// stands between a brief line and another so closely, and a reply that does is read whole, with
// its stop or in words of its own ("Wait"), or in ideographs alone and a third of the brief line's
// signs or more ("好" after "你去吗"), or repeats the start or the end of one of them ("好吧"
// before "好吧，我们走"). A reply of one word of two letters ("No", "OK") beside a longer brief
// line reads as such a change would, and is taken as one. So is a brief line that ends in its stop
// read whole with a single sign more on one side and no stop after it ("是全" after "是。"): the
// brief line still shown, with a speck of the other's ink as it comes or goes.
bool isChangeBesideABriefLine(const Run& part, const Run* line, const Run* brief);

// Whether `part`, a single picture beside `line`, a line of ideographs, is that line rising or
// fading over a busy picture, read as a broken copy of it: half its signs or more are the line's,
// in their order, amid signs that the picture makes of the rest ("文光得" before
// "你的中文说得很好", "我人" before "我们在门口见面"), and it holds far fewer signs than the line,
// and more of them the line's than its other neighbour's, `other`. A reply of its own that repeats
// some of a line's ideographs is read whole in its picture, without signs of its own among them
// ("对" before "对，我确定"). Where the picture shows `line` faintly, two of its signs or more in
// order amid signs of the picture's tell its rise or fall, however many those are. A part that
// shares a single ideograph with `line` and holds another begins as `line` begins: a reply of two
// ideographs often shares a common one with a line beside it ("你好", "是我。"). Where `line` is
// a brief one, read in a single picture beside a pause, `part` on the pause's side is its rise or
// fall if it holds any of its ideographs: a reply is seldom said between a brief line and a pause.
// Beside a line of letters, `part`, in a picture or two, is its rise or fall where each reading
// holds three quarters of its letters or more in their order, far fewer letters than the line, and
// words of the line's broken or misread ("t ok like" before "It looks like rain, doesn't it?",
// "ou an the sea" before "You can see the sea from here."), and reads as no line of its own, which
// begins with a capital and ends in a stop ("Wait!" before "Waiting is all we do."), nor in words
// of its own ("maybe." before "Let me carry the last box.").
bool isBrokenCopy(const Run& part, const Run* line, const Run* other);

// Whether `part`, a single picture, is a blend of its neighbours `before` and `after`, or of one
// of them rising or fading where the other side is a pause. A line of its own that a held line
// rises from, or fades into, is told by its letters in places of their own, and a reply by its
// words of its own, none of them a piece of a neighbour's where it stands. Between two lines of
// letters that meet it, as one fades while the next rises, a picture that does not begin as a line
// does is a blend however few of their letters it holds.
bool isBlend(const Run& part, const Run* before, const Run* after);

// Whether `part`, a single picture after the held line `before`, is a line of its own that the
// single picture `after` blends with the held line `beyond`. A brief line that rises and fades
// between two others is read in full in a picture or none, and the pictures on either side of it
// blend it with its neighbours, so that it stands in the places of the blend after it. Its own
// letters seldom stand where the lines on either side have theirs.
bool isLineBetweenBlends(const Run& part, const Run* before, const Run* after, const Run* beyond);

// Whether `next`, a single picture, goes on `stretch`, a run of pictures that each read the line
// otherwise: over a picture that moves behind a line, every picture misreads other signs of it,
// and no reading of it is made twice. Each is alike one read before it in half its signs or more.
bool goesOnNoisyStretch(const Run& stretch, const Run& next);

// Whether `part`, a single picture, is `line` rising or fading, read in a few of its letters: its
// picture shows the line's ink faintly. A brief reply beside the line may show some of it too, as
// the frames of a picture reach into the line's, but its letters are seldom the line's in order.
bool isFaintPart(const Run& part, const Run* line);

// Whether `part`, a single picture between `line` and a pause, where `other`, the neighbour on its
// other side, does not meet it, is `line` rising out of the pause or fading into it over a busy
// picture: its picture shows the line's ink faintly, and it reads fewer letters than the line,
// whatever they are ("月" as "明天会不会下雨" rises, "vive he te." as "Have you seen the
// letters?" does), but not as a line of its own, which ends in a stop and, in letters, begins with
// a capital ("Yes.", "好。"), as a reply said just before a line or after one is read.
bool isFaintPieceBesideAPause(const Run& part, const Run* line, const Run* other);

// Whether `part`, a single picture beside the held line `line`, shows only a stretch of it: where
// a line rises, fades or gives way to another, the frames of a picture show it in part, and the
// stretch of it that stands out from the picture is read, cut wherever the picture cuts it, often
// inside a word. A brief line of its own is made of whole words, even where they are its
// neighbour's too, as "Thank you." before "Thank you, Captain.".
bool isCutPart(const Run& part, const Run* line);

// Whether `part`, a single picture, is the line read on both sides of it, read a little otherwise:
// over a picture that changes behind a brief reply, each picture reads it its own way, and one
// reading of two letters may differ from the others in one of them. Two brief lines of their own
// seldom come one after the other and again, so soon.
bool isVariantBetween(const Run& part, const Run* before, const Run* after);

// Whether `line` is read again in `again`, soon enough after it that the pictures between, at most
// `kMostMisreadPictures`, are the line misread: over a busy picture, pieces of the picture may fall
// on the signs of a held line in a picture or two on end, each otherwise ("这作放服从于了" amid
// readings of "这件衣服太贵了"), while a line of several words or ideographs is seldom shown again,
// the same, so soon after another. A brief reply may be said twice about another, so it is left.
bool isReadAgainAfterMisreadings(const Run& line, std::span<const Run> between, const Run& again);

// Whether `part`, a run of pictures beside the line `line`, read only a worse reading of it in
// each: over a bright busy picture a line of a light face is read whole in a picture here and
// there, and in those between, or as it rises and fades, with letters lost and pieces of the
// picture among them. Those pictures show the line, and the cue of the line spans them.
bool isWorseReadingOf(const Run& part, const Run& line);

// Whether `text`, one picture's reading, is `line` read worse, as such a picture reads it: fewer of
// its signs, most of them in order, amid pieces of the picture, and no words of its own.
bool isWorseReading(const QString& text, const QString& line);

bool explains(const Run& whole, const Run& part);

// Whether the lines read without confidence may be `subtitle`, or one of its lines: over a busy
// picture a subtitle is often read so for a second or more on end, while scenery is seldom read
// as letters like it, in as many signs as a misreading keeps. Whether it was is told by what is
// read surely after them.
bool mayShow(const QString& unsure, const QString& subtitle);

// A run of a picture or two that reads only pieces of letters, close beside a held line, is no
// line: it is dropped, and the line keeps its own times.
void dropPiecesBesideHeldLines(std::vector<Run>& runs);

}  // namespace vl::cue_runs
