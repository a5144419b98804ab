#include "support/bench.h"
#include "vl_core/edit_distance.h"
#include "vl_ocr/ocr_subtitle_service.h"
#include "vl_platform/files.h"
#include "vl_subtitle_core/srt_serializer.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace vl;
using namespace vl::bench;

namespace {

const char* const kEnglish =
    "Where were you last night?|I told you, I was working late.|Nobody believes that story.|"
    "We have to leave before the storm\ncloses the mountain road.|Give me five more minutes.|"
    "What did the doctor say?|She thinks it's nothing serious.|Put the keys on the table.|"
    "I've never seen him so angry.|The train leaves at 7:45.|Could you speak more slowly?|"
    "If anything happens to me,\ntake this letter to my brother.|That's not what I meant.|"
    "How much does it cost?|They found the car by the river.|Don't open that door!|"
    "My grandmother grew up in Boston.|Is anyone sitting here?|Just follow the yellow line.|"
    "You promised you would quit.|It was raining all weekend,\nso we stayed at home.|Thank you.|"
    "Why didn't you call the police?|Everything is under control.|Let's talk about it tomorrow.|"
    "He left without saying goodbye.|I can explain.|Which way is the harbor?|"
    "We only have twenty dollars left.|Keep your voice down.|This place gives me the creeps.|"
    "Are you sure about the address?|The judge will decide on Friday.|Wait for me outside.|"
    "I wish I had known earlier.|Breakfast is ready, kids.|Who else knows about this?|"
    "Turn left after the bridge.|You look exactly like your father.|Good luck, Captain.";

const char* const kChinese =
    "你昨天晚上去哪儿了|我说过我在公司加班|没有人相信这个故事|暴风雨来之前\n我们必须离开这里|"
    "再给我五分钟|医生是怎么说的|她觉得问题不严重|把钥匙放在桌子上|我从没见过他这么生气|"
    "火车七点四十五分出发|你能说得慢一点吗|如果我出了什么事\n把这封信交给我哥哥|我不是这个意思|"
    "这个多少钱|他们在河边找到了那辆车|别打开那扇门|我奶奶是在上海长大的|这里有人坐吗|"
    "沿着黄线一直走就行|你答应过我要戒烟的|整个周末都在下雨，我们只好待在家里|谢谢你|"
    "你为什么不报警|一切都在控制之中|我们明天再谈吧|他没有告别就走了|我可以解释|"
    "去港口应该走哪条路|我们只剩二十块钱了|小声一点|这个地方让我害怕|你确定地址没有错吗|"
    "法官星期五会做出决定|在外面等我|要是早点知道就好了|孩子们，早饭准备好了|还有谁知道这件事|"
    "过了桥以后向左转|你和你父亲长得一模一样|祝你好运，船长";

// Drifting clouds of every brightness, with sharp moving shapes and grain over them.
const char* const kBusyPicture =
    "nullsrc=s=96x54:r=1/4,geq=lum='random(1)*255':cb='96+random(2)*64':cr='96+random(3)*64',"
    "scale=1920:1080:flags=bicubic,fps=24,crop=1280:720:'320+300*sin(t)':'180+170*cos(t/2)'[clouds];"
    "testsrc2=s=1280x720:r=24,scroll=h=0.003:v=0.002[shapes];"
    "[clouds][shapes]blend=all_mode=hardlight:all_opacity=0.45,noise=alls=8:allf=t";

// Some follow each other at once, and some after a pause in which nothing may be read.
std::vector<Cue> script(const QString& lines)
{
    QRandomGenerator random(7);
    std::vector<Cue> cues;
    Duration time = 1s;
    for (const QString& line : lines.split('|')) {
        const Duration end = time + 1300ms + random.bounded(2200) * 1ms;
        cues.push_back({.start = time, .end = end, .plainText = line});
        time = end + (random.bounded(2) == 0 ? 80ms : random.bounded(4000) * 1ms);
    }
    return cues;
}

OcrMedia burn(const QTemporaryDir& folder, const std::vector<Cue>& cues)
{
    const OcrMedia film{folder.filePath("film.mp4"), cues.back().end + 2s};
    const QString srt = folder.filePath("film.srt");
    if (!writeFileAtomically(srt, serializeSrt(cues).toUtf8()))
        qFatal("cannot write the subtitles");
    const QString subtitles =
        ",subtitles=" + srt + ":force_style='FontName=Noto Sans CJK SC,FontSize=22,Outline=1'";
    runTool("ffmpeg", {"-v", "error", "-y", "-filter_complex", kBusyPicture + subtitles, "-t",
                       QString::number(toSeconds(film.duration)), "-preset", "ultrafast", "-crf",
                       "26", "-pix_fmt", "yuv420p", film.path});
    return film;
}

Duration overlap(const Cue& a, const Cue& b)
{
    return std::min(a.end, b.end) - std::max(a.start, b.start);
}

struct Score {
    double characters = 0;
    double errors = 0;  // a cue that was not found counts whole
    double found = 0;
};

// Each true cue is matched with the best reading of its time; every other reading is invented.
Score score(const std::vector<Cue>& truth, std::vector<Cue>& unmatched)
{
    Score total;
    for (const Cue& cue : truth) {
        const int length = int(cue.plainText.size());
        const auto errors = [&](const Cue& read) {
            return overlap(cue, read) > 0s
                       ? editDistances(cue.plainText, read.plainText).back().back()
                       : length;
        };
        const auto best = std::ranges::min_element(unmatched, {}, errors);
        const bool found = best != unmatched.end() && 2 * errors(*best) <= length;
        total.characters += length;
        total.errors += found ? errors(*best) : length;
        total.found += found;
        if (found)
            unmatched.erase(best);
    }
    return total;
}

void measure(const QString& language, const QString& lines, double accuracy, Report& report)
{
    const QTemporaryDir folder;
    const std::vector<Cue> truth = script(lines);
    const OcrMedia film = burn(folder, truth);

    const OcrSubtitleService service;
    std::vector<Cue> read;
    const double seconds = secondsOf(
        [&] { read = await(service.recognizeHardSubtitle({.media = film})).value().cues; });

    const Score total = score(truth, read);
    const double cues = double(truth.size());
    report.atLeast(language + ": character accuracy", 100 - 100 * total.errors / total.characters,
                   accuracy, "%");
    report.atLeast(language + ": cues found", 100 * total.found / cues, 95, "%");
    report.atMost(language + ": cues invented", 100 * double(read.size()) / cues, 2, "%");
    report.atLeast(language + ": speed at 720p", toSeconds(film.duration) / seconds, 5,
                   "times real time");
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    Report report;
    measure("English", kEnglish, 98, report);
    measure("Chinese", kChinese, 93, report);
    return report.exitCode();
}
