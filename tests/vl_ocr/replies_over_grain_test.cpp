#include "readings.h"
#include "support/files.h"
#include "support/test.h"
#include "vl_ocr/ocr_subtitle_service.h"

namespace vl::test {
namespace {

// A reply of two ideographs, 0.5 s alone in a pause between two lines, at 854x480 over a grain of
// every colour that changes from frame to frame. The sample of its time reads it, but no frame of
// that time alone does, so thin are its strokes amid the grain: the median of the few frames about
// it, through which it is held still, confirms it. Where it falls on the sampling grid moves which
// sample reads it and which frames show it.
TEST(OcrReplies, FindsABriefReplyInAPauseOverGrainThatChangesFromFrameToFrame)
{
    for (const Duration start : {3450ms, 3500ms}) {
        const TempFolder folder;
        const auto at = [](Duration time) {
            return QString("0:00:%1").arg(toSeconds(time), 5, 'f', 2, QChar('0'));
        };
        const QString ass = folder.write(
            "film.ass",
            ("[Script Info]\nScriptType: v4.00+\nPlayResX: 854\nPlayResY: 480\n\n"
             "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, "
             "BorderStyle, Outline, Shadow, Alignment, MarginV\n"
             "Style: Default,WenQuanYi Zen Hei,25,&H00FFFFFF,&H00000000,1,2,0,2,26\n\n"
             "[Events]\nFormat: Layer, Start, End, Style, Text\n"
             "Dialogue: 0,0:00:00.50,0:00:02.50,Default,中国的面积很大。\n"
             "Dialogue: 0,"
             + at(start) + "," + at(start + 500ms)
             + ",Default,不是\n"
               "Dialogue: 0,0:00:05.20,0:00:07.00,Default,明天我去大阪。\n")
                .toUtf8());
        const QString film = folder.path("film.mkv");
        ffmpeg({"-f", "lavfi", "-i",
                "gradients=s=854x480:r=25:c0=0x405070:c1=0x807050:c2=0x305040:nb_colors=3:"
                "speed=0.01,noise=alls=8:allf=t",
                "-t", "8", "-vf", "subtitles=" + ass, "-c:v", "libx264", "-preset", "veryfast",
                "-crf", "26", "-pix_fmt", "yuv420p", film});
        OcrSubtitleService service;
        const auto read =
            must(await(service.recognizeHardSubtitle({.media = {film, 8s}}), kToolPatience));

        const QString summary = summaryOf(read.cues).join(" | ");
        const auto reply = std::ranges::find(read.cues, "不是", &Cue::plainText);
        ASSERT_NE(reply, read.cues.end()) << toSeconds(start) << ": " << qPrintable(summary);
        EXPECT_LE(std::abs(toSeconds(reply->start - start)), 0.3) << qPrintable(summary);
        EXPECT_LE(std::abs(toSeconds(reply->end - start - 500ms)), 0.3) << qPrintable(summary);
    }
}

}  // namespace
}  // namespace vl::test
