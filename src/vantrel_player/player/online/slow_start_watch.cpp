/*
 * Waits in two stages for signs of a picture, gives the learner a hint after the first, and after
 * the second opens other lines one by one. The list belongs to the caller and shrinks as lines are
 * tried, so a later watch on what is left goes on where this one stopped.
 */
#include "vantrel_player/player/online/slow_start_watch.h"

#include "vantrel_player/session/player_session_controller.h"
#include "vl_async/waiting.h"

namespace vl {
namespace {

Task<bool> pictureArrives(PlayerSessionController* session, Duration limit)
{
    const auto arrived = [session] {
        return session->state().duration > 0s || !session->state().videoTracks.empty();
    };
    co_return (
        co_await withTimeout(until(session, &PlayerSessionController::changed, arrived), limit))
        .has_value();
}

}  // namespace

Task<std::optional<OpenedMedia>> watchSlowStart(PlayerSessionController* session,
                                                AlternativeLines* alternatives,
                                                SlowStartLimits limits)
{
    // A stream that has failed says so itself, and is not "still buffering".
    const auto tell = [session](const QString& text) {
        if (!session->state().error)
            session->showNotice(text);
    };
    if (co_await pictureArrives(session, limits.hint))
        co_return std::nullopt;
    tell("线路有点慢，还在缓冲");
    // giveUp counts from the start: with 8s and 12s this second wait lasts 4s.
    if (co_await pictureArrives(session, limits.giveUp - limits.hint))
        co_return std::nullopt;

    std::vector<FinderLine>& lines = alternatives->lines;
    if (lines.empty()) {
        tell("这条线路太慢，还在缓冲。换个线路，或者先让它存一点再播。");
        co_return std::nullopt;
    }
    while (!lines.empty()) {
        // Copied and removed before the attempt, so that a line that fails is not tried again.
        // With A, B and C, if A fails and B opens, only C is left.
        const FinderLine line = lines.front();
        lines.erase(lines.begin());
        if (auto media = co_await alternatives->open(line))
            co_return std::move(*media);
    }
    session->showError("这几条线路都太慢，先让它存一点，或者回网页另选一条。");
    co_return std::nullopt;
}

}  // namespace vl
