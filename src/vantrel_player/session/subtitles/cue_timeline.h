#pragma once

#include "vantrel_player/session/session_core.h"
#include "vl_subtitle_core/subtitle_index.h"

#include <QTimer>

namespace vl {

class SeekDisplay;

// Holds a cue active after a jump, while the engine is still seeking or has landed a little early.
struct CuePin {
    int index = 0;
    Duration start{};  // media time
    Duration end{};

    bool reaches(Duration position) const { return start < position && position < end; }
    bool nearStart(Duration position) const { return start - 1s <= position && position < end; }
};

// The current subtitle track, its cues, and which of them is active. Cues are in track time and
// positions in media time; the track's calibration lies between the two.
class CueTimeline : public QObject {
    Q_OBJECT

public:
    CueTimeline(SessionCore& core, const SeekDisplay& seeks);

    const std::optional<SubtitleTrack>& track() const { return track_; }
    bool isCurrentSubtitleTrack(const QString& trackId) const
    {
        return track_ && track_->id == trackId;
    }
    bool hasSubtitle() const { return !cues().empty(); }

    // Sorted by start. Valid until `cuesChanged`.
    const std::vector<Cue>& cues() const { return index_.cues(); }
    const SubtitleIndex& index() const { return index_; }
    std::optional<int> positionOf(const Cue& cue) const;

    Duration projectCueTime(Duration time) const { return track_ ? track_->project(time) : time; }
    Duration trackTime(Duration position) const
    {
        return track_ ? track_->unproject(position) : position;
    }

    // Where the cue starts in the medium, which is never before the medium does.
    Duration seekTimeOf(const Cue& cue) const;

    std::optional<int> activeCueIndex() const { return activeCueIndex_; }
    std::optional<Cue> activeCue() const { return cueOf(activeCueIndex_); }

    // The share of the active cue that has been played, from 0 to 1.
    std::optional<double> activeCueProgress() const;

    // What would be active at a position.
    std::optional<int> activeIndexAt(Duration position) const;
    std::optional<Cue> cueAt(Duration position) const { return cueOf(activeIndexAt(position)); }

    // The active cue, else the one that starts closest to the position.
    std::optional<Cue> preferredCue() const;

    // The active cue, else the last that has ended, else the first: where the transcript rests.
    std::optional<Cue> followAnchorCue() const;

    // The first cue of the neighbouring sentence; nothing for a cue of another track.
    std::optional<Cue> sentenceAfter(const Cue& cue) const;
    std::optional<Cue> sentenceBefore(const Cue& cue) const;

    void setSubtitle(std::optional<SubtitleTrack> track, std::vector<Cue> cues);
    void calibrate(Duration offset, double scale);

    // Makes a cue active until playback is inside it, or proves to have gone elsewhere.
    void pin(int index);
    void releasePin() { pin_.reset(); }

    // Follows the engine's position. Answers whether another cue, or none, became active.
    bool onState();

signals:
    void cuesChanged();
    void activeCueChanged();

private:
    std::optional<Cue> cueOf(std::optional<int> index) const;
    bool activate(std::optional<int> index);
    void onPinTimeout();

    SessionCore& core_;
    const SeekDisplay& seeks_;
    std::optional<SubtitleTrack> track_;
    SubtitleIndex index_;
    std::optional<int> activeCueIndex_;
    std::optional<CuePin> pin_;
    QTimer pinTimer_;
};

}  // namespace vl
