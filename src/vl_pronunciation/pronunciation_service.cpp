/*
 * Speaks a word by asking the source for a local audio file and handing its path to the clip
 * player. `play` cancels the running `speak` before it starts the next in the same scope, so a
 * slow earlier word does not sound after a later one. The auto-play choice is read once in
 * `create`, then answered from memory.
 */
#include "vl_pronunciation/pronunciation_service.h"

#include "vl_storage/settings_repository.h"

namespace vl {
namespace {

constexpr char kAutoPlayKey[] = "pronunciation.auto_play";

}  // namespace

Task<std::unique_ptr<PronunciationService>>
PronunciationService::create(std::unique_ptr<AudioClipPlayer> clipPlayer,
                             SqliteSettingsRepository* settings,
                             std::unique_ptr<PronunciationSource> source)
{
    // Only a stored "false" turns it off, so a missing setting means on.
    const bool autoPlay = co_await settings->readOrNull(kAutoPlayKey) != "false";
    // The constructor is private, out of reach of `std::make_unique`.
    co_return std::unique_ptr<PronunciationService>(
        new PronunciationService(std::move(clipPlayer), *settings, std::move(source), autoPlay));
}

PronunciationService::PronunciationService(std::unique_ptr<AudioClipPlayer> clipPlayer,
                                           SqliteSettingsRepository& settings,
                                           std::unique_ptr<PronunciationSource> source,
                                           bool autoPlay)
    : clipPlayer_(std::move(clipPlayer)),
      settings_(settings),
      source_(std::move(source)),
      autoPlay_(autoPlay)
{}

Future<Result<>> PronunciationService::play(const QString& word, PronunciationAccent accent,
                                            const QString& fallbackWord)
{
    speaking_.cancel();
    return speaking_.start(speak(word.trimmed(), accent, fallbackWord.trimmed()));
}

void PronunciationService::stop()
{
    // The task goes first, so that a lookup still running cannot start a clip after the player was
    // stopped.
    speaking_.cancel();
    clipPlayer_->stop();
}

void PronunciationService::warmUp()
{
    source_->warmUp();
    clipPlayer_->warmUp();
}

void PronunciationService::dispose()
{
    speaking_.cancel();
    clipPlayer_->dispose();
    source_->dispose();
}

Future<Result<>> PronunciationService::setAutoPlay(bool enabled)
{
    // Holds from now on, even if the write fails; the future tells the caller about that.
    autoPlay_ = enabled;
    return settings_.write(kAutoPlayKey, enabled ? "true" : "false");
}

Task<Result<>> PronunciationService::speak(QString word, PronunciationAccent accent,
                                           QString fallbackWord)
{
    Result<QString> audio = co_await source_->audioFor(word, accent);
    // A fallback that differs only in letter case is the same word, and asking again would gain
    // nothing.
    if (!audio && !fallbackWord.isEmpty() && fallbackWord.compare(word, Qt::CaseInsensitive) != 0) {
        if (const auto fallback = co_await source_->audioFor(fallbackWord, accent))
            audio = fallback;
    }
    if (!audio)
        co_return Err(audio.error());
    co_return co_await clipPlayer_->play(*audio);
}

}  // namespace vl
