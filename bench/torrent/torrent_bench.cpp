#include "support/bench.h"
#include "swarm.h"
#include "vl_platform/files.h"
#include "vl_torrent/torrent_playback.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace vl;
using namespace vl::bench;

namespace {

constexpr int kMegabytes = 500;

void writeNoise(const QString& path)
{
    AtomicFile file(path);
    std::vector<quint32> megabyte(1'000'000 / sizeof(quint32));
    for (int i = 0; i < kMegabytes; ++i) {
        QRandomGenerator::global()->generate(megabyte.begin(), megabyte.end());
        file.write(std::as_bytes(std::span(megabyte)));
    }
    if (!file.commit())
        qFatal("cannot write the film");
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QTemporaryDir folder;
    QDir().mkpath(folder.filePath("pack"));
    writeNoise(folder.filePath("pack/film.mkv"));
    const QString torrent = folder.filePath("pack.torrent");
    const test::Swarm swarm({folder.filePath("pack"), torrent, "--piece-length", "1048576"});

    const AddedMemory memory;
    const StallWatch stalls;
    const double ours = secondsOf([&] {
        const auto playback =
            await(TorrentPlayback::fromTorrentFile(torrent, folder.path())).value();
        const QString film = folder.filePath(swarm.infoHash().left(12) + "/film.mkv");
        runUntil([&] { return QFile::exists(film); });
    });
    Report report;
    report.atMost("memory added", memory.peak(), 100, "MB");
    report.atMost("longest stall of the event loop", stalls.longestMilliseconds(), 100, "ms");

    const double theirs = secondsOf([&] {
        runTool("aria2c", {"--quiet", "--no-conf", "--seed-time=0", "--enable-dht=false",
                           "--file-allocation=none", "--dir", folder.filePath("aria2"), torrent});
    });
    report.ratioAtLeast(
        {"500 MB from one seeder", "MB/s", kMegabytes / ours, "aria2", kMegabytes / theirs}, 0.5);
    return report.exitCode();
}
