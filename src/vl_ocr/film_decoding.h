// How the frames of a film's parts are decoded: in batches, in how many lanes at once, and
// whether the parts' first samples and closer looks are decoded in one pass.
#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"
#include "vl_core/time.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/film_parts.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace vl {

// ffmpeg decodes one batch while the one before is read, which bounds the memory. A batch ends
// with the sample with which the next begins, so that the reading can look between them.
constexpr int kIntervalsPerBatch = 30;
constexpr int kStepsPerBatch = kIntervalsPerBatch * kStepsPerInterval;
constexpr Duration kBatchLength = kIntervalsPerBatch * kSampleInterval;

// A film is read in a few parts side by side (`partsOf`), each on a thread and with engines of its
// own, and a thread more for each language after the first. Playback keeps half of the cores:
// parts beyond them wait for one that ends.

// How many parts are read at once: as many as half of the cores, rounded up, hold, where each
// language after the first counts a quarter of a core, to the nearest. A part's first thread does
// all of a band's work but the other languages' engines, which read the band while its own engine
// does and then wait for the next: in English and Chinese a part kept a core and a quarter busy,
// not two. Counted as a thread for each language, a film in two languages on three or four cores
// was read one part at a time, and a core stood idle while it was.
std::size_t lanesFor(qsizetype languages);

// How many steps the batch of `part` from `from` on decodes. The last part reads on where the video
// is longer than it was thought to be.
int stepsOfBatch(const FilmPart& part, Duration from);

// Whether the first batch of each of the first `count` parts but the last reaches the next part,
// as in a film of a few minutes.
bool firstBatchesFollow(const std::vector<FilmPart>& parts, std::size_t count);

// The passes that decode the first batches of the first `count` parts, each the places of its
// parts in order. Where those batches follow each other, a batch is decoded on in the pass of the
// one before unless a key frame of `keys`, those of the film from its start, lies between where
// the two begin to be decoded (`firstFrameNeededFor`): a pass of its own would begin at the key
// frame at which the one before begins, and decode again all that that one decodes, a part's
// length where key frames lie ten seconds apart, for no sample that it would not make alike. Where
// the batches do not follow, or `keys` are not known, each batch is a pass of its own.
std::vector<std::vector<std::size_t>>
passesOfFirstBatches(const std::vector<FilmPart>& parts, std::size_t count,
                     const std::optional<std::vector<Duration>>& keys);

// Whether decoding the film at `path` is dear, as that of one that holds many bits a second is:
// over grain or noise at a high rate a film takes longer to decode than its engines take to read
// it. Then each frame is decoded once where it can be: the parts' first samples in one pass and
// their closer looks together, for a pass of each would decode again the frames from the key frame
// before it, which lies seconds back in most films. So it is of H.264 and H.265, whose decoders
// keep every core busy in one pass: an H.265 film of 200 Mbit a second over noise takes a core a
// sixth of a second a frame, and read from a seek of each part it took a third longer than in one
// pass. One pass of AV1 takes half as long again as a pass of each part side by side, where the
// parts begin at key frames of their own; but where no key frame follows the film's first up to
// the last part's start, each part's pass decodes again from it the frames of the parts before,
// and the last one's alone takes as long as one pass of all.
// Where decoding is cheap, the parts start sooner each from a seek of its own, and each part's
// looks are decoded as soon as it is read.
Task<bool> isDecodingDear(QString ffmpeg, QString path, Duration duration);

// Whether the passes of the parts' first batches of the film at `path`, the one pass or a pass of
// each, keep the frames of their closer looks: writing them costs a pass the scaling of every
// frame of the band, which is dear beside decoding a film of a few tens of Mbit a second, at 480
// lines, and cheap beside decoding one of hundreds.
bool keepsFramesOfLooks(const QString& path, Duration duration);

// The batch of `part` from `from` on.
Task<Result<std::vector<BandSample>>> batchOf(const QString& ffmpeg, const QString& path,
                                              Duration duration, const FilmPart& part,
                                              Duration from);

}  // namespace vl
