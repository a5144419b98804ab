/*
 * Keeps the two subtitle languages in memory and in the settings. load replaces the defaults with
 * stored codes; later changes pass through one serial queue, and memory follows only after the
 * settings have accepted the change, when changed is emitted.
 */
#include "vantrel_player/app/language_settings.h"

#include "vantrel_player/app/language_preferences.h"
#include "vl_storage/settings_repository.h"

namespace vl {
namespace {

constexpr auto kLearningKey = "subtitle.learning_language";
constexpr auto kUserKey = "subtitle.user_language";

}  // namespace

LanguagePreferences::LanguagePreferences(SqliteSettingsRepository& settings)
    : settings_(settings), user_(systemSubtitleLanguage())
{}

Task<> LanguagePreferences::load()
{
    // A stored code that is missing or not known leaves the default in place. Loading emits no
    // signal.
    learning_ =
        canonicalSubtitleLanguage(co_await settings_.readOrNull(kLearningKey)).value_or(learning_);
    user_ = canonicalSubtitleLanguage(co_await settings_.readOrNull(kUserKey)).value_or(user_);
}

Future<Result<>> LanguagePreferences::configureLearningLanguage(const QString& code)
{
    return changes_.run(store(kLearningKey, code, &learning_));
}

Future<Result<>> LanguagePreferences::configureUserLanguage(const QString& code)
{
    return changes_.run(code.trimmed().isEmpty() ? followSystem() : store(kUserKey, code, &user_));
}

// The texts are taken by value because the coroutine may run on after its caller's strings are
// gone.
Task<Result<>> LanguagePreferences::store(QString key, QString code, QString* language)
{
    const auto canonical = canonicalSubtitleLanguage(code);
    if (!canonical)
        co_return Err(ParseFailure("不认识这门语言"));
    const Result<> stored = co_await settings_.write(key, *canonical);
    if (stored) {
        *language = *canonical;
        emit changed();
    }
    co_return stored;
}

Task<Result<>> LanguagePreferences::followSystem()
{
    // The key is removed rather than set to today's system language, so that a later start takes
    // the locale of that time.
    const Result<> removed = co_await settings_.remove(kUserKey);
    if (removed) {
        user_ = systemSubtitleLanguage();
        emit changed();
    }
    co_return removed;
}

}  // namespace vl
