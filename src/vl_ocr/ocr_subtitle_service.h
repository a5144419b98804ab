#pragma once

#include "vl_core/entities/cue.h"
#include "vl_ocr/hard_subtitle_probe.h"
#include "vl_ocr/ocr_language_plan.h"
#include "vl_subtitle_core/embedded_subtitle.h"

#include <functional>
#include <memory>

namespace vl {

class FilmDecodedAhead;

enum class OcrJobStage { Preparing, Recognizing, Saving };

struct OcrJobProgress {
    OcrJobStage stage = OcrJobStage::Preparing;
    Duration position{};
    Duration duration{};

    // From 0 to 1; absent while the duration is unknown.
    std::optional<double> fraction() const;
};

// A local video.
struct OcrMedia {
    QString path;
    Duration duration{};
};

struct OcrJob {
    OcrMedia media;
    QStringList languages;               // none: find out from the subtitles
    bool allowLanguageFallback = false;  // go on with what is installed when a language is not
    std::function<void(const OcrJobProgress&)> onProgress;
    // The film's picture as its languages were told from it, taken over by the reading of the
    // picture rather than decoded again; none: the reading decodes it.
    std::shared_ptr<FilmDecodedAhead> decodedAhead = nullptr;
};

struct RecognizedSubtitle {
    std::vector<Cue> cues;        // not empty; without ids
    QString language;             // the track's label
    std::optional<QString> note;  // for the learner, about languages that were missing
};

// Reads subtitles that are pictures: burnt into the video, or a Blu-ray track of its container.
// Each task has a thread and engines of its own, so nothing is loaded before the first and nothing
// is held after the last. Cancelling a task stops its work; the service must outlive it.
class OcrSubtitleService {
public:
    OcrSubtitleService();
    explicit OcrSubtitleService(QString bridgePath) : bridgePath_(std::move(bridgePath)) {}

    // As the system is now: a language that was just installed counts.
    Task<OcrLanguagePlan> checkOcrLanguages(QStringList tags) const;

    // The languages that the subtitles are in; English and Chinese when that cannot be told. Told
    // from the bands of `decodedAhead` where it holds them, so that the reading which takes it over
    // decodes the film once.
    Task<OcrLanguagePlan>
    resolveHardSubtitleLanguage(OcrMedia media,
                                std::shared_ptr<FilmDecodedAhead> decodedAhead = nullptr) const;
    Task<OcrLanguagePlan> resolvePgsLanguage(OcrMedia media, EmbeddedSubtitleInfo track) const;

    Task<Result<RecognizedSubtitle>> recognizeHardSubtitle(OcrJob job) const;
    Task<Result<RecognizedSubtitle>> recognizePgsTrack(OcrJob job,
                                                       EmbeddedSubtitleInfo track) const;

    Task<Result<HardSubtitleProbeResult>> probeHardSubtitlePresence(OcrMedia media) const;
    Task<Result<HardSubtitleFrameReader>> openHardSubtitleFrameReader() const;

private:
    // Stops early once `enough(texts read, frames left unread)` answers true.
    using EnoughTexts = std::function<bool(const QStringList&, int)>;
    Task<QStringList> readProbeFrames(OcrMedia media, EnoughTexts enough = {}) const;
    Task<Result<RecognizedSubtitle>> recognize(OcrJob job,
                                               std::optional<EmbeddedSubtitleInfo> track) const;

    QString bridgePath_;
};

}  // namespace vl
