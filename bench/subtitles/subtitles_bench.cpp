#include "support/bench.h"
#include "vl_platform/files.h"
#include "vl_subtitle_core/embedded_subtitle.h"
#include "vl_subtitle_core/srt_serializer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <malloc.h>

using namespace vl;
using namespace vl::bench;

namespace {

constexpr int kRuns = 5;

QString writeSrt(const QTemporaryDir& folder, int count)
{
    std::vector<Cue> cues;
    for (int i = 0; i < count; ++i) {
        cues.push_back(
            {.start = i * 2s,
             .end = i * 2s + 1500ms,
             .plainText = QString("This is line <i>%1</i> of the film,\n这是第 %1 句。").arg(i)});
    }
    const QString path = folder.filePath(QString("%1.srt").arg(count));
    if (!writeFileAtomically(path, serializeSrt(cues).toUtf8()))
        qFatal("cannot write the subtitles");
    return path;
}

double secondsToParse(const QString& path)
{
    const auto parse = [&] {
        const QString text = QString::fromUtf8(readFile(path).value());
        SubtitleParser::forSource(text).parse(text, "track").value();
    };
    double fastest = std::numeric_limits<double>::infinity();
    for (int run = 0; run < kRuns; ++run) {
        malloc_trim(0);  // or only a small file would find its memory ready from the last run
        fastest = std::min(fastest, secondsOf(parse));
    }
    return fastest;
}

void measureParsing(const QTemporaryDir& folder, Report& report)
{
    const QString srt = writeSrt(folder, 50'000);
    const double ours = secondsToParse(srt);
    const QStringList arguments{"-v",   "error", "-i", srt,    "-map", "0",
                                "-c:s", "text",  "-f", "null", "-"};
    const double theirs = secondsOf([&] { runTool("ffmpeg", arguments); }, kRuns);
    report.ratioAtMost({"parse 50,000 cues", "s", ours, "ffmpeg", theirs}, 0.5);
    const double larger = secondsToParse(writeSrt(folder, 200'000));
    report.ratioAtMost({"parse 200,000 cues", "s", larger, "four times 50,000", 4 * ours}, 1.5);
}

void measureExtraction(const QTemporaryDir& folder, Report& report)
{
    // Uncompressed frames of 14 kB, as many as 50 minutes have: a little over 1 GB.
    const QString film = folder.filePath("film.mkv");
    runTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "color=s=128x76:r=25:d=3000", "-i",
                       writeSrt(folder, 1500), "-c:v", "rawvideo", "-c:s", "srt", film});

    const AddedMemory memory;
    const auto extract = [&] {
        MediaFileByteSource source(film);
        EmbeddedSubtitleExtractor::forPath(film)->extract(source, 2, {}, "track").value().value();
    };
    const double ours = secondsOf(extract, kRuns);
    report.atMost("memory added by the extraction", memory.peak(), 50, "MB");
    const QStringList arguments{film, "tracks", "1:" + folder.filePath("out.srt")};
    const double theirs = secondsOf([&] { runTool("mkvextract", arguments); }, kRuns);
    report.ratioAtMost({"extract a track from 1 GB", "s", ours, "mkvextract", theirs}, 1);
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QTemporaryDir folder;
    Report report;
    measureExtraction(folder, report);
    measureParsing(folder, report);
    return report.exitCode();
}
