/*
 * Turns the learner's commands and the session's jumps into ranges on a shared LoopState. A
 * sentence loop runs either over cues, which is handled here, or over speech, which is left to
 * speech_; loopsCues() tells them apart. Cue loops go through loopSentenceAt(), which remembers
 * the cue and converts its sentence to media time. reset() ends both kinds before it enters a
 * mode.
 */
#include "vantrel_player/session/playback/loop_controller.h"

#include "vantrel_player/session/playback/seek_display.h"
#include "vantrel_player/session/subtitles/cue_timeline.h"

namespace vl {

LoopController::LoopController(SessionCore& core, CueTimeline& timeline, SeekDisplay& seeks,
                               LoopState& loop, SpeechSentences& speech)
    : core_(core), timeline_(timeline), seeks_(seeks), loop_(loop), speech_(speech)
{}

void LoopController::setLoopA()
{
    reset(LoopMode::Ab, core_.engine().snapshot().position);
    core_.showNotice("A 点已设，播放到结尾或再按 B 设终点");
}

void LoopController::setLoopB()
{
    constexpr Duration kShortest = 200ms;
    // The mode is not checked, so the start of a sentence loop can serve as A too.
    if (!loop_.start())
        return setLoopA();
    // B may lie before A: 50 s and then 42 s loop from 42 s to 50 s. The braces make std::minmax
    // return values; its two-argument form would return references to temporaries.
    const auto [a, b] = std::minmax({*loop_.start(), core_.engine().snapshot().position});
    // Nothing has been changed yet, so A stays set for another try.
    if (b - a < kShortest)
        return core_.showError("AB 区间太短");
    speech_.stopLoop();
    loop_.loop(LoopMode::Ab, {a, b},
               "AB 循环 " + formatNoticeTime(a) + " – " + formatNoticeTime(b));
}

void LoopController::toggleSentenceLoop()
{
    if (!timeline_.hasSubtitle())
        return speech_.isLooping() ? clearLoop() : speech_.startLoop();
    // Two absent indexes are equal as well, so a loop resting between cues is switched off. If
    // another cue is active by now, the loop moves there instead.
    if (loop_.mode() == LoopMode::Sentence && loopedCueIndex_ == timeline_.activeCueIndex())
        return clearLoop();

    const Cue cue = *timeline_.preferredCue();
    const int position = *timeline_.positionOf(cue);
    speech_.stopLoop();
    // Pins and seeks only if the range was accepted.
    if (loopSentenceAt(position, "逐句复读：" + cue.plainText)) {
        timeline_.pin(position);
        seeks_.seek(timeline_.seekTimeOf(cue));
    }
}

void LoopController::clearLoop()
{
    reset(LoopMode::None);
    core_.showNotice("循环已关闭");
}

void LoopController::leaveAbFor(Duration target)
{
    // The end is exclusive: with a loop from 10 s to 20 s, a seek to 10 s stays and one to 20 s
    // leaves. An A without B is never left.
    if (loop_.mode() != LoopMode::Ab || !loop_.end()
        || (loop_.start() <= target && target < loop_.end()))
        return;
    reset(LoopMode::None);
    core_.showNotice("已退出 AB 循环：跳到了区间外");
}

void LoopController::followSeek(Duration target)
{
    leaveAbFor(target);
    if (speech_.isLooping())
        return speech_.moveLoopTo(target);
    if (!loopsCues())
        return;
    // Between cues the loop rests until the next one becomes active.
    const auto position = timeline_.activeIndexAt(target);
    // Keeps the mode but drops the range and the remembered cue, so followActiveCue() can pick up
    // the next cue.
    if (!position || !loopSentenceAt(*position))
        reset(LoopMode::Sentence);
}

void LoopController::followJump(int cuePosition)
{
    if (loopsCues())
        loopSentenceAt(cuePosition);
}

void LoopController::followActiveCue()
{
    constexpr Duration kLookAhead = 40ms;
    const auto active = timeline_.activeCueIndex();
    if (!loopsCues() || !active)
        return;
    loopedCueIndex_ = active;
    const Duration position = core_.state().position;
    // A sentence may span several cues, so a new active cue alone does not move the loop. For a
    // start at 10 s, 9.97 s still counts as inside, 9.95 s does not.
    const bool inLoopedSentence =
        loop_.end() && *loop_.start() - kLookAhead <= position && position < loop_.end();
    if (!inLoopedSentence)
        loopSentenceAt(*active);
}

void LoopController::followNewTrack()
{
    // Read before reset(), which wipes the mode.
    const bool loopedSentences = loop_.mode() == LoopMode::Sentence;
    reset(LoopMode::None);
    if (const auto active = timeline_.activeCueIndex(); active && loopedSentences)
        loopSentenceAt(*active);
}

void LoopController::reapplySentenceLoop()
{
    // Between cues the last looped one stands in. It may come from a longer list, hence the bounds
    // check below.
    const auto position = timeline_.activeCueIndex() ? timeline_.activeCueIndex() : loopedCueIndex_;
    if (loopsCues() && position && *position < std::ssize(timeline_.cues()))
        loopSentenceAt(*position);
}

void LoopController::reset(LoopMode mode, std::optional<Duration> start)
{
    speech_.stopLoop();
    loopedCueIndex_.reset();
    loop_.enter(mode, start);
}

bool LoopController::loopSentenceAt(int cuePosition, std::optional<QString> notice)
{
    loopedCueIndex_ = cuePosition;
    // Both ends are inclusive: a sentence over cues 4 to 6 runs from the start of 4 to the end of
    // 6.
    const auto [first, last] = timeline_.index().sentenceRangeAt(cuePosition);
    const LoopRange sentence{timeline_.projectCueTime(timeline_.cues()[first].start),
                             timeline_.projectCueTime(timeline_.cues()[last].end)};
    return loop_.loopSentence(sentence, std::move(notice));
}

}  // namespace vl
