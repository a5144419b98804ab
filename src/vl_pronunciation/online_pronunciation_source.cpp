/*
 * Turns a word into the path of a cached MP3, and downloads it only when the disk has none.
 * `audioFor` starts `cachedAudio` in the scope; that looks for the file on a worker, otherwise
 * lets `fetch` open the request and `bodyOf` gather the answer, and stores the bytes on a worker
 * again. `warmUp` sends a HEAD request through the same `fetch`, which makes the HTTP client ahead
 * of the first word. Requests share that client, so `dispose` cancels them before it lets the
 * client go.
 */
#include "vl_pronunciation/online_pronunciation_source.h"

#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_core/bytes.h"
#include "vl_core/endpoints.h"
#include "vl_core/url.h"
#include "vl_http/http_client.h"
#include "vl_platform/files.h"

namespace vl {
namespace {

constexpr char kUserAgent[] = "VantrelPlayer/0.1";
constexpr Duration kWarmUpTimeout = 3s;
constexpr int kHttpOk = 200;

// Empty for a word that cannot be spoken. The name of a word with letters beyond ASCII ends in a
// hash of it, or "passé" would sound like "pass".
QString safeFileName(const QString& word)
{
    // The word must already be in lower case, as `audioFor` makes it, because capitals count as
    // unsafe here. Each unsafe run becomes one underscore, and those at the ends are dropped: "ice
    // cream" gives "ice_cream", and a word of Chinese characters alone gives nothing.
    static const QRegularExpression unsafe("[^a-z0-9'-]+");
    static const QRegularExpression edges("^_|_$");
    QString name = QString(word).replace(unsafe, "_").remove(edges);
    // UTF-8 spends one byte on an ASCII character and more on others, so equal sizes mean pure
    // ASCII. "passé" has 5 characters but 6 bytes.
    const bool isAscii = word.toUtf8().size() == word.size();
    if (name.isEmpty() || isAscii)
        return name;
    return name + '.' + QString::number(fnv1a32(word.toUtf8()), 16);
}

// The learner hears whether the service was silent, out of reach, or something else.
Failure pronunciationFailure(const Failure& failure)
{
    const QString cause = failure.cause.isEmpty() ? failure.message : failure.cause;
    if (isHttpTimeout(failure))
        return NetworkFailure("读音获取超时", cause);
    if (isHttpProtocolError(failure))
        return NetworkFailure("读音获取失败", cause);
    return NetworkFailure("无法连接发音服务，请检查网络", cause);
}

// The whole body, where no piece may keep us waiting beyond `timeout`.
Task<Result<QByteArray>> bodyOf(HttpStream* stream, Duration timeout)
{
    QByteArray body;
    while (true) {
        // The wait starts anew for each piece, so a long body may take more than `timeout` in all.
        // No value means that time ran out, an error that the read failed, and an empty piece that
        // the body is complete.
        const auto piece = co_await withTimeout(stream->read(), timeout);
        if (!piece)
            co_return Err(NetworkFailure("读音获取超时"));
        if (!*piece)
            co_return Err(pronunciationFailure(piece->error()));
        if ((*piece)->isEmpty())
            co_return body;
        body += **piece;
    }
}

Result<QString> store(const QString& path, const QByteArray& audio)
{
    // The result goes unchecked, since a folder that could not be made shows as a failure of the
    // write.
    QDir().mkpath(QFileInfo(path).path());
    if (const auto written = writeFileAtomically(path, audio); !written)
        return Err(StorageFailure("保存读音缓存失败", written.error().cause));
    return path;
}

}  // namespace

OnlinePronunciationSource::OnlinePronunciationSource(QString cacheDirectory, Duration timeout)
    : cacheDirectory_(std::move(cacheDirectory)), timeout_(timeout)
{}

OnlinePronunciationSource::~OnlinePronunciationSource() = default;

QString OnlinePronunciationSource::audioUriFor(const QString& word, PronunciationAccent accent)
{
    // Callers may pass the word as typed, so it is trimmed and lowered here as well as in
    // `audioFor`.
    const QueryItems query{{"audio", word.trimmed().toLower()},
                           {"type", accent == PronunciationAccent::Uk ? "1" : "2"}};
    return endpoints::kWordAudio.address() + "/dictvoice?" + encodeQuery(query);
}

Future<Result<QString>> OnlinePronunciationSource::audioFor(const QString& word,
                                                            PronunciationAccent accent)
{
    return requests_.start(cachedAudio(word.trimmed().toLower(), accent));
}

void OnlinePronunciationSource::warmUp()
{
    // Nobody waits for this future, and a failure is dropped: the first real request then reports
    // its own.
    requests_.start(fetch("HEAD", audioUriFor("a", PronunciationAccent::Us), kWarmUpTimeout));
}

void OnlinePronunciationSource::dispose()
{
    requests_.cancel();
    http_.reset();
}

Task<Result<QString>> OnlinePronunciationSource::cachedAudio(QString word,
                                                             PronunciationAccent accent)
{
    const QString name = safeFileName(word);
    if (name.isEmpty())
        co_return Err(DictionaryFailure("这里没有可发音的词"));
    const QString path =
        cacheDirectory_ + (accent == PronunciationAccent::Uk ? "/uk/" : "/us/") + name + ".mp3";
    // The size is 0 for a missing file too, so an empty file counts as absent and is fetched
    // again.
    if (co_await runOnWorker([path] { return QFileInfo(path).size() > 0; }))
        co_return path;

    const auto audio = co_await fetch("GET", audioUriFor(word, accent), timeout_);
    if (!audio)
        co_return Err(audio.error());
    // An empty file would never pass the check above, so it is reported instead of stored.
    if (audio->isEmpty())
        co_return Err(NetworkFailure("发音服务返回了空音频"));
    co_return co_await runOnWorker([path, bytes = *audio] { return store(path, bytes); });
}

Task<Result<QByteArray>> OnlinePronunciationSource::fetch(QString method, QString url,
                                                          Duration timeout)
{
    if (!isHttpUrl(url))
        co_return Err(NetworkFailure("读音暂时不可用"));
    if (!http_)
        http_ = std::make_unique<VlHttpClient>(
            VlHttpClient::Options{.timeout = timeout_, .userAgent = QString(kUserAgent)});
    // The client is built with the source's own timeout, whichever request comes first. This outer
    // wait lets a warm-up give up after its 3 seconds all the same.
    const auto inTime = co_await withTimeout(http_->open(url, {.method = method}), timeout);
    if (!inTime)
        co_return Err(NetworkFailure("读音获取超时"));
    const Result<std::unique_ptr<HttpStream>>& opened = *inTime;
    if (!opened)
        co_return Err(pronunciationFailure(opened.error()));
    if (const int status = (*opened)->head().statusCode; status != kHttpOk)
        co_return Err(NetworkFailure("发音服务返回 HTTP " + QString::number(status)));
    // Awaited here and not just handed on, because `inTime` owns the stream that `bodyOf` reads
    // through a bare pointer, and must outlive the reading.
    co_return co_await bodyOf(opened->get(), timeout);
}

}  // namespace vl
