// The longest time for which the window would freeze while the proxy opens an enormous playlist.

#include "support/bench.h"
#include "vl_async/child_process.h"
#include "vl_netsource/stream_proxy.h"

#include <QCoreApplication>

#include <algorithm>

using namespace vl;

namespace {

constexpr int kSegments = 1'000'000;
constexpr int kRuns = 5;
constexpr auto kAfterwards = 2s;  // for what the proxy goes on doing once it has answered

void writePlaylist(const QString& path, bool ended)
{
    QByteArray text = "#EXTM3U\n#EXT-X-TARGETDURATION:4\n";
    for (int index = 0; index < kSegments; ++index)
        text += "#EXTINF:4,\ns/" + QByteArray::number(index) + ".ts\n";
    if (ended)
        text += "#EXT-X-ENDLIST\n";
    QFile file(path);
    if (!file.open(QFile::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the playlist");
}

double longestStallOfOpening(const QString& playlist, const QString& cacheFolder)
{
    StreamProxy proxy(cacheFolder);
    const QString address = proxy.serveCached(playlist, "giant").value();
    const bench::StallWatch stalls;
    const ProcessResult fetched = bench::await(
        runProcess({.program = "curl", .arguments = {"-sf", "-o", "/dev/null", address}}));
    if (!fetched.succeeded())
        qFatal("the proxy did not answer the playlist: %s", qUtf8Printable(fetched.errorText));
    const auto until = std::chrono::steady_clock::now() + kAfterwards;
    bench::runUntil([&] { return std::chrono::steady_clock::now() >= until; });
    return stalls.longestMilliseconds();
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QTemporaryDir folder;
    writePlaylist(folder.filePath("giant.m3u8"), true);
    writePlaylist(folder.filePath("live.m3u8"), false);
    Scope nginx;
    const QString server = bench::startNginx(nginx, folder);
    const QString playlist = server + "/giant.m3u8";

    // The second opening finds the segments that the first recorded, as at the next start. A
    // live playlist is relayed, not cached.
    std::vector<double> first;
    std::vector<double> again;
    std::vector<double> live;
    for (int run = 0; run < kRuns; ++run) {
        const QTemporaryDir cache;
        first.push_back(longestStallOfOpening(playlist, cache.path()));
        again.push_back(longestStallOfOpening(playlist, cache.path()));
        const QTemporaryDir liveCache;
        live.push_back(longestStallOfOpening(server + "/live.m3u8", liveCache.path()));
    }
    bench::Report report;
    for (auto [what, longest] :
         {std::pair{"first opening", first}, {"opening again", again}, {"opening as live", live}}) {
        std::ranges::sort(longest);
        report.atMost(QString("longest stall of the %1, median of %2 runs (%3 to %4 ms)")
                          .arg(what)
                          .arg(kRuns)
                          .arg(longest.front(), 0, 'f', 1)
                          .arg(longest.back(), 0, 'f', 1),
                      longest[kRuns / 2], 50, "ms");
    }
    return report.exitCode();
}
