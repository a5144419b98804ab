/*
 * Holds what the subtitle services share: requests with a size limit, JSON answers, the round over
 * the languages, and failures that name the service and mask its key. fetchJson() builds on
 * fetch(), and both report through failure(). Sources call these helpers from their own search()
 * and download().
 */
#include "vl_subtitle_online/sources/subtitle_source.h"

#include "vl_core/app_title.h"
#include "vl_core/app_update.h"
#include "vl_core/url.h"
#include "vl_subtitle_online/subtitle_archive.h"

#include <QRegularExpression>

namespace vl {

SubtitleSource::SubtitleSource(VlHttpClient& client, QString sourceKey, QString apiKey)
    : client_(client), sourceKey_(std::move(sourceKey)), apiKey_(std::move(apiKey))
{}

Task<Result<QByteArray>> SubtitleSource::fetch(QString address, HttpRequest request)
{
    request.headers.append({"User-Agent", QString(kAppTitle) + " v" + kAppVersion});
    const auto answer = co_await client_.fetch(address, std::move(request), kMaxSubtitleBytes);
    // The client's error is built anew through failure(), as it may quote an address with the key
    // in it.
    if (!answer)
        co_return Err(failure(answer.error().message, answer.error().cause));
    if (!answer->isSuccess())
        co_return Err(failure(describeStatus(answer->status)));
    co_return answer->bytes;
}

Task<Result<Json>> SubtitleSource::fetchJson(QString address, HttpRequest request)
{
    request.headers.emplaceBack("Accept", "application/json");
    const auto body = co_await fetch(std::move(address), std::move(request));
    // This error already carries the service's label, so it is passed on as it is; failure() would
    // add the label twice.
    if (!body)
        co_return Err(body.error());
    Json json = parseJson(*body);
    // Only an object or an array passes; a bare number or string is refused, since callers look up
    // keys in the result.
    if (!json.is_structured())
        co_return Err(failure("返回的内容无法识别"));
    co_return Result<Json>(tl::in_place, std::move(json));
}

Task<Result<RemoteSubtitles>> SubtitleSource::searchEach(
    QStringList languages,
    std::function<Task<Result<RemoteSubtitles>>(const QString& language)> searchOne)
{
    RemoteSubtitles all;
    for (const QString& language : languages) {
        const auto found = co_await searchOne(language);
        // What counts is whether anything was found, not whether a language succeeded: if "en"
        // found nothing and "zh" fails, the failure is returned. Languages after the failed one
        // are not asked.
        if (!found)
            co_return all.empty() ? found : all;
        all.insert(all.end(), found->begin(), found->end());
    }
    co_return all;
}

Failure SubtitleSource::failure(QString message, QString cause) const
{
    // An error may quote the address, and an address may hold the key.
    if (!apiKey_.isEmpty()) {
        // The key may stand in an address in its encoded form, so both spellings are replaced, in
        // the message and in the cause.
        for (const QString& secret : {apiKey_, percentEncode(apiKey_)}) {
            message.replace(secret, "<key>");
            cause.replace(secret, "<key>");
        }
    }
    return NetworkFailure(subtitleSourceLabel(sourceKey_) + "：" + message, cause);
}

QString SubtitleSource::describeStatus(int status) const
{
    // These statuses are put down to the key only when there is one; without a key they get the
    // general message at the end.
    if (!apiKey_.isEmpty() && (status == 401 || status == 403))
        return "key 无效或已过期";
    if (!apiKey_.isEmpty() && status == 406)
        return "今天的下载次数已用完";
    if (status == 429)
        return "请求太频繁，请稍后再试";
    return QString("对方返回 HTTP %1").arg(status);
}

QString subtitleSourceLabel(const QString& sourceKey)
{
    static const QHash<QString, QString> labels{
        {kYifySource, "YIFY"}, {kSubdlSource, "SubDL"}, {kOpenSubtitlesSource, "OpenSubtitles"}};
    return labels.value(sourceKey);
}

// "/subtitle/12-345.zip?x=1" gives 345, as the query is dropped first. At most 18 digits are
// taken, which fit in 64 bits; a path without such a number at its end gets a 32-bit hash of its
// text, so the same path keeps the same id.
std::int64_t fileIdOfPath(const QString& path)
{
    static const QRegularExpression lastNumber(R"([-/](\d{1,18})(\.zip)?$)");
    const QString bare = path.section('?', 0, 0);
    const auto match = lastNumber.match(bare);
    return match.hasMatch() ? match.captured(1).toLongLong() : fnv1a32(bare.toUtf8());
}

}  // namespace vl
