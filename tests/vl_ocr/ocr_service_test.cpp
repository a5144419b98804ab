#include "readings.h"
#include "support/media.h"
#include "support/pgs.h"
#include "support/test.h"
#include "vl_core/edit_distance.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_ocr/cue_recognition.h"
#include "vl_ocr/ocr_subtitle_service.h"
#include "vl_ocr/sample_memory.h"
#include "vl_platform/folders.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <sched.h>

namespace vl::test {
namespace {

using testing::ElementsAre;

// Reading a whole film is the longest wait of these tests: one of 16 s with brief lines, each
// looked for again between two samples, took over a minute under the sanitizers beside the rest of
// the suite.
constexpr Duration kReadingPatience = kToolPatience;

// The one style of the scripts that these films burn in, 640x360, white with a black outline
// unless told otherwise.
struct AssStyle {
    QString face = "DejaVu Sans";
    int size = 24;
    double outline = 1.5;
    QString colour = "&H00FFFFFF";
};

// A script of `events`, each a line of `dialogue`, in `style`.
QByteArray assOf(const AssStyle& style, const QStringList& events)
{
    return QString("[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n"
                   "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, "
                   "BorderStyle, Outline, Shadow, Alignment, MarginV\n"
                   "Style: Default,%1,%2,%3,&H00000000,1,%4,0,2,14\n\n"
                   "[Events]\nFormat: Layer, Start, End, Style, Text\n")
               .arg(style.face)
               .arg(style.size)
               .arg(style.colour)
               .arg(style.outline)
               .toUtf8()
           + events.join("").toUtf8();
}

// An event of the script's style from `start` to `end`, of less than a minute.
QString dialogue(Duration start, Duration end, const QString& text)
{
    return QString("Dialogue: 0,0:00:%1,0:00:%2,Default,%3\n")
        .arg(toSeconds(start), 5, 'f', 2, QChar('0'))
        .arg(toSeconds(end), 5, 'f', 2, QChar('0'))
        .arg(text);
}

class OcrService : public testing::Test {
protected:
    // What the service reads of a plain 640x360 film of `seconds` with `ass` burnt in.
    RecognizedSubtitle readBurnt(const QByteArray& ass, int seconds)
    {
        const QString burn = "subtitles=" + folder.write("film.ass", ass);
        const OcrMedia film{
            makeVideo(folder, "film.mp4",
                      {.seconds = seconds, .size = {640, 360}, .outputOptions = {"-vf", burn}}),
            std::chrono::seconds(seconds)};
        return must(await(service.recognizeHardSubtitle({.media = film}), kReadingPatience));
    }

    TempFolder folder;
    OcrSubtitleService service;
};

TEST_F(OcrService, ReadsAWholeFilmIntoTimedCues)
{
    // The seventh line starts where the second batch of frames does.
    const OcrMedia film{makeSubtitledVideo(folder, "film.mp4", kDialogue.first(7)), 42s};
    std::vector<double> progress;
    const auto note = [&](const OcrJobProgress& now) { progress.push_back(*now.fraction()); };
    const auto read = must(await(service.recognizeHardSubtitle({.media = film, .onProgress = note}),
                                 kReadingPatience));

    QStringList expected;
    for (int i = 0; i < 7; ++i)
        expected << QString("%1-%2 %3").arg(i * 6000).arg(i * 6000 + 6000).arg(kDialogue[i]);
    EXPECT_EQ(summaryOf(read.cues), expected);
    EXPECT_EQ(read.language, "en");
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(progress.back(), 1);
}

// A brief line between two others, each rising and fading in a quarter of a second, is never shown
// whole, and its looks show it faintly.
TEST_F(OcrService, ReadsABriefLineThatRisesAndFadesBetweenTwoOthers)
{
    const QStringList lines{"Where were you last night?", "Nobody lives in that tower.",
                            "Give me five more minutes."};
    const Duration times[]{1s, 3500ms, 4000ms, 6500ms};
    QStringList events;
    for (qsizetype i = 0; i < lines.size(); ++i)
        events << dialogue(times[i], times[i + 1], "{\\fad(250,250)}" + lines[i]);
    const QByteArray ass = assOf({.face = "Noto Sans CJK SC", .size = 26}, events);
    const RecognizedSubtitle read = readBurnt(ass, 8);

    const auto brief = std::ranges::find(read.cues, lines[1], &Cue::plainText);
    ASSERT_NE(brief, read.cues.end()) << summaryOf(read.cues).join(" | ").toStdString();
    EXPECT_LE(std::abs(toSeconds(brief->start - times[1])), 0.3);
    EXPECT_LE(std::abs(toSeconds(brief->end - times[2])), 0.3);
}

// Between samples that read nothing, far from any line, nothing more is read; but a brief line
// alone in a pause, eight seconds after the line before it and between two samples, is still
// looked for between them and found.
TEST_F(OcrService, ReadsABriefLineAloneInAPauseSecondsAfterAnother)
{
    const QByteArray ass = assOf({}, {dialogue(1s, 2500ms, "Where were you last night?"),
                                      dialogue(11050ms, 11550ms, "Keep your voice down.")});
    const RecognizedSubtitle read = readBurnt(ass, 16);

    const QString summary = summaryOf(read.cues).join(" | ");
    const auto brief = std::ranges::find(read.cues, "Keep your voice down.", &Cue::plainText);
    ASSERT_NE(brief, read.cues.end()) << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(brief->start - 11050ms)), 0.3) << qPrintable(summary);
}

// While it lives, the calling thread, and the threads and programs it starts, run on at most
// `count` of the cores they may run on now: the service reads as many parts at once as half of
// them hold.
class OnFewerCores {
public:
    explicit OnFewerCores(int count)
    {
        sched_getaffinity(0, sizeof(all_), &all_);
        cpu_set_t few;
        CPU_ZERO(&few);
        for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < count; ++cpu) {
            if (CPU_ISSET(cpu, &all_)) {
                CPU_SET(cpu, &few);
                ++kept;
            }
        }
        sched_setaffinity(0, sizeof(few), &few);
    }
    OnFewerCores(const OnFewerCores&) = delete;
    OnFewerCores& operator=(const OnFewerCores&) = delete;
    ~OnFewerCores() { sched_setaffinity(0, sizeof(all_), &all_); }

private:
    cpu_set_t all_;
};

// A short film is read in parts side by side, which must read it as one reading would (a 20 s
// film is cut at 4.8 s, 9.6 s and 14.4 s): a brief line alone in a pause, between two samples, is
// found though the line within reach of it shows in another part, whether that line comes after
// it or before it, and a line shown across where a part begins is one cue. On four cores its four
// parts are read two at a time, each by whichever reading ends first, and read the same.
TEST_F(OcrService, ReadsAShortFilmInPartsAsOneReadingWould)
{
    const QByteArray ass = assOf({}, {dialogue(3050ms, 3550ms, "Keep your voice down."),
                                      dialogue(5400ms, 7s, "Where were you last night?"),
                                      dialogue(9s, 10400ms, "Give me five more minutes."),
                                      dialogue(15050ms, 15400ms, "Not now.")});
    const RecognizedSubtitle read = readBurnt(ass, 20);
    const QStringList onFourCores = [&] {
        const OnFewerCores four(4);
        const OcrMedia film{folder.path("film.mp4"), 20s};
        return summaryOf(
            must(await(service.recognizeHardSubtitle({.media = film}), kReadingPatience)).cues);
    }();

    const QString summary = summaryOf(read.cues).join(" | ");
    EXPECT_EQ(onFourCores, summaryOf(read.cues));
    ASSERT_EQ(read.cues.size(), 4U) << qPrintable(summary);
    EXPECT_EQ(read.cues[0].plainText, "Keep your voice down.") << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(read.cues[0].start - 3050ms)), 0.3) << qPrintable(summary);
    EXPECT_EQ(read.cues[2].plainText, "Give me five more minutes.") << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(read.cues[2].start - 9s)), 0.3) << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(read.cues[2].end - 10400ms)), 0.3) << qPrintable(summary);
    EXPECT_EQ(read.cues[3].plainText, "Not now.") << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(read.cues[3].start - 15050ms)), 0.3) << qPrintable(summary);
}

// While it lives, the service runs ffmpeg through a script that notes the arguments of each run.
class NotingFfmpeg {
public:
    explicit NotingFfmpeg(const TempFolder& folder)
        : log_(folder.path("ffmpeg.log")), before_(qgetenv("VL_FFMPEG_PATH"))
    {
        const QString script =
            folder.write("ffmpeg", ("#!/bin/sh\necho \"$*\" >> '" + log_ + "'\nexec '"
                                    + QStandardPaths::findExecutable("ffmpeg") + "' \"$@\"\n")
                                       .toUtf8());
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        qputenv("VL_FFMPEG_PATH", script.toUtf8());
    }
    NotingFfmpeg(const NotingFfmpeg&) = delete;
    NotingFfmpeg& operator=(const NotingFfmpeg&) = delete;
    ~NotingFfmpeg() { qputenv("VL_FFMPEG_PATH", before_); }

    // The arguments of each run so far.
    QStringList runs() const
    {
        QFile file(log_);
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    }

    // The runs so far that sampled the band, the median of its frames, each by the second of its
    // first step, at which its times start, and its count of steps.
    std::vector<std::pair<double, int>> samplings() const
    {
        static const QRegularExpression sampling(
            R"(tmedian.*setpts=PTS-([0-9.]+)/TB.* -frames:v (\d+))");
        std::vector<std::pair<double, int>> found;
        for (const QString& run : runs()) {
            if (const QRegularExpressionMatch match = sampling.match(run); match.hasMatch())
                found.emplace_back(match.captured(1).toDouble(), match.captured(2).toInt());
        }
        return found;
    }

    // The seconds of a film of `length` that the runs so far sampled the band over: each covers
    // its steps up to the film's end.
    double secondsSampled(double length) const
    {
        double sampled = 0;
        for (const auto& [from, steps] : samplings())
            sampled += std::min(length, from + 0.3 * steps) - from;
        return sampled;
    }

private:
    QString log_;
    QByteArray before_;
};

// A short film is decoded once, however few cores read it: the first samples of its parts hold
// the twelve times at which its languages are told (those of a 20 s film lie from 1.6 s to
// 18.4 s). On two cores, where its four parts are read one at a time, the times beyond the parts
// taken first were sampled for the languages and then again for the parts, and the film was
// decoded nearly twice. The film reads as it does on every core.
TEST_F(OcrService, SamplesAShortFilmOnceOnTwoCores)
{
    const QByteArray ass = assOf({}, {dialogue(5400ms, 7s, "Where were you last night?"),
                                      dialogue(15050ms, 16400ms, "Give me five more minutes.")});
    const RecognizedSubtitle read = readBurnt(ass, 20);
    const OcrMedia film{folder.path("film.mp4"), 20s};
    const NotingFfmpeg noting(folder);
    const QStringList onTwoCores = [&] {
        const OnFewerCores two(2);
        return summaryOf(
            must(await(service.recognizeHardSubtitle({.media = film}), kReadingPatience)).cues);
    }();

    const double sampled = noting.secondsSampled(20);
    EXPECT_EQ(onTwoCores, summaryOf(read.cues));
    // Each part's first batch ends with the step with which the next part begins.
    EXPECT_LE(sampled, 20 + 3 * 0.3 + 0.01) << qPrintable(noting.runs().join('\n'));
}

// The subtitle dialog tells the film's languages before it is read: the question begins decoding
// the film for its reading and takes its samples from it, and the reading that follows takes it
// over, so the film is decoded once (the dialog's question sampled it again by seeking, which
// where key frames lie far apart decodes most of it). The reading is the same as without it.
TEST_F(OcrService, DecodesAFilmOnceForItsLanguagesAndItsReading)
{
    const QByteArray ass = assOf({}, {dialogue(2s, 5s, "Where were you last night?"),
                                      dialogue(12s, 15s, "Give me five more minutes.")});
    const RecognizedSubtitle alone = readBurnt(ass, 20);
    const OcrMedia film{folder.path("film.mp4"), 20s};
    const NotingFfmpeg noting(folder);
    std::shared_ptr<FilmDecodedAhead> ahead = await(decodeFilmAhead(film.path, film.duration));
    ASSERT_TRUE(ahead);
    const OcrLanguagePlan plan = await(service.resolveHardSubtitleLanguage(film, ahead));
    const auto read = must(
        await(service.recognizeHardSubtitle(
                  {.media = film, .languages = plan.languages(), .decodedAhead = std::move(ahead)}),
              kReadingPatience));

    EXPECT_EQ(plan.languages(), QStringList{"en"});
    EXPECT_EQ(summaryOf(read.cues), summaryOf(alone.cues));
    const double sampled = noting.secondsSampled(20);
    EXPECT_LE(sampled, 20 + 3 * 0.3 + 0.01) << qPrintable(noting.runs().join('\n'));
}

// In a film of minutes the batches decoded ahead hold some of the question's times: those are
// taken from them, and only the others are sampled by seeking, each once. The languages told are
// those that sampling every time by seeking tells. On four cores two parts are decoded ahead of
// the film's four; on eight or more all four would be, and they hold every time of the question.
TEST_F(OcrService, SamplesByASeekOnlyTheTimesThatTheFilmDecodedAheadDoesNotHold)
{
    const OnFewerCores four(4);
    QStringList events;
    for (int line = 0; line < 30; ++line) {
        events.append(
            QString("Dialogue: 0,0:%1:%2.00,0:%3:%4.50,Default,Line %5 of the long road\n")
                .arg(line * 5 / 60, 2, 10, QChar('0'))
                .arg(line * 5 % 60, 2, 10, QChar('0'))
                .arg((line * 5 + 4) / 60, 2, 10, QChar('0'))
                .arg((line * 5 + 4) % 60, 2, 10, QChar('0'))
                .arg(line + 1));
    }
    const QString burn = "subtitles=" + folder.write("long.ass", assOf({}, events));
    const OcrMedia film{
        makeVideo(folder, "long.mp4",
                  {.seconds = 150, .size = {640, 360}, .outputOptions = {"-vf", burn}}),
        150s};
    const OcrLanguagePlan sought = await(service.resolveHardSubtitleLanguage(film));

    const NotingFfmpeg noting(folder);
    std::shared_ptr<FilmDecodedAhead> ahead = await(decodeFilmAhead(film.path, film.duration));
    ASSERT_TRUE(ahead);
    std::vector<double> notHeld;
    for (const Duration time : hardSubtitleProbeTimestamps(film.duration)) {
        if (!ahead->batchHolding(time))
            notHeld.push_back(toSeconds(time / kSampleStep * kSampleStep));
    }
    ASSERT_FALSE(notHeld.empty());
    ASSERT_LT(notHeld.size(), 12U);
    const OcrLanguagePlan told = await(service.resolveHardSubtitleLanguage(film, ahead));

    EXPECT_EQ(told.languages(), QStringList{"en"});
    EXPECT_EQ(told.languages(), sought.languages());
    std::vector<double> seeks;  // the runs of the question, each of one time
    for (const auto& [from, steps] : noting.samplings()) {
        if (steps == 1)
            seeks.push_back(from);
    }
    std::ranges::sort(seeks);
    ASSERT_EQ(seeks.size(), notHeld.size()) << qPrintable(noting.runs().join('\n'));
    for (std::size_t index = 0; index < seeks.size(); ++index)
        EXPECT_NEAR(seeks[index], notHeld[index], 0.01);
}

// A film in two languages is read in nearly as many parts at once as one in one: a part's engine
// of its second language waits for the band while the rest of the band's work is done. On four
// cores a film of 150 s is read two parts at a time (cut at 37.2 s, 74.4 s and 111.6 s, each
// longer than a batch of 36 s), so the third part's first batch is decoded ahead as soon as the
// second part is taken, before the first part's second batch; read one part at a time it came
// after that, as it still does on a machine of fewer than three cores, which reads one part at a
// time in any language.
TEST_F(OcrService, ReadsAFilmInTwoLanguagesTwoPartsAtOnceOnFourCores)
{
    const OnFewerCores four(4);
    const bool twoAtOnce = QThread::idealThreadCount() >= 3;
    const QString burn =
        "subtitles="
        + folder.write("long.ass", assOf({}, {dialogue(20s, 23s, "Where were you last night?"),
                                              dialogue(50s, 53s, "我们明天早上出发")}));
    const OcrMedia film{
        makeVideo(folder, "long.mp4",
                  {.seconds = 150, .size = {640, 360}, .outputOptions = {"-vf", burn}}),
        150s};
    const NotingFfmpeg noting(folder);
    const auto read =
        must(await(service.recognizeHardSubtitle({.media = film, .languages = {"en", "zh"}}),
                   kReadingPatience));

    QStringList texts;
    for (const Cue& cue : read.cues)
        texts.append(cue.plainText);
    EXPECT_EQ(texts, QStringList({"Where were you last night?", "我们明天早上出发"}));
    std::vector<double> starts;
    for (const auto& [from, steps] : noting.samplings())
        starts.push_back(from);
    const auto third =
        std::ranges::find_if(starts, [](double s) { return std::abs(s - 74.4) < 0.01; });
    const auto secondOfFirst =
        std::ranges::find_if(starts, [](double s) { return std::abs(s - 36) < 0.01; });
    ASSERT_NE(third, starts.end()) << qPrintable(noting.runs().join('\n'));
    ASSERT_NE(secondOfFirst, starts.end()) << qPrintable(noting.runs().join('\n'));
    EXPECT_EQ(third < secondOfFirst, twoAtOnce) << qPrintable(noting.runs().join('\n'));
}

// Print that grows through the band across where a part begins shows moving only with the
// readings of the part before (a 16 s film is cut at 4.8 s and 10.8 s): it is no cue of either
// part, and the lines about it are read as they are.
TEST_F(OcrService, TakesPrintGrowingAcrossWherePartsMeetForScenery)
{
    const QString srt = folder.write("lines.srt", "1\n00:00:00,500 --> 00:00:03,000\n"
                                                  "Where did you park the van?\n\n"
                                                  "2\n00:00:07,500 --> 00:00:09,500\n"
                                                  "Behind the bakery, as always.\n\n"
                                                  "3\n00:00:10,000 --> 00:00:11,800\n"
                                                  "Then we walk from there.\n");
    const QString picture =
        "nullsrc=s=640x360:r=25,format=gbrp,geq=r='80+50*sin(X/97+T/3)':g='70+45*cos(Y/61-T/4)':"
        "b='110+60*sin((X+Y)/131+T/5)',format=yuv420p,noise=alls=12:allf=t+u:all_seed=7,"
        "drawtext=font='Nimbus Sans':text='The Long Road Home':enable='between(t,3.6,6.6)':"
        "fontsize='16+(t-3.6)*6':fontcolor=white:borderw=2:bordercolor=black:x=(w-tw)/2:"
        "y=h*0.84-th/2,subtitles="
        + srt + ":force_style='FontName=DejaVu Sans,FontSize=16,MarginV=4'";
    const QString film = folder.path("title.mp4");
    ffmpeg({"-f", "lavfi", "-i", picture, "-t", "16", "-c:v", "libx264", "-preset", "ultrafast",
            "-threads", "1", film});
    const auto read =
        must(await(service.recognizeHardSubtitle({.media = {film, 16s}, .languages = {"en"}}),
                   kReadingPatience));

    const QString summary = summaryOf(read.cues).join(" | ");
    ASSERT_EQ(read.cues.size(), 3U) << qPrintable(summary);
    EXPECT_EQ(read.cues[0].plainText, "Where did you park the van?") << qPrintable(summary);
    EXPECT_EQ(read.cues[1].plainText, "Behind the bakery, as always.") << qPrintable(summary);
    EXPECT_EQ(read.cues[2].plainText, "Then we walk from there.") << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(read.cues[2].start - 10s)), 0.3) << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(read.cues[2].end - 11800ms)), 0.3) << qPrintable(summary);
}

// Brief lines between two others, each rising and fading in 200 to 300 ms, are held whole for an
// instant or not at all: whether that instant falls near a sample's middle or midway between two,
// the line is found in its time, and no line that was not shown, over a still picture and over
// bright cells that are born and die on a dark night, which the median of a sample's frames blends
// with a line shown so briefly.
TEST_F(OcrService, ReadsBriefLinesThatRiseAndFadeWhereverTheirPeakFalls)
{
    struct Line {
        QString text;
        Duration start;
        Duration end;
        int fade;  // ms
    };
    // The samples' middles lie at 0.15 s and every 0.3 s after it; the peaks of the brief lines at
    // 3.3 s, 6.35 s, 9.3 s and 12.375 s.
    const std::vector<Line> lines{
        {"Where were you last night?", 1s, 3050ms, 250},
        {"Nobody believes that story.", 3050ms, 3550ms, 300},
        {"Give me five more minutes.", 3550ms, 6100ms, 250},
        {"I was working late.", 6100ms, 6600ms, 250},
        {"What did the doctor say?", 6600ms, 9050ms, 300},
        {"They found the car.", 9050ms, 9550ms, 200},
        {"Put the keys on the table.", 9550ms, 12125ms, 200},
        {"Keep your voice down.", 12125ms, 12625ms, 300},
        {"Could you speak more slowly?", 12625ms, 15s, 250},
    };
    QStringList events;
    for (const Line& line : lines)
        events << dialogue(line.start, line.end,
                           QString("{\\fad(%1,%1)}").arg(line.fade) + line.text);
    const QByteArray ass = assOf({}, events);
    const QString burn = "subtitles=" + folder.write("fading.ass", ass);
    const QString still = makeVideo(
        folder, "still.mp4", {.seconds = 16, .size = {640, 360}, .outputOptions = {"-vf", burn}});
    const QString cells = folder.path("cells.mp4");
    ffmpeg({"-f", "lavfi", "-i",
            "life=s=320x180:r=24:seed=7:ratio=0.3:mold=10:life_color=0x907060:"
            "death_color=0x0a0c10:mold_color=0x203048,scale=640:360:flags=neighbor,"
            "format=yuv420p,"
                + burn,
            "-t", "16", "-c:v", "libx264", "-preset", "ultrafast", cells});
    for (const QString& path : {still, cells}) {
        const auto read =
            must(await(service.recognizeHardSubtitle({.media = {path, 16s}}), kReadingPatience));
        const QString summary = summaryOf(read.cues).join(" | ");
        for (const Line& line : lines) {
            const auto cue = std::ranges::find_if(read.cues, [&](const Cue& cue) {
                return isSameSubtitle(cue.plainText, line.text);
            });
            ASSERT_NE(cue, read.cues.end()) << qPrintable(line.text + " in " + summary);
            if (line.end - line.start > 500ms)
                continue;
            EXPECT_LE(std::abs(toSeconds(cue->start - line.start)), 0.3) << qPrintable(summary);
            EXPECT_LE(std::abs(toSeconds(cue->end - line.end)), 0.3) << qPrintable(summary);
        }
        EXPECT_EQ(read.cues.size(), lines.size()) << qPrintable(summary);
    }
}

// A brief reply made of a word of the line before it, each rising and fading in 200 ms, is a line
// of its own: between the two lines, it is read where its ink peaks, and no ink of either
// neighbour shows about it.
TEST_F(OcrService, ReadsABriefReplyMadeOfAWordOfTheLineBeforeIt)
{
    const QString fade = "{\\fad(200,200)}";
    const QByteArray ass =
        assOf({.face = "Lato", .outline = 1.2},
              {dialogue(1s, 3550ms, fade + "Tell the driver to wait outside."),
               dialogue(3550ms, 4050ms, fade + "Wait."),
               dialogue(4050ms, 6500ms, fade + "We walked along the river until dark.")});
    const QString film = folder.path("film.mp4");
    ffmpeg({"-f", "lavfi", "-i",
            "color=c=0x2a3440:s=640x360:r=24,noise=alls=12:allf=t+u,format=yuv420p,subtitles="
                + folder.write("reply.ass", ass),
            "-t", "8", "-c:v", "libx264", "-preset", "ultrafast", film});
    const auto read =
        must(await(service.recognizeHardSubtitle({.media = {film, 8s}}), kReadingPatience));

    const QString summary = summaryOf(read.cues).join(" | ");
    const auto reply = std::ranges::find(read.cues, "Wait.", &Cue::plainText);
    ASSERT_NE(reply, read.cues.end()) << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(reply->start - 3550ms)), 0.3) << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(reply->end - 4050ms)), 0.3) << qPrintable(summary);
    EXPECT_EQ(read.cues.size(), 3U) << qPrintable(summary);
}

// Over a busy ground that moves, a brief reply read surely in a single sample, whose median of
// frames smooths the ground, is read only unsurely in the frames about it, and is still a line.
TEST_F(OcrService, ReadsABriefReplyThatTheFramesAboutItsSampleShowOnlyUnsurely)
{
    // At 1280x720, with an outline of 2.5 px and no shadow.
    const QByteArray ass =
        "[Script Info]\nScriptType: v4.00+\nPlayResX: 1280\nPlayResY: 720\n\n"
        "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
        "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
        "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
        "Style: Default,Linux Biolinum O,40,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,"
        "100,100,0,0,1,2.5,0,2,20,20,40,1\n\n"
        "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
        "Text\n"
        "Dialogue: 0,0:00:01.00,0:00:03.40,Default,,0,0,0,,"
        "Is that the same coat you wore last winter?\n"
        "Dialogue: 0,0:00:03.40,0:00:03.90,Default,,0,0,0,,Fine.\n"
        "Dialogue: 0,0:00:03.90,0:00:06.20,Default,,0,0,0,,"
        "Your sister called twice this morning.\n"
        "Dialogue: 0,0:00:06.70,0:00:07.20,Default,,0,0,0,,Go on.\n"
        "Dialogue: 0,0:00:07.20,0:00:09.50,Default,,0,0,0,,"
        "Put the kettle on, I'll be back soon.\n"
        "Dialogue: 0,0:00:09.50,0:00:10.00,Default,,0,0,0,,I'm in.\n"
        "Dialogue: 0,0:00:10.00,0:00:12.40,Default,,0,0,0,,"
        "Tell your brother I said thank you.\n";
    const QString film = folder.path("film.mp4");
    ffmpeg({"-f", "lavfi", "-i",
            "cellauto=s=320x180:rule=110:r=25:random_fill_ratio=0.5:seed=1,"
            "scale=1280x720:flags=neighbor,"
            "format=yuv420p,geq=lum='60+p(X\\,Y)*0.5+40*sin(X/7+T)':cb=110:cr=115,"
            "noise=alls=25:allf=t",
            "-t", "13", "-vf", "format=yuv420p,subtitles=" + folder.write("film.ass", ass), "-c:v",
            "libx264", "-preset", "veryfast", "-crf", "23", film});
    const auto read =
        must(await(service.recognizeHardSubtitle({.media = {film, 13s}}), kReadingPatience));

    const QString summary = summaryOf(read.cues).join(" | ");
    const auto reply = std::ranges::find(read.cues, "I'm in.", &Cue::plainText);
    ASSERT_NE(reply, read.cues.end()) << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(reply->start - 9500ms)), 0.3) << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(reply->end - 10s)), 0.3) << qPrintable(summary);
}

// A pause of 0.8 s over a zooming fractal whose fine edge runs through the band: stretched, one
// sample of it reads as a capital I, surely, but no frame of its time shows a line there, and no
// cue is made of it. A brief reply between two lines before it is still found.
TEST_F(OcrService, MakesNoCueOfAPauseOverAFractalEdge)
{
    const struct {
        const char* text;
        double start;  // s
        double end;
    } lines[]{{"Turn the radio down\\, please.", 1.2, 3.2},
              {"Why?", 3.2, 3.7},
              {"The baby is sleeping upstairs.", 3.7, 5.4},
              {"We can read outside.", 6.2, 8.2}};
    QString graph = "mandelbrot=s=640x360:r=30:end_pts=500,hue=s=0.6,trim=start=10.8,"
                    "setpts=PTS-STARTPTS";
    for (const auto& line : lines)
        graph += QString(",drawtext=font=DejaVu Sans:text='%1':fontsize=21:fontcolor=white:"
                         "borderw=2:bordercolor=black:x=(w-text_w)/2:y=h-48:"
                         "enable='between(t,%2,%3)'")
                     .arg(line.text)
                     .arg(line.start)
                     .arg(line.end);
    const QString film = folder.path("film.mp4");
    ffmpeg({"-f", "lavfi", "-i", graph, "-t", "8.7", "-c:v", "libx264", "-preset", "ultrafast",
            "-pix_fmt", "yuv420p", film});
    const auto read =
        must(await(service.recognizeHardSubtitle({.media = {film, 8700ms}}), kReadingPatience));

    const QString summary = summaryOf(read.cues).join(" | ");
    QStringList texts;
    for (const Cue& cue : read.cues)
        texts << cue.plainText;
    EXPECT_EQ(texts, (QStringList{"Turn the radio down, please.", "Why?",
                                  "The baby is sleeping upstairs.", "We can read outside."}))
        << qPrintable(summary);
    const auto reply = std::ranges::find(read.cues, "Why?", &Cue::plainText);
    ASSERT_NE(reply, read.cues.end()) << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(reply->start - 3200ms)), 0.3) << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(reply->end - 3700ms)), 0.3) << qPrintable(summary);
}

// A brief line of 0.5 s that rises and fades in 300 ms each way peaks at two thirds of its
// strength, and its letters never show as brightly as a line shown whole: yellow ones over a dark
// ground, and the thin strokes of a light face at 360 lines, which never do even whole. Each brief
// line is found in its time, and no cue is made of a few of its letters.
TEST_F(OcrService, ReadsABriefLineAtItsPeakWhereItShowsDimly)
{
    struct Line {
        QString text;
        Duration start;
        Duration end;
    };
    // The samples' middles lie at 0.15 s and every 0.3 s after it; the peaks of the brief lines at
    // 3.35 s, 6.4 s, 9.35 s and 12.425 s.
    const std::vector<Line> lines{
        {"Where were you last night?", 1s, 3050ms},
        {"Nobody believes that story.", 3050ms, 3550ms},
        {"Give me five more minutes.", 3550ms, 6100ms},
        {"Leave it to me.", 6100ms, 6600ms},
        {"What did the doctor say?", 6600ms, 9050ms},
        {"They found the car.", 9050ms, 9550ms},
        {"Put the keys on the table.", 9550ms, 12125ms},
        {"I see.", 12125ms, 12625ms},
        {"Could you speak more slowly?", 12625ms, 15s},
    };
    const struct {
        const char* face;
        const char* colour;
    } looks[]{{"DejaVu Sans", "&H0000FFFF"}, {"Open Sans Light", "&H00FFFFFF"}};
    for (const auto& [face, colour] : looks) {
        QStringList events;
        for (const Line& line : lines)
            events << dialogue(line.start, line.end, "{\\fad(300,300)}" + line.text);
        const QByteArray ass =
            assOf({.face = face, .size = 22, .outline = 1.2, .colour = colour}, events);
        const QString film = folder.path("film.mp4");
        ffmpeg({"-y", "-f", "lavfi", "-i",
                "color=c=0x4a3424:s=640x360:r=24,noise=alls=16:allf=t+u,format=yuv420p,"
                "subtitles="
                    + folder.write("fading.ass", ass),
                "-t", "16", "-c:v", "libx264", "-preset", "ultrafast", film});
        const auto read =
            must(await(service.recognizeHardSubtitle({.media = {film, 16s}}), kReadingPatience));
        const QString summary = QString(face) + ": " + summaryOf(read.cues).join(" | ");
        for (const Line& line : lines) {
            const auto cue = std::ranges::find_if(read.cues, [&](const Cue& cue) {
                return isSameSubtitle(cue.plainText, line.text);
            });
            ASSERT_NE(cue, read.cues.end()) << qPrintable(line.text + " in " + summary);
            EXPECT_LE(std::abs(toSeconds(cue->start - line.start)), 0.3) << qPrintable(summary);
            EXPECT_LE(std::abs(toSeconds(cue->end - line.end)), 0.3) << qPrintable(summary);
        }
        EXPECT_EQ(read.cues.size(), lines.size()) << qPrintable(summary);
    }
}

// Three parts, each from a seek of its own, in a film whose key frames are 5 s apart with
// B-frames between: as MPEG-TS, which starts late and whose seeks land anywhere before the point,
// and the same frames in MP4.
TEST_F(OcrService, ReadsAnMpegTsFilmAsTheSameFilmInMp4)
{
    const QString source = makeSubtitledVideo(folder, "source.mp4", kDialogue.first(7));
    const QString ts = folder.path("film.ts");
    ffmpeg({"-i", source, "-an", "-c:v", "libx264", "-preset", "ultrafast", "-bf", "3", "-g",
            "1000", "-sc_threshold", "0", "-force_key_frames", "expr:gte(t,n_forced*5)", ts});
    const QString mp4 = folder.path("film.mp4");
    ffmpeg({"-i", ts, "-c", "copy", mp4});
    QStringList expected;
    for (int i = 0; i < 7; ++i)
        expected << QString("%1-%2 %3").arg(i * 6000).arg(i * 6000 + 6000).arg(kDialogue[i]);
    for (const QString& path : {ts, mp4}) {
        const auto read =
            must(await(service.recognizeHardSubtitle({.media = {path, 42s}}), kReadingPatience));
        EXPECT_EQ(summaryOf(read.cues), expected) << qPrintable(path);
    }
}

// A long film is read in parts side by side; those that begin after the video's real end find
// nothing to read.
TEST_F(OcrService, ReadsAFilmThatEndsBeforeItsStatedLength)
{
    const OcrMedia film{makeSubtitledVideo(folder, "film.mp4", kDialogue.first(2)), 90s};
    std::vector<double> progress;
    const auto note = [&](const OcrJobProgress& now) { progress.push_back(*now.fraction()); };
    const auto read = must(await(service.recognizeHardSubtitle({.media = film, .onProgress = note}),
                                 kReadingPatience));
    EXPECT_THAT(summaryOf(read.cues),
                ElementsAre("0-6000 " + kDialogue[0], "6000-12000 " + kDialogue[1]));
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(progress.back(), 1);
}

TEST_F(OcrService, GivesEachLineOfABilingualSubtitleToItsLanguage)
{
    const QString text = "我们明天见\nSee you tomorrow.";
    const OcrMedia film{makeSubtitledVideo(folder, "film.mp4", {"{\\fs20}" + text}), 6s};
    const QStringList languages = await(service.resolveHardSubtitleLanguage(film)).languages();
    EXPECT_THAT(languages, ElementsAre("en", "zh"));
    const auto read = must(await(
        service.recognizeHardSubtitle({.media = film, .languages = languages}), kReadingPatience));
    EXPECT_THAT(summaryOf(read.cues), ElementsAre("0-6000 " + text));
}

// A film is read in each language it shows and in no other, for every language costs an engine's
// reading of every sample; one whose pictures show nothing surely is read in both. A Chinese film
// whose every fourth line is English is read in English too, wherever its English lines fall:
// here only between the times at which every other of its lines shows.
TEST_F(OcrService, ReadsAFilmInTheLanguagesItShowsAlone)
{
    const struct {
        QStringList lines;
        QStringList languages;
    } cases[]{
        {kDialogue.first(2), {"en"}},
        {{"我们明天早上出发", "这件衣服太贵了"}, {"zh"}},
        {{}, {"en", "zh"}},
        {{kDialogue[0], "我们明天早上出发", "这件衣服太贵了", "他每天都去公园散步", kDialogue[1],
          "今天的天气很好", "请把门关上", "你吃过晚饭了吗", kDialogue[2], "火车马上就要开了",
          "我的朋友住在北京", "这个问题很难回答"},
         {"en", "zh"}},
    };
    for (int index = 0; const auto& [lines, languages] : cases) {
        const QString name = QString("film%1.mp4").arg(++index);
        const OcrMedia film{lines.isEmpty()
                                ? makeVideo(folder, name, {.seconds = 12, .size = {640, 360}})
                                : makeSubtitledVideo(folder, name, lines),
                            lines.isEmpty() ? Duration(12s) : Duration(6s * lines.size())};
        EXPECT_EQ(await(service.resolveHardSubtitleLanguage(film)).languages(), languages)
            << qPrintable(lines.join(" / "));
    }
}

// Over a busy picture that moves, specks of it run through the letters of a line in any single
// frame, and no frame reads surely; the samples the reading takes, each the median of the frames
// about its time, read the line. The languages are told from those, so a film over fine cells or
// heavy grain that change every frame is read in its own language alone, and a Chinese one with
// an English line still in Chinese.
TEST_F(OcrService, TellsTheLanguageOfAFilmOverABusyMovingPicture)
{
    const struct {
        QString picture;  // 1280x720, 25 frames a second
        QString face;
        QStringList lines;
        QStringList languages;
    } cases[]{
        {"cellauto=rule=150:s=1280x720:r=25",
         "DejaVu Sans",
         {"The river freezes before the first snow.", "Bring the lanterns to the upper deck.",
          "Nobody answered the letter we sent.", "Walk slowly past the gate.",
          "Her cousin fixed the radio.", "Every window was open."},
         {"en"}},
        {"color=c=0x808080:s=1280x720:r=25,noise=alls=90:allf=t",
         "Noto Sans CJK SC",
         {"我们明天早上出发", "这件衣服太贵了", "他每天都去公园散步", "See you tomorrow.",
          "今天的天气很好", "请把门关上"},
         {"zh"}},
    };
    for (int index = 0; const auto& [picture, face, lines, languages] : cases) {
        QString srt;
        for (int line = 0; line < lines.size(); ++line)
            srt += QString("%1\n00:00:%2,000 --> 00:00:%3,000\n%4\n\n")
                       .arg(line + 1)
                       .arg(2 * line, 2, 10, QChar('0'))
                       .arg(2 * line + 2, 2, 10, QChar('0'))
                       .arg(lines[line]);
        const QString name = QString("film%1").arg(++index);
        const QString graph =
            picture + ",format=yuv420p,subtitles=" + folder.write(name + ".srt", srt.toUtf8())
            + ":force_style='FontName=" + face + ",FontSize=22,Outline=3,Shadow=0,MarginV=16'";
        const QString film = folder.path(name + ".mp4");
        ffmpeg({"-f", "lavfi", "-i", graph, "-t", "12", "-c:v", "libx264", "-preset", "ultrafast",
                film});
        EXPECT_EQ(
            await(service.resolveHardSubtitleLanguage({film, 12s}), kReadingPatience).languages(),
            languages)
            << qPrintable(face);
    }
}

// Of a lone ideograph the engine of letters often makes no line at all, not even an unsure one,
// where the engine of ideographs reads it surely: each language reads every band.
TEST_F(OcrService, ReadsLoneIdeographsOfAFilmReadInBothLanguages)
{
    const QStringList lines{"我们明天见", "十", "八", "停", "日", "好久不见"};
    const OcrMedia film{makeSubtitledVideo(folder, "film.mp4", lines), 36s};
    const auto read =
        must(await(service.recognizeHardSubtitle({.media = film, .languages = {"en", "zh"}}),
                   kReadingPatience));
    QStringList texts;
    for (const Cue& cue : read.cues)
        texts.append(cue.plainText);
    EXPECT_EQ(texts, lines);
}

// Each language's engine sees the bands in the order given, on whichever thread it lives, so the
// languages read side by side give what one thread reading them by turns gives, band by band.
TEST_F(OcrService, ReadsTheLanguagesOfABandSideBySideAsOneThreadDoesByTurns)
{
    const QStringList lines{"我们明天见\nSee you tomorrow.", "{\\fs20}Where were you?\n你去哪儿了",
                            "{\\fs16}我不知道"};
    const OcrMedia film{makeSubtitledVideo(folder, "film.mp4", lines), 18s};
    const QString program = *await(FfmpegLocator().locate());
    const auto bands = must(await(sampleBands(program, film.path, 0s, 24, film.duration)));
    const QStringList languages = await(service.checkOcrLanguages({"en", "zh"})).usableSystemTags();
    ASSERT_EQ(languages.size(), 2);
    using Texts = std::vector<BandText>;

    OcrWorker one(bundledLibraryPath("vl_ocr_bridge"));
    const Texts byTurns = must(await(one.run([&](const OcrBridgeClient& bridge) -> Result<Texts> {
        Texts texts;
        for (const BandSample& band : bands) {
            std::vector<Result<OcrLines>> read;
            for (const QString& language : languages)
                read.push_back(bridge.recognizeBand(band.image, 0, language));
            texts.push_back(must(bandTextOf(languages, read)));
        }
        return texts;
    })));
    OcrWorker first(bundledLibraryPath("vl_ocr_bridge"));
    const auto lanes = std::make_shared<const LanguageLanes>(first, languages);
    const Texts sideBySide =
        must(await(first.run([&, lanes](const OcrBridgeClient& bridge) -> Result<Texts> {
            Texts texts;
            for (const BandSample& band : bands)
                texts.push_back(must(lanes->read(bridge, band.image, 0)));
            return texts;
        })));

    ASSERT_EQ(sideBySide.size(), byTurns.size());
    EXPECT_TRUE(std::ranges::any_of(byTurns, [](const BandText& read) {
        return read.text.contains("tomorrow") && read.text.contains("明天");
    }));
    for (std::size_t index = 0; index < byTurns.size(); ++index) {
        EXPECT_EQ(sideBySide[index].text, byTurns[index].text) << "band " << index;
        EXPECT_EQ(sideBySide[index].unsure, byTurns[index].unsure) << "band " << index;
    }
}

// Tesseract reads the semicolon and the colon of a Chinese line as the narrow ones, set apart by
// spaces. The line keeps its own, as it does its commas.
TEST_F(OcrService, KeepsTheWidePunctuationOfAChineseLine)
{
    const QStringList lines{"记得带伞；别忘了", "他说：我们走吧"};
    const OcrMedia film{makeSubtitledVideo(folder, "film.mp4", lines), 12s};
    const auto read = must(await(service.recognizeHardSubtitle({.media = film}), kReadingPatience));
    EXPECT_THAT(summaryOf(read.cues), ElementsAre("0-6000 " + lines[0], "6000-12000 " + lines[1]));
}

// Small print blurs the thin strokes of ideographs below the brightness of the rest. A misread
// character may remain, but a line of them is Chinese.
TEST_F(OcrService, ReadsSmallChineseAsChinese)
{
    const QStringList lines{"他们明天早上出发", "我不知道该怎么办"};
    const QString srt = folder.write("small.srt", QString("1\n00:00:00,000 --> 00:00:03,000\n%1\n\n"
                                                          "2\n00:00:03,000 --> 00:00:06,000\n%2\n")
                                                      .arg(lines[0], lines[1])
                                                      .toUtf8());
    const QString burn =
        "subtitles=" + srt + ":force_style='FontName=Noto Serif CJK SC,FontSize=14'";
    const OcrMedia film{
        makeVideo(folder, "small.mp4", {.size = {854, 480}, .outputOptions = {"-vf", burn}}), 6s};
    const auto read = must(await(service.recognizeHardSubtitle({.media = film}), kReadingPatience));
    EXPECT_EQ(read.language, "zh");
    ASSERT_EQ(read.cues.size(), 2U);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(read.cues[i].start, i * 3s);
        EXPECT_LE(editDistances(read.cues[i].plainText, lines[i]).back().back(), 2)
            << qPrintable(read.cues[i].plainText);
    }
}

// Outlined white text over a panned picture of grey granite, whose near-white grains crowd the
// letters in every frame, but never at the same place in two frames a tenth of a second apart.
TEST_F(OcrService, ReadsTextThatHoldsStillOverAMovingPicture)
{
    struct Case {
        QString language;
        QString font;
        QStringList lines;
    };
    const std::vector<Case> cases{
        {"en", "URW Gothic", {"The boats come in at dawn.", "Mind the gap on the left."}},
        {"zh", "Noto Sans Mono CJK SC", {"渔船清晨回到港口", "我们明天再来看看"}},
    };
    const QString granite =
        "color=c=0x707070:s=240x135:r=25:d=1,noise=alls=100:allf=u,scale=2000:1125:flags=bicubic,"
        "eq=contrast=2.4:brightness=0.08:saturation=0.3,loop=loop=-1:size=1,setpts=N/25/TB,"
        "crop=1280:720:'(iw-ow)/2*(1+sin(t*1.3))':'(ih-oh)/2*(1+cos(t*0.9))',format=yuv420p";
    for (const auto& [language, font, lines] : cases) {
        const QString srt =
            folder.write(language + ".srt", QString("1\n00:00:00,000 --> 00:00:03,000\n%1\n\n"
                                                    "2\n00:00:03,000 --> 00:00:06,000\n%2\n")
                                                .arg(lines[0], lines[1])
                                                .toUtf8());
        const QString film = folder.path(language + ".mp4");
        ffmpeg({"-f", "lavfi", "-i",
                granite + ",subtitles=" + srt + ":force_style='FontName=" + font + ",FontSize=22'",
                "-t", "6", "-c:v", "libx264", "-preset", "ultrafast", film});
        const auto read = must(
            await(service.recognizeHardSubtitle({.media = {film, 6s}, .languages = {language}}),
                  kReadingPatience));
        EXPECT_THAT(summaryOf(read.cues),
                    ElementsAre("0-3000 " + lines[0], "3000-6000 " + lines[1]))
            << qPrintable(font);
    }
}

// Print of the picture that moves through the band is read as surely as a subtitle, often alike
// in several samples on end, as a title that grows as the camera nears it. But a subtitle stands
// still while it is shown, and one held still over such print is read.
TEST_F(OcrService, TakesPrintThatMovesThroughTheBandForScenery)
{
    const QString growing =
        "nullsrc=s=640x360:r=25,format=gbrp,geq=r='80+50*sin(X/97+T/3)':g='70+45*cos(Y/61-T/4)':"
        "b='110+60*sin((X+Y)/131+T/5)',format=yuv420p,noise=alls=12:allf=t+u:all_seed=7,"
        "drawtext=font='Nimbus Sans':text='The Long Road Home':fontsize='16+t*4':"
        "fontcolor=white:borderw=2:bordercolor=black:x=(w-tw)/2:y=h*0.84-th/2";
    const QString title = folder.path("title.mp4");
    ffmpeg({"-f", "lavfi", "-i", growing, "-t", "6", "-c:v", "libx264", "-preset", "ultrafast",
            "-threads", "1", title});
    EXPECT_THAT(await(service.recognizeHardSubtitle({.media = {title, 6s}, .languages = {"en"}}),
                      kReadingPatience),
                FailsWith("画面底部没有识别出字幕"));

    const QString srt = folder.write("lines.srt", "1\n00:00:00,500 --> 00:00:03,000\n"
                                                  "Where did you park the van?\n\n"
                                                  "2\n00:00:03,300 --> 00:00:05,800\n"
                                                  "Behind the bakery, as always.\n");
    const QString film = folder.path("subtitled.mp4");
    ffmpeg({"-f", "lavfi", "-i",
            growing + ",subtitles=" + srt
                + ":force_style='FontName=DejaVu Sans,FontSize=16,MarginV=4'",
            "-t", "6", "-c:v", "libx264", "-preset", "ultrafast", "-threads", "1", film});
    const auto read =
        must(await(service.recognizeHardSubtitle({.media = {film, 6s}, .languages = {"en"}}),
                   kReadingPatience));
    // The title grows behind the subtitles as it did alone, and leaves them as they were.
    QStringList texts;
    for (const Cue& cue : read.cues)
        texts << cue.plainText;
    EXPECT_EQ(texts, QStringList({"Where did you park the van?", "Behind the bakery, as always."}));
}

// A wall of dark bricks whose pale mortar, nearly as bright as the text, runs through its letters,
// panning behind them: the thick outline keeps the letters whole, yet the engine reads the lines
// rightly in every picture but never surely. The wall alone reads as no line at all.
TEST_F(OcrService, ReadsLinesHeldOverAWallAsBrightAsTheirText)
{
    // One wall, drawn once and panned. The grain of its bricks is a hash of the pixel's place:
    // geq's random() starts afresh in each slice, so the wall would differ with the number of
    // threads ffmpeg takes, which is the machine's number of cores.
    const QString bricks =
        "color=black:s=1400x720:r=25:d=0.04,format=yuv444p,"
        "geq=lum='if(lt(mod(Y,45),5)+lt(mod(X+mod(floor(Y/45),2)*45,90),5),215,"
        "95+40*sin(X*0.31+Y*0.17)+30*mod(pow(mod(X*7919+Y*6563,10007),2)+Y*Y,10007)/10007)':"
        "cb=110:cr='if(lt(mod(Y,45),5),128,160)',"
        "loop=loop=-1:size=1,setpts=N/25/TB,crop=1280:720:'18*t':0,noise=alls=8:allf=t,"
        "format=yuv420p";
    const QStringList lines{"The ferry leaves at half past nine.", "Nobody answered the phone."};
    const QString srt = folder.write("wall.srt", QString("1\n00:00:00,000 --> 00:00:03,000\n%1\n\n"
                                                         "2\n00:00:03,000 --> 00:00:06,000\n%2\n")
                                                     .arg(lines[0], lines[1])
                                                     .toUtf8());
    const QString film = folder.path("subtitled.mp4");
    const QString wall = folder.path("wall.mp4");
    ffmpeg({"-f", "lavfi", "-i",
            bricks + ",subtitles=" + srt
                + ":force_style='FontName=Liberation Serif,FontSize=15,Outline=1.6,Shadow=0'",
            "-t", "6", "-c:v", "libx264", "-preset", "ultrafast", film});
    ffmpeg(
        {"-f", "lavfi", "-i", bricks, "-t", "6", "-c:v", "libx264", "-preset", "ultrafast", wall});

    const auto read =
        must(await(service.recognizeHardSubtitle({.media = {film, 6s}}), kReadingPatience));
    EXPECT_EQ(read.language, "en");
    QStringList texts;
    for (const Cue& cue : read.cues)
        texts << cue.plainText;
    EXPECT_EQ(texts, lines);
    EXPECT_THAT(await(service.recognizeHardSubtitle({.media = {wall, 6s}}), kReadingPatience),
                FailsWith("画面底部没有识别出字幕"));
}

// Fine grain over the whole picture leaves specks of a pixel or two between the words of each
// frame that is read, some of them on the baseline, where Tesseract reads a full stop or a colon.
// The gradient's colours are given: left to ffmpeg, they are drawn at random, and the film with
// them.
TEST_F(OcrService, ReadsTextOverFineGrainWithoutMarksOfItsOwn)
{
    const QStringList lines{"The river was high that spring.", "Ian carried the nets up the hill."};
    const QString srt = folder.write("grain.srt", QString("1\n00:00:00,000 --> 00:00:04,000\n%1\n\n"
                                                          "2\n00:00:04,000 --> 00:00:08,000\n%2\n")
                                                      .arg(lines[0], lines[1])
                                                      .toUtf8());
    const QString film = folder.path("grain.mp4");
    ffmpeg({"-f", "lavfi", "-i",
            "gradients=s=1920x1080:r=25:d=8:speed=0.02:seed=3:c0=0x2a4d69:c1=0x8fae8b,"
            "format=yuv420p,noise=alls=8:allf=t,subtitles="
                + srt + ":force_style='FontName=Liberation Sans,FontSize=26,Outline=2,Shadow=0'",
            "-c:v", "libx264", "-preset", "veryfast", "-b:v", "5M", film});
    const auto read =
        must(await(service.recognizeHardSubtitle({.media = {film, 8s}, .languages = {"en"}}),
                   kReadingPatience));
    ASSERT_EQ(read.cues.size(), 2U) << qPrintable(summaryOf(read.cues).join(" | "));
    // What is not a letter: the spaces between the words and the line's own marks. A letter
    // misread now and then is not what this is about.
    const auto marksOf = [](QString text) { return text.remove(QRegularExpression(R"(\p{L})")); };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(marksOf(read.cues[i].plainText), marksOf(lines[i]))
            << qPrintable(read.cues[i].plainText);
        EXPECT_LE(abs(read.cues[i].start - i * 4s), 300ms);
        EXPECT_LE(abs(read.cues[i].end - (i + 1) * 4s), 300ms);
    }
}

// An anamorphic film of 720 by 576 shown at 16:9, its lines burnt in one way or the other: drawn on
// the picture as it is shown and squeezed with it, ideographs then stored seven tenths as wide as
// tall, which the engines take for narrower characters; or drawn on the stored frame, square in
// its pixels. Each is read whole.
TEST_F(OcrService, ReadsChineseOfAFilmWhosePixelsAreNotSquareEitherWayItWasBurnt)
{
    const QStringList lines{"这只猫一直在窗台上睡觉", "说实话，我也不知道"};
    const QString srt = folder.write("lines.srt", QString("1\n00:00:00,000 --> 00:00:04,000\n%1\n\n"
                                                          "2\n00:00:04,000 --> 00:00:08,000\n%2\n")
                                                      .arg(lines[0], lines[1])
                                                      .toUtf8());
    const struct {
        const char* what;
        QString drawnOn;
        QString stored;
    } films[]{
        {"squeezed", "1024x576", ",scale=720:576"},
        {"stored", "720x576", ""},
    };
    for (const auto& [what, drawnOn, stored] : films) {
        const QString film = folder.path(QString(what) + ".ts");
        ffmpeg({"-f", "lavfi", "-i",
                "smptebars=s=" + drawnOn + ":r=25:d=8,noise=alls=30:allf=t+u,subtitles=" + srt
                    + ":original_size=" + drawnOn
                    + ":force_style='FontName=Noto Sans CJK SC DemiLight,FontSize=17'" + stored
                    + ",setsar=64/45",
                "-c:v", "mpeg2video", "-b:v", "6M", film});
        const auto read =
            must(await(service.recognizeHardSubtitle({.media = {film, 8s}, .languages = {"zh"}}),
                       kReadingPatience));
        ASSERT_EQ(read.cues.size(), 2U) << what << qPrintable(summaryOf(read.cues).join(" | "));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(read.cues[i].plainText, lines[i]) << what;
            EXPECT_LE(abs(read.cues[i].start - i * 4s), 300ms) << what;
        }
    }
}

TEST_F(OcrService, ReadsABitmapTrackWithWhatIsInstalledOnlyWhenAllowed)
{
    const QString video = makeVideo(folder, "plain.mkv", {.audio = {}});
    const OcrMedia film{withPgsTrack(folder, video, {"Merci beaucoup", "Bonne nuit"}, "fre"), 6s};
    const EmbeddedSubtitleInfo track{.codec = kPgsCodec, .number = 2, .language = "fre"};
    qputenv("TESSDATA_PREFIX", folder.path().toUtf8());
    QFile::link("/usr/share/tesseract-ocr/5/tessdata/eng.traineddata",
                folder.path("eng.traineddata"));

    EXPECT_THAT(await(service.resolvePgsLanguage(film, track)).missing(),
                ElementsAre(OcrLanguageRequirement{"fr", "fr-FR", false}));
    EXPECT_THAT(await(service.recognizePgsTrack({.media = film}, track), kReadingPatience),
                FailsWith("缺少 fr-FR 的 OCR 语言包"));
    EXPECT_THAT(await(service.resolveHardSubtitleLanguage(film)).missing(),
                ElementsAre(OcrLanguageRequirement{"zh", "zh-Hans-CN", false}));
    const auto read =
        must(await(service.recognizePgsTrack({.media = film, .allowLanguageFallback = true}, track),
                   kReadingPatience));
    EXPECT_THAT(summaryOf(read.cues),
                ElementsAre("1000-2500 Merci beaucoup", "3000-4500 Bonne nuit"));
    EXPECT_EQ(read.note, "缺少 fr-FR 的 OCR 语言包，已改用 en-US 模型");
    qunsetenv("TESSDATA_PREFIX");
}

TEST_F(OcrService, SaysWhyItFoundNothing)
{
    const OcrJob job{.media = {makeVideo(folder, "plain.mkv"), 6s}, .languages = {"en"}};
    EXPECT_THAT(await(service.recognizeHardSubtitle(job), kReadingPatience),
                FailsWith("画面底部没有识别出字幕"));
    for (const Duration length : {6s, 90s}) {
        EXPECT_THAT(
            await(service.recognizeHardSubtitle({.media = {folder.path("gone.mkv"), length}}),
                  kReadingPatience),
            FailsWith("无法读取视频画面"));
    }

    const OcrSubtitleService withoutBridge(folder.path("libgone.so"));
    EXPECT_FALSE(await(withoutBridge.checkOcrLanguages({"en"})).engineLanguage);
    EXPECT_THAT(await(withoutBridge.recognizeHardSubtitle(job), kReadingPatience),
                FailsWith("OCR 组件缺失或无法加载，请重新安装应用"));
}

}  // namespace
}  // namespace vl::test
