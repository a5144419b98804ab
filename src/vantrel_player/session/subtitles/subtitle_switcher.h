#pragma once

#include "vantrel_player/session/subtitles/ocr_runner.h"
#include "vantrel_player/session/subtitles/session_edits.h"
#include "vantrel_player/session/subtitles/subtitle_choice.h"
#include "vl_platform/local_file_system_access.h"

namespace vl {

class LoopController;
class MediaLibrary;

// Lists the subtitles that the medium can show, and makes one of them the current track. Every
// failure is shown; where there is a Result, it is answered too.
class SubtitleSwitcher {
public:
    SubtitleSwitcher(SessionCore& core, CueTimeline& timeline, LoopController& loops,
                     SessionEdits& edits, MediaLibrary& library,
                     const OcrSubtitleService& ocrService);

    OcrRunner& ocr() { return ocr_; }

    // Fails when the stored tracks cannot be read; a container that cannot be read lists nothing.
    Future<Result<std::vector<SubtitleChoice>>> listSubtitleChoices();
    std::optional<SubtitleTab> activeSubtitleTab() const;

    // Does nothing while another switch runs. For a bitmap track it only starts the recognition.
    Future<> selectSubtitleChoice(SubtitleChoice choice);
    bool switchingSubtitle() const { return switching_; }

    // Extracts the container's own subtitle for a medium that has no other, once in a session.
    // Whether it has another is known only once the opening has answered. A subtitle that the
    // learner chose, or subtitles turned off, before or while it is read stay.
    Future<> tryLoadEmbeddedSubtitle();
    const std::optional<QString>& missingEmbeddedReason() const { return missingEmbeddedReason_; }

    // The opening of a session made while it ran: its track becomes the current one, and its
    // notice is shown, as if the medium had been opened with them. A track that the learner has
    // chosen meanwhile, or subtitles turned off, stay; a switch under way is waited for, and the
    // opening's track stays if it fails. The medium then holds the track that shows.
    Future<> takeOpening(OpenedMedia opened);

    Future<Result<>> attachSubtitle(const PickedFile& file);
    Future<Result<>> attachSubtitleFromUrl(const QString& address,
                                           std::optional<QString> displayName = {},
                                           std::optional<QString> language = {});

    // Makes whatever `loading` stores the current track and remembers the choice. The notice is
    // the subtitle's own, else `message`.
    Future<Result<>> applyWhenLoaded(Task<Result<OpenedSubtitle>> loading, QString message);

    Future<Result<>> deleteSubtitleTrack(SubtitleTrack track);

    void disableSubtitle();
    bool subtitlesOff() const { return subtitlesOff_; }

private:
    Task<Result<std::vector<SubtitleChoice>>> list();
    Task<> switchTo(SubtitleChoice choice);
    Task<Result<OpenedSubtitle>> loadEmbedded(EmbeddedSubtitleInfo info);
    Task<Result<OpenedSubtitle>> loadStored(SubtitleTrack track);
    Task<> switchToStream(SubtitleChoice choice);
    Task<> extractEmbedded();
    Task<Result<>> load(Task<Result<OpenedSubtitle>> loading, QString message);
    enum class Applied { Always, UnlessChosen };
    Task<> apply(OpenedSubtitle subtitle, QString message, Applied applied = Applied::Always);
    Task<> applyOpening(OpenedMedia opened);
    Task<Result<>> remove(SubtitleTrack track);
    void unload();

    SessionCore& core_;
    CueTimeline& timeline_;
    LoopController& loops_;
    SessionEdits& edits_;
    MediaLibrary& library_;
    bool switching_ = false;
    Future<> switched_ = readyFuture();  // of the latest switch
    bool subtitlesOff_ = false;
    bool embeddedExtractionTried_ = false;
    int choicesBeingApplied_ = 0;
    std::optional<QString> missingEmbeddedReason_;
    OcrRunner ocr_;
    Scope scope_;
};

}  // namespace vl
