#pragma once

#include "vantrel_player/app/speech_services.h"
#include "vantrel_player/player/study/shadowing/shadowing_attempt.h"
#include "vantrel_player/player/study/shadowing/shadowing_host.h"
#include "vl_asr/sherpa_transcriber.h"
#include "vl_audio/shadowing_recorder.h"
#include "vl_media/audio/audio_clip_player.h"

namespace vl {

enum class ShadowingPlayback { None, Recording, Reference };

// The shadowing exercise, one attempt at a time: it records, transcribes, scores and plays back.
// It pauses the player whenever it needs silence. Destroying it releases the microphone.
class ShadowingFlow : public QObject {
    Q_OBJECT

public:
    ShadowingFlow(ShadowingHost host, SpeechServices& speech);

    const ShadowingHost& host() const { return host_; }
    const ShadowingAttempt& attempt() const { return attempt_; }
    ShadowingPlayback playback() const { return playback_; }

    bool canBegin() const { return !attempt_.busy() && !attempt_.transcriptionStarting; }
    bool canReplayReference() const { return host_.hasReference() && attempt_.ended(); }

    // Drops the attempt, at whatever stage, and moves to another cue.
    void retarget(ShadowingHost host);

    void begin();
    void finish();
    void togglePlayback();
    void toggleReferenceReplay();

signals:
    void changed();
    void stageEntered();  // before `changed`
    void assessed();

private:
    void startOver(ShadowingStage stage);
    void enterStage(ShadowingStage stage);
    void fail(const QString& error);

    Task<> record();
    Task<> runClock();
    Task<> watchForInputDevice();
    Task<> startTranscription();
    void onAmplitude(double level);
    void onInterrupted();
    void onTranscript(const TranscriptionUpdate& update);
    void takeTranscript(const QString& text);

    Task<> analyze();
    Task<> judgeWords(AssessmentRequest request);
    void showResult();
    VerdictScope verdictScope() const;

    void stopPlayback();
    void setPlayback(ShadowingPlayback playback);
    Task<> playRecording();
    Task<> restAfter(Duration length);

    ShadowingHost host_;
    Future<SpeechModels> findingModels_;
    SpeechModels models_;
    ShadowingAttempt attempt_;
    int attempts_ = 0;
    ShadowingPlayback playback_ = ShadowingPlayback::None;
    std::chrono::steady_clock::time_point lastLevelRedraw_;
    std::unique_ptr<ShadowingRecorder> recorder_;
    std::unique_ptr<SherpaTranscriber> transcriber_;  // kept across attempts, with its model
    std::unique_ptr<AudioClipPlayer> clipPlayer_;
    Scope playing_;
    Scope attempting_;
};

}  // namespace vl
