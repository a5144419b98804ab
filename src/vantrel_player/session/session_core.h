#pragma once

#include "vantrel_player/library/opened_media.h"
#include "vl_async/scope.h"
#include "vl_media/engine/playback_engine.h"

#include <QObject>

namespace vl {

// One line for the learner: what has happened, or what has failed.
struct Notice {
    QString text;
    bool isError = false;
};

// What the parts of a session have in common: the medium, its engine, the engine's latest state,
// and the way to the screen.
class SessionCore : public QObject {
    Q_OBJECT

public:
    SessionCore(PlaybackEngine& engine, OpenedMedia media);

    PlaybackEngine& engine() const { return engine_; }
    const PlaybackState& state() const { return state_; }

    // As it was opened, apart from its duration and its cues. The timeline has the current track
    // and its cues.
    const OpenedMedia& media() const { return media_; }
    bool openedWithCues() const { return openedWithCues_; }

    // A session made while its subtitle is still read has the medium alone until the opening has
    // answered; then its track and notice are the opening's, or, where the learner has chosen
    // meanwhile, the track that shows and none.
    void awaitOpening() { awaitsOpening_ = true; }
    bool awaitsOpening() const { return awaitsOpening_; }
    void takeOpening(const OpenedMedia& opened, bool withCues);

    // The cues the medium was opened with, handed over once so that a long transcript is never
    // copied.
    std::vector<Cue> takeOpeningCues() { return std::exchange(openingCues_, {}); }
    const QString& mediaId() const { return media_.ref.id; }

    void setState(PlaybackState state) { state_ = std::move(state); }
    void setDuration(Duration duration) { media_.ref = media_.ref.copyWith(duration); }

    // Tells the screen that something other than the position has changed.
    void notify() { emit changed(); }

    // These notify too.
    void showNotice(const QString& text) { post({text, false}); }
    void showError(const QString& text) { post({text, true}); }
    void showFailure(const Failure& failure) { showError(failure.message); }

    // Shows the failure of `result`, if any, and answers whether it succeeded.
    template <class T>
    bool succeeded(const Result<T>& result)
    {
        if (!result)
            showFailure(result.error());
        return result.has_value();
    }

    // Shows the failure of an operation that nobody waits for.
    void watch(Future<Result<>> operation);

    const std::optional<Notice>& latestNotice() const { return latestNotice_; }

signals:
    void changed();
    void noticePosted(const vl::Notice& notice);

private:
    void post(Notice notice);

    PlaybackEngine& engine_;
    OpenedMedia media_;
    std::vector<Cue> openingCues_;
    bool openedWithCues_ = false;
    bool awaitsOpening_ = false;
    PlaybackState state_;
    std::optional<Notice> latestNotice_;
    Scope watched_;
};

// "01:15.500", for notices. Minutes do not wrap at the hour, and a sign is left to the caller.
QString formatNoticeTime(Duration time);

}  // namespace vl
