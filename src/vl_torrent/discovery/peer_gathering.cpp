#include "vl_torrent/discovery/peer_gathering.h"

#include "vl_async/waiting.h"

namespace vl {
namespace {

constexpr Duration kDeadline = 22s;
constexpr Duration kGraceForSlowerSources = 500ms;
constexpr int kPasses = 2;
constexpr std::size_t kEnoughPeers = 16;

// The size is not known yet, and with nothing left a tracker would take us for a seeder.
constexpr std::int64_t kBytesLeft = 1;

using PeerSource = Task<std::vector<PeerAddress>>;

Task<> runPass(std::vector<PeerSource> sources, PeerSet* found)
{
    const Promise<> ended;
    std::size_t running = sources.size();
    Scope scope;
    for (PeerSource& source : sources) {
        scope.spawn([&]() -> Task<> {
            found->add(co_await source);
            if (--running > 0 && found->isEmpty())
                co_return;
            if (running > 0 && found->addresses().size() < kEnoughPeers)
                co_await sleep(kGraceForSlowerSources);
            ended.resolve();
        });
    }
    co_await ended.future();
}

}  // namespace

Task<std::vector<PeerAddress>> gatherPeers(DhtClient dht, QByteArray infoHash,
                                           TrackerClient trackerClient, QStringList trackers)
{
    PeerSet found;
    const auto runPasses = [&]() -> Task<> {
        for (int pass = 0; pass < kPasses && found.isEmpty(); ++pass) {
            std::vector<PeerSource> sources =
                trackerClient.announceAll(trackers, infoHash, kBytesLeft);
            sources.push_back(dht.findPeers(infoHash));
            co_await runPass(std::move(sources), &found);
        }
    };
    co_await withTimeout(runPasses(), kDeadline);
    co_return found.addresses();
}

}  // namespace vl
