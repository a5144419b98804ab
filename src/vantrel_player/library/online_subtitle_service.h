#pragma once

#include "vantrel_player/library/opened_media.h"
#include "vl_async/serial_queue.h"
#include "vl_subtitle_online/subtitle_finder.h"

namespace vl {

class LanguagePreferences;
class SqliteSettingsRepository;
class TrackStore;

// Finds subtitles for a medium online and stores them as its tracks. It keeps the search languages
// and, protected, the learner's keys to the services.
class OnlineSubtitleService {
public:
    static inline const QStringList kDefaultSearchLanguages{"en", "ze", "zh", "zt"};

    OnlineSubtitleService(VlHttpClient& client, SqliteSettingsRepository& settings,
                          TrackStore& tracks, const LanguagePreferences& preferences);

    Task<> load();

    // Ranked. For a blank `query` the title is taken from the medium's name. The learner's two
    // languages are searched besides the search languages.
    Task<Result<RemoteSubtitles>> searchFor(OpenedMedia media, QString query);

    // A subtitle that was downloaded before keeps its calibration.
    Task<Result<OpenedSubtitle>> downloadAndAttach(QString mediaId, RemoteSubtitle result);

    static QString trackIdFor(const QString& mediaId, const RemoteSubtitle& result);

    const QStringList& searchLanguages() const { return searchLanguages_; }

    // No codes at all stand for the default ones.
    Future<Result<>> configureSearchLanguages(const QStringList& codes);

    // For OpenSubtitles and for SubDL. A blank key removes the stored one, and its source.
    Future<Result<>> configureApiKey(const QString& key);
    Future<Result<>> configureSubdlKey(const QString& key);
    Future<Result<>> clearApiKey() { return configureApiKey({}); }
    Future<Result<>> clearSubdlKey() { return configureSubdlKey({}); }
    bool hasKeyedSource() const;

private:
    Task<> loadKey(QString source);
    Task<Result<>> storeKey(QString source, QString key);
    Task<Result<>> storeSearchLanguages(QStringList codes);
    Task<std::optional<QString>> movieHashOf(OpenedMedia media);

    VlHttpClient& client_;
    SqliteSettingsRepository& settings_;
    TrackStore& tracks_;
    const LanguagePreferences& preferences_;
    SubtitleFinder finder_;
    QStringList searchLanguages_ = kDefaultSearchLanguages;
    SerialQueue changes_;
};

}  // namespace vl
