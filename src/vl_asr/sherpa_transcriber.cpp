/*
 * Turns incoming samples into text updates. The public calls change `run_`, `listening_` and
 * `pending_` at once and queue coroutines, so opening, decoding and finishing reach the one
 * recogniser in call order. Each coroutine holds the Run it was queued for, and checks `open` to
 * learn whether that run still counts.
 */
#include "vl_asr/sherpa_transcriber.h"

#include "vl_asr/sherpa/online_recognizer.h"
#include "vl_async/child_process.h"
#include "vl_async/worker.h"
#include "vl_core/log.h"
#include "vl_core/text.h"
#include "vl_platform/folders.h"

namespace vl {
namespace {

constexpr size_t kBlockSamples = kVoiceSampleRate / 10;

// Runs `job` on a worker. What it throws becomes the message of a failure.
template <class Job>
auto callLibrary(Job job)
{
    return runOnWorker([job = std::move(job)]() -> Result<std::invoke_result_t<Job>> {
        try {
            return Ok().map(job);
        } catch (const std::exception& error) {
            return Err(TranscriptionFailure(error.what()));
        }
    });
}

// A model that has passed is not tried again while the program runs.
Task<Result<>> tryInChildProcess(AsrModel model)
{
    static QSet<QStringList> passed;
    // Both the key and the probe's arguments, so the same files under another model type are
    // probed anew.
    const QStringList files{model.encoder, model.decoder, model.joiner, model.tokens,
                            model.modelType};
    if (passed.contains(files))
        co_return Ok();
    const ProcessResult probe = co_await runProcess(
        {.program = programFolder() + "/vl_asr_probe", .arguments = files, .timeout = 2min});
    // A crash, a time-out and a non-zero exit code all count as failure, and none is remembered.
    if (!probe.succeeded())
        co_return Err(TranscriptionFailure("模型已损坏或类型不符", probe.errorText));
    passed.insert(files);
    co_return Ok();
}

Task<Result<std::shared_ptr<OnlineRecognizer>>> loadRecognizer(AsrModel model)
{
    if (const auto tried = co_await tryInChildProcess(model); !tried)
        co_return Err(tried.error());
    co_return co_await callLibrary([model] { return std::make_shared<OnlineRecognizer>(model); });
}

}  // namespace

Future<Result<>> SherpaTranscriber::start(OnUpdate onUpdate)
{
    // Comes first, for it would wipe the listener and the flag set below.
    cancel();
    run_->onUpdate = std::move(onUpdate);
    listening_ = true;
    return queue_.run(open(run_));
}

void SherpaTranscriber::acceptPcm16(const VoiceSamples& samples)
{
    if (!listening_)
        return;
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    // The whole buffer goes, uncut: 0.09 s pending and a piece of 0.05 s make one block of 0.14 s.
    if (pending_.size() >= kBlockSamples)
        flush();
}

Future<QString> SherpaTranscriber::stop()
{
    listening_ = false;
    // Queues the last short block ahead of the finish, so its words are in the answer.
    flush();
    return queue_.run(finish(run_));
}

void SherpaTranscriber::cancel()
{
    // The queue goes on, for the recogniser is not free before its worker returns.
    *run_ = {};
    // A new Run, for queued steps still hold the emptied one and would otherwise take the next run
    // for their own.
    run_ = std::make_shared<Run>();
    listening_ = false;
    pending_.clear();
}

void SherpaTranscriber::flush()
{
    if (!pending_.empty())
        queue_.run(decode(run_, std::exchange(pending_, {})));
}

Task<Result<>> SherpaTranscriber::load()
{
    if (recognizer_)
        co_return Ok();
    const auto loaded = co_await loadRecognizer(model_);
    if (!loaded) {
        const Failure& failure = loaded.error();
        debugLog("ASR_PREPARE_FAILED " + failure.message + ' ' + failure.cause);
        co_return Err(
            TranscriptionFailure("内置语音识别起不来：" + failure.message, failure.cause));
    }
    recognizer_ = *loaded;
    debugLog("ASR_READY " + model_.describe());
    co_return Ok();
}

Task<Result<>> SherpaTranscriber::open(std::shared_ptr<Run> run)
{
    if (const auto loaded = co_await load(); !loaded)
        co_return loaded;
    const auto opened = co_await callLibrary([recognizer = recognizer_] { recognizer->restart(); });
    if (!opened)
        co_return Err(TranscriptionFailure("内置语音识别启动失败：" + opened.error().message));
    // A cancel during the load has replaced `run_`; this run then stays closed and its queued
    // blocks are dropped.
    run->open = run == run_;
    co_return Ok();
}

Task<> SherpaTranscriber::decode(std::shared_ptr<Run> run, VoiceSamples block)
{
    if (!run->open)
        co_return;
    const auto heard = co_await callLibrary(
        [recognizer = recognizer_, block = std::move(block)] { return recognizer->accept(block); });
    if (!heard)
        co_return debugLog("ASR_DECODE_FAILED " + heard.error().message);

    // A copy, for the listener may cancel the run.
    const OnUpdate onUpdate = run->onUpdate;
    // Checked again, for the run may have been cancelled during the wait. The exchange stores the
    // new text and compares the old, so a repeated text is not reported.
    if (run->open && std::exchange(run->text, heard->text) != heard->text)
        onUpdate({.text = heard->text});
    // The flag is set last, so an endpoint on blank text does not use up the one report.
    if (run->open && heard->endpoint && nonBlank(heard->text)
        && !std::exchange(run->endpointReported, true))
        onUpdate({.text = heard->text, .done = true});
}

Task<QString> SherpaTranscriber::finish(std::shared_ptr<Run> run)
{
    // A second stop, or one after a failed start, finds the run closed and answers the stored
    // text. A blank or failed finish also keeps the text of the last decode.
    if (std::exchange(run->open, false)) {
        const auto text =
            co_await callLibrary([recognizer = recognizer_] { return recognizer->finish(); });
        if (!text)
            debugLog("ASR_FINISH_FAILED " + text.error().message);
        else if (nonBlank(*text))
            run->text = *text;
    }
    co_return run->text.trimmed();
}

}  // namespace vl
