/*
 * Picks one of three probes for a medium and starts it at most once per runner: a local file is
 * probed directly, an online medium through grabbed frames if there is a grabber and a known
 * duration, else through screenshots of the playing video. onState() both triggers the start and,
 * through stateSeen, wakes the screenshot loop. A change to the board cancels the work.
 */
#include "vantrel_player/session/mask/mask_probe_runner.h"

#include "vantrel_player/library/media_library.h"
#include "vantrel_player/session/mask/mask_probes.h"
#include "vl_async/waiting.h"
#include "vl_ocr/ocr_subtitle_service.h"

namespace vl {
namespace {

constexpr Duration kShortestProbed = 60s;
constexpr int kMaxCaptureFailures = 4;

}  // namespace

MaskProbeRunner::MaskProbeRunner(SessionCore& core, MaskBoardState& board, MediaLibrary& library,
                                 const OcrSubtitleService& ocr,
                                 std::optional<HardSubtitleFrameGrabber> grabber)
    : core_(core), board_(board), library_(library), ocr_(ocr), grabber_(std::move(grabber))
{
    // A verdict can come back through this signal as well, since completeProbe() may change the
    // board. The probes therefore have no work left after that call.
    connect(&board, &MaskBoardState::changed, this, [this] { probing_.cancel(); });
}

void MaskProbeRunner::onState()
{
    // Comes before the early return because the screenshot probe waits for it after started_ is
    // set.
    emit stateSeen();
    if (started_ || !board_.wantsProbe())
        return;

    const PlaybackState& state = core_.state();
    const bool local = isLocalMediaUri(core_.media().playableUri);
    const bool durationKnown = state.duration > 0s;
    // A local file needs only its duration. An online medium must be playing and past zero, but
    // its duration may stay unknown.
    started_ = local ? durationKnown : state.playing && state.position > 0s;
    // For a medium of 45 s started_ stays true, so it is not considered again.
    if (!started_ || (durationKnown && state.duration < kShortestProbed))
        return;
    if (local)
        probing_.spawn(probeLocalFile());
    else
        probing_.spawn(grabber_ && durationKnown ? probeMiddleOut() : probeScreenshots());
}

Task<> MaskProbeRunner::probeLocalFile()
{
    const OcrMedia media{library_.analysisPath(core_.media()), core_.state().duration};
    if (const auto result = co_await ocr_.probeHardSubtitlePresence(media))
        board_.completeProbe(result->hasHardSubtitles);
}

Task<> MaskProbeRunner::probeScreenshots()
{
    OnlineMaskProbe probe(core_.state().position);
    const auto isDue = [&] {
        const PlaybackState& state = core_.state();
        return probe.canCapture(state.position, state.playing && !state.buffering);
    };
    auto reader = co_await ocr_.openHardSubtitleFrameReader();
    if (!reader)
        co_return;

    // Counts failures in a row, of the capture or of the reading: three and then a success start
    // again from zero, while a fourth ends the probe without a verdict.
    for (int failures = 0; !probe.isDone();) {
        co_await nextSignal(this, &MaskProbeRunner::stateSeen);
        if (!isDue())
            continue;
        // Taken before the capture suspends, so the sample carries the time at which it was asked
        // for.
        const Duration position = core_.state().position;
        const auto png = co_await core_.engine().screenshotPng();
        const Result<QString> text = png ? co_await reader->read(*png) : Err(png.error());
        failures = text ? 0 : failures + 1;
        if (failures == kMaxCaptureFailures)
            co_return;
        if (text)
            probe.addSample(position, *text);
    }
    if (const auto result = probe.result())
        board_.completeProbe(result->hasHardSubtitles);
}

Task<> MaskProbeRunner::probeMiddleOut()
{
    MiddleOutMaskProbe probe(core_.state().duration);
    auto reader = co_await ocr_.openHardSubtitleFrameReader();
    if (!reader)
        co_return;

    // Two, for a grab mostly waits for the network.
    Scope helper;
    // The helper's worker holds pointers to probe and reader. Its scope is declared after them and
    // is thus destroyed before them.
    const Future<> helped = helper.start(middleOutWorker(&probe, &*reader));
    co_await middleOutWorker(&probe, &*reader);
    // Once the probe is done it drops further samples, so the helper's last grab is not worth
    // waiting for.
    if (!probe.isDone())
        co_await helped;
    if (const auto result = probe.finish())
        board_.completeProbe(result->hasHardSubtitles);
}

Task<> MaskProbeRunner::middleOutWorker(MiddleOutMaskProbe* probe, HardSubtitleFrameReader* reader)
{
    while (const auto time = probe->takeTimestamp()) {
        const OpenedMedia& media = core_.media();
        const auto png =
            co_await grabber_->grab(library_.analysisPath(media), *time, media.referer);
        // A failed grab and a failed reading both count as an unreadable frame.
        probe->addSample(png ? valueOrNull(co_await reader->read(*png)) : std::nullopt);
    }
}

}  // namespace vl
