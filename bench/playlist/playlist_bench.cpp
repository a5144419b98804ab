// The longest time for which the window would freeze while the proxy opens an enormous playlist.

#include "support/bench.h"
#include "vl_async/child_process.h"
#include "vl_async/worker.h"
#include "vl_netsource/stream_proxy.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

using namespace vl;

namespace {

constexpr int kSegments = 1'000'000;
constexpr auto kAfterwards = 2s;       // for what the proxy goes on doing once it has answered
constexpr double kPlayerPatience = 5;  // seconds: the player's network time-out

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QFile::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qUtf8Printable(path));
}

void writePlaylist(const QString& path, bool ended, const QByteArray& segmentFolder = "s")
{
    QByteArray text = "#EXTM3U\n#EXT-X-TARGETDURATION:4\n";
    for (int index = 0; index < kSegments; ++index)
        text += "#EXTINF:4,\n" + segmentFolder + '/' + QByteArray::number(index) + ".ts\n";
    if (ended)
        text += "#EXT-X-ENDLIST\n";
    writeFile(path, text);
}

// Two qualities of the same film, each as long as the giant playlist.
void writeMaster(const QDir& folder)
{
    writePlaylist(folder.filePath("low.m3u8"), true, "low");
    writePlaylist(folder.filePath("high.m3u8"), true, "high");
    writeFile(folder.filePath("master.m3u8"),
              "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\nlow.m3u8\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=2400000,RESOLUTION=1280x720\nhigh.m3u8\n");
}

struct Fetched {
    QByteArray master;  // the body, when it is a master playlist
    double firstByteSeconds = 0;
};

// The body goes to a file, as the window should not read megabytes of it.
Fetched fetch(const QString& address, const QString& bodyFile)
{
    const ProcessResult fetched = bench::await(
        runProcess({.program = "curl",
                    .arguments = {"-sf", "-o", bodyFile, "-w", "%{time_starttransfer}", address}}));
    if (!fetched.succeeded())
        qFatal("the proxy did not answer %s: %s", qUtf8Printable(address),
               qUtf8Printable(fetched.errorText));
    QFile body(bodyFile);
    const bool isSmall = body.size() < 64 * 1024 && body.open(QFile::ReadOnly);
    const QByteArray text = isSmall ? body.readAll() : QByteArray();
    return {text.contains("#EXT-X-STREAM-INF") ? text : QByteArray(), fetched.output.toDouble()};
}

struct Opening {
    double longestStallMs = 0;
    double answerSeconds = 0;  // until the player has the whole playlist, and its variants
    // The player gives up on a request whose answer does not start within its network time-out.
    double longestWaitSeconds = 0;
};

// What the player reads: the top playlist and, for a master, every variant that it names, one
// after another.
Opening readAsPlayer(const QString& address, const QString& bodyFile)
{
    const auto asked = std::chrono::steady_clock::now();
    const Fetched top = fetch(address, bodyFile);
    Opening opening{.longestWaitSeconds = top.firstByteSeconds};
    for (const QByteArray& line : top.master.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#')) {
            const QUrl variant = QUrl(address).resolved(QUrl(QString::fromUtf8(line)));
            opening.longestWaitSeconds = std::max(
                opening.longestWaitSeconds, fetch(variant.toString(), bodyFile).firstByteSeconds);
        }
    }
    opening.answerSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    return opening;
}

Opening open(const QString& playlist, const QString& cacheFolder)
{
    StreamProxy proxy(cacheFolder);
    const QString address = proxy.serveCached(playlist, "giant").value();
    const bench::StallWatch stalls;
    Opening opening = readAsPlayer(address, QDir(cacheFolder).filePath("answer"));
    const auto until = std::chrono::steady_clock::now() + kAfterwards;
    bench::runUntil([&] { return std::chrono::steady_clock::now() >= until; });
    opening.longestStallMs = stalls.longestMilliseconds();
    return opening;
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    const QTemporaryDir folder;
    writePlaylist(folder.filePath("giant.m3u8"), true);
    writePlaylist(folder.filePath("live.m3u8"), false);
    writeMaster(QDir(folder.path()));
    const bench::Nginx nginx(folder);
    const QString& server = nginx.address();
    const QString playlist = server + "/giant.m3u8";

    // The second opening finds the segments that the first recorded, as at the next start. A
    // live playlist is relayed, not cached.
    std::vector<Opening> first;
    std::vector<Opening> again;
    std::vector<Opening> live;
    std::vector<Opening> master;
    for (int run = 0; run < bench::kRuns; ++run) {
        const QTemporaryDir cache;
        first.push_back(open(playlist, cache.path()));
        again.push_back(open(playlist, cache.path()));
        const QTemporaryDir liveCache;
        live.push_back(open(server + "/live.m3u8", liveCache.path()));
        const QTemporaryDir masterCache;
        master.push_back(open(server + "/master.m3u8", masterCache.path()));
    }
    bench::Report report;
    for (const auto& [what, openings] : {std::pair{"first opening", first},
                                         {"opening again", again},
                                         {"opening as live", live},
                                         {"opening of a master with two such variants", master}}) {
        bench::Samples stalls;
        bench::Samples answers;
        bench::Samples waits;
        for (const Opening& opening : openings) {
            stalls.add(opening.longestStallMs);
            answers.add(opening.answerSeconds);
            waits.add(opening.longestWaitSeconds);
        }
        report.atMost(QString("longest stall of the %1").arg(what), stalls, 50, "ms");
        report.atMost(QString("longest wait for the first byte of a playlist, %1").arg(what), waits,
                      kPlayerPatience, "s");
        report.note(QString("time until the player has the playlist, %1").arg(what), answers, "s");
    }
    return report.exitCode();
}
