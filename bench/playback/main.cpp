// The release program against mpv, both watched from outside as whole processes on one desktop:
// the first painted frame is read off the screen, memory and CPU off /proc for the process and its
// children. The pairs run by turns, and every figure is the median of the runs with their spread.
// Named groups of measures (launch, cues, stalls) run alone: `bench_playback cues`.

#include "process_tree.h"
#include "screen.h"
#include "subject.h"
#include "support/bench.h"
#include "support/desktop.h"
#include "vl_async/worker.h"
#include "vl_core/endpoints.h"
#include "vl_platform/files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>

#include <csignal>
#include <string_view>

namespace vl::bench {
namespace {

using std::chrono::steady_clock;

constexpr int kFewCues = 90;
constexpr int kUsualCues = 5'000;
constexpr int kManyCues = 50'000;
constexpr int kVeryManyCues = 500'000;
constexpr Duration kSettling = 2s;
constexpr Duration kMeasured = 10s;
constexpr Duration kOpening = 3s;
constexpr Duration kFirstOpening = 40s;  // the previews and the search for burnt-in subtitles
constexpr Duration kPatience = 120s;
constexpr Duration kClosing = 20s;

double millisecondsSince(steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(steady_clock::now() - start).count();
}

// A player started for measurement, which has painted its first frame once constructed.
class Launch {
public:
    Launch(Screen& screen, const QString& program, const QStringList& arguments) : screen_(screen)
    {
        screen_.windowMapped();
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        start_ = steady_clock::now();
        process_.start(program, arguments);
        if (!process_.waitForStarted())
            qFatal("cannot start %s", qUtf8Printable(program));
        while ((marker_ = screen_.marker()).isEmpty()) {
            if (mappedMilliseconds_ < 0 && screen_.windowMapped())
                mappedMilliseconds_ = millisecondsSince(start_);
            sample();
            if (process_.state() != QProcess::Running || millisecondsSince(start_) > 120'000)
                qFatal("%s showed no frame", qUtf8Printable(program));
            QThread::msleep(2);
        }
        frameMilliseconds_ = millisecondsSince(start_);
    }

    // Closes its window as a learner does, so that what it still had to do (storing a long
    // transcript) is done before the next launch rather than left to it; what has not ended after
    // a while is killed.
    ~Launch()
    {
        screen_.closeWindowsOf(pid_t(process_.processId()));
        process_.waitForFinished(int(wholeMilliseconds(kClosing)));
        const TreeFigures tree = figuresOfTree(pid_t(process_.processId()));
        for (const pid_t child : tree.descendants)
            ::kill(child, SIGKILL);
        process_.kill();
        process_.waitForFinished();
        const auto start = steady_clock::now();
        while (!screen_.marker().isEmpty() && millisecondsSince(start) < 10'000)
            QThread::msleep(10);
    }

    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // Lets it play on for that long, watching its memory.
    void hold(Duration duration)
    {
        const auto end = steady_clock::now() + duration;
        while (steady_clock::now() < end) {
            sample();
            QThread::msleep(20);
        }
    }

    double frameMilliseconds() const { return frameMilliseconds_; }
    double mappedMilliseconds() const { return mappedMilliseconds_; }
    QRect marker() const { return marker_; }
    TreeFigures figures() const { return figuresOfTree(pid_t(process_.processId())); }

    // Of the process and its children together, at the fullest moment seen.
    double peakMegabytes() const
    {
        return std::max(peak_, megabytesOf("VmHWM:", process_.processId()));
    }

private:
    void sample() { peak_ = std::max(peak_, figures().megabytes); }

    Screen& screen_;
    QProcess process_;
    steady_clock::time_point start_;
    QRect marker_;
    double frameMilliseconds_ = 0;
    double mappedMilliseconds_ = -1;
    double peak_ = 0;
};

QByteArray transcriptOf(int cueCount)
{
    const auto clock = [](int milliseconds) {
        return QString("%1:").arg(milliseconds / 3'600'000, 2, 10, QChar('0'))
               + QTime(0, 0).addMSecs(milliseconds % 3'600'000).toString("mm:ss,zzz");
    };
    QByteArray text;
    for (int cue = 0; cue < cueCount; ++cue) {
        // Spread over the film's three minutes and beyond, as a long transcript is.
        const int start = cue * 2000;
        text += QString("%1\n%2 --> %3\nWe were waiting for train number %1 all night.\n"
                        "我们整夜都在等第%1班火车。\n\n")
                    .arg(QString::number(cue + 1), clock(start), clock(start + 1800))
                    .toUtf8();
    }
    return text;
}

// Makes copies of one film, each of which the application meets for the first time.
class Films {
public:
    explicit Films(QString folder) : folder_(std::move(folder))
    {
        runTool("ffmpeg", {"-f", "lavfi", "-i", "testsrc2=s=1280x720:r=30:d=10", "-f", "lavfi",
                           "-i", "sine=r=48000:d=10", "-vf", kMarkerFilter, "-c:v", "libx264",
                           "-preset", "veryfast", "-g", "60", "-c:a", "aac", clip()});
    }

    QString withCues(int cueCount)
    {
        const QString base = QString("%1/film-%2").arg(folder_).arg(++count_);
        runTool("ffmpeg", {"-stream_loop", "17", "-i", clip(), "-c", "copy", "-metadata",
                           "title=" + base, base + ".mkv"});
        if (!transcripts_.contains(cueCount))
            transcripts_[cueCount] = transcriptOf(cueCount);
        if (!writeFileAtomically(base + ".srt", transcripts_[cueCount]))
            qFatal("cannot write the transcript");
        return base + ".mkv";
    }

private:
    QString clip() const { return folder_ + "/clip.mkv"; }

    QString folder_;
    int count_ = 0;
    std::map<int, QByteArray> transcripts_;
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
    for (const Endpoint& service :
         {endpoints::kVolcengineTranslate, endpoints::kMyMemory, endpoints::kGoogleTranslate,
          endpoints::kWordAudio, endpoints::kOpenSubtitles, endpoints::kSubdl,
          endpoints::kSubdlDownloads, endpoints::kYifySubtitles, endpoints::kFallbackTrackers,
          endpoints::kDhtRouters})
        qputenv(service.variable, "http://127.0.0.1:1");
}

// The longest stall of the harness's event loop, from its window's mapping to the end of a round
// of seeking and scrolling.
double stallOf(const QString& film)
{
    QProcess harness;
    harness.setStandardErrorFile(QProcess::nullDevice());
    harness.start(QCoreApplication::applicationFilePath(), {kStressOption, film});
    while (harness.canReadLine() || harness.waitForReadyRead(int(wholeMilliseconds(kPatience)))) {
        if (const QByteArray line = harness.readLine(); line.startsWith("stall")) {
            harness.waitForFinished();
            return line.mid(5).trimmed().toDouble();
        }
    }
    qFatal("the harness said no stall");
}

struct Figures {
    Samples launch;
    Samples mapped;
    Samples cpuPercent;
    Samples megabytes;
};

// Launches, then measures CPU and memory while it plays.
void playAndMeasure(Screen& screen, const QString& program, const QStringList& arguments,
                    Figures& figures)
{
    Launch player(screen, program, arguments);
    figures.launch.add(player.frameMilliseconds());
    figures.mapped.add(player.mappedMilliseconds());
    player.hold(kSettling);
    const TreeFigures before = player.figures();
    player.hold(kMeasured);
    const TreeFigures after = player.figures();
    const double spent =
        after.ownCpuSeconds + after.childCpuSeconds - before.ownCpuSeconds - before.childCpuSeconds;
    figures.cpuPercent.add(100 * spent / toSeconds(kMeasured));
    figures.megabytes.add(player.peakMegabytes());
}

struct Opening {
    Samples launch;
    Samples cpuSeconds;  // of our own process, to a few seconds after the first frame
};

void openAndMeasure(Screen& screen, const QString& program, const QString& film, Opening& opening)
{
    Launch player(screen, program, {film});
    opening.launch.add(player.frameMilliseconds());
    player.hold(kOpening);
    opening.cpuSeconds.add(player.figures().ownCpuSeconds);
}

// The groups of measures that a run takes; all of them unless some are named.
struct Measures {
    bool launch = true;  // launches, with CPU and memory while playing and a film's first opening
    bool cues = true;    // first frames with few and many cues
    bool stalls = true;  // the longest stall of the event loop

    static Measures named(const QStringList& names)
    {
        if (names.isEmpty())
            return {};
        const Measures chosen{.launch = names.contains("launch"),
                              .cues = names.contains("cues"),
                              .stalls = names.contains("stalls")};
        if (!chosen.launch && !chosen.cues && !chosen.stalls)
            qFatal("the measures are launch, cues and stalls");
        return chosen;
    }
};

int compareWithMpv(const Measures& measures)
{
    const QTemporaryDir home;
    isolateIn(home.path());
    const test::Desktop desktop;
    Screen screen;
    Films films(home.path());
    const QString ours = QCoreApplication::applicationDirPath() + "/vantrel_player";

    // This first start also unpacks the dictionaries; it finds the size of the picture for mpv.
    QString size;
    {
        const Launch first(screen, ours, {films.withCues(1)});
        size = QString("%1x%2").arg(2 * first.marker().width()).arg(2 * first.marker().height());
    }
    const QString known = films.withCues(kUsualCues);
    if (measures.launch)
        Launch(screen, ours, {known}).hold(kFirstOpening);

    Figures mpv;
    Figures oursKnown;
    Figures oursNew;
    Samples firstOpeningOwnCpu;
    Samples firstOpeningStripCpu;
    Samples firstOpeningMegabytes;
    std::map<int, Opening> openings;
    Samples stall;
    Samples stallWithVeryMany;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<std::function<void()>> steps;
        if (measures.launch) {
            steps.emplace_back([&] {
                playAndMeasure(screen, "mpv",
                               {"--no-config", "--vo=x11", "--ao=null", "--quiet",
                                "--geometry=" + size, films.withCues(kUsualCues)},
                               mpv);
            });
            steps.emplace_back([&] { playAndMeasure(screen, ours, {known}, oursKnown); });
            steps.emplace_back([&] {
                Launch player(screen, ours, {films.withCues(kUsualCues)});
                oursNew.launch.add(player.frameMilliseconds());
                oursNew.mapped.add(player.mappedMilliseconds());
                player.hold(kFirstOpening);
                const TreeFigures spent = player.figures();
                firstOpeningOwnCpu.add(spent.ownCpuSeconds);
                firstOpeningStripCpu.add(spent.childCpuSeconds);
                firstOpeningMegabytes.add(player.peakMegabytes());
            });
        }
        if (measures.cues) {
            steps.emplace_back([&] {
                for (const int cues : {kFewCues, kManyCues, kVeryManyCues})
                    openAndMeasure(screen, ours, films.withCues(cues), openings[cues]);
            });
        }
        if (measures.stalls) {
            steps.emplace_back([&] { stall.add(stallOf(films.withCues(kUsualCues))); });
            steps.emplace_back(
                [&] { stallWithVeryMany.add(stallOf(films.withCues(kVeryManyCues))); });
        }
        if (run % 2)
            std::ranges::reverse(steps);
        for (const auto& step : steps)
            step();
    }

    Report report;
    if (measures.launch) {
        report.ratioAtMost({"launch to the first painted frame, a film opened before", "ms",
                            oursKnown.launch, "mpv", mpv.launch},
                           1.3);
        report.ratioAtMost({"launch to the first painted frame, a new film", "ms", oursNew.launch,
                            "mpv", mpv.launch},
                           1.3);
        report.note("window mapped, ours", oursKnown.mapped, "ms");
        report.note("window mapped, mpv", mpv.mapped, "ms");
        report.ratioAtMost({"CPU at " + size, "%", oursKnown.cpuPercent, "mpv", mpv.cpuPercent},
                           1.5);
        report.ratioAtMost({"peak memory while playing, with children", "MB", oursKnown.megabytes,
                            "mpv", mpv.megabytes},
                           1.5);
        report.note("first opening of a film, CPU of our process in its first 40 s",
                    firstOpeningOwnCpu, "s");
        report.note("first opening of a film, CPU of its children (the strip runs)",
                    firstOpeningStripCpu, "s");
        report.note("first opening of a film, peak memory with children", firstOpeningMegabytes,
                    "MB");
    }
    if (measures.cues) {
        report.ratioAtMost({"first frame with 50,000 cues", "ms", openings[kManyCues].launch,
                            "with 90", openings[kFewCues].launch},
                           1.15);
        report.note("opening CPU of our process, 90 cues", openings[kFewCues].cpuSeconds, "s");
        report.note("opening CPU of our process, 50,000 cues", openings[kManyCues].cpuSeconds, "s");
        report.atMost("first frame with 500,000 cues", openings[kVeryManyCues].launch, 1500, "ms");
        report.note("opening CPU of our process, 500,000 cues", openings[kVeryManyCues].cpuSeconds,
                    "s");
    }
    if (measures.stalls) {
        report.atMost("longest stall from the window's mapping through seeking and scrolling",
                      stall, 50, "ms");
        report.atMost("the same with 500,000 cues", stallWithVeryMany, 50, "ms");
    }
    return report.exitCode();
}

}  // namespace
}  // namespace vl::bench

int main(int argc, char** argv)
{
    if (argc > 1 && argv[1] == std::string_view(vl::bench::kStressOption))
        return vl::bench::runSubject(argc, argv);
    const QCoreApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    return vl::bench::compareWithMpv(
        vl::bench::Measures::named(QCoreApplication::arguments().mid(1)));
}
