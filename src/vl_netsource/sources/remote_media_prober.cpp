/*
 * Turns the answer to one HEAD request into a RemoteMediaProbe. A refusal by the server is still a
 * result, with its explanation in `problem`; probe() fails only for an address that is not http(s)
 * or a request that gets no answer.
 */
#include "vl_netsource/sources/remote_media_prober.h"

#include "vl_core/url.h"
#include "vl_http/http_client.h"

namespace vl {
namespace {

std::optional<QString> problemOfStatus(int status)
{
    // The statuses with advice of their own come before the general case from 400 up.
    if (status == 401 || status == 403)
        return QString(
                   "对方要求登录或授权（HTTP %1）。如果这个链接来自网盘，多半是有效期到了，需要重新获取。")
            .arg(status);
    if (status == 404)
        return "这个地址不存在了（HTTP 404），可能已经失效或被删除。";
    if (status == 429)
        return "对方限制了访问频率（HTTP 429），稍后再试。";
    if (status >= 400)
        return QString("对方返回 HTTP %1。").arg(status);
    return std::nullopt;
}

}  // namespace

Task<Result<RemoteMediaProbe>> RemoteMediaProber::probe(OnlineSource source) const
{
    if (!isHttpUrl(source.text))
        co_return Err(NetworkFailure("地址无法解析"));
    const auto head = co_await client_.head(source.text);
    if (!head)
        co_return Err(head.error());

    RemoteMediaProbe probe{head->finalUri, head->statusCode,
                           head->contentType().value_or(QString()).toLower(),
                           problemOfStatus(head->statusCode)};
    // An error page is often text/html too, and would otherwise be reported as a web page instead
    // of as the refusal it is.
    if (probe.problem)
        co_return probe;
    if (probe.isWebPage())
        probe.problem =
            "这是一个网页（text/html），不是视频文件。如果视频嵌在页面里，需要从页面里取到 .mp4 / .m3u8 的真实地址。";
    else if (source.kind == OnlineSourceKind::DirectMedia && !head->acceptsRanges()
             && probe.status != 206)
        probe.problem = "这个地址不支持分段请求，可能拖不动进度条。";
    co_return probe;
}

}  // namespace vl
