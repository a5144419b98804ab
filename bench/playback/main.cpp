#include "subject.h"
#include "support/bench.h"
#include "support/desktop.h"
#include "vl_async/waiting.h"
#include "vl_core/endpoints.h"
#include "vl_platform/files.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTime>

#include <unistd.h>

namespace vl::bench {
namespace {

constexpr int kRuns = 3;
constexpr int kUsualCues = 5'000;
constexpr int kManyCues = 50'000;
constexpr Duration kSettling = 2s;
constexpr Duration kMeasured = 10s;
constexpr Duration kFirstOpening = 40s;

// A running player that says when it shows its first picture.
class Player {
public:
    Player(const QString& program, const QStringList& arguments)
    {
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(program, arguments);
    }

    ~Player()
    {
        process_.kill();
        process_.waitForFinished();
    }

    // What follows `word` on the next line that starts with it.
    QString awaitLine(const QByteArray& word)
    {
        while (process_.canReadLine() || process_.waitForReadyRead(120'000)) {
            if (const QByteArray line = process_.readLine(); line.startsWith(word))
                return line.mid(word.size()).trimmed();
        }
        qFatal("%s never said \"%s\"", qUtf8Printable(process_.program()), word.constData());
    }

    // With that of its finished children.
    double cpuSeconds() const
    {
        const QByteArray stat = procFile("stat");
        double ticks = 0;
        for (const QByteArray& field : stat.mid(stat.lastIndexOf(')')).split(' ').mid(12, 4))
            ticks += field.toDouble();
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    // Plays on until what is done once for a film (its previews, the search for burnt-in subtitles)
    // has had its time.
    void outlastFirstOpening()
    {
        awaitLine("frame");
        await(sleep(kFirstOpening));
    }

    double peakMegabytes() const { return megabytesOf("VmHWM:", process_.processId()); }

private:
    QByteArray procFile(const QString& name) const
    {
        return readFile(QString("/proc/%1/%2").arg(process_.processId()).arg(name)).value();
    }

    QProcess process_;
};

struct Cost {
    double launchMilliseconds = std::numeric_limits<double>::infinity();
    double cpuPercent = launchMilliseconds;
    double megabytes = launchMilliseconds;

    // Plays once more, and keeps the best of each figure.
    void measure(const QString& program, const QStringList& arguments)
    {
        QElapsedTimer clock;
        clock.start();
        Player player(program, arguments);
        player.awaitLine("frame");
        launchMilliseconds = std::min<double>(launchMilliseconds, clock.elapsed());

        await(sleep(kSettling));
        const double before = player.cpuSeconds();
        await(sleep(kMeasured));
        cpuPercent =
            std::min(cpuPercent, 100 * (player.cpuSeconds() - before) / toSeconds(kMeasured));
        megabytes = std::min(megabytes, player.peakMegabytes());
    }
};

QByteArray transcriptOf(int cueCount)
{
    const auto clock = [](int milliseconds) {
        return QString("%1:").arg(milliseconds / 3'600'000, 2, 10, QChar('0'))
               + QTime(0, 0).addMSecs(milliseconds).toString("mm:ss,zzz");
    };
    QString text;
    for (int cue = 0; cue < cueCount; ++cue) {
        text += QString("%1\n%2 --> %3\nWe were waiting for train number %1 all night.\n"
                        "我们整夜都在等第%1班火车。\n\n")
                    .arg(QString::number(cue + 1), clock(cue * 2000), clock(cue * 2000 + 1800));
    }
    return text.toUtf8();
}

// Makes copies of one film, each of which the application meets for the first time.
class Films {
public:
    explicit Films(QString folder) : folder_(std::move(folder))
    {
        runTool("ffmpeg", {"-f", "lavfi", "-i", "testsrc2=s=1280x720:r=30:d=10", "-f", "lavfi",
                           "-i", "sine=r=48000:d=10", "-c:v", "libx264", "-preset", "veryfast",
                           "-g", "60", "-c:a", "aac", clip()});
    }

    QString withCues(int cueCount)
    {
        const QString base = QString("%1/film-%2").arg(folder_).arg(++count_);
        runTool("ffmpeg", {"-stream_loop", "17", "-i", clip(), "-c", "copy", "-metadata",
                           "title=" + base, base + ".mkv"});
        if (!writeFileAtomically(base + ".srt", transcriptOf(cueCount)))
            qFatal("cannot write the transcript");
        return base + ".mkv";
    }

private:
    QString clip() const { return folder_ + "/clip.mkv"; }

    QString folder_;
    int count_ = 0;
};

void isolateIn(const QString& home)
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("TMPDIR", QFile::encodeName(home));
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "WAYLAND_DISPLAY"})
        qunsetenv(variable);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("VL_AUDIO_OUTPUT", "null");
    qputenv(endpoints::kWordAudio.variable, "http://127.0.0.1:1");
}

int compareWithMpv()
{
    const QTemporaryDir home;
    isolateIn(home.path());
    const test::Desktop desktop;
    Films films(home.path());
    const QString self = QCoreApplication::applicationFilePath();

    // This first start also unpacks the dictionaries.
    const QString size = Player(self, {kPlayOption, films.withCues(1)}).awaitLine("frame");

    const QString known = films.withCues(kUsualCues);
    Player(self, {kPlayOption, known}).outlastFirstOpening();

    Cost ours;
    Cost oursAgain;
    Cost oursWithManyCues;
    Cost mpv;
    double stall = std::numeric_limits<double>::infinity();
    for (int run = 0; run < kRuns; ++run) {
        const QString film = films.withCues(kUsualCues);
        mpv.measure("mpv", {"--no-config", "--vo=x11", "--ao=null", "--quiet", "--geometry=" + size,
                            "--term-playing-msg=frame", film});
        ours.measure(self, {kPlayOption, film});
        oursAgain.measure(self, {kPlayOption, known});
        oursWithManyCues.measure(self, {kPlayOption, films.withCues(kManyCues)});
        Player stressed(self, {kStressOption, films.withCues(kUsualCues)});
        stall = std::min(stall, stressed.awaitLine("stall").toDouble());
    }

    Report report;
    report.ratioAtMost({"CPU at " + size, "%", ours.cpuPercent, "mpv", mpv.cpuPercent}, 1.5);
    report.ratioAtMost(
        {"launch to first frame", "ms", ours.launchMilliseconds, "mpv", mpv.launchMilliseconds},
        1.5);
    report.ratioAtMost({"peak memory", "MB", ours.megabytes, "mpv", mpv.megabytes}, 2);
    report.ratioAtMost(
        {"CPU for a film opened before", "%", oursAgain.cpuPercent, "mpv", mpv.cpuPercent}, 1.5);
    report.ratioAtMost(
        {"peak memory for a film opened before", "MB", oursAgain.megabytes, "mpv", mpv.megabytes},
        2);
    report.atMost("longest stall while playing, seeking and scrolling", stall, 50, "ms");
    report.ratioAtMost(
        {"CPU with 50,000 cues", "%", oursWithManyCues.cpuPercent, "with 5,000", ours.cpuPercent},
        1.1);
    return report.exitCode();
}

}  // namespace
}  // namespace vl::bench

int main(int argc, char** argv)
{
    if (argc > 1)
        return vl::bench::runSubject(argc, argv);
    const QCoreApplication application(argc, argv);
    return vl::bench::compareWithMpv();
}
