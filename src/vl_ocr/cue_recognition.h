#pragma once

#include "vl_async/scope.h"
#include "vl_core/entities/cue.h"
#include "vl_ocr/band_readings.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/ocr_worker.h"
#include "vl_subtitle_core/embedded_subtitle.h"

#include <map>
#include <memory>
#include <optional>

// Reading a whole medium's subtitles on a worker, which must outlive the task.
namespace vl {

// The first batches of samples of the parts of a film that its lanes take first, or of all its
// parts, decoding. A part is read the same whether its first batch was decoded here or by its
// lane, and a sample the same whichever batch holds it.
class FilmDecodedAhead {
public:
    struct Batch {
        Duration from;  // the start of its first step
        int steps;
        Future<Result<std::vector<BandSample>>> samples;
    };

    // The batch that holds the step of `time`, if one does.
    const Batch* batchHolding(Duration time) const;

    std::map<std::size_t, Batch> firstBatches;  // by the part's place
    std::optional<bool> decodingIsDear;         // where the parts' first batches follow
    std::shared_ptr<KeptFrames> kept;           // by their passes, if they were
    // What the language question read in their samples, which the reading takes from here.
    std::shared_ptr<BandReadings> questionRead = std::make_shared<BandReadings>();
    Scope decoding;
};

struct RecognitionRequest {
    QString path;
    Duration duration{};
    QStringList languages;  // system tags
    // How far the reading has come, told as a time within the film: of a track of bitmaps, the
    // time of the last picture read; of a film's picture, its passes and closer looks together.
    std::function<void(Duration)> onPosition;
    std::shared_ptr<FilmDecodedAhead> decodedAhead = nullptr;  // of `decodeFilmAhead`, if any
    StoredPixels pixels = {};  // of the film; `recognizeFrames` finds them
};

// Begins decoding the first samples of the parts of the film at `path` that are read first, and of
// every part where those follow each other, as in a short film. They need no language, so they are
// decoded while the film's languages are told, and its reading begins with them rather than by
// waiting for ffmpeg. Nothing where ffmpeg is not found.
Task<std::shared_ptr<FilmDecodedAhead>> decodeFilmAhead(QString path, Duration duration);

Task<Result<std::vector<Cue>>> recognizeFrames(OcrWorker* worker, RecognitionRequest request);

// Stops after `limit` pictures, if one is given.
Task<Result<std::vector<Cue>>> recognizeBitmaps(OcrWorker* worker, RecognitionRequest request,
                                                EmbeddedSubtitleInfo track,
                                                std::optional<int> limit = {});

}  // namespace vl
