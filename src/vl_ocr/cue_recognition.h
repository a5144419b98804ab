#pragma once

#include "vl_core/entities/cue.h"
#include "vl_ocr/ocr_worker.h"
#include "vl_subtitle_core/embedded_subtitle.h"

// Reading a whole medium's subtitles on a worker, which must outlive the task.
namespace vl {

struct RecognitionRequest {
    QString path;
    Duration duration{};
    QStringList languages;  // system tags
    std::function<void(Duration)> onPosition;
};

Task<Result<std::vector<Cue>>> recognizeFrames(OcrWorker* worker, RecognitionRequest request);

// Stops after `limit` pictures, if one is given.
Task<Result<std::vector<Cue>>> recognizeBitmaps(OcrWorker* worker, RecognitionRequest request,
                                                EmbeddedSubtitleInfo track,
                                                std::optional<int> limit = {});

}  // namespace vl
