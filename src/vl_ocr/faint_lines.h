#pragma once

#include "vl_ocr/band_sampler.h"
#include "vl_ocr/cue_builder.h"

#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

// A line that rises out of nothing or fades into it, as a subtitle file's fades make it, shows its
// ink for a while too faintly to be read: the pictures of those frames read as nothing, or as a
// few of its letters. Its times are where it first and last shows at all.
namespace vl {

// How much of what `shown` adds to `bare`, a picture without it, `faint` shows too: 1 where it
// shows all of it as brightly and as darkly, 0 where it shows none of it, and 0 where the faint
// picture's change from the bare one is not mostly that, or the pictures are of other sizes. What
// `shown` adds is what holds still in `alsoShown`, another picture of it: the ground of a moving
// picture changes between any two, and a picture between them in time shows some of each.
double shareShown(const QByteArray& bare, const QByteArray& faint, const QByteArray& shown,
                  const QByteArray& alsoShown);

// Whether `text` is the subtitle `shown`, or one of its lines, or half or more of one read in part,
// as a line that rises or fades is read.
bool isShownBeside(const QString& text, const QString& shown);

// The readings, where two pictures or more on end show nothing surely but agree on a line that
// they show without confidence, with that line read in each. A brief line that rises and fades at
// once is never shown whole: its pictures show it faintly, and the engine reads it unsurely, amid
// scenery it makes letters of, while scenery is seldom read alike in two pictures of a moving
// film. That line stands only beside a line read surely, as a brief reply does; a line that agrees
// with the one read surely next to them is that line rising or fading, and is left to it.
std::vector<OcrReading> withLinesOfFaintLooks(std::vector<OcrReading> readings);

// The image of a sample, a PPM file, with its contrast about the band's middle brightness
// stretched `halves` halves times, by default as far as a line shown at two fifths of its
// strength needs to stand out as brightly and darkly as a line shown whole: where a brief line
// rises and fades at once, the pictures of its time show it no more strongly than that. The same
// image where it is not one.
QByteArray withContrastStretched(const QByteArray& image, int halves = 5);

// How much ink of a line a sample's image, a PPM file, shows: the pixels bright enough for a
// line's letters that lie within a few pixels of one dark enough for its outline or shadow. A line
// that rises or fades shows neither so brightly nor so darkly over most grounds. Dim ink is
// bright enough where it stands well above the ground: over a dark ground, a brief line that peaks
// at two thirds of its strength, and thin strokes at a small size even whole, show no brighter,
// while a busy ground of bright and dark cells shows much of it. None where the image is not one.
int inkOf(const QByteArray& image, bool isDim = false);

// The same ink, pixel by pixel, row after row: true where a pixel is ink. Empty where the image is
// not one.
std::vector<bool> inkPixelsOf(const QByteArray& image, bool isDim = false);

// Of pictures in a row, those where a line shows at its strongest between a weaker look before and
// after it, by `leastRise` pixels of ink or more, the most ink first, at most `count`: where a
// brief line rises and fades at once between two others, that is the frame at its peak, while a
// line that gives way to the next shows none between them. A rise of fewer pixels is grain, or a
// moving picture.
std::vector<std::size_t> peaksOfInk(const std::vector<int>& ink, std::size_t count,
                                    int leastRise = 100);

// Tells which line each of a row of samples, read one after another, shows faintly: that of a
// neighbour shown in two samples on end, where the neighbour on its other side shows no text and
// the sample itself no other line surely. One that shows a few letters of the line may be such a
// sample.
class FaintLines {
public:
    // How many samples on either side tell whether one shows a line faintly.
    static constexpr std::size_t kReach = 2;

    // Takes the next sample and its text, and answers the faint line of the sample `kReach` before
    // it, empty where it shows none, once there is one.
    std::optional<QString> next(BandSample sample, QString text);

    // The faint lines of the last `kReach` samples, or fewer, which no sample follows.
    QStringList last() const;

private:
    QString faintLineAt(std::size_t at) const;

    // The sample to tell and the two on either side of it, or those there are.
    std::deque<std::pair<BandSample, QString>> window_;
    int count_ = 0;
};

}  // namespace vl
