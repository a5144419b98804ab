#include "vl_ocr/closer_looks.h"

#include "vl_core/cjk.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/cue_texts.h"
#include "vl_ocr/faint_lines.h"

#include <algorithm>
#include <chrono>

namespace vl {

namespace {

// How far a closer look's peak may lie from the middle of the sample whose line it read.
constexpr Duration kHalfABriefLine = 250ms;
// Of a line that a busy picture is read as: a sign or a few, seldom a sentence.
constexpr qsizetype kMostSignsOfScenery = 5;

Duration fromMiddleOf(const OcrReading& reading, Duration time)
{
    return std::chrono::abs(reading.start + kSampleStep / 2 - time);
}

// Whether `signs` hold half the signs of `other`, or more, in their order: that line rising,
// fading or misread.
bool holdsHalfOf(const QStringList& signs, const QString& other)
{
    return 2 * cue_texts::sharedInOrder(signs, cue_texts::signsOf(other)) >= signs.size();
}

// Whether `text` is `sample` with a full stop after it, that the sample's reply may be written
// without ("好的", "Come on"), where a look may have read a speck as one.
bool isWithAStopAdded(const QString& text, const QString& sample)
{
    const QString read = text.trimmed();
    return read.size() == sample.trimmed().size() + 1 && read.startsWith(sample.trimmed())
           && (read.back() == u'.' || read.back() == u'。');
}

// Whether `text` could begin a line beside `line`: it reads as a line of its own there, or, among
// ideographs, holds one or is a Latin word with a capital, as a reply is ("OK", "Hi"), or, among
// letters, begins as a line does and holds a word, or is words of small letters alone ("uh huh");
// the picture's shapes read as words mix small letters and capitals ("oR; ome", "all Er").
bool mayBeginALineBeside(const QString& text, const QString& line)
{
    static const QString kVowels = QStringLiteral("aeiouyAEIOUY");
    // Letters alone, two or more, of which some are vowels and some not, as words are ("OK",
    // "uh"), where the picture's strokes read as runs of one letter ("ll", "ii", "T").
    const auto isWordLike = [](const QString& word) {
        return word.size() > 1 && std::ranges::all_of(word, [](QChar c) { return c.isLetter(); })
               && std::ranges::any_of(word, [](QChar c) { return kVowels.contains(c); })
               && !std::ranges::all_of(word, [](QChar c) { return kVowels.contains(c); });
    };
    const QString read = text.trimmed();
    if (cue_texts::readsAsALineOfItsOwnBeside(read, line))
        return true;
    if (ideographCount(line) > 0)
        return ideographCount(read) > 0 || (isWordLike(read) && read.front().isUpper());
    const QStringList words = read.split(' ', Qt::SkipEmptyParts);
    const bool isSmallWords =
        words.size() > 1 && std::ranges::all_of(words, [&](const QString& word) {
            return word == word.toLower() && isWordLike(word);
        });
    const bool mixesCases = std::ranges::any_of(words, [](const QString& word) {
        return std::ranges::adjacent_find(
                   word, [](QChar c, QChar next) { return c.isLower() && next.isUpper(); })
               != word.end();
    });
    return isSmallWords
           || (!mixesCases && cue_texts::beginsAsALine(read) && holdsWordsOfALanguage(read));
}

// Whether `text`, read between `before` and `after`, is a shape of a busy picture rather than a
// line: a few signs, no piece of either line, that could begin no line beside them.
bool isSceneryBetween(const QString& text, const QString& before, const QString& after)
{
    const QStringList signs = cue_texts::signsOf(text);
    return !signs.isEmpty() && signs.size() <= kMostSignsOfScenery && !holdsHalfOf(signs, before)
           && !holdsHalfOf(signs, after) && !mayBeginALineBeside(text, before)
           && !mayBeginALineBeside(text, after);
}

std::vector<int> inkOfEach(const std::vector<BandSample>& frames, bool isDim)
{
    std::vector<int> ink;
    ink.reserve(frames.size());
    for (const BandSample& frame : frames)
        ink.push_back(inkOf(frame.image, isDim));
    return ink;
}

// The ink of each frame that is not ink in every one of them: the edges of a still patch of bars
// or of a sign lie in each frame, and beside them the rise of a brief line is a small share.
std::vector<int> movingInkOfEach(const std::vector<BandSample>& frames, bool isDim)
{
    std::vector<std::vector<bool>> pixels;
    pixels.reserve(frames.size());
    for (const BandSample& frame : frames)
        pixels.push_back(inkPixelsOf(frame.image, isDim));
    std::vector<bool> still = pixels.empty() ? std::vector<bool>{} : pixels.front();
    for (const std::vector<bool>& each : pixels) {
        if (each.size() != still.size()) {
            still.clear();
            break;
        }
        for (std::size_t at = 0; at < still.size(); ++at)
            still[at] = still[at] && each[at];
    }
    const auto stillInk = int(std::ranges::count(still, true));
    std::vector<int> ink;
    ink.reserve(frames.size());
    for (const std::vector<bool>& each : pixels)
        ink.push_back(int(std::ranges::count(each, true)) - stillInk);
    return ink;
}

}  // namespace

std::vector<CloserLook> closerLooksOf(const std::vector<OcrReading>& readings)
{
    std::vector<std::size_t> sure;
    for (std::size_t at = 0; at < readings.size(); ++at) {
        if (!readings[at].text.isEmpty())
            sure.push_back(at);
    }
    const auto differ = [&](std::size_t a, std::size_t b) {
        return !isSameSubtitle(readings[a].text, readings[b].text);
    };
    std::vector<CloserLook> looks;
    for (std::size_t at = 0; at + 1 < sure.size(); ++at) {
        const std::size_t before = sure[at];
        const std::size_t next = sure[at + 1];
        if (!differ(before, next))
            continue;
        if (at + 2 < sure.size()) {
            const std::size_t after = sure[at + 2];
            if (after - before - 2 <= kLongestRunOfACloserLook && differ(next, after)
                && differ(before, after)) {
                looks.push_back({before, after, next});
                ++at;
                continue;
            }
        }
        if (next - before > 1 && next - before - 1 <= kLongestRunOfACloserLook)
            looks.push_back({before, next, std::nullopt});
    }
    // A reply read alike in two samples on end between two other lines is looked at too: both
    // may blend its rise or fall with the lines beside it ("YE" for "Yes.").
    for (std::size_t at = 0; at + 3 < sure.size(); ++at) {
        const std::size_t before = sure[at];
        const std::size_t first = sure[at + 1];
        const std::size_t second = sure[at + 2];
        const std::size_t after = sure[at + 3];
        if (second == first + 1 && !differ(first, second) && differ(before, first)
            && differ(second, after) && differ(before, after)
            && after - before - 3 <= kLongestRunOfACloserLook
            && cue_texts::signsOf(readings[first].text).size() <= kMostSignsOfScenery)
            looks.push_back({.before = before, .after = after, .lone = first, .alike = second});
    }
    // A sample that reads a few signs of no line beside it, between a pause and a line, is looked
    // at too, whatever look between two lines stands for it: where a line rises out of a pause or
    // fades into one over a busy picture, the median of the sample at the change blends the
    // picture with the line's ink into a few signs of neither ("1短小" before "我今天很累"), which
    // no frame of its time shows, while a reply said there is read in them.
    const std::size_t between = looks.size();
    for (std::size_t at = 1; at + 1 < readings.size(); ++at) {
        const QString& text = readings[at].text;
        const bool pauseBefore = readings[at - 1].text.isEmpty();
        const bool pauseAfter = readings[at + 1].text.isEmpty();
        if (text.isEmpty() || !readings[at].isRead || (!pauseBefore && !pauseAfter)
            || cue_texts::signsOf(text).size() > kMostSignsOfScenery)
            continue;
        if (pauseBefore != pauseAfter) {
            // A reply in letters that reads as a line of its own, with its capital and its stop,
            // is seldom a blend, while a lone frame over a busy picture may read nothing of it.
            const QString& line = readings[pauseBefore ? at + 1 : at - 1].text;
            const bool isReply =
                ideographCount(text) == 0 && cue_texts::readsAsALineOfItsOwnBeside(text, line);
            if (!isReply && !isSameSubtitle(text, line)
                && !holdsHalfOf(cue_texts::signsOf(text), line))
                looks.push_back({at - 1, at + 1, at, true});
            continue;
        }
        const auto standsFor = [&](const CloserLook& look) { return look.lone == at; };
        if (std::none_of(looks.begin(), looks.begin() + std::ptrdiff_t(between), standsFor))
            looks.push_back({at - 1, at + 1, at, true});
    }
    std::ranges::stable_sort(looks, {}, &CloserLook::before);
    return looks;
}

std::vector<std::size_t> framesToReadOf(const std::vector<BandSample>& frames,
                                        std::optional<Duration> lone)
{
    // The brief line's peak, and one of the moving picture's that may outdo it.
    constexpr std::size_t kMostPeaksRead = 2;
    // Fewer pixels of a thin face at a small size rise so.
    constexpr int kLeastRiseOfADimPeak = 40;
    const std::vector<int> bright = movingInkOfEach(frames, false);
    std::vector<std::size_t> peaks = peaksOfInk(bright, kMostPeaksRead);
    const std::vector<int> dim = movingInkOfEach(frames, true);
    if (peaks.empty())
        peaks = peaksOfInk(dim, kMostPeaksRead, kLeastRiseOfADimPeak);
    // A brief line in a thin face at a small size shows only a few pixels of dim ink even at its
    // peak, fewer than grain makes, and a line of a character or two little ink of either kind.
    // Where the band shows no ink at all on either side of them, as a plain picture between two
    // lines does, they are the line's. Over a bright picture, where the dim ink takes in the
    // ground too, the bright ink tells that.
    for (const std::vector<int>* const of : {&bright, &dim}) {
        if (!peaks.empty())
            break;
        const std::vector<int>& ink = *of;
        peaks = peaksOfInk(ink, ink.size(), 1);
        std::erase_if(peaks, [&](std::size_t at) {
            return *std::min_element(ink.begin(), ink.begin() + std::ptrdiff_t(at)) > 0
                   || *std::min_element(ink.begin() + std::ptrdiff_t(at) + 1, ink.end()) > 0;
        });
        peaks.resize(std::min(peaks.size(), kMostPeaksRead));
    }
    if (peaks.empty() && lone && !frames.empty()) {
        const auto nearest = std::ranges::min_element(frames, {}, [&](const BandSample& frame) {
            return std::chrono::abs(frame.start - *lone);
        });
        peaks.push_back(std::size_t(nearest - frames.begin()));
    }
    if (peaks.empty() && !frames.empty())
        peaks.push_back(frames.size() / 2);
    return peaks;
}

bool standsApart(const std::vector<BandSample>& frames, std::size_t peak)
{
    // Of the peak's ink: the grain of a plain picture, or a speck of scenery, but none of a line.
    constexpr double kLargestShareOfNoLine = 1.0 / 10;
    if (peak == 0 || peak + 1 >= frames.size())
        return false;
    const std::vector<int> ink = inkOfEach(frames, true);
    const auto isBare = [&](int least) { return least <= kLargestShareOfNoLine * ink[peak]; };
    return ink[peak] > 0
           && isBare(*std::min_element(ink.begin(), ink.begin() + std::ptrdiff_t(peak)))
           && isBare(*std::min_element(ink.begin() + std::ptrdiff_t(peak) + 1, ink.end()));
}

void withCloserLook(std::vector<OcrReading>& readings, const CloserLook& look, Duration time,
                    const BandText& read)
{
    constexpr int kLongerThanAFew = 3;  // in halves
    const auto letters = [](const QString& text) { return cue_texts::lettersOf(text).size(); };
    const auto from = [&](std::size_t at) { return fromMiddleOf(readings[at], time); };
    const auto nearer = [&](std::size_t at) {
        return look.alike ? std::min(from(at), from(*look.alike)) : from(at);
    };
    if (look.lone && nearer(*look.lone) <= kHalfABriefLine) {
        OcrReading& lone = readings[*look.lone];
        const bool isAnother = !isSameSubtitle(lone.text, read.text);
        // The look reads the frame where the line is at its strongest, the sample a blend of its
        // rise and fall with the pictures beside, which loses a small stop first: a reading as
        // clear that reads a line whole, to its stop, where the sample's does not, stands ("No."
        // for "NN"), but for one that only adds a full stop to it (`isWithAStopAdded`).
        const auto readsWhole = [&](const QString& text) {
            return cue_texts::readsAsALineOfItsOwnBeside(text, read.text);
        };
        if ((isAnother
             && (2 * letters(read.text) >= kLongerThanAFew * letters(lone.text)
                 || cue_texts::isClearerThan(read.text, lone.text)))
            || cue_texts::isCleanerThan(read.text, lone.text)
            || (readsWhole(read.text) && !readsWhole(lone.text)
                && !isWithAStopAdded(read.text, lone.text)
                && !cue_texts::isClearerThan(lone.text, read.text))) {
            for (OcrReading* const taking :
                 {&lone, look.alike ? &readings[*look.alike] : nullptr}) {
                if (!taking)
                    continue;
                taking->text = read.text;
                taking->unsure = read.unsure;
                taking->isRead = true;
                taking->isReadStretched = false;
            }
        }
        return;
    }
    if (isSceneryBetween(read.text, readings[look.before].text, readings[look.after].text))
        return;
    std::optional<std::size_t> nearest;
    for (std::size_t at = look.before + 1; at < look.after; ++at) {
        if (at != look.lone && at != look.alike && (!nearest || from(at) < from(*nearest)))
            nearest = at;
    }
    for (std::size_t at = look.before + 1; at < look.after; ++at) {
        if (at != look.lone && at != look.alike && (at == nearest || from(at) <= kHalfABriefLine)) {
            readings[at].text = read.text;
            readings[at].unsure = read.unsure;
            readings[at].isRead = true;
            readings[at].isReadStretched = false;
        }
    }
}

void withoutUnfoundStretchedLine(std::vector<OcrReading>& readings, const CloserLook& look,
                                 std::optional<Duration> found)
{
    if (!look.lone)
        return;
    OcrReading& lone = readings[*look.lone];
    if (!lone.isReadStretched || holdsWordsOfALanguage(lone.text)
        || (found && fromMiddleOf(lone, *found) <= kHalfABriefLine))
        return;
    lone.text.clear();
    lone.isReadStretched = false;
}

void withoutUnfoundScenery(std::vector<OcrReading>& readings, const CloserLook& look,
                           std::optional<Duration> found)
{
    if (!look.lone || look.confirms
        || (found && fromMiddleOf(readings[*look.lone], *found) <= kHalfABriefLine))
        return;
    OcrReading& lone = readings[*look.lone];
    if (lone.isReadStretched)
        return;
    if (isSceneryBetween(lone.text, readings[look.before].text, readings[look.after].text))
        lone.text.clear();
}

void withoutUnseenLine(std::vector<OcrReading>& readings, const CloserLook& look,
                       const std::optional<std::pair<Duration, BandText>>& found)
{
    if (!look.confirms || readings[*look.lone].text.isEmpty())
        return;
    OcrReading& lone = readings[*look.lone];
    const QStringList signs = cue_texts::signsOf(lone.text);
    if (signs.size() > kMostSignsOfScenery)
        return;
    if (holdsHalfOf(signs, readings[look.before].text)
        || holdsHalfOf(signs, readings[look.after].text))
        return;
    // A frame may read the line otherwise than the sample, better or worse ("Fine." for "Fime.").
    if (found && fromMiddleOf(lone, found->first) <= kHalfABriefLine
        && (holdsHalfOf(signs, found->second.text)
            || isSameSubtitle(lone.text, found->second.text)))
        return;
    lone.text.clear();
    lone.isReadStretched = false;
}

}  // namespace vl
