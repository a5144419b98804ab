#pragma once

#include "vl_core/time.h"
#include "vl_ocr/language_lanes.h"
#include "vl_ocr/ocr_worker.h"

// Telling from a few frames whether a video has subtitles burnt in.
namespace vl {

struct HardSubtitleProbeResult {
    bool hasHardSubtitles = false;
};

// `texts` has one text for each frame, empty ones too. Subtitles are there often and keep changing,
// which a logo does not. Absent for too few frames.
std::optional<HardSubtitleProbeResult> judgeHardSubtitleTexts(const QStringList& texts);

// The judgement of `texts` when no reading of `unread` more frames, nor failing to read them, could
// change it; absent while it still could.
std::optional<HardSubtitleProbeResult> settledHardSubtitleVerdict(const QStringList& texts,
                                                                  int unread);

// A dozen times spread over the video, without its titles; none for an unknown duration.
std::vector<Duration> hardSubtitleProbeTimestamps(Duration duration);

// The middle time, then by turns the next after and the next before. A short list stays as it is.
std::vector<Duration> middleOutOrder(const std::vector<Duration>& times);

// Reads the subtitle band of single frames, one at a time in the order asked.
class HardSubtitleFrameReader {
public:
    // `languages` are system tags.
    HardSubtitleFrameReader(std::unique_ptr<OcrWorker> worker, QStringList languages)
        : worker_(std::move(worker)),
          lanes_(std::make_shared<const LanguageLanes>(*worker_, std::move(languages)))
    {}

    Future<Result<QString>> read(QByteArray png);

private:
    std::unique_ptr<OcrWorker> worker_;
    std::shared_ptr<const LanguageLanes> lanes_;  // with the jobs that read on them
};

}  // namespace vl
