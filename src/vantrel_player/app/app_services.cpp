/*
 * Builds the program's services in order of dependence, hands them over as one object and closes
 * them again. Storage is opened first, because settings, vocabulary and library rest on it; a
 * failure there ends the start before anything else is built. The dictionaries and the frame
 * grabber load alongside the other steps and are awaited at the end, so a successful start returns
 * with those attempts finished. Dispose stops background work first and closes storage last.
 */
#include "vantrel_player/app/app_services.h"

#include "vantrel_player/app/dictionary_lookup.h"
#include "vantrel_player/app/language_settings.h"
#include "vantrel_player/app/paths_migration.h"
#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/app/speech_services.h"
#include "vantrel_player/app/update/update_service.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/library/online_subtitle_service.h"
#include "vantrel_player/library/subtitle_alignment_service.h"
#include "vantrel_player/session/engine_releases.h"
#include "vantrel_player/vocab/vocabulary_cue_audio.h"
#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_core/endpoints.h"
#include "vl_core/text.h"
#include "vl_dictionary/offline_dictionary.h"
#include "vl_dictionary/public_translation_gateway.h"
#include "vl_dictionary/zh_dictionary.h"
#include "vl_media/strips/thumbnail_strip_service.h"
#include "vl_netsource/netdrive/net_drive_service.h"
#include "vl_ocr/ocr_subtitle_service.h"
#include "vl_platform/app_installer.h"
#include "vl_pronunciation/online_pronunciation_source.h"
#include "vl_pronunciation/pronunciation_service.h"
#include "vl_storage/sqlite_local_storage.h"
#include "vl_torrent/torrent_playback_service.h"
#include "vl_vocab/vocabulary_service.h"

namespace vl {
namespace {

// A stored "0" turns caching ahead off; a missing or blank value leaves it on.
constexpr auto kAutoCacheKey = "media.auto_cache";

// The provider of an installed pack; null, and reported, when the installation failed.
template <class Provider>
std::shared_ptr<Provider> providerOf(const Result<InstalledPack<Provider>>& installed,
                                     const char* language)
{
    if (installed)
        return installed->provider;
    // A failed dictionary does not fail the start: the language goes into the report, and those
    // who use the provider get null.
    reportFailure(installed.error(), "dict_install", {{"dict.lang", language}});
    return nullptr;
}

// The gateway keeps a reference to `client`, which must outlive it. Here that is `webClient`, a
// member of the same AppServices.
std::unique_ptr<OnlineTranslationGateway> translationGatewayOver(VlHttpClient& client)
{
    return std::make_unique<PublicTranslationGateway>([&client](TranslationHttpRequest request) {
        return client.fetch(request.url, {request.method, request.headers, request.body});
    });
}

}  // namespace

AppServices::AppServices(AppPathChooser pathChooser)
    : fileAccess(std::move(pathChooser)),
      paths(AppPaths::inDocuments(LocalFileSystemAccess::documentsDirectory()))
{}

AppServices::~AppServices() = default;

Task<Result<std::unique_ptr<AppServices>>> AppServices::start(AppPathChooser pathChooser)
{
    // On the heap before the first await, so its address stays the same for the background tasks
    // and lambdas that hold `this`.
    std::unique_ptr<AppServices> services(new AppServices(std::move(pathChooser)));
    if (const auto opened = co_await services->openStorage(); !opened)
        co_return Err(opened.error());
    // Needs the settings, and comes before the services are built so that reports from their start
    // can carry the id.
    co_await attachInstallId(&services->storage->settings());
    co_await services->buildServices();
    // The capabilities serve the reports alone, so without a client they are not gathered.
    if (ReportClient::current())
        services->background_.spawn(services->publishCapabilities());
    co_return services;
}

Task<Result<>> AppServices::openStorage()
{
    // Runs before the database is opened, on the folder that `paths` is derived from. A blocked
    // move stops the start, because opening a new library here could put old data at risk.
    const PathsMigration migration(LocalFileSystemAccess::documentsDirectory());
    if ((co_await runOnWorker([migration] { return migration.run(); })).blocked)
        co_return Err(StorageFailure("本地库搬不过去，为免覆盖旧数据已停下"));
    auto opened = co_await SqliteLocalStorage::openAt(paths.root);
    if (!opened)
        co_return Err(opened.error());
    storage = std::move(*opened);
    co_return Ok();
}

Task<> AppServices::buildServices()
{
    // Started first and awaited last, so the installation overlaps with the steps between. Until
    // then `dictionaryLookup` and the providers may still be unset.
    const auto dictionaries = background_.start(openDictionaries());
    // Not awaited, so the start does not depend on it. The folder is copied into the lambda, which
    // therefore needs nothing of this object.
    runOnWorker([folder = paths.updatesDirectory()] { AppInstaller::prune(folder); });
    languages = std::make_unique<LanguagePreferences>(storage->settings());
    // Loaded before the subtitle service below is given the preferences.
    co_await languages->load();
    const auto grabber = background_.start(HardSubtitleFrameGrabber::create());
    vocabulary = std::make_unique<VocabularyService>(storage->vocabulary());
    pronunciation = co_await PronunciationService::create(
        std::make_unique<MpvAudioClipPlayer>(/*trimLeadingSilence=*/true), &storage->settings(),
        std::make_unique<OnlinePronunciationSource>(paths.pronunciation()));
    // The cue audio, the online subtitles and the alignment below all dereference `mediaLibrary`.
    co_await buildLibrary();
    vocabularyCueAudio = std::make_unique<VocabularyCueAudio>(paths.vocabularyAudio(), *storage,
                                                              mediaLibrary->cache());
    onlineSubtitles = std::make_unique<OnlineSubtitleService>(webClient, storage->settings(),
                                                              mediaLibrary->tracks(), *languages);
    co_await onlineSubtitles->load();
    alignment = std::make_unique<SubtitleAlignmentService>(*mediaLibrary);
    speech = std::make_unique<SpeechServices>(paths.modelsDirectory());
    thumbnailStrips = std::make_unique<ThumbnailStripService>(paths.thumbnails());
    engineReleases = std::make_unique<EngineReleases>(paths.recentCovers());
    update = std::make_unique<UpdateService>(
        paths.updatesDirectory(), UpdateSource(endpoints::kUpdateManifest.address(), webClient));
    ocr = std::make_unique<OcrSubtitleService>();
    // May be null; the capabilities then report ffmpeg as missing.
    frameGrabber = co_await grabber;
    co_await dictionaries;
}

Task<> AppServices::buildLibrary()
{
    // The library is given this service's stream proxy, so the net drive has to exist first and be
    // disposed of after the library has drained.
    netDrive = std::make_unique<NetDriveService>(paths.mediaCache(), storage->settings());
    autoCache_ = nonBlank(co_await storage->settings().readOrNull(kAutoCacheKey)) != "0";
    netDrive->streamProxy().setPrefetchEnabled(autoCache_);
    torrents = std::make_unique<TorrentPlaybackService>(paths.torrentsDirectory(), webClient);
    mediaLibrary = std::make_unique<MediaLibrary>(
        *storage, webClient, netDrive->streamProxy(),
        LinkResolvers{
            .netDrive = [this](const QString& link) { return netDrive->resolve(link); },
            .torrent = [this](const QString& link) { return taskOf(torrents->resolve(link)); }});
}

Future<Result<>> AppServices::setAutoCache(bool enabled)
{
    // Takes effect at once, before the write ends. If the write fails, the choice still holds for
    // this run, and the caller learns of it from the result.
    autoCache_ = enabled;
    netDrive->streamProxy().setPrefetchEnabled(enabled);
    return storage->settings().write(kAutoCacheKey, enabled ? "1" : "0");
}

Task<> AppServices::openDictionaries()
{
    // Both installations are asked for before the English one is awaited, so they can overlap.
    const auto installingEnglish = installAndOpenDictionary(paths.assetsDirectory());
    const auto chinese = co_await installAndOpenChineseDictionary(paths.assetsDirectory());
    const auto english = co_await installingEnglish;
    englishDictionary = providerOf(english, "en");
    chineseDictionary = providerOf(chinese, "zh");
    // The segmenter gets a bare pointer, null after a failed installation; `chineseDictionary`
    // keeps its target alive. The tokenizer is set before the lookup below receives it.
    tokenizer = SubtitleTokenizer(ChineseSegmenter(chineseDictionary.get()));
    dictionaryLookup = std::make_unique<DictionaryLookup>(DictionaryLookup::Sources{
        .english = {englishDictionary.get(), failureOrNull(english)},
        .chinese = {chineseDictionary.get(), failureOrNull(chinese)},
        .translationGateway = translationGatewayOver(webClient),
        .tokenizer = tokenizer,
    });
}

// Publishes twice: at once with what the start already knows, and after the quiet time with the
// speech and OCR entries added to the same object.
Task<> AppServices::publishCapabilities()
{
    Json capabilities{{"dictionary_en", englishDictionary != nullptr},
                      {"dictionary_zh", chineseDictionary != nullptr},
                      {"ffmpeg", frameGrabber ? "present" : "missing"}};
    attachCapabilityContext(capabilities);

    // Asking about speech and OCR reads files and loads libraries, which must not hold up the
    // start.
    constexpr Duration kQuietStart = 10s;
    co_await sleep(kQuietStart);
    const SpeechModels models = co_await speech->models();
    capabilities["phoneme_model"] = models.phonemeSource != nullptr;
    capabilities["speech_text"] = models.hasSpeechModel();
    const OcrLanguagePlan plan = co_await ocr->checkOcrLanguages({"en", "zh"});
    capabilities["ocr_engine"] = plan.engineLanguage ? "ready" : "unavailable";
    // One entry for each language the plan lists, with dashes replaced: the tag "zh-Hans" would
    // become "ocr_zh_Hans".
    for (OcrLanguageRequirement language : plan.requirements)
        capabilities["ocr_" + language.tag.replace('-', '_').toStdString()] = language.installed;
    attachCapabilityContext(capabilities);
}

// For services that start() returned, since the members are used without a null check.
Task<> AppServices::dispose()
{
    // Comes first, so that a capability check still in its ten-second sleep does not go on to
    // services being closed.
    background_.cancel();
    co_await torrents->dispose();
    thumbnailStrips->dispose();
    pronunciation->dispose();
    update->dispose();
    vocabularyCueAudio->dispose();
    // Vocabulary and library are built over the storage, so their pending work is awaited while it
    // is still open.
    co_await vocabulary->drained();
    co_await mediaLibrary->tracks().drained();
    co_await engineReleases->settled();
    netDrive->dispose();
    co_await storage->close();
}

}  // namespace vl
