/*
 * Keeps what a session's parts share and turns their failures into notices, which leave here as
 * signals.
 */
#include "vantrel_player/session/session_core.h"

namespace vl {

// The initialisers run in the order the fields are declared: `media_` takes the medium first, its
// cues are then moved out, and `openedWithCues_` looks at them before anyone can take them.
SessionCore::SessionCore(PlaybackEngine& engine, OpenedMedia media)
    : engine_(engine),
      media_(std::move(media)),
      openingCues_(std::exchange(media_.cues, {})),
      openedWithCues_(!openingCues_.empty()),
      state_(engine.snapshot())
{}

void SessionCore::takeOpening(const OpenedMedia& opened, bool withCues)
{
    media_.track = opened.track;
    media_.notice = opened.notice;
    openedWithCues_ = withCues;
    awaitsOpening_ = false;
}

void SessionCore::watch(Future<Result<>> operation)
{
    watched_.spawn([this, operation]() -> Task<> { succeeded(co_await operation); });
}

void SessionCore::post(Notice notice)
{
    // Stored before the signals, so a slot that reads `latestNotice` finds this one.
    latestNotice_ = notice;
    emit noticePosted(notice);
    emit changed();
}

QString formatNoticeTime(Duration time)
{
    // 3,725,000 ms gives "62:05.000".
    const long long milliseconds = wholeMilliseconds(std::chrono::abs(time));
    return QString::asprintf("%02lld:%02lld.%03lld", milliseconds / 60'000,
                             milliseconds / 1000 % 60, milliseconds % 1000);
}

}  // namespace vl
