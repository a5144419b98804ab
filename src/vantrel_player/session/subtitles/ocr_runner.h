#pragma once

#include "vantrel_player/session/subtitles/session_edits.h"
#include "vl_ocr/ocr_subtitle_service.h"

namespace vl {

class MediaLibrary;

// What to recognise: a bitmap track of the container or, without one, the picture.
using OcrSource = std::optional<EmbeddedSubtitleInfo>;

struct OcrOptions {
    QStringList languages;  // none: the service finds out
    bool allowLanguageFallback = false;
};

// Turns the medium's picture subtitles into a stored track, one job at a time. The outcome is told
// as a notice.
class OcrRunner {
public:
    // Makes a track the current one, with a notice.
    using Apply = std::function<Task<>(OpenedSubtitle, QString)>;

    OcrRunner(SessionCore& core, const CueTimeline& timeline, SessionEdits& edits,
              MediaLibrary& library, const OcrSubtitleService& service, Apply apply);

    bool canRunOcr() const { return !ocrUnavailableReason(); }
    std::optional<QString> ocrUnavailableReason() const;

    // Empty when they cannot be read.
    Future<std::vector<EmbeddedSubtitleInfo>> listPgsTracks();

    // The languages that a run would need. For the picture, they are told from the film decoded
    // ahead for its reading, which is held until a run of the picture of the same film takes it
    // over or `forgetDecodedFilm` drops it.
    Future<OcrLanguagePlan> previewLanguage(const OcrSource& source);
    void forgetDecodedFilm();
    bool holdsDecodedFilm() const { return decodedFilm_ != nullptr; }

    // Does nothing while a job runs.
    void runOcr(OcrSource source, OcrOptions options = {});
    void cancelOcr();

    bool ocrRunning() const { return job_.has_value(); }
    std::optional<OcrJobProgress> ocrProgress() const;

    // Of the bitmap track that is being recognised.
    std::optional<int> ocrTrackNumber() const { return job_ ? job_->trackNumber : std::nullopt; }

private:
    struct Job {
        std::optional<int> trackNumber;
        OcrJobProgress progress;
        bool cancelRequested = false;

        const char* mode() const { return trackNumber ? "pgs" : "frame"; }
    };

    struct Outcome {
        OpenedSubtitle subtitle;
        std::optional<QString> note;
    };

    // The film decoded ahead for the reading of the picture, and the media it is of.
    struct DecodedFilm {
        OcrMedia media;
        std::shared_ptr<FilmDecodedAhead> frames;
    };

    OcrMedia media() const;
    Task<OcrLanguagePlan> previewFrameLanguage(OcrMedia media);
    std::shared_ptr<FilmDecodedAhead> takeDecodedFilm(const OcrMedia& media);
    Task<> run(OcrSource source, OcrOptions options, std::shared_ptr<FilmDecodedAhead> decoded);
    Task<Result<Outcome>> recognizeAndSave(OcrSource source, OcrOptions options,
                                           std::shared_ptr<FilmDecodedAhead> decoded);
    Task<> present(Outcome outcome);
    Task<> finishCancelled();
    void finishFailed(const Failure& failure);
    void showProgress(const OcrJobProgress& progress);

    SessionCore& core_;
    const CueTimeline& timeline_;
    SessionEdits& edits_;
    MediaLibrary& library_;
    const OcrSubtitleService& service_;
    Apply apply_;
    std::optional<Job> job_;
    std::unique_ptr<DecodedFilm> decodedFilm_;
    int filmsForgotten_ = 0;  // by `forgetDecodedFilm`, so that a question asked before holds none
    Scope running_;
    Scope questions_;
};

}  // namespace vl
