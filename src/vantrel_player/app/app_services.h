#pragma once

#include "vantrel_player/app/app_paths.h"
#include "vl_async/scope.h"
#include "vl_http/http_client.h"
#include "vl_language/subtitle_tokenizer.h"
#include "vl_media/ffmpeg/hard_subtitle_frame_grabber.h"
#include "vl_netsource/media_downloader.h"
#include "vl_netsource/sources/remote_media_prober.h"
#include "vl_platform/local_file_system_access.h"

#include <memory>

namespace vl {

class ChineseDictionaryProvider;
class DictionaryLookup;
class EngineReleases;
class LanguagePreferences;
class MediaLibrary;
class OcrSubtitleService;
class NetDriveService;
class OfflineDictionaryProvider;
class OnlineSubtitleService;
class PronunciationService;
class SpeechServices;
class SqliteLocalStorage;
class SubtitleAlignmentService;
class ThumbnailStripService;
class TorrentPlaybackService;
class UpdateService;
class VocabularyCueAudio;
class VocabularyService;

// The service graph: every long-lived service, built once per run and owned by the bootstrap.
// Screens receive it through their constructors and never outlive it. A service may use those
// declared above it.
class AppServices {
public:
    // Fails only when the user's data cannot be reached; a service that lacks something degrades.
    static Task<Result<std::unique_ptr<AppServices>>> start(AppPathChooser pathChooser);

    ~AppServices();

    // Lets pending writes finish and closes the services. Nothing is used afterwards.
    Task<> dispose();

    // Whether streamed titles are completed in the background. A change counts at once, even when
    // it cannot be stored.
    bool autoCache() const { return autoCache_; }
    Future<Result<>> setAutoCache(bool enabled);

    const LocalFileSystemAccess fileAccess;
    const AppPaths paths;
    std::unique_ptr<SqliteLocalStorage> storage;
    VlHttpClient webClient;
    const RemoteMediaProber mediaProber{webClient};
    MediaDownloader downloader{webClient};
    std::shared_ptr<OfflineDictionaryProvider> englishDictionary;  // null when its pack is damaged
    std::shared_ptr<ChineseDictionaryProvider> chineseDictionary;  // likewise
    SubtitleTokenizer tokenizer;
    std::unique_ptr<DictionaryLookup> dictionaryLookup;
    std::unique_ptr<LanguagePreferences> languages;
    std::unique_ptr<VocabularyService> vocabulary;
    std::unique_ptr<PronunciationService> pronunciation;
    std::unique_ptr<SpeechServices> speech;
    std::unique_ptr<NetDriveService> netDrive;
    std::unique_ptr<TorrentPlaybackService> torrents;
    std::unique_ptr<MediaLibrary> mediaLibrary;
    std::unique_ptr<OcrSubtitleService> ocr;
    std::optional<HardSubtitleFrameGrabber> frameGrabber;  // absent without ffmpeg
    std::unique_ptr<OnlineSubtitleService> onlineSubtitles;
    std::unique_ptr<SubtitleAlignmentService> alignment;
    std::unique_ptr<VocabularyCueAudio> vocabularyCueAudio;
    std::unique_ptr<ThumbnailStripService> thumbnailStrips;
    std::unique_ptr<EngineReleases> engineReleases;
    std::unique_ptr<UpdateService> update;

private:
    explicit AppServices(AppPathChooser pathChooser);

    Task<Result<>> openStorage();
    Task<> buildServices();
    Task<> openDictionaries();
    Task<> publishCapabilities();
    Task<> buildLibrary();

    bool autoCache_ = true;
    Scope background_;
};

}  // namespace vl
