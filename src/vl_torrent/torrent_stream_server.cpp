/*
 * Streams the main file of a torrent over loopback HTTP, in step with its download. url() builds
 * an address around a random token, and handle answers only requests that carry it. For each step
 * of the requested range, handle first awaits the waiter, then reads the store, then writes to the
 * exchange, so no bytes are read before they are reported as stored.
 */
#include "vl_torrent/torrent_stream_server.h"

#include "vl_core/bytes.h"
#include "vl_core/random.h"
#include "vl_core/url.h"

namespace vl {
namespace {

constexpr int kNotFound = 404;
constexpr int kTokenBytes = 8;
constexpr std::int64_t kStepBytes = 64 * kKiB;
// Appended by backgroundReadingAddress and compared in handle, which matches the whole query:
// "background&x=1" would count as the player.
constexpr auto kBackgroundQuery = "background";

QString contentTypeOf(const TorrentFile& file)
{
    static const QHash<QString, QString> kTypes{
        {"mp4", "video/mp4"},       {"m4v", "video/mp4"},      {"mkv", "video/x-matroska"},
        {"ts", "video/mp2t"},       {"m2ts", "video/mp2t"},    {"webm", "video/webm"},
        {"avi", "video/x-msvideo"}, {"mov", "video/quicktime"}};
    return kTypes.value(file.extension(), "application/octet-stream");
}

}  // namespace

// The handler captures `this`, so the object must stay at one address. server_ is the last member
// and thus destroyed first, while the token and the waiter that its handlers use still exist.
TorrentStreamServer::TorrentStreamServer(PieceStore& store, RangeWaiter waiter)
    : store_(store),
      waiter_(std::move(waiter)),
      token_(randomBytes(kTokenBytes).toHex()),
      server_([this](HttpExchange* exchange) { return handle(exchange); })
{}

Result<std::unique_ptr<TorrentStreamServer>> TorrentStreamServer::start(PieceStore& store,
                                                                        RangeWaiter waiter)
{
    std::unique_ptr<TorrentStreamServer> started(new TorrentStreamServer(store, std::move(waiter)));
    if (const auto listening = started->server_.listen(); !listening)
        return Err(listening.error());
    return started;
}

QString TorrentStreamServer::url() const
{
    return server_.baseUri() + "/t/" + token_ + '/' + percentEncode(store_.mainFile().name());
}

Task<> TorrentStreamServer::handle(HttpExchange* exchange)
{
    const QStringList path = exchange->request().pathSegments();
    // The address has the form /t/token/name. The name is not compared, only its presence is
    // required.
    if (path.size() < 3 || path[0] != u"t" || path[1] != token_)
        co_return exchange->respond(kNotFound);

    const TorrentFile& file = store_.mainFile();
    const bool background = exchange->request().target.section('?', 1) == kBackgroundQuery;
    auto rest = exchange->startRanged(file.length, contentTypeOf(file)).value_or(ByteRange());
    while (rest.size() > 0) {
        // With 150 KiB left, the steps are 64, 64 and 22 KiB.
        const std::int64_t step = std::min(kStepBytes, rest.size());
        if (!co_await waiter_(rest.first, step, background))
            co_return;
        const QByteArray bytes = co_await store_.readFileRange(rest.first, step);
        // An empty read would not move `rest` forward, and the loop would never end.
        if (bytes.isEmpty())
            co_return;
        co_await exchange->write(bytes);
        // Advances by what was read, not by `step`, so after a short read the next step begins at
        // the first unsent byte.
        rest.first += bytes.size();
    }
}

QString backgroundReadingAddress(const QString& address)
{
    // An address that already has a query stays as it is, so a second call changes nothing.
    const bool isTorrentFile =
        isLoopbackUrl(address) && pathOf(address).startsWith("/t/") && !address.contains(u'?');
    return isTorrentFile ? address + '?' + kBackgroundQuery : address;
}

}  // namespace vl
