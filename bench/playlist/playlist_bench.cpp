// The longest time for which the window would freeze while the proxy opens an enormous playlist.

#include "support/bench.h"
#include "vl_async/child_process.h"
#include "vl_async/worker.h"
#include "vl_netsource/stream_proxy.h"

#include <QCoreApplication>

using namespace vl;

namespace {

constexpr int kSegments = 1'000'000;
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

struct Opening {
    double longestStallMs = 0;
    double answerSeconds = 0;  // until the player has the whole playlist
};

Opening open(const QString& playlist, const QString& cacheFolder)
{
    StreamProxy proxy(cacheFolder);
    const QString address = proxy.serveCached(playlist, "giant").value();
    const bench::StallWatch stalls;
    const auto asked = std::chrono::steady_clock::now();
    const ProcessResult fetched = bench::await(
        runProcess({.program = "curl", .arguments = {"-sf", "-o", "/dev/null", address}}));
    if (!fetched.succeeded())
        qFatal("the proxy did not answer the playlist: %s", qUtf8Printable(fetched.errorText));
    const std::chrono::duration<double> answered = std::chrono::steady_clock::now() - asked;
    const auto until = std::chrono::steady_clock::now() + kAfterwards;
    bench::runUntil([&] { return std::chrono::steady_clock::now() >= until; });
    return {stalls.longestMilliseconds(), answered.count()};
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    const QTemporaryDir folder;
    writePlaylist(folder.filePath("giant.m3u8"), true);
    writePlaylist(folder.filePath("live.m3u8"), false);
    Scope nginx;
    const QString server = bench::startNginx(nginx, folder);
    const QString playlist = server + "/giant.m3u8";

    // The second opening finds the segments that the first recorded, as at the next start. A
    // live playlist is relayed, not cached.
    std::vector<Opening> first;
    std::vector<Opening> again;
    std::vector<Opening> live;
    for (int run = 0; run < bench::kRuns; ++run) {
        const QTemporaryDir cache;
        first.push_back(open(playlist, cache.path()));
        again.push_back(open(playlist, cache.path()));
        const QTemporaryDir liveCache;
        live.push_back(open(server + "/live.m3u8", liveCache.path()));
    }
    bench::Report report;
    for (const auto& [what, openings] :
         {std::pair{"first opening", first}, {"opening again", again}, {"opening as live", live}}) {
        bench::Samples stalls;
        bench::Samples answers;
        for (const Opening& opening : openings) {
            stalls.add(opening.longestStallMs);
            answers.add(opening.answerSeconds);
        }
        report.atMost(QString("longest stall of the %1").arg(what), stalls, 50, "ms");
        report.note(QString("time until the player has the playlist, %1").arg(what), answers, "s");
    }
    return report.exitCode();
}
