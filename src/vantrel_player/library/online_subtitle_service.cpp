/*
 * Searches online for subtitles, stores a chosen one as a track, and keeps the settings that this
 * needs. load() fills the search languages and the finder's keys from storage; until then the
 * default languages apply and no stored key is in use. The configure methods put their changes on
 * one queue, so that they run one after the other, and a change reaches memory only once it has
 * been stored.
 */
#include "vantrel_player/library/online_subtitle_service.h"

#include "vantrel_player/app/language_preferences.h"
#include "vantrel_player/app/language_settings.h"
#include "vantrel_player/library/track_store.h"
#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_core/subtitle_track_naming.h"
#include "vl_core/text.h"
#include "vl_platform/secrets.h"
#include "vl_storage/settings_repository.h"
#include "vl_subtitle_online/movie_hash.h"

#include <QFileInfo>

namespace vl {
namespace {

const QString kSearchLanguagesSetting = "subtitle.search_languages.v2";

// A stream may not have its end yet; the title will do then.
constexpr Duration kRemoteHashLimit = 5s;

QString keySettingOf(const QString& source)
{
    return source + ".api_key";
}

QString sourceKeyOf(const RemoteSubtitle& result)
{
    return result.source.isEmpty() ? "online" : result.source;
}

// Blank codes are dropped and the rest lowercased: " EN,,zh", split at its commas, gives en and
// zh. If nothing remains the defaults stand in, which also covers a setting that was never stored.
QStringList normalizedLanguages(const QStringList& codes)
{
    QStringList languages;
    for (const QString& code : codes) {
        if (const auto trimmed = nonBlank(code))
            languages.append(trimmed->toLower());
    }
    return languages.isEmpty() ? OnlineSubtitleService::kDefaultSearchLanguages : languages;
}

}  // namespace

OnlineSubtitleService::OnlineSubtitleService(VlHttpClient& client,
                                             SqliteSettingsRepository& settings, TrackStore& tracks,
                                             const LanguagePreferences& preferences)
    : client_(client),
      settings_(settings),
      tracks_(tracks),
      preferences_(preferences),
      finder_(client)
{}

Task<> OnlineSubtitleService::load()
{
    const auto stored = co_await settings_.readOrNull(kSearchLanguagesSetting);
    searchLanguages_ = normalizedLanguages(stored.value_or(QString()).split(','));
    co_await loadKey(kOpenSubtitlesSource);
    co_await loadKey(kSubdlSource);
}

Task<> OnlineSubtitleService::loadKey(QString source)
{
    const auto stored = nonBlank(co_await settings_.readOrNull(keySettingOf(source)));
    if (!stored)
        co_return;
    // A key that cannot be revealed leaves the finder with an empty one, while its protected form
    // stays in the settings.
    const auto key = co_await runOnWorker([stored] { return revealSecret(*stored); });
    finder_.setKey(source, key.value_or(QString()));
    // Replaces a key that was stored in plain form with a protected one.
    if (!isProtectedSecret(*stored))
        co_await storeKey(source, *stored);
}

Task<Result<RemoteSubtitles>> OnlineSubtitleService::searchFor(OpenedMedia media, QString query)
{
    if (media.isSample)
        co_return Err(PlaybackFailure("内置示例没有对应的影片文件，无法在线检索字幕"));
    // The disk is asked on a worker, so that a slow drive does not block the calling thread.
    if (!media.isOnlineSource()
        && !co_await runOnWorker([path = media.playableUri] { return QFileInfo::exists(path); }))
        co_return Err(StorageFailure("找不到影片文件，无法在线检索字幕"));

    const MediaTitle named = MediaTitle::parse(media.ref.displayName);
    MediaTitle wanted = nonBlank(query) ? MediaTitle::parse(query) : named;
    // Whoever corrects the name of a series still wants this episode of it.
    if (!wanted.episode) {
        // For a medium named "Show S02E05", the query "Right Show" searches for season 2, episode
        // 5, while a query that names an episode keeps its own.
        wanted.season = named.season;
        wanted.episode = named.episode;
    }
    co_return co_await finder_.search({
        .media = wanted,
        .fileName = media.ref.displayName,
        .movieHash = co_await movieHashOf(media),
        .languages = effectiveSubtitleSearchLanguages(
            searchLanguages_, preferences_.learningLanguage(), preferences_.userLanguage()),
    });
}

Task<std::optional<QString>> OnlineSubtitleService::movieHashOf(OpenedMedia media)
{
    // A manifest is a text that lists the parts of a stream, so a hash of it would not identify
    // the film. Without the OpenSubtitles source no hash is computed.
    if (!finder_.hasSource(kOpenSubtitlesSource) || isSegmentedManifest(media.playableUri))
        co_return std::nullopt;
    if (isLocalMediaUri(media.playableUri))
        co_return co_await movieHashOfFile(media.playableUri);
    // A timeout and a failure to get a hash both end as no hash, and the search goes on without
    // one.
    co_return (
        co_await withTimeout(movieHashOfAddress(&client_, media.playableUri), kRemoteHashLimit))
        .value_or(std::nullopt);
}

Task<Result<OpenedSubtitle>> OnlineSubtitleService::downloadAndAttach(QString mediaId,
                                                                      RemoteSubtitle result)
{
    const auto text = co_await finder_.download(result);
    if (!text)
        co_return Err(text.error());
    const TrackOrigin origin{.mediaId = mediaId,
                             .trackId = trackIdFor(mediaId, result),
                             .kind = SubtitleTrackKind::Online,
                             .source = sourceKeyOf(result) + "://" + QString::number(result.fileId),
                             .language = result.language,
                             .displayName = subtitleTrackNameOf(result.fileName)};
    auto stored = co_await tracks_.storeText(origin, *text);
    // storeText may have failed, and then there is no subtitle to carry the notice.
    if (stored && !result.movieHashMatch)
        stored->notice = "这个字幕不是为当前版本制作的，时间轴可能有偏差 —— 可用字幕偏移微调";
    co_return stored;
}

// The same result gives the same id for a medium, so a repeated download lands on its earlier
// track. For medium m1, no source and file 42 it is track_m1_online_online_42.
QString OnlineSubtitleService::trackIdFor(const QString& mediaId, const RemoteSubtitle& result)
{
    return "track_" + mediaId + "_online_" + sourceKeyOf(result) + '_'
           + QString::number(result.fileId);
}

Future<Result<>> OnlineSubtitleService::configureSearchLanguages(const QStringList& codes)
{
    return changes_.run(storeSearchLanguages(normalizedLanguages(codes)));
}

// Takes its list by value, because the queue may run it after the caller's list is gone.
Task<Result<>> OnlineSubtitleService::storeSearchLanguages(QStringList codes)
{
    const auto stored = co_await settings_.write(kSearchLanguagesSetting, codes.join(','));
    if (stored)
        searchLanguages_ = codes;
    co_return stored;
}

Future<Result<>> OnlineSubtitleService::configureApiKey(const QString& key)
{
    return changes_.run(storeKey(kOpenSubtitlesSource, key.trimmed()));
}

Future<Result<>> OnlineSubtitleService::configureSubdlKey(const QString& key)
{
    return changes_.run(storeKey(kSubdlSource, key.trimmed()));
}

bool OnlineSubtitleService::hasKeyedSource() const
{
    return finder_.hasSource(kOpenSubtitlesSource) || finder_.hasSource(kSubdlSource);
}

// If protecting the key fails, nothing is written. The finder changes only after the settings
// have, so on an error it keeps the key it had.
Task<Result<>> OnlineSubtitleService::storeKey(QString source, QString key)
{
    Result<> stored;
    if (key.isEmpty())
        stored = co_await settings_.remove(keySettingOf(source));
    else if (const auto sealed = co_await runOnWorker([key] { return protectSecret(key); }))
        stored = co_await settings_.write(keySettingOf(source), *sealed);
    else
        stored = Err(sealed.error());
    if (stored)
        finder_.setKey(source, key);
    co_return stored;
}

}  // namespace vl
