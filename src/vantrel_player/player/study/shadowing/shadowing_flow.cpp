/*
 * Runs a shadowing attempt from the microphone to the scores, and the playback of the recording
 * and the reference. begin() spawns record(), which starts the recorder, the recogniser and the
 * clock; finish() spawns analyze(), which saves, judges, shows the result and then adds the
 * assessment. These tasks share attempt_ and live in attempting_, while playback has its own
 * scope, playing_. The stage in attempt_ is the guard: late signals and repeated calls are ignored
 * once it has moved on.
 */
#include "vantrel_player/player/study/shadowing/shadowing_flow.h"

#include "vantrel_player/app/reports/error_reporting.h"
#include "vl_async/waiting.h"
#include "vl_core/log.h"
#include "vl_speech_assessment/assessment_locale.h"

namespace vl {
namespace {

constexpr Duration kLongestRecording = 30s;
// The longest recording counted in samples. analyze() cuts to this length.
constexpr size_t kMaxSamples = wholeSeconds(kLongestRecording) * kVoiceSampleRate;

// What the learner is told of a failure that came without words of its own.
QString messageOf(const Failure& failure, const QString& fallback)
{
    return failure.message.isEmpty() ? fallback : failure.message;
}

QString scriptName(const QString& text)
{
    constexpr const char* kNames[] = {"latin", "cjk", "other"};
    // Indexed by the value of the enum, so the names must stay in the order of WritingScript.
    return kNames[int(dominantWritingScript(text))];
}

}  // namespace

// The search for models is under way from here on, and record() waits for its outcome.
ShadowingFlow::ShadowingFlow(ShadowingHost host, SpeechServices& speech)
    : host_(std::move(host)), findingModels_(speech.models())
{
    host_.pause();
}

void ShadowingFlow::retarget(ShadowingHost host)
{
    // The host is replaced first, so the pause within startOver() goes to the new one.
    host_ = std::move(host);
    startOver(ShadowingStage::Ready);
}

void ShadowingFlow::begin()
{
    if (!canBegin())
        return;
    ++attempts_;
    // startOver() cancels attempting_, so it must come before the spawn or it would cancel the new
    // recording too.
    startOver(ShadowingStage::Preparing);
    attempting_.spawn(record());
}

// Can be reached from the clock and from the recogniser. analyze() leaves the Recording stage
// before it first waits, so a second call does nothing.
void ShadowingFlow::finish()
{
    if (attempt_.stage == ShadowingStage::Recording)
        attempting_.spawn(analyze());
}

// Tasks are cancelled before the things they use are taken away. Destroying the recorder also
// drops its signal connections. The recogniser is merely cancelled, as startTranscription() uses
// it again.
void ShadowingFlow::startOver(ShadowingStage stage)
{
    attempting_.cancel();
    recorder_.reset();
    if (transcriber_)
        transcriber_->cancel();
    stopPlayback();
    attempt_ = {};
    enterStage(stage);
}

void ShadowingFlow::enterStage(ShadowingStage stage)
{
    attempt_.stage = stage;
    emit stageEntered();
    emit changed();
}

void ShadowingFlow::fail(const QString& error)
{
    // Set before the stage, so that listeners to the signals find the error in place.
    attempt_.error = error;
    enterStage(ShadowingStage::Failed);
}

Task<> ShadowingFlow::record()
{
    // The rest runs from the event loop, after begin() has returned.
    co_await yieldToEventLoop();
    models_ = co_await findingModels_;
    attempt_.hasSpeechModel = models_.hasSpeechModel();

    recorder_ = std::make_unique<ShadowingRecorder>();
    if (const auto started = co_await recorder_->start(); !started) {
        reportFailure(started.error(), "shadowing_start");
        fail(messageOf(started.error(), "录音启动失败"));
        // A missing microphone can be plugged in, so this failure alone is followed by a wait for
        // one and a new attempt.
        if (started.error().is<NoInputDeviceFailure>())
            co_await watchForInputDevice();
        co_return;
    }
    connect(recorder_.get(), &ShadowingRecorder::amplitude, this, &ShadowingFlow::onAmplitude);
    connect(recorder_.get(), &ShadowingRecorder::interrupted, this, &ShadowingFlow::onInterrupted);
    // Warmed up while the learner speaks, but only where a verdict can be given at all.
    if (models_.phonemeSource && verdictScope() == VerdictScope::Applicable)
        models_.phonemeSource->warmUp();
    // Spawned, not awaited: recording goes on while the recogniser starts, or without it if that
    // fails.
    if (models_.hasSpeechModel())
        attempting_.spawn(startTranscription());
    enterStage(ShadowingStage::Recording);
    co_await runClock();
}

Task<> ShadowingFlow::runClock()
{
    const auto start = std::chrono::steady_clock::now();
    while (attempt_.stage == ShadowingStage::Recording) {
        attempt_.elapsed =
            std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start);
        // Checked about every 200 ms, so a recording can run a little over: after a check at 29.9
        // s the next comes near 30.1 s. The surplus samples are cut in analyze().
        if (attempt_.elapsed >= kLongestRecording)
            co_return finish();
        emit changed();
        co_await sleep(200ms);
    }
}

Task<> ShadowingFlow::watchForInputDevice()
{
    // Waits before the first look, so the failure is on view for at least 800 ms.
    do
        co_await sleep(800ms);
    while (!co_await ShadowingRecorder::hasInputDevice());
    // Has to be the last step, because begin() cancels the scope this task runs in.
    begin();
}

Task<> ShadowingFlow::startTranscription()
{
    if (!transcriber_)
        transcriber_ = std::make_unique<SherpaTranscriber>(*models_.asrModel);
    // The limits of an attempt; the recogniser itself keeps its own rules for the end of speech.
    debugLog(QString("SHADOW_ASR_BEGIN attempt=%1 localeHint=%2 listenFor=%3ms pauseFor=1600ms")
                 .arg(attempts_)
                 .arg(host_.localeHint().value_or("null"))
                 .arg(wholeMilliseconds(kLongestRecording)));
    // Connected before start() is awaited, so blocks recorded in the meantime are passed on as
    // well. The connection ends with the recorder, which is new for each attempt.
    connect(recorder_.get(), &ShadowingRecorder::pcm16, this,
            [this](const VoiceSamples& block) { transcriber_->acceptPcm16(block); });
    attempt_.transcriptionStarting = true;
    const auto started =
        co_await transcriber_->start(std::bind_front(&ShadowingFlow::onTranscript, this));
    attempt_.transcriptionStarting = false;
    attempt_.transcribing = started.has_value();
    if (!started) {
        const QString reason = messageOf(started.error(), "未知原因");
        debugLog("SHADOW_ASR_UNAVAILABLE " + reason);
        // Kept for resultNotice(). The recording carries on, and the learner is told at once only
        // if there will be no phoneme verdicts either.
        attempt_.unavailableReason = reason;
        if (verdictScope() != VerdictScope::Applicable)
            attempt_.notice = "本机语音识别不可用：" + reason + "。本次仅录音与回放。";
    }
    emit changed();
}

void ShadowingFlow::onAmplitude(double level)
{
    attempt_.peakLevel = std::max(attempt_.peakLevel, level);
    attempt_.waveform.addAmplitude(level);
    // All levels enter the peak and the waveform, but a redraw is asked for at most once in 70 ms,
    // about 14 times a second.
    if (const auto now = std::chrono::steady_clock::now(); now - lastLevelRedraw_ >= 70ms) {
        lastLevelRedraw_ = now;
        emit changed();
    }
}

void ShadowingFlow::onInterrupted()
{
    // An interruption after the recording has ended no longer matters to the attempt.
    if (attempt_.stage != ShadowingStage::Recording)
        return;
    // Stops the clock and a recogniser still starting. The recorder is left for the next
    // startOver(), since this slot runs from its own signal.
    attempting_.cancel();
    if (transcriber_)
        transcriber_->cancel();
    attempt_.transcribing = attempt_.transcriptionStarting = false;
    fail("系统的声音服务断开了，录音已中止。它恢复后点「开始录音」再试。");
}

void ShadowingFlow::onTranscript(const TranscriptionUpdate& update)
{
    // Once analyze() is running, the final text comes from the recogniser's stop() instead.
    if (attempt_.stage != ShadowingStage::Recording)
        return;
    takeTranscript(update.text);
    emit changed();
    if (update.done)
        finish();
}

void ShadowingFlow::takeTranscript(const QString& text)
{
    // A blank update does not wipe what was heard: if "good morning" is followed by an empty final
    // text, "good morning" stays, along with its score.
    if (text.trimmed().isEmpty())
        return;
    attempt_.transcript = text.trimmed();
    attempt_.intelligibility = scoreIntelligibility(host_.referenceText(), attempt_.transcript);
}

Task<> ShadowingFlow::analyze()
{
    // The recorder is told to stop before anything else, and its answer is awaited after the
    // recogniser has delivered its last text.
    const auto saving = recorder_->stop();
    enterStage(ShadowingStage::Analyzing);
    if (transcriber_)
        takeTranscript(co_await transcriber_->stop());
    const auto saved = co_await saving;
    if (!saved) {
        reportFailure(saved.error(), "shadowing_stop");
        co_return fail(messageOf(saved.error(), "结束录音失败"));
    }
    // Stopping worked but there is no recording, which is a failure of its own with its own
    // advice.
    if (!*saved) {
        debugLog("SHADOW_ASR_EMPTY no-audio-and-no-text");
        co_return fail("未采集到声音。请检查麦克风后点「重录」。");
    }

    AssessmentRequest request{
        .samples = recorder_->samples(),
        .referenceText = host_.referenceText(),
        .localeHint = host_.localeHint().value_or("en-US"),
    };
    // The min matters: resize() to the limit alone would pad a shorter recording with silence.
    request.samples.resize(std::min(request.samples.size(), kMaxSamples));
    // Takes a copy, as the request is used again below. It must finish before showResult(), where
    // the diff and the notice depend on the verdicts.
    co_await judgeWords(request);
    attempt_.recordingPath = *saved;
    showResult();

    // The result is already on show here. The assessment follows with its own signal, and until
    // then attempt_.assessment is absent. The transcript is passed along only when there are no
    // verdicts.
    request.heardText = attempt_.verdicts ? QString() : attempt_.transcript;
    request.diff = attempt_.diff;
    const SignalAssessmentProvider assessor = models_.makeAssessor();
    attempt_.assessment = co_await assessor.assess(std::move(request));
    emit assessed();
}

Task<> ShadowingFlow::judgeWords(AssessmentRequest request)
{
    const PhonemeModelHandle model = models_.phonemeSource;
    if (!model || !host_.hasReference())
        co_return;
    const auto answer = co_await model->verdictsFor(std::move(request));
    // An empty answer means that the model does not apply, an error inside it that judging failed.
    // Either way the attempt goes on without verdicts.
    if (!answer || !*answer)
        co_return debugLog("SHADOW_VERDICTS_UNAVAILABLE reason="
                           + (answer ? answer->error().message : "not-applicable"));
    const PhonemeVerdicts& verdicts = attempt_.verdicts.emplace(**answer);
    debugLog(QString("SHADOW_VERDICTS words=%1 judged=%2 hit=%3 extra=%4 heard=%5")
                 .arg(verdicts.words.size())
                 .arg(verdicts.judgedCount())
                 .arg(verdicts.hitCount())
                 .arg(verdicts.extraCount)
                 .arg(verdicts.heardText));
}

void ShadowingFlow::showResult()
{
    const QString reference = host_.referenceText();
    const QString& heard = attempt_.transcript;
    const bool mismatch = isWritingScriptMismatch(reference, heard);
    debugLog(QString("SHADOW_ASR_RESULT chars=%1 recorded=true peakRms=%2 expectedScript=%3 "
                     "heardScript=%4 mismatch=%5")
                 .arg(heard.size())
                 .arg(attempt_.peakLevel, 0, 'f', 4)
                 .arg(scriptName(reference), scriptName(heard), mismatch ? "true" : "false"));
    // The word diff stands in for missing verdicts and needs two texts in the same script to
    // compare.
    if (!attempt_.verdicts && host_.hasReference() && !heard.isEmpty() && !mismatch)
        attempt_.diff = compareShadowing(reference, heard);
    // resultNotice() may return the notice already held, so the old value has to be intact until
    // this point.
    attempt_.notice = resultNotice(attempt_, reference, verdictScope());
    enterStage(ShadowingStage::Result);
}

// The first obstacle found is the one reported. models_ is filled in by record(), so the answer is
// meaningful only after that.
VerdictScope ShadowingFlow::verdictScope() const
{
    if (!host_.hasReference())
        return VerdictScope::NoReference;
    if (!models_.phonemeSource)
        return VerdictScope::NoModel;
    return supportsEnglishPhonemes(host_.localeHint(), host_.referenceText())
               ? VerdictScope::Applicable
               : VerdictScope::NotEnglish;
}

void ShadowingFlow::togglePlayback()
{
    if (!attempt_.recordingPath)
        return;
    // Read before stopPlayback(), which resets playback_. Pressing the button during playback
    // therefore stops it, and otherwise it starts afresh.
    const bool wasPlaying = playback_ == ShadowingPlayback::Recording;
    stopPlayback();
    if (!wasPlaying)
        playing_.spawn(playRecording());
}

void ShadowingFlow::toggleReferenceReplay()
{
    if (!canReplayReference())
        return;
    const bool wasPlaying = playback_ == ShadowingPlayback::Reference;
    stopPlayback();
    if (wasPlaying)
        return;
    setPlayback(ShadowingPlayback::Reference);
    host_.replayReference();
    // The host plays the reference itself, so the end is estimated from its duration.
    playing_.spawn(restAfter(host_.referenceDuration()));
}

void ShadowingFlow::stopPlayback()
{
    // The pending rest goes first. Left running, it would set a later playback back to None too
    // early.
    playing_.cancel();
    if (clipPlayer_)
        clipPlayer_->stop();
    host_.pause();
    setPlayback(ShadowingPlayback::None);
}

void ShadowingFlow::setPlayback(ShadowingPlayback playback)
{
    playback_ = playback;
    emit changed();
}

Task<> ShadowingFlow::playRecording()
{
    if (!clipPlayer_)
        clipPlayer_ = std::make_unique<MpvAudioClipPlayer>(/*trimLeadingSilence=*/false);
    setPlayback(ShadowingPlayback::Recording);
    if (const auto played = co_await clipPlayer_->play(*attempt_.recordingPath); !played) {
        reportFailure(played.error(), "shadowing_replay");
        // The stage stays as it is: a failed replay does not spoil the result.
        attempt_.error = messageOf(played.error(), "录音回放失败");
        co_return setPlayback(ShadowingPlayback::None);
    }
    co_await restAfter(attempt_.elapsed);
}

// Only the buttons return to rest: the sound ends by itself.
Task<> ShadowingFlow::restAfter(Duration length)
{
    // Allows 400 ms beyond the sound, so 3 s rest after 3.4 s. A length of zero falls back to 2 s.
    co_await sleep(length > 0s ? length + 400ms : Duration(2s));
    setPlayback(ShadowingPlayback::None);
}

}  // namespace vl
