// Downloads 500 MB from one local seeder, ours against aria2c, both as whole processes by turns.

#include "support/bench.h"
#include "swarm.h"
#include "vl_async/worker.h"
#include "vl_platform/files.h"
#include "vl_torrent/torrent_playback.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using namespace vl;
using namespace vl::bench;

namespace {

// Counted in units of 1,000,000 bytes, so the film is 500,000,000 bytes.
constexpr int kMegabytes = 500;
constexpr char kDownloadOption[] = "--download";

// Fills the file with random data, one megabyte at a time, so that only one is held in memory.
void writeNoise(const QString& path)
{
    AtomicFile file(path);
    // 250,000 values of 4 bytes make exactly 1,000,000 bytes.
    std::vector<quint32> megabyte(1'000'000 / sizeof(quint32));
    for (int i = 0; i < kMegabytes; ++i) {
        QRandomGenerator::global()->generate(megabyte.begin(), megabyte.end());
        file.write(std::as_bytes(std::span(megabyte)));
    }
    if (!file.commit())
        qFatal("cannot write the film");
}

// `--download TORRENT FOLDER FILE`: ours, in this process, until FILE is complete; then prints the
// memory it added and the longest stall of its event loop.
int download(const QStringList& arguments)
{
    // Both watchers start before the torrent is opened, so that the cost of opening it counts too.
    const AddedMemory memory;
    const StallWatch stalls;
    // Held until the function returns, so that it outlives the wait below.
    const auto playback = await(TorrentPlayback::fromTorrentFile(arguments[2], arguments[3]));
    if (!playback)
        qFatal("cannot play the torrent");
    runUntil([&] { return QFile::exists(arguments[4]); });
    std::printf("%g %g\n", memory.peak(), stalls.longestMilliseconds());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    // Declared after the application, so it is destroyed before it.
    const vl::FinishWorkersAtExit workers;
    // The benchmark starts its own executable again for each of our runs; the child must branch
    // off here, before it would make a film and a seeder of its own.
    if (QCoreApplication::arguments().value(1) == kDownloadOption)
        return download(QCoreApplication::arguments());

    const QTemporaryDir folder;
    QDir().mkpath(folder.filePath("pack"));
    writeNoise(folder.filePath("pack/film.mkv"));
    const QString torrent = folder.filePath("pack.torrent");
    // Lives to the end of main, so one seeder serves the runs of both sides.
    const test::Swarm swarm({folder.filePath("pack"), torrent, "--piece-length", "1048576"});
    const QString into = folder.filePath("into");

    Samples oursSeconds, oursCpu, theirsSeconds, theirsCpu, memory, stall;
    const auto ours = [&] {
        // The child waits for exactly this path, so it must match where the download puts the
        // film: a folder named by the first 12 characters of the info hash.
        const QString film = into + '/' + swarm.infoHash().left(12) + "/film.mkv";
        const ProcessCost cost =
            costOf(QCoreApplication::applicationFilePath(), {kDownloadOption, torrent, into, film});
        oursSeconds.add(cost.seconds);
        oursCpu.add(cost.cpuSeconds);
        // The child prints its two figures on one line: "42.5 7\n" adds 42.5 to memory and 7 to
        // stall.
        const QList<QByteArray> figures = cost.output.simplified().split(' ');
        memory.add(figures.value(0).toDouble());
        stall.add(figures.value(1).toDouble());
    };
    const auto theirs = [&] {
        const ProcessCost cost =
            costOf("aria2c", {"--quiet", "--no-conf", "--seed-time=0", "--enable-dht=false",
                              "--file-allocation=none", "--dir", into, torrent});
        theirsSeconds.add(cost.seconds);
        theirsCpu.add(cost.cpuSeconds);
    };
    const auto once = [&](const std::function<void()>& side) {
        // Without this a run would find the files of the one before it and have little left to
        // download.
        QDir(into).removeRecursively();
        side();
    };
    // The returned times are dropped because they include the removal of the folder; the figures
    // come from costOf, which measures the child process alone.
    pairedSecondsOf([&] { once(ours); }, [&] { once(theirs); });

    Report report;
    report.ratioAtMost(
        {"500 MB from one seeder, wall time", "s", oursSeconds, "aria2c", theirsSeconds}, 1);
    // Up to twice the CPU time is allowed: medians of 3 s against 2 s give 1.5 and meet the
    // target.
    report.ratioAtMost({"the same, CPU", "s", oursCpu, "aria2c", theirsCpu}, 2);
    report.atMost("memory added", memory, 100, "MB");
    report.atMost("longest stall of the event loop", stall, 100, "ms");
    return report.exitCode();
}
