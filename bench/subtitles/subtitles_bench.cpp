// Parsing and extracting subtitles, ours against ffmpeg and mkvextract: both sides whole processes,
// run by turns.

#include "support/bench.h"
#include "vl_async/worker.h"
#include "vl_platform/files.h"
#include "vl_subtitle_core/embedded_subtitle.h"
#include "vl_subtitle_core/srt_serializer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>

using namespace vl;
using namespace vl::bench;

namespace {

constexpr char kParseOption[] = "--parse";
constexpr char kExtractOption[] = "--extract";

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

// `--parse FILE`: reads and parses it, in this process.
int parse(const QString& path)
{
    const QString text = QString::fromUtf8(readFile(path).value());
    SubtitleParser::forSource(text).parse(text, "track").value();
    return 0;
}

// `--extract FILM`: extracts its subtitle track, in this process, and prints the memory it added.
int extract(const QString& film)
{
    const AddedMemory memory;
    MediaFileByteSource source(film);
    EmbeddedSubtitleExtractor::forPath(film)->extract(source, 2, {}, "track").value().value();
    std::printf("%g\n", memory.peak());
    return 0;
}

// Times both sides, by turns.
std::pair<Samples, Samples> compare(const QStringList& ours, const QString& program,
                                    const QStringList& theirs)
{
    const QString self = QCoreApplication::applicationFilePath();
    return pairedSecondsOf([&] { costOf(self, ours); }, [&] { costOf(program, theirs); });
}

void measureParsing(const QTemporaryDir& folder, Report& report)
{
    const QString srt = writeSrt(folder, 50'000);
    const auto [ours, theirs] =
        compare({kParseOption, srt}, "ffmpeg",
                {"-v", "error", "-i", srt, "-map", "0", "-c:s", "text", "-f", "null", "-"});
    report.ratioAtMost({"parse 50,000 cues", "s", ours, "ffmpeg", theirs}, 0.5);

    // How it grows is a matter of our own code alone, timed in this process.
    const auto inProcess = [](const QString& path) {
        return [path] {
            malloc_trim(0);  // or only a small file would find its memory ready from the last run
            parse(path);
        };
    };
    const auto [small, large] =
        pairedSecondsOf(inProcess(srt), inProcess(writeSrt(folder, 200'000)));
    report.ratioAtMost(
        {"parse 200,000 cues, a quarter of it", "s", large.scaled(0.25), "50,000", small}, 1.5);
}

void measureExtraction(const QTemporaryDir& folder, Report& report)
{
    // Uncompressed frames of 14 kB, as many as 50 minutes have: a little over 1 GB.
    const QString film = folder.filePath("film.mkv");
    runTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "color=s=128x76:r=25:d=3000", "-i",
                       writeSrt(folder, 1500), "-c:v", "rawvideo", "-c:s", "srt", film});

    Samples memory;
    const auto [ours, theirs] = pairedSecondsOf(
        [&] {
            memory.add(costOf(QCoreApplication::applicationFilePath(), {kExtractOption, film})
                           .output.trimmed()
                           .toDouble());
        },
        [&] { costOf("mkvextract", {film, "tracks", "1:" + folder.filePath("out.srt")}); });
    report.atMost("memory added by the extraction", memory, 50, "MB");
    report.ratioAtMost({"extract a track from 1 GB", "s", ours, "mkvextract", theirs}, 1);
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == kParseOption)
        return parse(arguments.value(2));
    if (arguments.value(1) == kExtractOption)
        return extract(arguments.value(2));

    const QTemporaryDir folder;
    Report report;
    measureExtraction(folder, report);
    measureParsing(folder, report);
    return report.exitCode();
}
