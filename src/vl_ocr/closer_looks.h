#pragma once

#include "vl_core/time.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/subtitle_reading.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace vl {

// Samples that read nothing surely between two lines: a brief line between them, with its fades
// and theirs, is not longer.
constexpr std::size_t kLongestFaintRun = 3;
// Samples between two lines that a closer look spans. Over a busy picture the samples of the lines
// on either side as they rise and fade, and a sample of each at its full strength too, may read
// nothing surely, so that a brief line between them lies amid a sample or two more.
constexpr std::size_t kLongestRunOfACloserLook = 5;

// Where a brief line may hide between two samples that read different lines: at most a few
// samples between them that read nothing surely, or a single one that reads a line of neither,
// as a line that rises and fades at once is read in a few of its letters.
struct CloserLook {
    std::size_t before;
    std::size_t after;
    std::optional<std::size_t> lone;
    // Whether it is taken only to see whether the frames of `lone`'s time show the line that
    // its sample read: `before` and `after` are the samples right beside it.
    bool confirms = false;
    // The sample after `lone` where both read one brief line alike, and it takes what `lone` does.
    std::optional<std::size_t> alike = std::nullopt;
};

// The closer looks that `readings`, samples in a row, call for: between samples that read
// different lines, about a line of a few signs that two samples on end read alike between two
// others, about each sample that read a line of a few signs between two that read none, where
// no other look stands for it, and about each that read a few signs of no line beside it between
// one that read none and one that read a line. A reply of 0.5 s may be read in a single sample, but
// so is a busy picture in a pause, as the median of the frames of a sample blends a moving
// picture into shapes that no frame of it shows ("一 -和", "Le!"), while a line, held still, shows
// in them.
std::vector<CloserLook> closerLooksOf(const std::vector<OcrReading>& readings);

// Which of `frames`, those of a closer look in a row, are read: where a line's ink peaks, the most
// first (the brief line's, and one of a moving picture's that may outdo it); where no frame shows
// a line's letters as brightly as a line shown whole, where dimmer ink peaks; and where no frame
// stands out at all, as over a busy picture whose own ink outweighs a brief line's, the frame at
// `lone`, the middle of a sample between that read a line of neither, in part, or, where no sample
// between read one, the middle frame: a brief line said between two others lies about the middle
// of the pause between their samples, and the samples between, a frame each, read a single
// picture of a busy ground that may hide its letters.
std::vector<std::size_t> framesToReadOf(const std::vector<BandSample>& frames,
                                        std::optional<Duration> lone);

// Whether the frame at `peak`, of those of a closer look in a row, shows a line apart from the
// lines on either side: between it and each end, a frame shows next to no ink, as where the line
// before fades out wholly before a brief one rises, and that fades out before the next rises. What
// is read there is no piece of theirs, even where it is made of their words ("Wait." after "Tell
// the driver to wait outside.", "来了" after "今晚自己带毯子来").
bool standsApart(const std::vector<BandSample>& frames, std::size_t peak);

// Gives the line that a closer look read, at `time`, to the samples between that it stands for:
// the one that read a line of its own about that time where it reads a shorter one, as a few of
// its letters, or reads it less clearly, amid specks of the picture (its median blends the frames
// of the line's rise and fall), or, where it reads that line, with more specks and no more
// letters, else those that read nothing surely about the time of a brief line
// whose peak that is, or the nearest. A line read at another time than the peak's is another: the
// rising or fading part of a neighbour. A few signs that no line beside it could begin with, and
// no piece of either ("AN" between two Chinese lines), are a frame of a busy picture, or of the cut
// between two, read as letters, and go to no sample that read nothing.
void withCloserLook(std::vector<OcrReading>& readings, const CloserLook& look, Duration time,
                    const BandText& read);

// Leaves out the line of the sample between that a closer look stands for, `look.lone`, where that
// line was read only with the band's contrast stretched, in too few signs to tell a language by,
// and the closer look found no line about its time, `found`: stretched, the pixel-fine edges of a
// busy picture that pass through the band in a pause read as a sign or two too, and surely ("‘er",
// "I"), while a brief line of its own shows in the frames of its time and is read where its ink
// peaks, or at the sample's middle, or, where it never shows so clearly, in words of its own.
void withoutUnfoundStretchedLine(std::vector<OcrReading>& readings, const CloserLook& look,
                                 std::optional<Duration> found);

// Leaves out the line of the sample between that a look between two lines stands for, `look.lone`,
// where the look found no line about its time, `found`, and that line could begin no line beside
// them: among ideographs it holds none, among letters it neither reads as a line of its own nor
// begins as one and holds a word ("af,", "SS", "\\ AN" between two Chinese lines). At a hard cut,
// or where a busy picture moves fast, the median of a sample's frames blends pictures into such
// shapes, which no frame shows, while a reply said there is read with the capital it begins with
// and its stop, or in a word. A line made of half the signs of a line beside it, or more, is that
// line rising or fading and is left to the cue builder, and one read only with the band's contrast
// stretched is judged as such.
void withoutUnfoundScenery(std::vector<OcrReading>& readings, const CloserLook& look,
                           std::optional<Duration> found);

// Leaves out the line of the sample that a look that `confirms` it stands for, `look.lone`, where
// no frame about its middle was read as that line, `found`: a line read in a single sample is still
// in the frames of its time, while what a busy picture is read as in the median of a sample is
// seldom read so in a frame of it. Only a line of a few signs is left out so, for a busy picture
// is seldom read as more, while a frame of it may read a long line worse than the sample did; and
// a line made of half the signs of a line beside it, or more, is left to the cue builder, which
// tells its rise, fall or misreading from a line of its own. Between two lines, a brief one that
// rises and fades at once may show in no frame so clearly, and the look between them judges it.
void withoutUnseenLine(std::vector<OcrReading>& readings, const CloserLook& look,
                       const std::optional<std::pair<Duration, BandText>>& found);

}  // namespace vl
