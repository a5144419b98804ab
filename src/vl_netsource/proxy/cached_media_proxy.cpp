/*
 * Registers titles under random tokens and passes each request that carries a known token to the
 * playlist, segment or file responder. Registrations with the same key share one TitleDownload,
 * which holds the running responses, transfers and rewriting that isBusy() reads and abort()
 * cancels. Targets and downloads live in std::map nodes, which do not move on insertion, so the
 * pointers held by targetsByKey_ and by running coroutines stay valid as titles are added.
 */
#include "vl_netsource/proxy/cached_media_proxy.h"

#include <QRandomGenerator>

namespace vl {
namespace {

constexpr int kTokenLength = 20;

// "17.ts" is 17.
std::optional<int> numberOf(const QString& pathSegment)
{
    bool ok = false;
    const int number = pathSegment.section('.', 0, 0).toInt(&ok);
    // A path part that is absent arrives as an empty string, which toInt() refuses, so route() can
    // test the number instead of the path's length.
    return ok && number >= 0 ? std::optional(number) : std::nullopt;
}

}  // namespace

QString randomToken(int length)
{
    static const QString kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    while (token.size() < length)
        token += kAlphabet[QRandomGenerator::system()->bounded(kAlphabet.size())];
    return token;
}

CachedMediaProxy::CachedMediaProxy(const QString& directory, std::int64_t capacity)
    : store_(directory, capacity)
{}

CachedMediaProxy::~CachedMediaProxy()
{
    // The key is already in the map, so the lookup inside abort() adds nothing while this loop
    // walks it. Rewriting is cancelled separately because abort() leaves it running.
    for (auto& [key, download] : downloads_) {
        abort(key);
        download.rewriting.cancel();
    }
}

QString CachedMediaProxy::registerTarget(CachedMediaTarget target)
{
    // The token is copied out first, because the target is moved into the map before the token is
    // used again.
    const QString token = target.token = randomToken(kTokenLength);
    target.download = &downloads_[target.key];
    CachedMediaTarget& kept = targetsByToken_.emplace(token, std::move(target)).first->second;
    // A later registration of the same key takes over here, while the older token still finds its
    // own target.
    targetsByKey_[kept.key] = &kept;
    return token;
}

Task<> CachedMediaProxy::handle(HttpExchange* exchange, QStringList path)
{
    const auto found = targetsByToken_.find(path.value(1));
    if (found == targetsByToken_.end())
        co_return respondNotFound(*exchange);
    TitleDownload& download = *found->second.download;
    download.lastRequest = std::chrono::steady_clock::now();
    // The response runs in a scope of its own so that abort() can cancel it from outside. The
    // guard is declared after the scope and therefore runs first, taking the pointer out of the
    // set before the scope is gone.
    Scope response;
    download.responses.insert(&response);
    const auto forget = qScopeGuard([&] { download.responses.erase(&response); });
    co_await response.start(route(exchange, &found->second, path));
}

Task<> CachedMediaProxy::route(HttpExchange* exchange, CachedMediaTarget* target, QStringList path)
{
    const QString kind = path.value(2);
    const auto number = numberOf(path.value(3));
    const auto index = numberOf(path.value(4));
    // handle() has found a token at path[1], so path[0] exists.
    if (path[0] == "f")
        co_await files_.respond(exchange, target);
    else if (kind == "m.m3u8")
        co_await playlists_.respondMaster(exchange, target);
    else if (kind == "v" && number)
        co_await playlists_.respondVariant(exchange, target, *number);
    else if (kind == "s" && number && index)
        co_await segments_.respondSegment(exchange, target, *number, *index);
    else if (kind == "x" && number)
        co_await segments_.respondAux(exchange, target, *number);
    else
        respondNotFound(*exchange);
}

bool CachedMediaProxy::isBusy(const QString& key) const
{
    const auto found = downloads_.find(key);
    if (found == downloads_.end())
        return false;
    const TitleDownload& download = found->second;
    return fills_.holds(key) || download.isPlaying() || !download.responses.empty()
           || download.rewriting.isRunning();
}

void CachedMediaProxy::abort(const QString& key)
{
    TitleDownload& download = downloads_[key];
    for (Scope* response : download.responses)
        response->cancel();
    download.transferring.cancel();
    download.lastRequest = {};
}

Future<int> CachedMediaProxy::stripLocalAssembledAds(const QString& key)
{
    // Running it in the title's rewriting scope makes isBusy() true until it ends.
    return downloads_[key].rewriting.run(adCutter_.stripLocal(key));
}

Future<Result<int>> CachedMediaProxy::stripAssembledAds(const QString& key, const QString& uri,
                                                        Upstream upstream)
{
    return downloads_[key].rewriting.run(adCutter_.strip(key, uri, std::move(upstream)));
}

}  // namespace vl
