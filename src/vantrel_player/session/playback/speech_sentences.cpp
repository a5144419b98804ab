/*
 * Finds sentences in the audio track and loops them or steps between them. Positions go through
 * one cached AudioSentenceLoop, and the sentence found is handed to the loop state and the seek
 * display. The loop's preparation and the steps run in separate scopes, so a step does not cancel
 * a pending preparation. A failed analysis ends the loop, while a failed step leaves it as it was.
 */
#include "vantrel_player/session/playback/speech_sentences.h"

#include "vantrel_player/library/media_library.h"
#include "vantrel_player/session/playback/seek_display.h"
#include "vl_core/text.h"

namespace vl {

SpeechSentences::SpeechSentences(SessionCore& core, SeekDisplay& seeks, LoopState& loop,
                                 const MediaLibrary& library, AudioSentenceLoop::Analyzer analyze)
    : core_(core), seeks_(seeks), loop_(loop), library_(library), analyze_(std::move(analyze))
{}

void SpeechSentences::startLoop()
{
    const OpenedMedia& media = core_.media();
    const bool isLocal = isLocalMediaUri(library_.analysisPath(media));
    if (media.isSample)
        return core_.showError("内置示例没有可分析的音轨，打开本地视频后可用");
    if (!isLocal && !media.canAnalyzeAudio())
        return core_.showError(
            "这个在线地址是分段流（HLS/DASH），解不出连续音轨；挂一条字幕后就能按字幕逐句");

    looping_ = true;
    // Clears the previous loop at once, so that it does not keep running during the analysis.
    loop_.enter(LoopMode::Sentence);
    core_.showNotice(isLocal ? "正在按静音断句分析音轨…"
                             : "正在按静音断句分析音轨（在线视频会多读一段音频）…");
    preparing_.restart(prepare(seeks_.displayPosition(), true));
}

void SpeechSentences::stopLoop()
{
    looping_ = false;
    preparing_.cancel();
}

void SpeechSentences::moveLoopTo(Duration target)
{
    // A window that is already there gives the new loop without a wait; otherwise the loop is
    // cleared and prepared around the target, without a seek.
    if (const auto* window = sentences().windowAt(target)) {
        preparing_.cancel();
        const SentenceSegment segment = window->nearest(target);
        loop_.loopSentence({segment.start, segment.end});
        return;
    }
    loop_.enter(LoopMode::Sentence);
    preparing_.restart(prepare(target, false));
}

void SpeechSentences::step(bool forward)
{
    if (!core_.media().isOnlineSource() && !core_.media().isSample)
        stepping_.restart(runStep(forward));
}

AudioSentenceLoop& SpeechSentences::sentences()
{
    const QString address = library_.analysisPath(core_.media());
    const Duration known = core_.state().duration;
    // The engine's duration wins over the stored one. When the address or the duration no longer
    // matches, the sentences are built afresh.
    const Duration duration = known > 0s ? known : core_.media().ref.duration.value_or(0s);
    if (!sentences_ || !sentences_->isFor(address, duration))
        sentences_.emplace(analyze_, address, duration);
    return *sentences_;
}

Task<> SpeechSentences::prepare(Duration position, bool seekToStart)
{
    const auto window = co_await sentences().ensure(position);
    if (!window) {
        // looping_ was set before the analysis, so a failure has to take it back along with the
        // mode.
        looping_ = false;
        loop_.enter(LoopMode::None);
        co_return core_.showError("逐句模式不可用：" + window.error().message);
    }
    const auto [start, end] = window->nearest(position);
    loop_.loopSentence({start, end}, "逐句复读（按静音断句）" + formatNoticeTime(start) + " – "
                                         + formatNoticeTime(end));
    if (seekToStart)
        seeks_.seek(start);
}

Task<Result<std::optional<SentenceSegment>>> SpeechSentences::neighbourOf(Duration position,
                                                                          bool forward)
{
    const auto neighbourIn = [=](const AudioSentenceWindow& window) {
        return forward ? window.nextAfter(position) : window.previousBefore(position);
    };
    const auto window = co_await sentences().ensure(position);
    if (!window || neighbourIn(*window))
        co_return window.map(neighbourIn);

    // If the window ends at 60s, 61s is tried. When that still belongs to the same window, the
    // medium has no further one, and the answer is empty rather than an error.
    const Duration beyond = forward ? window->end + 1s : window->start - 1s;
    if (sentences().windowStartFor(beyond) == window->start)
        co_return std::nullopt;
    const auto next = co_await sentences().ensure(beyond, true);
    if (!next)
        co_return Err(next.error());
    // Where the next window offers nothing beyond the position, its nearest edge sentence is used:
    // the first going forward, the last going back.
    co_return neighbourIn(*next).value_or(forward ? next->segments.front() : next->segments.back());
}

Task<> SpeechSentences::runStep(bool forward)
{
    const auto found = co_await neighbourOf(seeks_.displayPosition(), forward);
    if (!found)
        co_return core_.showError("无法定位句子："
                                  + nonBlank(found.error().message).value_or("音轨分析失败"));
    if (!*found)
        co_return core_.showNotice(forward ? "后面没有更多句子了" : "前面没有更多句子了");
    const auto [start, end] = **found;
    // The range moves before the seek, whose target would otherwise lie outside the range still in
    // force.
    if (looping_)
        loop_.loopSentence({start, end});
    seeks_.seek(start);
}

}  // namespace vl
