#include "vl_ocr/ocr_subtitle_service.h"

#include "vl_async/scope.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_media/ffmpeg/hard_subtitle_frame_grabber.h"
#include "vl_media/language_codes.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/cue_recognition.h"
#include "vl_ocr/film_decoding.h"
#include "vl_ocr/language_lanes.h"
#include "vl_ocr/subtitle_reading.h"
#include "vl_platform/folders.h"
#include "vl_platform/ocr_packs.h"

#include <QThread>

#include <deque>
#include <iterator>

namespace vl {
namespace {

const QStringList kLikelyLanguages{"en", "zh"};
constexpr int kProbePictures = 12;
// Each on a thread, as the parts of a film are read; playback keeps half of the cores.
constexpr int kMostGrabsAtOnce = 4;
// A frame is cut by decoding from the key frame before it, on the whole half the span between key
// frames back, and key frames lie up to about ten seconds apart: a time closer than half that to
// the one before is reached sooner by decoding on from that one.
constexpr Duration kLongestGapDecodedThrough = 5s;

Future<Result<OcrLanguagePlan>> planOn(OcrWorker& worker, const QStringList& tags)
{
    return worker.run([tags](const OcrBridgeClient& bridge) {
        return bridge.languages().map(std::bind_front(OcrLanguagePlan::of, tags));
    });
}

Failure noLanguagePack()
{
    return OcrFailure("系统里没有可用的 OCR 语言包");
}

QStringList likelyLanguagesOf(const QStringList& texts)
{
    const QStringList shown = languagesShownBy(texts);
    return shown.isEmpty() ? kLikelyLanguages : shown;
}

// Containers have one code for both Chinese scripts and leave the rest to the track's name.
bool isTraditionalChinese(const EmbeddedSubtitleInfo& track)
{
    static const QRegularExpression marks(R"(繁|traditional|\b(cht|hant|tw|hk)\b)",
                                          QRegularExpression::CaseInsensitiveOption);
    return (track.language.value_or("") + ' ' + track.name.value_or("")).contains(marks);
}

// The times, in order, in runs of those that follow each other closely, each of at most `most`.
// A run's frames come all at once at its end, so the first ones are read while later runs go on.
// Where the film's key frames are known, no run begins between two of them, for it would decode
// again from the first what the run before it decoded.
std::vector<std::vector<Duration>> runsOf(const std::vector<Duration>& times, std::size_t most,
                                          const std::optional<std::vector<Duration>>& keys)
{
    const auto isKeyFrameBetween = [&](Duration after, Duration upTo) {
        const auto next = std::ranges::upper_bound(*keys, after);
        return next != keys->end() && *next <= upTo;
    };
    const auto beginsRun = [&](const std::vector<Duration>& run, Duration time) {
        return (run.size() >= most || time - run.back() >= kLongestGapDecodedThrough)
               && (!keys || isKeyFrameBetween(run.back(), time));
    };
    std::vector<std::vector<Duration>> runs;
    for (const Duration time : times) {
        if (runs.empty() || beginsRun(runs.back(), time))
            runs.emplace_back();
        runs.back().push_back(time);
    }
    return runs;
}

// The film's key frames about `times`, where some of them lie closer together than key frames
// may: elsewhere each time is cut on its own anyway, and finding them would read the whole film.
Task<std::optional<std::vector<Duration>>> keyFramesAbout(const QString& path,
                                                          const std::vector<Duration>& times)
{
    const auto closest = std::ranges::adjacent_find(
        times, [](Duration a, Duration b) { return b - a < kLongestGapDecodedThrough; });
    if (closest == times.end())
        co_return std::nullopt;
    const std::optional<QString> ffmpeg = co_await FfmpegLocator().locate();
    if (!ffmpeg)
        co_return std::nullopt;
    co_return co_await keyFramesOf(*ffmpeg, path, times.front(), times.back());
}

std::size_t probeLanes()
{
    return std::size_t(std::clamp(QThread::idealThreadCount() / 2, 1, kMostGrabsAtOnce));
}

// The lanes of the language question's bands, each reading a band in all of `languages` side by
// side: as many as the reading of the film takes at once, for nothing else runs meanwhile but the
// film's decoding, and never fewer than the grabs take. With half of the cores rounded down alone,
// a film over a busy picture on three cores read the bands on two threads while a core stood idle.
// The engines read a band alike on any lane, so the answer is the same.
std::size_t lanesOfBands(qsizetype languages)
{
    return std::max(probeLanes(), std::min(lanesFor(languages), std::size_t(kMostGrabsAtOnce)));
}

// Reads the subtitle band at times of a film as the reading of the film samples it: each pixel the
// median of the frames about the time. In a single frame of a busy moving picture, specks of it
// run through the letters of a line, which the engines then read unsurely or not at all, and the
// film would be read in both languages to its end; the median keeps the line, which holds still,
// and drops the specks. Times close together are sampled in runs, as the presence probe cuts its
// frames; the bands are read on lanes with engines of their own, kept from one call to the next.
class ProbeBands {
public:
    ProbeBands(const QString& bridgePath, QString ffmpeg, OcrMedia media, QStringList languages,
               std::shared_ptr<FilmDecodedAhead> decodedAhead)
        : ffmpeg_(std::move(ffmpeg)),
          media_(std::move(media)),
          decodedAhead_(std::move(decodedAhead))
    {
        workers_.push_back(std::make_unique<OcrWorker>(bridgePath));
        while (workers_.size() < lanesOfBands(languages.size()))
            workers_.push_back(workers_.front()->sibling());
        for (const auto& worker : workers_) {
            auto lanes = std::make_shared<LanguageLanes>(*worker, languages);
            if (decodedAhead_)
                lanes->keepReadingsIn(decodedAhead_->questionRead);
            readers_.push_back(std::move(lanes));
        }
    }

    // One text for each of `times`, in their order; an empty one where the band could not be
    // read. A time that a batch of the film's reading decoded ahead holds is taken from it: the
    // sample is the one that sampling it here would make, and the film is decoded once for it. The
    // others are sampled in runs, side by side, as many at once as there are lanes, and the bands
    // of each are read once it is sampled, each on the lane of its place among `times`: where key
    // frames lie far apart one run holds most of the times, and its bands read on one lane would
    // wait for each other while the others had nothing to do. So each engine also sees its bands
    // in the order of their times, however the sampling went.
    Task<QStringList> read(std::vector<Duration> times)
    {
        std::vector<Duration> sought;  // those that no batch decoded ahead holds
        std::ranges::copy_if(times, std::back_inserter(sought),
                             [&](Duration time) { return batchAheadHolding(time) == nullptr; });
        std::vector<std::vector<Duration>> runs;
        if (!sought.empty()) {
            runs = runsOf(sought, (sought.size() + workers_.size() - 1) / workers_.size(),
                          co_await keyFramesAbout(media_.path, sought));
        }
        Scope sampling;
        std::deque<Future<Result<std::vector<BandSample>>>> sampled;  // of the runs from `run` on
        std::size_t run = 0;
        const auto sampleAhead = [&] {
            while (run + sampled.size() < runs.size() && sampled.size() < workers_.size())
                sampled.push_back(sampling.start(samplesOf(runs[run + sampled.size()])));
        };
        sampleAhead();
        std::vector<std::optional<Future<Result<BandText>>>> reading;  // of the times so far
        Result<std::vector<BandSample>> bands = Err(Failure());        // of `runs[run]`
        std::size_t inRun = 0;                                         // of its times read
        for (const Duration time : times) {
            if (const FilmDecodedAhead::Batch* batch = batchAheadHolding(time)) {
                reading.push_back(
                    readAt(time, batch->from, co_await batch->samples, reading.size()));
                continue;
            }
            if (inRun == 0) {
                bands = co_await sampled.front();
                sampled.pop_front();
            }
            reading.push_back(readAt(time, firstStepOf(runs[run]), bands, reading.size()));
            if (++inRun == runs[run].size()) {
                inRun = 0;
                ++run;
                sampleAhead();
            }
        }
        co_return co_await textsOf(std::move(reading));
    }

private:
    // The batch of the film's reading decoded ahead that holds the step of `time`, if one does.
    const FilmDecodedAhead::Batch* batchAheadHolding(Duration time) const
    {
        return decodedAhead_ ? decodedAhead_->batchHolding(time) : nullptr;
    }

    // The reading of the band at `time` of `bands`, sampled from the step at `from` on, on the lane
    // of `place`; none where the band was not sampled.
    std::optional<Future<Result<BandText>>> readAt(Duration time, Duration from,
                                                   const Result<std::vector<BandSample>>& bands,
                                                   std::size_t place) const
    {
        const auto step = std::size_t((time - from) / kSampleStep);
        if (!bands || step >= bands->size())
            return std::nullopt;
        return readOn(place % workers_.size(), (*bands)[step].image);
    }

    // The text of each of `reading`, in its order; an empty one where none was read.
    static Task<QStringList> textsOf(std::vector<std::optional<Future<Result<BandText>>>> reading)
    {
        QStringList texts(qsizetype(reading.size()));
        for (std::size_t index = 0; index < reading.size(); ++index) {
            if (!reading[index])
                continue;
            if (const auto read = co_await *reading[index])
                texts[qsizetype(index)] = read->text;
        }
        co_return texts;
    }

    // The start of the step that holds the first of `run`, on the grid that the reading samples:
    // the median is taken only of the windows of its steps.
    static Duration firstStepOf(const std::vector<Duration>& run)
    {
        return run.front() / kSampleStep * kSampleStep;
    }

    // The samples of the steps from the first of `run` to its last.
    Task<Result<std::vector<BandSample>>> samplesOf(const std::vector<Duration>& run) const
    {
        const Duration from = firstStepOf(run);
        const auto steps = int((run.back() - from) / kSampleStep) + 1;
        return sampleBands(ffmpeg_, media_.path, from, steps, media_.duration);
    }

    Future<Result<BandText>> readOn(std::size_t lane, QByteArray image) const
    {
        return workers_[lane]->run(
            [reader = readers_[lane], image = std::move(image)](const OcrBridgeClient& bridge) {
                return reader->read(bridge, image, 0);
            });
    }

    QString ffmpeg_;
    OcrMedia media_;
    std::shared_ptr<FilmDecodedAhead> decodedAhead_;  // none, or the film's first batches
    std::vector<std::unique_ptr<OcrWorker>> workers_;
    std::vector<std::shared_ptr<const LanguageLanes>> readers_;  // one for each worker
};

// What the subtitle band shows at the probe's times. Each is read, whatever the others showed:
// the lines of a second language may show at any of them, and two of those are enough to read the
// film in it. `languages` are the system tags of both likely languages.
Task<QStringList> readProbeBands(const QString& bridgePath, const OcrMedia& media,
                                 const QStringList& languages,
                                 std::shared_ptr<FilmDecodedAhead> decodedAhead)
{
    const std::optional<QString> ffmpeg = co_await FfmpegLocator().locate();
    const std::vector<Duration> times = hardSubtitleProbeTimestamps(media.duration);
    if (!ffmpeg || times.empty())
        co_return {};
    ProbeBands bands(bridgePath, *ffmpeg, media, languages, std::move(decodedAhead));
    co_return co_await bands.read(times);
}

QString missingPacksText(const OcrLanguagePlan& plan)
{
    QStringList tags;
    for (const OcrLanguageRequirement& requirement : plan.missing())
        tags.append(requirement.systemTag);
    return "缺少 " + tags.join("、") + " 的 OCR 语言包";
}

}  // namespace

std::optional<double> OcrJobProgress::fraction() const
{
    if (duration <= 0s)
        return std::nullopt;
    return std::clamp(toSeconds(position) / toSeconds(duration), 0.0, 1.0);
}

OcrSubtitleService::OcrSubtitleService() : bridgePath_(bundledLibraryPath("vl_ocr_bridge")) {}

Task<OcrLanguagePlan> OcrSubtitleService::checkOcrLanguages(QStringList tags) const
{
    OcrWorker worker(bridgePath_);
    co_return (co_await planOn(worker, tags)).value_or(OcrLanguagePlan());
}

Task<OcrLanguagePlan> OcrSubtitleService::resolveHardSubtitleLanguage(
    OcrMedia media, std::shared_ptr<FilmDecodedAhead> decodedAhead) const
{
    // Without their pack, Chinese lines would pass for English ones or for none.
    const OcrLanguagePlan both = co_await checkOcrLanguages(kLikelyLanguages);
    if (std::ranges::count(both.missing(), "zh", &OcrLanguageRequirement::tag) > 0)
        co_return both;
    co_return co_await checkOcrLanguages(likelyLanguagesOf(co_await readProbeBands(
        bridgePath_, media, both.usableSystemTags(), std::move(decodedAhead))));
}

Task<OcrLanguagePlan> OcrSubtitleService::resolvePgsLanguage(OcrMedia media,
                                                             EmbeddedSubtitleInfo track) const
{
    // A Chinese track often has an English line too, so only other languages are taken on trust.
    const QString declared = cueLanguageKey(track.language);
    if (declared != "zh" && ocrPackFor(declared))
        co_return co_await checkOcrLanguages({declared});

    const QString chinese = isTraditionalChinese(track) ? "zh-Hant" : "zh";
    const OcrLanguagePlan both = co_await checkOcrLanguages({"en", chinese});
    if (both.needsInstall())
        co_return both;
    OcrWorker worker(bridgePath_);
    const auto cues = co_await recognizeBitmaps(
        &worker, {media.path, media.duration, both.usableSystemTags(), {}}, track, kProbePictures);
    QStringList texts;
    for (const Cue& cue : cues.value_or(std::vector<Cue>()))
        texts.append(cue.plainText);
    co_return co_await checkOcrLanguages(likelyLanguagesOf(texts).replaceInStrings("zh", chinese));
}

Task<Result<RecognizedSubtitle>> OcrSubtitleService::recognizeHardSubtitle(OcrJob job) const
{
    return recognize(std::move(job), std::nullopt);
}

Task<Result<RecognizedSubtitle>>
OcrSubtitleService::recognizePgsTrack(OcrJob job, EmbeddedSubtitleInfo track) const
{
    return recognize(std::move(job), std::move(track));
}

Task<Result<RecognizedSubtitle>>
OcrSubtitleService::recognize(OcrJob job, std::optional<EmbeddedSubtitleInfo> track) const
{
    std::shared_ptr<FilmDecodedAhead> decodedAhead = std::exchange(job.decodedAhead, nullptr);
    if (track)
        decodedAhead.reset();
    else if (!decodedAhead)
        decodedAhead = co_await decodeFilmAhead(job.media.path, job.media.duration);
    if (job.languages.isEmpty()) {
        job.languages = (co_await (track ? resolvePgsLanguage(job.media, *track)
                                         : resolveHardSubtitleLanguage(job.media, decodedAhead)))
                            .languages();
    }
    OcrWorker worker(bridgePath_);
    const auto plan = co_await planOn(worker, job.languages);
    if (!plan)
        co_return Err(plan.error());
    if (!plan->engineLanguage)
        co_return Err(noLanguagePack());
    if (plan->needsInstall() && !job.allowLanguageFallback)
        co_return Err(OcrFailure(missingPacksText(*plan)));

    const RecognitionRequest request{
        .path = job.media.path,
        .duration = job.media.duration,
        .languages = plan->usableSystemTags(),
        .onPosition =
            [&](Duration position) {
                if (job.onProgress)
                    job.onProgress({OcrJobStage::Recognizing, position, job.media.duration});
            },
        .decodedAhead = std::move(decodedAhead),
    };
    auto cues = co_await (track ? recognizeBitmaps(&worker, request, *track)
                                : recognizeFrames(&worker, request));
    if (!cues)
        co_return Err(cues.error());
    const Failure nothingRead =
        OcrFailure(track ? "这条字幕轨里没有识别出文字" : "画面底部没有识别出字幕");
    if (cues->empty())
        co_return Err(nothingRead);

    QStringList texts;
    for (const Cue& cue : *cues)
        texts.append(cue.plainText);
    // A bitmap track holds nothing but its text; a picture's scenery, read as stray letters, is
    // not a track in any language.
    const std::optional<QString> language = mainLanguageOf(texts, job.languages);
    if (!language && !track)
        co_return Err(nothingRead);
    RecognizedSubtitle subtitle{.cues = std::move(*cues),
                                .language = trackLanguageOf(texts, job.languages)};
    if (plan->needsInstall())
        subtitle.note = missingPacksText(*plan) + "，已改用 " + *plan->engineLanguage + " 模型";
    co_return subtitle;
}

Task<Result<HardSubtitleProbeResult>>
OcrSubtitleService::probeHardSubtitlePresence(OcrMedia media) const
{
    const auto settled = [](const QStringList& texts, int unread) {
        return settledHardSubtitleVerdict(texts, unread).has_value();
    };
    if (const auto verdict = judgeHardSubtitleTexts(co_await readProbeFrames(media, settled)))
        co_return *verdict;
    co_return Err(OcrFailure("无法读取视频画面"));
}

Task<Result<HardSubtitleFrameReader>> OcrSubtitleService::openHardSubtitleFrameReader() const
{
    auto worker = std::make_unique<OcrWorker>(bridgePath_);
    const auto plan = co_await planOn(*worker, kLikelyLanguages);
    if (!plan)
        co_return Err(plan.error());
    if (!plan->engineLanguage)
        co_return Err(noLanguagePack());
    co_return HardSubtitleFrameReader(std::move(worker), plan->usableSystemTags());
}

// One text for each frame that could be read, in the order of their times. A frame is cut by
// decoding from the key frame before it, which takes seconds where key frames are far apart, so
// runs of frames are cut side by side, as many as there are grabs at once; as many frames are read
// side by side, each by a reader of its own, for a busy picture takes a second or more of each
// engine. The first frames are read while the others go on, and no run is begun once there are
// enough texts.
Task<QStringList> OcrSubtitleService::readProbeFrames(OcrMedia media, EnoughTexts enough) const
{
    const auto grabber = co_await HardSubtitleFrameGrabber::create();
    if (!grabber)
        co_return {};
    const std::vector<Duration> times = hardSubtitleProbeTimestamps(media.duration);
    const std::size_t grabsAtOnce = probeLanes();
    std::vector<HardSubtitleFrameReader> readers;
    for (std::size_t index = 0; index < std::min(grabsAtOnce, times.size()); ++index) {
        auto reader = co_await openHardSubtitleFrameReader();
        if (!reader)
            co_return {};
        readers.push_back(std::move(*reader));
    }
    if (readers.empty())
        co_return {};

    const std::vector<std::vector<Duration>> runs =
        runsOf(times, std::max<std::size_t>(1, (times.size() + grabsAtOnce - 1) / grabsAtOnce),
               co_await keyFramesAbout(media.path, times));
    Scope grabbing;
    std::deque<Future<std::vector<std::optional<QByteArray>>>> grabs;  // of the runs from `run` on
    std::size_t run = 0;
    std::deque<std::optional<QByteArray>> cut;  // of the times from `next` on, of runs taken
    QStringList texts;
    std::deque<std::optional<Future<Result<QString>>>> reading;  // of the frames before `next`
    for (std::size_t next = 0; next < times.size() || !reading.empty(); ++next) {
        while (run + grabs.size() < runs.size() && grabs.size() < grabsAtOnce)
            grabs.push_back(grabbing.start(grabber->grabRun(runs[run + grabs.size()], media.path)));
        std::optional<QByteArray> png;
        if (next < times.size()) {
            if (cut.empty()) {
                std::ranges::move(co_await grabs.front(), std::back_inserter(cut));
                grabs.pop_front();
                ++run;
            }
            png = std::move(cut.front());
            cut.pop_front();
        }
        // The oldest frame is waited for once every reader has one, or once all are cut.
        while (!reading.empty() && (reading.size() >= readers.size() || next >= times.size())) {
            if (reading.front()) {
                if (const auto text = co_await *reading.front())
                    texts.append(*text);
            }
            reading.pop_front();
            const auto unread =
                static_cast<int>(std::ssize(times) + std::ssize(reading)) - static_cast<int>(next);
            if (enough && enough(texts, std::max(0, unread)))
                co_return texts;
        }
        if (next < times.size())
            reading.push_back(png ? std::optional(readers[next % readers.size()].read(*png))
                                  : std::nullopt);
    }
    co_return texts;
}

}  // namespace vl
