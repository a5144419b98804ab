#include "support/media.h"
#include "support/pgs.h"
#include "support/test.h"
#include "vl_core/edit_distance.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/closer_looks.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/faint_lines.h"
#include "vl_ocr/language_lanes.h"
#include "vl_ocr/moving_print.h"
#include "vl_ocr/ocr_subtitle_service.h"
#include "vl_ocr/sample_grid.h"
#include "vl_ocr/sample_memory.h"
#include "vl_ocr/subtitle_reading.h"
#include "vl_platform/folders.h"

#include <span>

namespace vl::test {
namespace {

using testing::ElementsAre;

// "1200-3600 text"
QStringList summaryOf(const std::vector<Cue>& cues)
{
    QStringList lines;
    for (const Cue& cue : cues) {
        lines << QString("%1-%2 %3")
                     .arg(wholeMilliseconds(cue.start))
                     .arg(wholeMilliseconds(cue.end))
                     .arg(cue.plainText);
    }
    return lines;
}

TEST(CueBuilder, MergesNearlyEqualReadingsAndKeepsTheBestText)
{
    std::vector<OcrReading> readings;
    for (const char* text : {"Put the keys dowm", "Put the keys down", "Pul the keys down.", "Yes",
                             "", "Yes", "No", "Well\nNo"})
        readings.push_back({std::ssize(readings) * 1s, std::ssize(readings) * 1s + 1s, text});
    EXPECT_THAT(summaryOf(cuesOf(mergeReadings(readings))),
                ElementsAre("0-3000 Put the keys down", "3000-4000 Yes", "5000-6000 Yes",
                            "6000-8000 Well\nNo"));
}

// Over a busy picture, a short line of ideographs is often misread in two of its few signs.
TEST(CueBuilder, MergesMisreadingsOfAShortLineOfIdeographs)
{
    std::vector<OcrReading> readings;
    for (const char* text :
         {"请把窗尸关土", "请把窗户关上", "谓把窗户关上", "请把窗户关上", "小声一点"})
        readings.push_back({std::ssize(readings) * 1s, std::ssize(readings) * 1s + 1s, text});
    EXPECT_THAT(summaryOf(cuesOf(mergeReadings(readings))),
                ElementsAre("0-4000 请把窗户关上", "4000-5000 小声一点"));
}

// Over a busy picture, a line of a subtitle is often lost, for a few samples on end.
TEST(CueBuilder, TakesReadingsThatLostALineAsTheWholeSubtitle)
{
    std::vector<OcrReading> readings;
    for (const char* text :
         {"until you see the lakc.", "Keep walking\nuntil you see the lake.", "Keep walking",
          "Keep walking", "Keep walking", "Keep walking\nuntil you see the lake.", "Keep walking",
          "Sit down.", "Sit down.\nPlease.", "I said sit down."})
        readings.push_back({std::ssize(readings) * 1s, std::ssize(readings) * 1s + 1s, text});
    EXPECT_THAT(summaryOf(cuesOf(mergeReadings(readings))),
                ElementsAre("0-7000 Keep walking\nuntil you see the lake.",
                            "7000-9000 Sit down.\nPlease.", "9000-10000 I said sit down."));
}

// Readings of one picture each, 300 ms apart, as a film gives them; an empty text is a picture
// read without any.
std::vector<OcrReading> picturesOf(const QStringList& texts)
{
    std::vector<OcrReading> readings;
    for (const QString& text : texts)
        readings.push_back(
            {std::ssize(readings) * 300ms, std::ssize(readings) * 300ms + 300ms, text});
    return readings;
}

// The same, where a picture written "?text" showed nothing surely, and "text" without confidence.
std::vector<OcrReading> unsurePicturesOf(const QStringList& texts)
{
    std::vector<OcrReading> readings = picturesOf(texts);
    for (OcrReading& reading : readings) {
        if (reading.text.startsWith('?'))
            reading.unsure = std::exchange(reading.text, {}).mid(1);
    }
    return readings;
}

// The same, where a picture written "text~line" read "text", and showed the ink of "line" faintly.
std::vector<OcrReading> faintPicturesOf(const QStringList& texts)
{
    std::vector<OcrReading> readings = picturesOf(texts);
    for (OcrReading& reading : readings) {
        const auto faint = reading.text.indexOf('~');
        if (faint >= 0) {
            reading.faint = reading.text.mid(faint + 1);
            reading.text.truncate(faint);
        }
    }
    return readings;
}

// Pictures in a row, some read only without confidence ("?text"), and the cues they must make.
struct PicturesAndCues {
    const char* what;
    QStringList pictures;
    QStringList cues;
};

void expectCuesOfUnsurePictures(std::span<const PicturesAndCues> cases)
{
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(unsurePicturesOf(pictures)))), cues) << what;
}

QStringList repeated(const QString& text, int times)
{
    return QStringList(times, text);
}

// A misreading must not split a line, nor hide a line that is shown as briefly.
TEST(CueBuilder, TakesABriefMisreadingOrLossAsPartOfTheLine)
{
    const struct {
        const char* what;
        QStringList pictures;
        QStringList cues;
    } cases[]{
        {"lost in one picture",
         repeated("孩子在院子里玩", 2) + QStringList{"", "孩子在院秆里玩"}
             + repeated("别忘了带雨伞", 2),
         {"0-1200 孩子在院子里玩", "1200-1800 别忘了带雨伞"}},
        {"gone for two pictures",
         {"Listen!", "Listen!", "", "", "Listen!"},
         {"0-600 Listen!", "1200-1500 Listen!"}},
        {"a brief reply said again after two pictures",
         repeated("好的。", 2) + repeated("", 2) + repeated("好的。", 3),
         {"0-600 好的。", "1200-2100 好的。"}},
        {"a long line lost for two pictures",
         repeated("我不是这个意思", 2) + repeated("", 2) + repeated("我不是这个意思", 6),
         {"0-3000 我不是这个意思"}},
        {"a long line lost for three pictures, and misread after",
         repeated("Put the keys on the table.", 3) + repeated("", 3)
             + repeated("Put the keys on the tabie.", 2),
         {"0-2400 Put the keys on the table."}},
        {"a long line lost for longer than a held line is",
         repeated("Put the keys on the table.", 3) + repeated("", 4)
             + repeated("Put the keys on the table.", 3),
         {"0-900 Put the keys on the table.", "2100-3000 Put the keys on the table."}},
        {"misread in most signs at its end",
         repeated("明贡会禾会下十", 3) + QStringList{"明英会禾会下雨"}
             + repeated("轨习会不会下十", 2) + repeated("这道菜有点辣", 3),
         {"0-1800 明贡会禾会下十", "1800-2700 这道菜有点辣"}},
        {"misread in most signs at its start",
         QStringList{"轨习会不会下十"} + repeated("明天会不会下雨", 4),
         {"0-1500 明天会不会下雨"}},
        {"misread in two of its five signs, in the picture where it gives way",
         repeated("我们回家吧", 3) + QStringList{"我伯回家叱"} + repeated("路上有点堵", 3),
         {"0-1200 我们回家吧", "1200-2100 路上有点堵"}},
        {"misread in two of its five signs, in the picture where it first shows",
         repeated("快进来", 3) + QStringList{"外西冷极子"} + repeated("外面冷极了", 3),
         {"0-900 快进来", "900-2100 外面冷极了"}},
        {"misread with specks beside it, in a picture amid its readings",
         repeated("雨下得很大", 2) + QStringList{"雨下得狠大 iil"} + repeated("雨下得很大", 2)
             + repeated("快进来", 2),
         {"0-1500 雨下得很大", "1500-2100 快进来"}},
        {"a brief line between two others",
         repeated("我的手机找不到了", 3) + QStringList{"明天会不会下雨"}
             + repeated("这道菜有点辣", 3),
         {"0-900 我的手机找不到了", "900-1200 明天会不会下雨", "1200-2100 这道菜有点辣"}},
        {"a brief line between two others, after a picture of a few of its letters as it rises",
         repeated("What did the doctor say?", 3) + QStringList{"hyfint cr.", "They found the car."}
             + repeated("Put the keys on the table.", 3),
         {"0-900 What did the doctor say?", "900-1500 They found the car.",
          "1500-2400 Put the keys on the table."}},
        {"a brief line of ideographs between two others, after a picture of two of them from "
         "inside it as it rises",
         repeated("电影马上就要开始了", 3) + QStringList{"说的？", "他说的话我听不懂"}
             + repeated("桌上有一封信", 3),
         {"0-900 电影马上就要开始了", "900-1500 他说的话我听不懂", "1500-2400 桌上有一封信"}},
        {"a reply of two ideographs before a brief line that begins with them",
         repeated("电影马上就要开始了", 3) + QStringList{"好吧", "好吧，我们走"}
             + repeated("桌上有一封信", 3),
         {"0-900 电影马上就要开始了", "900-1200 好吧", "1200-1500 好吧，我们走",
          "1500-2400 桌上有一封信"}},
        {"a reply of two ideographs after a brief question, that repeats its verb",
         repeated("电影马上就要开始了", 3) + QStringList{"你喜欢吗？", "喜欢。"}
             + repeated("桌上有一封信", 3),
         {"0-900 电影马上就要开始了", "900-1200 你喜欢吗？", "1200-1500 喜欢。",
          "1500-2400 桌上有一封信"}},
        {"a brief reply of the next line's last words, with a picture between",
         repeated("我们明年夏天一起去旅行吧", 3) + QStringList{"真的？", ""}
             + repeated("当然是真的", 3),
         {"0-900 我们明年夏天一起去旅行吧", "900-1200 真的？", "1500-2400 当然是真的"}},
        {"a brief reply of the next line's last words",
         repeated("We should go to the sea next summer.", 3) + QStringList{"Really?"}
             + repeated("Yes, really.", 3),
         {"0-900 We should go to the sea next summer.", "900-1200 Really?",
          "1200-2100 Yes, really."}},
        {"a picture of the next line's last words as the line has them",
         repeated("我们明年夏天一起去旅行吧", 3) + QStringList{"真的。"}
             + repeated("当然是真的。", 3),
         {"0-900 我们明年夏天一起去旅行吧", "900-2100 当然是真的。"}},
        {"a picture of the next line's last word as the line has it",
         repeated("We should go to the sea next summer.", 3) + QStringList{"Captain."}
             + repeated("Yes, Captain.", 3),
         {"0-900 We should go to the sea next summer.", "900-2100 Yes, Captain."}},
        {"a line's rise, read in two pictures without its first signs and with a speck as a stop",
         repeated("在门口见面。", 2) + repeated("我们在门口见面", 4),
         {"0-1800 我们在门口见面"}},
        {"the same of its fall, without its last signs",
         repeated("我们在门口见面", 4) + repeated("我们在门口。", 2),
         {"0-1800 我们在门口见面"}},
        {"the same in one picture of its rise",
         QStringList{"在门口见面。"} + repeated("我们在门口见面", 4),
         {"0-1500 我们在门口见面"}},
        {"a line's rise that reads its last words with the spaces or stop set otherwise",
         repeated("I know it.", 2) + repeated("Yes, I knowit.", 4),
         {"0-1800 Yes, I knowit."}},
        {"the same of its fall",
         repeated("Yes, I know it .", 4) + QStringList{"I knowit.", "I know, it."},
         {"0-1800 Yes, I know it ."}},
        {"a reply in a single picture that differs from the next in one of its two signs",
         repeated("你去吧", 3) + QStringList{"好的。"} + repeated("好吧。", 3),
         {"0-900 你去吧", "900-1200 好的。", "1200-2100 好吧。"}},
        {"a brief reply that differs from the next in one of its two signs",
         repeated("好的。", 3) + repeated("好吧。", 6),
         {"0-900 好的。", "900-2700 好吧。"}},
        {"a brief line that differs from the next in half its letters",
         repeated("I'm fine.", 2) + repeated("I'm here.", 5),
         {"0-600 I'm fine.", "600-2100 I'm here."}},
        {"a brief line that the next one begins with",
         repeated("Thank you.", 2) + repeated("Thank you, Captain.", 4),
         {"0-600 Thank you.", "600-1800 Thank you, Captain."}},
        {"read without its end in most pictures, as they take one reading, and whole in one",
         repeated("It looks like rain", 7) + QStringList{"It looks like rain, doesn't it?"}
             + repeated("Bring a warm coat.", 3),
         {"0-2400 It looks like rain, doesn't it?", "2400-3300 Bring a warm coat."}},
        {"read whole as it rises, then without its end",
         QStringList{"", "We'll miss the ferry if we wait."} + repeated("We'll miss the ferry", 5)
             + QStringList{""},
         {"300-2100 We'll miss the ferry if we wait."}},
        {"the same in ideographs, before a pause",
         repeated("我们下个星期", 4) + QStringList{"我们下个星期去北京。", ""},
         {"0-1500 我们下个星期去北京。"}},
        {"a brief line without a stop that the next one begins with",
         repeated("Wait", 2) + repeated("Wait for me, please.", 4),
         {"0-600 Wait", "600-1800 Wait for me, please."}},
        {"brief lines without a stop that the next, held longer, begins or ends with",
         repeated("走吧", 3) + repeated("我们走吧", 4) + repeated("Yes", 3) + repeated("Oh yes", 3),
         {"0-900 走吧", "900-2100 我们走吧", "2100-3000 Yes", "3000-3900 Oh yes"}},
        {"read whole as it rises, then held without its end, in ideographs without a stop",
         QStringList{"快进来吧，外面在下雨"} + repeated("快进来吧，外", 4) + QStringList{""},
         {"0-1500 快进来吧，外面在下雨"}},
        {"read whole only with specks beside it",
         repeated("我们下个星期", 4) + QStringList{"我们下个星期去北京。 iil"},
         {"0-1200 我们下个星期", "1200-1500 我们下个星期去北京。 iil"}},
        {"lost for a picture, then read without its second line",
         repeated("外面风很大\n出门记得穿外套", 3) + QStringList{""} + repeated("外面风很", 2)
             + repeated("他的房间总是很干净", 3),
         {"0-1800 外面风很大\n出门记得穿外套", "1800-2700 他的房间总是很干净"}},
        {"read without its second line and misread in two signs, between two whole readings",
         QStringList{"外面风很木\n出门记得穿外套", "外面凤很犬", "", "“外面风很大\n出门记得穿外套",
                     "外面风很大\n出门记得穿外套"}
             + repeated("他的房间总是很干净", 3),
         {"0-1500 外面风很大\n出门记得穿外套", "1500-2400 他的房间总是很干净"}},
        {"its first line shown again on its own after a pause",
         repeated("Keep walking\nuntil you see the lake.", 3) + repeated("", 2)
             + repeated("Keep walking", 3),
         {"0-900 Keep walking\nuntil you see the lake.", "1500-2400 Keep walking"}},
        {"only part of it read where it gives way to a pause",
         repeated("我们明天早上出发", 4) + QStringList{"出发", ""},
         {"0-1500 我们明天早上出发"}},
        {"a reply that repeats part of the line, read in two pictures",
         repeated("我们明天早上出发", 4) + repeated("出发", 2) + QStringList{""},
         {"0-1200 我们明天早上出发", "1200-1800 出发"}},
        {"two lines alike in most signs, each shown a while",
         repeated("明天会不会下雨", 4) + repeated("昨天会不会刮风", 4),
         {"0-1200 明天会不会下雨", "1200-2400 昨天会不会刮风"}},
        {"misread otherwise in every picture, as over a picture that moves behind it",
         QStringList{"我休明严早芭出给", "我何明买早下出溉", "", "我们明吏早上出发", "",
                     "栽个明嘱早上出发", "我们明垃早上周发", "我休明亚早上山发", "我们明现早卜出发",
                     "我何明葡早上砚发"}
             + repeated("这道菜有点辣", 3),
         {"0-3000 我们明吏早上出发", "3000-3900 这道菜有点辣"}},
        {"a question after a pause, and its answer in as many signs, one of them shared",
         repeated("", 3) + QStringList{"是你吗？"} + repeated("是我啊。", 4),
         {"900-1200 是你吗？", "1200-2400 是我啊。"}},
        {"the same in English",
         repeated("", 3) + QStringList{"Is it you?"} + repeated("It is me.", 4),
         {"900-1200 Is it you?", "1200-2400 It is me."}},
        {"a reply after a pause, just before a longer line",
         repeated("", 3) + QStringList{"好的。"} + repeated("我刚才看见他了", 4),
         {"900-1200 好的。", "1200-2400 我刚才看见他了"}},
    };
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(picturesOf(pictures)))), cues) << what;
}

// Where a line gives way to another, or rises or fades, over a bright picture, the picture whose
// frames show both reads as a blend of their letters, each about where its line has it. A brief
// line of its own has its letters in places of its own.
TEST(CueBuilder, TakesAPictureThatBlendsTwoLinesAsTheChangeBetweenThem)
{
    const struct {
        const char* what;
        QStringList pictures;
        QStringList cues;
    } cases[]{
        {"a brief line giving way to a long one",
         repeated("Not now.", 2) + QStringList{"Pt hnowke ys ble"}
             + repeated("Put the keys on the table.", 4),
         {"0-750 Not now.", "750-2100 Put the keys on the table."}},
        {"a long line giving way to another",
         repeated("你的中文说得很好", 3) + QStringList{"你们的左门文悦很口"}
             + repeated("我们在门口见面", 3),
         {"0-1050 你的中文说得很好", "1050-2100 我们在门口见面"}},
        {"a line rising after a pause",
         repeated("", 3) + QStringList{"gl sses th it &"}
             + repeated("Isla lost her glasses at the market.", 4),
         {"1050-2400 Isla lost her glasses at the market."}},
        {"a line fading into a pause",
         repeated("I'll look into it.", 4) + QStringList{"El look"} + repeated("", 2),
         {"0-1350 I'll look into it."}},
        {"a subtitle of two lines fading into a pause",
         repeated("Keep walking\nuntil you see the lake.", 4)
             + QStringList{"Ke p wa g\nun l o se t e la", ""},
         {"0-1350 Keep walking\nuntil you see the lake."}},
        {"a brief line of its own between two lines that share some of its letters",
         repeated("Look at the map.", 3) + QStringList{"Okay."} + repeated("Take the bike.", 3),
         {"0-900 Look at the map.", "900-1200 Okay.", "1200-2100 Take the bike."}},
        {"a reply of four letters between a question and the next line",
         repeated("Any news?", 3) + QStringList{"None."} + repeated("Let's wait then.", 3),
         {"0-900 Any news?", "900-1200 None.", "1200-2100 Let's wait then."}},
        {"a reply of three letters between a question and the next line",
         repeated("Are you sure?", 3) + QStringList{"Yes."} + repeated("Then let's go.", 3),
         {"0-900 Are you sure?", "900-1200 Yes.", "1200-2100 Then let's go."}},
        {"a brief line of one sign between two lines",
         repeated("你确定地址没有错吗", 3) + QStringList{"对"} + repeated("对，我确定", 3),
         {"0-900 你确定地址没有错吗", "900-1200 对", "1200-2100 对，我确定"}},
        {"a reply in one picture that the next line begins with",
         repeated("", 3) + QStringList{"Thank you."} + repeated("Thank you, Captain.", 4),
         {"900-1200 Thank you.", "1200-2400 Thank you, Captain."}},
        {"a reply in one picture amid pauses",
         repeated("", 3) + QStringList{"Never."} + repeated("", 3),
         {"900-1200 Never."}},
        {"a brief line read once between pictures that blend it with the lines around it",
         repeated("Where is the ladder?", 3)
             + QStringList{"Whe isn't fa he ladd w?", "It isn't far now.", "Lt isn't n the tabnow."}
             + repeated("Lunch is on the table.", 3),
         {"0-1050 Where is the ladder?", "1050-1650 It isn't far now.",
          "1650-2700 Lunch is on the table."}},
        {"a few letters of a held line fading, and of the next rising, beside a brief line",
         repeated("Is that your final answer?", 3)
             + QStringList{"an.", "Lock the gate tonight.", "I dr"}
             + repeated("Igor will drive us to the airport.", 3),
         {"0-1200 Is that your final answer?", "1200-1500 Lock the gate tonight.",
          "1500-2700 Igor will drive us to the airport."}},
        {"a few letters of the next line, some of them misread, as it rises after a brief line",
         repeated("Ingrid said the bus was late again.", 3)
             + QStringList{"Illinois is a long way from here.", "m aot"}
             + repeated("I'm not hungry.", 3),
         {"0-900 Ingrid said the bus was late again.", "900-1200 Illinois is a long way from here.",
          "1200-2400 I'm not hungry."}},
        // Between a held line and a brief line that rises and fades at once beside it, the
        // picture of the change reads a few signs of neither; a reply said there is read whole.
        {"a few letters of neither between a held line and a brief one",
         repeated("Igor will drive us to the airport.", 3)
             + QStringList{"Bi", "It loo slik, oesn it?", ""} + repeated("Bring a warm coat.", 3),
         {"0-1050 Igor will drive us to the airport.", "1050-1500 It loo slik, oesn it?",
          "1800-2700 Bring a warm coat."}},
        {"a sign of neither between a brief line and a held one",
         repeated("电影马上就要开始了", 3) + QStringList{"他说的话我听不懂", "哥"}
             + repeated("桌上有一封信", 3),
         {"0-900 电影马上就要开始了", "900-1350 他说的话我听不懂", "1350-2400 桌上有一封信"}},
        {"a held line fading beside a brief line, misread amid specks",
         repeated("别忘了带雨伞", 3) + QStringList{"另 I 宇了、伞", "这条河很深，不要游泳", ""}
             + repeated("老师今天生病了", 3),
         {"0-1050 别忘了带雨伞", "1050-1500 这条河很深，不要游泳", "1800-2700 老师今天生病了"}},
        {"a held line rising after a brief line, read in as many signs, most of them misread",
         repeated("这道菜有点辣", 3) + QStringList{"", "他们已经结婚十年了", "拉示操一个上作"}
             + repeated("我想换一个工作", 3),
         {"0-900 这道菜有点辣", "1200-1650 他们已经结婚十年了", "1650-2700 我想换一个工作"}},
        {"a brief line between such a change and the rise of the next line",
         repeated("It isn't far now.", 3)
             + QStringList{"\u201cSk", "Listen!", "Idris ev e\u00a2 e o wim."}
             + repeated("Idris never learned to swim.", 3),
         {"0-1050 It isn't far now.", "1050-1650 Listen!",
          "1650-2700 Idris never learned to swim."}},
        {"a held line rising after a brief line, in pieces of its words with a capital and a stop",
         QStringList{"", "Imogen laughed at the little dog.", "Hav yo s n tt rs."}
             + repeated("Have you seen the letters?", 3),
         {"300-600 Imogen laughed at the little dog.", "600-1800 Have you seen the letters?"}},
        {"a reply with its stop between a brief line and a held one",
         repeated("Are you coming with us?", 3) + QStringList{"Is it far?", "Not at all."}
             + repeated("Then let's go.", 3),
         {"0-900 Are you coming with us?", "900-1200 Is it far?", "1200-1500 Not at all.",
          "1500-2400 Then let's go."}},
        {"a reply of one sign with its stop between a brief line and a held one",
         repeated("我们明天早上出发", 3) + QStringList{"你去吗？", "去。"}
             + repeated("那我先回家收拾东西", 3),
         {"0-900 我们明天早上出发", "900-1200 你去吗？", "1200-1500 去。",
          "1500-2400 那我先回家收拾东西"}},
        // Without its stop, a reply is still read whole: in a word of its own, or, among
        // ideographs, in them alone and in as many signs as a third of the brief line's or more.
        {"a reply of a word without its stop between a brief line and a held one",
         repeated("Are you coming with us?", 3) + QStringList{"Is it far?", "Wait"}
             + repeated("Then let's go.", 3),
         {"0-900 Are you coming with us?", "900-1200 Is it far?", "1200-1500 Wait",
          "1500-2400 Then let's go."}},
        {"replies of ideographs without their stops beside a brief line",
         repeated("我们明天早上出发", 3) + QStringList{"你去吗", "好"}
             + repeated("那我先回家收拾东西", 3) + QStringList{"换什么工作", "不知道"}
             + repeated("他们已经结婚十年了", 3),
         {"0-900 我们明天早上出发", "900-1200 你去吗", "1200-1500 好",
          "1500-2400 那我先回家收拾东西", "2400-2700 换什么工作", "2700-3000 不知道",
          "3000-3900 他们已经结婚十年了"}},
        {"a line of letters fading as the next rises, read in a few letters where it has them",
         repeated("Listen!", 4) + QStringList{"1st n."}
             + repeated("Idris never learned to swim.", 3),
         {"0-1350 Listen!", "1350-2400 Idris never learned to swim."}},
        {"a brief line fading as the next rises, read in a few letters where they have them",
         repeated("Have you seen the letters?", 2)
             + QStringList{"H eyousee h_ etters.", "Italian food, ain.", "ut.3° ont = an?"}
             + repeated("Lunch is on the table.", 3),
         {"0-900 Have you seen the letters?", "900-1350 Italian food, ain.",
          "1350-2400 Lunch is on the table."}},
        // A reply read once between two lines stays a line of its own where it begins as a line
        // does, whatever its end: without a stop, in quotes, or in small letters the engine reads
        // for capitals.
        {"a reply without a stop",
         repeated("Are you sure?", 3) + QStringList{"Yes"} + repeated("Then let's go.", 3),
         {"0-900 Are you sure?", "900-1200 Yes", "1200-2100 Then let's go."}},
        {"a reply in quotes",
         repeated("Lunch is on the table.", 3) + QStringList{"\"Run!\""}
             + repeated("Where were you last night?", 3),
         {"0-900 Lunch is on the table.", "900-1200 \"Run!\"",
          "1200-2100 Where were you last night?"}},
        {"a reply whose capital S is read small",
         repeated("Are you sure?", 3) + QStringList{"so what?"}
             + repeated("Where is the ladder?", 3),
         {"0-900 Are you sure?", "900-1200 so what?", "1200-2100 Where is the ladder?"}},
        {"a reply that carries on after an ellipsis",
         repeated("You never told me that.", 3) + QStringList{"...and then?"}
             + repeated("Is anyone there?", 3),
         {"0-900 You never told me that.", "900-1200 ...and then?", "1200-2100 Is anyone there?"}},
        {"a reply that begins with a number",
         repeated("Are you sure?", 3) + QStringList{"3 o'clock."}
             + repeated("Did you lock the door?", 3),
         {"0-900 Are you sure?", "900-1200 3 o'clock.", "1200-2100 Did you lock the door?"}},
        {"a reply whose capital I is read as a one",
         repeated("Did you lock the door?", 3) + QStringList{"1 know."}
             + repeated("I don't know what you mean.", 3),
         {"0-900 Did you lock the door?", "900-1200 1 know.",
          "1200-2100 I don't know what you mean."}},
        // A reply in small letters, read once between two lines, is read in words of its own,
        // while the picture of a change holds pieces of the lines' words where they stand.
        {"a reply in small letters after a question",
         repeated("Are you sure?", 3) + QStringList{"yes."} + repeated("Then let's go.", 3),
         {"0-900 Are you sure?", "900-1200 yes.", "1200-2100 Then let's go."}},
        {"a reply of two words in small letters, without a stop",
         repeated("Are you sure?", 3) + QStringList{"no way"} + repeated("Bring a warm coat.", 3),
         {"0-900 Are you sure?", "900-1200 no way", "1200-2100 Bring a warm coat."}},
        {"a reply in small letters that ends in a question",
         repeated("Are you sure?", 3) + QStringList{"really?"}
             + repeated("Can we still make it?", 3),
         {"0-900 Are you sure?", "900-1200 really?", "1200-2100 Can we still make it?"}},
        {"a reply in small letters whose word the next line holds misread where it stands",
         repeated("Are you sure?", 3) + QStringList{"and then?"}
             + repeated("Lunch is on the table.", 3),
         {"0-900 Are you sure?", "900-1200 and then?", "1200-2100 Lunch is on the table."}},
        {"a reply in small letters whose letters the next line holds in order",
         repeated("Are you sure?", 3) + QStringList{"maybe."}
             + repeated("Let me carry the last box.", 3),
         {"0-900 Are you sure?", "900-1200 maybe.", "1200-2100 Let me carry the last box."}},
        {"a reply in small letters of two words with a comma between",
         repeated("Can we still make it?", 3) + QStringList{"um, fine"}
             + repeated("It isn't far now.", 3),
         {"0-900 Can we still make it?", "900-1200 um, fine", "1200-2100 It isn't far now."}},
        {"a line fading as the next rises, read in pieces of its words",
         repeated("Ibiza was too hot for us.", 3) + QStringList{"iby wes too ho ora"}
             + repeated("I am tired of waiting.", 3),
         {"0-1050 Ibiza was too hot for us.", "1050-2100 I am tired of waiting."}},
        {"a line rising in a few of its words, which no longer stand where the line has them",
         repeated("Are you sure?", 3) + QStringList{"he go"} + repeated("Then let's go.", 3),
         {"0-1050 Are you sure?", "1050-2100 Then let's go."}},
        {"a line rising in pieces that read as short words of their own",
         repeated("I'd rather walk home.", 3) + QStringList{"ro AS"} + repeated("It's too far.", 3),
         {"0-1050 I'd rather walk home.", "1050-2100 It's too far."}},
        {"two pictures in a row that each blend the lines around them",
         repeated("Where is the ladder?", 3)
             + QStringList{"Whnch is the tadder?", "Lunch is oe the lable."}
             + repeated("Lunch is on the table.", 3),
         {"0-1200 Where is the ladder?", "1200-2400 Lunch is on the table."}},
    };
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(picturesOf(pictures)))), cues) << what;
}

// A picture between two samples, where a line rises, fades or gives way, shows only part of it, or
// reads otherwise than the pictures around it; only a brief line of its own, read in it alone,
// is a cue of its own.
TEST(CueBuilder, TakesWhatOnePictureReadsBesideALineAsPartOfIt)
{
    const struct {
        const char* what;
        QStringList pictures;
        QStringList cues;
    } cases[]{
        {"the end of the next line, as it rises",
         repeated("Where is the ladder?", 3) + QStringList{"op!"} + repeated("Stop!", 3),
         {"0-900 Where is the ladder?", "900-2100 Stop!"}},
        {"the end of a line, after it was lost for a picture as it fades",
         repeated("Leave it to me.", 4) + QStringList{"", "Ve."} + repeated("", 2),
         {"0-1800 Leave it to me."}},
        {"the end of a line of ideographs as it fades into a pause, with a speck read as a stop",
         repeated("我叔叔三月把农场卖了", 3) + QStringList{"农场卖了."} + repeated("", 3)
             + repeated("桌上有一封信", 3),
         {"0-1200 我叔叔三月把农场卖了", "2100-3000 桌上有一封信"}},
        {"a reply that asks back the last words of the line before it",
         repeated("这本书我已经看完了", 3) + QStringList{"看完了？"} + repeated("", 3),
         {"0-900 这本书我已经看完了", "900-1200 看完了？"}},
        {"a reply of a word of the line before it, with a capital where the line has none",
         repeated("Tell the driver to wait outside.", 3) + QStringList{"Wait."} + repeated("", 3),
         {"0-900 Tell the driver to wait outside.", "900-1200 Wait."}},
        {"the start of a clause of ideographs, before the line rises whole",
         repeated("", 3) + QStringList{"这条河"} + repeated("这条河很深，不要游泳", 3),
         {"900-2100 这条河很深，不要游泳"}},
        {"ideographs from inside the next line as it rises, with a speck read as a stop, after a "
         "brief reply",
         repeated("刀要磨快，刀刃要干净", 3) + QStringList{"对", "月把."}
             + repeated("我叔叔三月把农场卖了", 3),
         {"0-900 刀要磨快，刀刃要干净", "900-1200 对", "1200-2400 我叔叔三月把农场卖了"}},
        {"an answer in the words of the question before it, which the next line holds inside it",
         repeated("你去过北京吗？", 3) + QStringList{"去过。"}
             + repeated("我去过两次，很喜欢那里", 3),
         {"0-900 你去过北京吗？", "900-1200 去过。", "1200-2100 我去过两次，很喜欢那里"}},
        {"a reply of a whole word that begins the next line",
         repeated("Is anyone there?", 3) + QStringList{"No!"} + repeated("Nobody lives here.", 3),
         {"0-900 Is anyone there?", "900-1200 No!", "1200-2100 Nobody lives here."}},
        {"a brief line of its own between two others",
         repeated("Nobody lives in that tower.", 3) + QStringList{"Why?"}
             + repeated("Bring a warm coat.", 3),
         {"0-900 Nobody lives in that tower.", "900-1200 Why?", "1200-2100 Bring a warm coat."}},
        {"a held reply read otherwise in one picture, and lost on either side of it",
         repeated("Go.", 2) + QStringList{"", "Co.", ""} + repeated("Go.", 2),
         {"0-2100 Go."}},
        {"the same in ideographs",
         repeated("谢谢", 2) + QStringList{"", "谢射", ""} + repeated("谢谢", 2),
         {"0-2100 谢谢"}},
        {"a held reply with a letter read as two narrow ones in one picture",
         repeated("Hm?", 2) + QStringList{"Hin?"} + repeated("Hm?", 2),
         {"0-1500 Hm?"}},
    };
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(picturesOf(pictures)))), cues) << what;
}

// Over a busy picture, the picture in which a line rises or fades is read as a broken copy of it:
// a few of its ideographs in order amid the picture's own, or pieces of its words. That is the
// change between the line and its neighbour, not a cue; a reply of its own that shares a line's
// signs or words stays. A picture written "text~line" read "text", and showed the ink of "line"
// faintly.
TEST(CueBuilder, TakesABrokenCopyOfALineBesideItAsTheChangeToIt)
{
    const struct {
        const char* what;
        QStringList pictures;
        QStringList cues;
    } cases[]{
        {"a held line rising after another",
         repeated("桌上有一封信", 3) + QStringList{"文光得"} + repeated("你的中文说得很好", 3),
         {"0-1050 桌上有一封信", "1050-2100 你的中文说得很好"}},
        {"a held line fading before another, with a number of the picture's",
         repeated("快点，我们要迟到了", 3) + QStringList{"到 4"} + repeated("晚安，做个好梦", 3),
         {"0-1050 快点，我们要迟到了", "1050-2100 晚安，做个好梦"}},
        {"a brief line rising after a held one",
         repeated("你的中文说得很好", 3) + QStringList{"我人", "我们在门口见面"}
             + repeated("山上的风景很美", 3),
         {"0-1050 你的中文说得很好", "1050-1500 我们在门口见面", "1500-2400 山上的风景很美"}},
        {"a brief line fading before a held one",
         repeated("我们下个星期去北京", 3) + QStringList{"这件衣服太责条", "必衣服、尾"}
             + repeated("他每天早上跑步", 3),
         {"0-900 我们下个星期去北京", "900-1350 这件衣服太责条", "1350-2400 他每天早上跑步"}},
        {"a held line rising, shown faintly, read in a few of its signs amid more of the picture's",
         repeated("孩子在院子里玩", 3) + QStringList{"了人蕊了带 1 企~别忘了带雨伞"}
             + repeated("别忘了带雨伞", 3),
         {"0-1050 孩子在院子里玩", "1050-2100 别忘了带雨伞"}},
        {"a held line fading into a pause, shown faintly",
         repeated("妈妈在厨房做饭", 3) + QStringList{"妈. 4 = 于“ 做小~妈妈在厨房做饭", "", ""},
         {"0-1050 妈妈在厨房做饭"}},
        {"a reply that shares a sign with the line after it, whose picture shows that line faintly",
         repeated("这个问题很难回答", 3) + QStringList{"好吧。~好的，我知道了"}
             + repeated("好的，我知道了", 3),
         {"0-900 这个问题很难回答", "900-1200 好吧。", "1200-2100 好的，我知道了"}},
        {"a brief line rising out of a pause, in one of its signs",
         repeated("", 3) + QStringList{"很", "山上的风景很美"} + repeated("", 3)
             + repeated("这个问题很难回答", 3),
         {"1050-1500 山上的风景很美", "2400-3300 这个问题很难回答"}},
        {"a reply that repeats two ideographs of the question before it",
         repeated("你明天来吗？", 3) + QStringList{"你来。"} + repeated("那我们在门口见面", 3),
         {"0-900 你明天来吗？", "900-1200 你来。", "1200-2100 那我们在门口见面"}},
        {"a reply that shares one ideograph with the line before it",
         repeated("我明天去北京", 3) + QStringList{"去哪儿？"} + repeated("这个问题很难回答", 3),
         {"0-900 我明天去北京", "900-1200 去哪儿？", "1200-2100 这个问题很难回答"}},
        {"replies of two ideographs that share a common one with a line beside them",
         repeated("电视声音小一点，孩子在睡觉", 3) + QStringList{"你好"}
             + repeated("我们晚上吃饺子你来不来", 3) + QStringList{"是我。"}
             + repeated("我们的飞机晚上十点起飞", 3),
         {"0-900 电视声音小一点，孩子在睡觉", "900-1200 你好", "1200-2100 我们晚上吃饺子你来不来",
          "2100-2400 是我。", "2400-3300 我们的飞机晚上十点起飞"}},
        {"a brief reply after a brief question",
         repeated("这个问题很难回答", 3) + QStringList{"你去哪儿？", "去北京。"}
             + repeated("晚安，做个好梦", 3),
         {"0-900 这个问题很难回答", "900-1200 你去哪儿？", "1200-1500 去北京。",
          "1500-2400 晚安，做个好梦"}},
        {"a held line of letters rising after another, in pieces of its words",
         repeated("Bring a warm coat.", 3) + QStringList{"t ok like"}
             + repeated("It looks like rain, doesn't it?", 3),
         {"0-1050 Bring a warm coat.", "1050-2100 It looks like rain, doesn't it?"}},
        {"a brief line of letters rising in two pictures, each its own way",
         repeated("Look at the boats.", 3) + QStringList{"ou an the sea", "ou can the sea"}
             + QStringList{"You can see the sea from here."} + repeated("Bring a warm coat.", 3),
         {"0-1200 Look at the boats.", "1200-1800 You can see the sea from here.",
          "1800-2700 Bring a warm coat."}},
        {"a reply of letters that repeats the start of the line after it",
         repeated("Is anyone there?", 3) + QStringList{"Wait!"}
             + repeated("Waiting is all we do.", 3),
         {"0-900 Is anyone there?", "900-1200 Wait!", "1200-2100 Waiting is all we do."}},
        {"a reply of letters, its stop lost, whose letters the line after it holds far apart",
         repeated("Bring a warm coat.", 3) + QStringList{"Sure"}
             + repeated("Is that your final answer?", 3),
         {"0-900 Bring a warm coat.", "900-1200 Sure", "1200-2100 Is that your final answer?"}},
        {"a reply of letters whose capital I is read as l, the line after it holding its letters",
         repeated("Bring a warm coat.", 3) + QStringList{"lt is."}
             + repeated("It is late, Ilona.", 3),
         {"0-900 Bring a warm coat.", "900-1200 lt is.", "1200-2100 It is late, Ilona."}},
        {"a reply of letters made of words of the line after it",
         repeated("Is anyone there?", 3) + QStringList{"I know."}
             + repeated("I know you are tired.", 3),
         {"0-900 Is anyone there?", "900-1200 I know.", "1200-2100 I know you are tired."}},
    };
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(faintPicturesOf(pictures)))), cues) << what;
}

// Over a busy picture a brief line is read in the two pictures of its time each its own way, the
// one of its rise or fall amid specks and pieces of the picture, in fewer than half its signs.
TEST(CueBuilder, TakesTwoPicturesThatReadABriefLineEachItsOwnWayAsIt)
{
    const PicturesAndCues cases[]{
        {"rising, after a held line that fades faintly",
         repeated("电影马上就要开始了", 3)
             + QStringList{"电，马上戏 <x 引 I 人了~电影马上就要开始了", "他说的十我？人1",
                           "他帝的话我听不懂"}
             + repeated("桌上有一封们", 3),
         {"0-1050 电影马上就要开始了", "1050-1800 他帝的话我听不懂", "1800-2700 桌上有一封们"}},
        {"rising, after a held line",
         repeated("山上的风景很美", 3) + QStringList{"1 我不十二他日 口", "我不记得他的各字"}
             + repeated("快点，我们要迟到了", 3),
         {"0-900 山上的风景很美", "900-1500 我不记得他的各字", "1500-2400 快点，我们要迟到了"}},
        {"fading, before a held line",
         repeated("山上的风景很美", 3) + QStringList{"我不记得他的各字", "我不 2 十二他日 口"}
             + repeated("快点，我们要迟到了", 3),
         {"0-900 山上的风景很美", "900-1500 我不记得他的各字", "1500-2400 快点，我们要迟到了"}},
        {"two brief lines of their own that share three ideographs, each read cleanly",
         repeated("山上的风景很美", 3) + QStringList{"今天晚上吃什么？", "晚上吃饺子吧"}
             + repeated("快点，我们要迟到了", 3),
         {"0-900 山上的风景很美", "900-1200 今天晚上吃什么？", "1200-1500 晚上吃饺子吧",
          "1500-2400 快点，我们要迟到了"}},
    };
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(faintPicturesOf(pictures)))), cues) << what;
}

// Over a busy picture a held line that rises or fades is read otherwise in each picture of its
// rise or fall, each time in fewer than half its signs amid pieces of the picture.
TEST(CueBuilder, TakesPicturesInARowThatEachReadAPieceOfAHeldLineAsItsRiseOrFall)
{
    const QString river = "这条河很深，不要游泳";
    const QString train = "火车晚点了半个小时";
    const PicturesAndCues cases[]{
        {"rising after another line, in three pictures",
         repeated(train, 3)
             + QStringList{"这个河二史深口占", "条名很上不斗游吧二", "二这条人的很巴"}
             + repeated(river, 3),
         {"0-900 " + train, "900-2700 " + river}},
        {"rising out of a pause, in two pictures",
         repeated("", 2) + QStringList{"这个河二史深口占", "条名很上不斗游吧二"}
             + repeated(river, 3),
         {"600-2100 " + river}},
        {"fading into a pause, in two pictures",
         repeated(river, 3) + QStringList{"条名很上不斗游吧二", "这个河二史深口占"}
             + repeated("", 2) + repeated(train, 3),
         {"0-1500 " + river, "2100-3000 " + train}},
        {"rising after a brief line of its own, which stays",
         repeated(train, 3) + QStringList{"我们周末见", "这个河二史深口占", "条名很上不斗游吧二"}
             + repeated(river, 3),
         {"0-900 " + train, "900-1200 我们周末见", "1200-2700 " + river}},
    };
    expectCuesOfUnsurePictures(cases);
}

// A brief line is read in two pictures, often each its own way, and neither is nearer to the other:
// the clearer reading, with more of the line's letters and fewer specks read as marks, is its text.
// Beside ideographs, pieces of the picture are read as letters and numbers as well.
TEST(CueBuilder, TakesTheClearerOfTwoReadingsOfABriefLine)
{
    const struct {
        QStringList readings;
        QString text;
    } cases[]{
        {{".ock the ate toni ht.", "Lock the gate tonight."}, "Lock the gate tonight."},
        {{"In the mo ning\nwe climb the last hill.", "In the morning\nwe climb the last hill."},
         "In the morning\nwe climb the last hill."},
        {{"别忘了 ”和雨伴", "别忘了带雨伴"}, "别忘了带雨伴"},
        {{"老师今天生病了", "老师今天生病了 “三和"}, "老师今天生病了"},
        {{"“4 今天晚上一起吃饭吧\n你想去哪家白店",
          "“44 伶天晚上一起吃饭吧。阅一和和\n5 你想去哪家饭店"},
         "“4 今天晚上一起吃饭吧\n你想去哪家白店"},
    };
    for (const auto& [readings, text] : cases) {
        const QStringList pictures = repeated("", 2) + readings + repeated("", 2);
        EXPECT_THAT(summaryOf(cuesOf(mergeReadings(picturesOf(pictures)))),
                    ElementsAre("600-1200 " + text))
            << qUtf8Printable(readings.join(" | "));
    }
}

// Samples 1.2 s apart, each of a line or two at the given boxes, in a band 1280 wide.
std::vector<PlacedSample> placedSamples(const std::vector<std::vector<PlacedLine>>& samples)
{
    std::vector<PlacedSample> placed;
    for (std::size_t index = 0; index < samples.size(); ++index)
        placed.push_back({int(index) * kSampleInterval, samples[index], 1280});
    return placed;
}

TEST(MovingPrint, TellsPrintThatMovesFromLinesThatStandOrGrowInPlace)
{
    const QString sign = "Hotel Bellevue";
    const QString line = "Where did you park the van?";
    struct Case {
        const char* what;
        std::vector<std::vector<PlacedLine>> samples;
        bool moves;
    };
    const std::vector<Case> cases{
        {"panned past",
         {{{sign, {400, 40, 300, 40}}}, {{sign, {340, 40, 300, 40}}}, {{sign, {282, 41, 300, 40}}}},
         true},
        {"rolling up",
         {{{sign, {400, 150, 300, 40}}},
          {{sign, {400, 96, 300, 40}}},
          {{sign, {400, 40, 300, 40}}}},
         true},
        {"growing",
         {{{sign, {490, 40, 120, 16}}}, {{sign, {450, 32, 200, 27}}}, {{sign, {410, 24, 280, 38}}}},
         true},
        // Two readings tell a move from a box that took in specks no better than chance.
        {"panned past in two readings",
         {{{sign, {400, 40, 300, 40}}}, {{sign, {340, 40, 300, 40}}}},
         false},
        {"held, with jitter", {{{line, {400, 40, 480, 40}}}, {{line, {402, 41, 478, 39}}}}, false},
        {"a speck taken in on one side",
         {{{line, {400, 40, 480, 40}}}, {{line, {360, 40, 520, 40}}}},
         false},
        // Over a texture of pixel-fine specks, the engine's box of a still line takes in specks
        // on either side or above it, and loses them again.
        {"specks taken in and lost",
         {{{"Did you feed the cat?", {387, 157, 427, 37}}},
          {{"Did vou feed the cat?", {500, 159, 281, 22}}},
          {{"Did you feed the eat?", {421, 155, 393, 29}}},
          {{"Did vou feed the cat?", {500, 159, 281, 22}}}},
         false},
        // The same boxes in another order: the box grows by a speck at one end, then by one below
        // it, at a steady pace in height but not in width.
        {"specks taken in, one after another",
         {{{"Did vou feed the cat?", {500, 159, 281, 22}}},
          {{"Did you feed the eat?", {421, 155, 393, 29}}},
          {{"Did you feed the cat?", {387, 157, 427, 37}}}},
         false},
        // Its top and bottom leave their places for specks above and below, and come back, as its
        // left edge creeps a pixel or two: the centre stays.
        {"held, its box reaching above and below",
         {{{line, {400, 150, 300, 20}}},
          {{line, {402, 138, 300, 45}}},
          {{line, {404, 150, 300, 20}}}},
         false},
        {"grown, read whole twice",
         {{{sign, {490, 40, 120, 16}}}, {{sign, {450, 32, 200, 27}}}},
         true},
        {"held, its box reaching down and then up",
         {{{line, {469, 153, 343, 37}}},
          {{line, {469, 165, 343, 38}}},
          {{line, {470, 145, 341, 44}}}},
         false},
        {"typed from the left",
         {{{"Where did", {100, 40, 150, 40}}}, {{line, {100, 40, 480, 40}}}},
         false},
        {"typed from the centre",
         {{{"Where did you", {540, 40, 200, 40}}}, {{line, {400, 40, 480, 40}}}},
         false},
        {"pushed up by a second line",
         {{{line, {400, 80, 480, 40}}},
          {{line, {400, 30, 480, 40}}, {"It is behind the shop.", {440, 80, 400, 40}}}},
         false},
        {"rolled up a row by the next line",
         {{{line, {400, 30, 480, 40}}, {"It is behind the shop.", {440, 80, 400, 40}}},
          {{"It is behind the shop.", {440, 30, 400, 40}},
           {"Next to the bins.", {480, 80, 320, 40}}}},
         false},
        {"rolling up past stray letters",
         {{{sign, {400, 150, 300, 40}}, {"ee", {900, 96, 30, 40}}},
          {{sign, {400, 96, 300, 40}}, {"ee", {900, 150, 30, 40}}},
          {{sign, {400, 40, 300, 40}}, {"ee", {900, 96, 30, 40}}}},
         true},
        {"two lines alike",
         {{{"Run, run, run!", {500, 30, 280, 40}}, {"Run, run, run!", {500, 80, 280, 40}}},
          {{"Run, run, run!", {501, 31, 279, 40}}, {"Run, run, run!", {499, 80, 281, 40}}}},
         false},
        {"replaced at its place",
         {{{line, {400, 40, 480, 40}}}, {{"Behind the bakery.", {480, 40, 320, 40}}}},
         false},
    };
    for (const Case& each : cases) {
        const std::vector<PlacedSample> samples = placedSamples(each.samples);
        EXPECT_EQ(!movingLinesOf(samples).empty(), each.moves) << each.what;
    }

    // Read 1.2 s apart and a third of a second apart between readings that differ. Over a busy
    // picture, the box of a still line of a few ideographs takes in specks on both sides and above
    // it at once, and is read letter for letter alike; about it, the line keeps its size a while.
    // A title that grows steadily is not the size it was a moment before.
    const auto timed = [](const std::vector<std::pair<int, PlacedLine>>& lines) {
        std::vector<PlacedSample> samples;
        for (const auto& [ms, placed] : lines)
            samples.push_back({std::chrono::milliseconds(ms), {placed}, 1280});
        return samples;
    };
    const QRectF held(591, 105, 92, 31);
    const QRectF withSpecks(568, 102, 129, 40);
    EXPECT_TRUE(movingLinesOf(timed({{13800, {"他来了", held}},
                                     {14400, {"他来了", held}},
                                     {14700, {"他来了", held}},
                                     {15300, {"他来了", held}},
                                     {15600, {"他来了", withSpecks}},
                                     {16200, {"他来了，", {574, 102, 140, 40}}}}))
                    .empty());
    EXPECT_FALSE(movingLinesOf(timed({{0, {sign, {490, 40, 120, 16}}},
                                      {300, {sign, {480, 38, 140, 18.5}}},
                                      {1200, {sign, {450, 32, 200, 27}}},
                                      {1500, {sign, {440, 30, 220, 30}}}}))
                     .empty());

    // Only the moving line leaves the readings of its time, and those taken from them.
    std::vector<OcrReading> readings{
        {.start = 0s, .end = 300ms, .text = sign + "\n" + line},
        {.start = 300ms, .end = 600ms, .text = sign + "\n" + line, .isRead = false},
        {.start = 1200ms, .end = 1500ms, .text = line, .unsure = {}},
        {.start = 1500ms, .end = 1800ms, .text = {}, .unsure = sign},
        {.start = 9s, .end = 9300ms, .text = sign},
    };
    const std::vector<PlacedSample> samples =
        placedSamples({{{sign, {400, 20, 300, 40}}, {line, {400, 80, 480, 40}}},
                       {{sign, {330, 20, 300, 40}}, {line, {400, 80, 480, 40}}},
                       {{sign, {260, 20, 300, 40}}, {line, {400, 80, 480, 40}}}});
    removeMovingPrint(readings, movingLinesOf(samples));
    QStringList left;
    for (const OcrReading& reading : readings)
        left << reading.text + "|" + reading.unsure;
    EXPECT_EQ(left, QStringList({line + "|", line + "|", line + "|", "|", sign + "|"}));

    // A title that grows is misread now and then in more signs than it holds; the misreading
    // grew with it and is scenery too.
    const QString title = "The Long Road Home";
    const QString misread = "The Long Road Horner:";
    std::vector<OcrReading> titled{
        {.start = 0s, .end = 1200ms, .text = title},
        {.start = 1200ms, .end = 2400ms, .text = misread},
        {.start = 2400ms, .end = 3600ms, .text = title},
    };
    removeMovingPrint(titled, movingLinesOf(placedSamples({{{title, {482, 84, 315, 30}}},
                                                           {{misread, {428, 79, 420, 41}}},
                                                           {{title, {337, 70, 603, 58}}}})));
    EXPECT_TRUE(std::ranges::all_of(titled, [](const OcrReading& r) { return r.text.isEmpty(); }))
        << qPrintable(titled[1].text);
}

// A busy picture without subtitles is read as a sign or two in a picture here and there, now and
// then in two on end; a film of subtitles holds its lines.
TEST(CueBuilder, GivesNoCueWhereNoLineIsHeld)
{
    const struct {
        const char* what;
        QStringList pictures;
        QStringList cues;
    } cases[]{
        {"scenery read in single pictures",
         repeated("", 3) + QStringList{"立", "", "", "kh", ""},
         {}},
        {"a reply in one picture in a film of held lines",
         QStringList{"", "Never.", ""} + repeated("Bring a warm coat.", 3),
         {"300-600 Never.", "900-1800 Bring a warm coat."}},
        {"scenery read as one sign in two pictures on end, and in single ones",
         repeated("", 3) + QStringList{"心", "心", "", "", "了", ""} + repeated("", 2),
         {}},
        {"a line held for three pictures",
         QStringList{"", "好的。", "好的。", "好的。", ""},
         {"300-1200 好的。"}},
    };
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOfPictures(picturesOf(pictures))), cues) << what;
}

// Over a wall as bright as the text a line may be read rightly in every picture of its time but
// never surely; scenery read unsurely is a few signs, too many lines, or words that change from
// one reading to the next. A picture written "?text" showed nothing surely, and "text" without
// confidence; "^" marks one that was not read itself but repeats the picture before it.
TEST(CueBuilder, TakesASentenceHeldUnsurelyInReadingsOnEndAsALine)
{
    const auto unsure = [](const QString& text, int times) { return repeated("?" + text, times); };
    const PicturesAndCues cases[]{
        {"a sentence in four readings on end",
         QStringList{""} + unsure("Nobody answered the phone.", 4) + QStringList{""},
         {"300-1500 Nobody answered the phone."}},
        {"two lines of ideographs in three",
         unsure("渡船九点半出发\n没有人接电话", 3),
         {"0-900 渡船九点半出发\n没有人接电话"}},
        {"the same sentence misread in a letter, between two others",
         unsure("Bring me the blue folder.", 2) + unsure("Bring me the biue folder.", 1)
             + unsure("She painted the fence herself.", 3),
         {"0-900 Bring me the blue folder.", "900-1800 She painted the fence herself."}},
        {"a few signs of scenery read alike", unsure("由四", 4) + unsure("XN\nXN", 4), {}},
        {"strokes of grain read alike as short words",
         unsure("ee ae ee", 4) + unsure("Ill lil", 4),
         {}},
        {"the bars of a page of print", unsure("一几蒜一二 CA 二圭一", 4), {}},
        {"more lines than a subtitle holds", unsure("age Me ic\nas ase poe\nPee Dag, ae", 4), {}},
        {"words that change from one reading to the next",
         QStringList{"?Files ay at", "?age Me ic ORS", "?wn hg RE vty", "?eggs wae Bay"},
         {}},
        {"one reading repeated by pictures that were not read",
         QStringList{"?Tell him I'll be late."} + repeated("^", 3),
         {}},
        {"a sentence read twice, and in no more pictures",
         unsure("The soup is getting cold.", 2),
         {}},
    };
    for (const auto& [what, pictures, cues] : cases) {
        std::vector<OcrReading> readings = unsurePicturesOf(pictures);
        for (std::size_t at = 1; at < readings.size(); ++at) {
            if (readings[at].text == "^") {
                readings[at].text.clear();
                readings[at].unsure = readings[at - 1].unsure;
                readings[at].isRead = false;
            }
        }
        EXPECT_EQ(summaryOf(cuesOfPictures(readings)), cues) << what;
    }
}

// Over a busy picture a held line is often read without confidence for a second or more, and then
// only its neighbours in time tell it from scenery. A picture written "?text" showed nothing
// surely, and "text" without confidence.
TEST(CueBuilder, TakesAnUnsureReadingBetweenTwoOfTheLineAsTheLine)
{
    const auto unsure = [](const QString& text, int times) { return repeated("?" + text, times); };
    const PicturesAndCues cases[]{
        {"unsure in four pictures amid its sure readings",
         repeated("Imogen laughed at the little dog.", 2)
             + unsure("Imogen laughed: at the ittle dog.", 2) + QStringList{""}
             + unsure("Imogenilaughed'at the sttle dog.", 1)
             + repeated("Imogen laughed at the little dog:", 1)
             + repeated("Imogen laughed at the little dog.", 2),
         {"0-2700 Imogen laughed at the little dog."}},
        {"unsure as it gives way to another line, and still shown",
         repeated("Lunch is on the table.", 3) + unsure("Lunch is on the tabie.", 2)
             + repeated("Have you seen the letters?", 2),
         {"0-1500 Lunch is on the table.", "1500-2100 Have you seen the letters?"}},
        {"unsure at its end, and still shown",
         repeated("Lunch is on the table.", 3) + unsure("Lunch is on the tabie.", 2)
             + repeated("", 3),
         {"0-1500 Lunch is on the table."}},
        {"unsure as it fades, read alike and then in part, right before the next line",
         repeated("Ibiza was too hot for us.", 4) + unsure("Ibiza was too hot for us.", 1)
             + unsure("Ibiza was too o or us.", 1) + QStringList{"I am tired of waiti g."}
             + repeated("I am tired of waiting.", 3),
         {"0-1800 Ibiza was too hot for us.", "1800-3000 I am tired of waiting."}},
        {"unsure as it rises, read alike",
         repeated("", 2) + unsure("我想换一个工作", 2) + repeated("我想换一个工作", 3),
         {"600-2100 我想换一个工作"}},
        {"unsure at its end, and one of its signs read surely last",
         repeated("我刚才看见他了\n他在车站等公交车", 3) + unsure("我刚才看见他了\n他在车站等公", 4)
             + QStringList{"他", "", ""},
         {"0-2400 我刚才看见他了\n他在车站等公交车"}},
        {"a reply of one sign of the line after a pause",
         repeated("我刚才看见他了", 3) + repeated("", 3) + QStringList{"他", "", ""},
         {"0-900 我刚才看见他了", "1800-2100 他"}},
        {"scenery read as letters in a real gap between two showings of one line",
         repeated("Listen!", 2) + unsure("oe ee\nwoe", 4) + repeated("Listen!", 2),
         {"0-600 Listen!", "1800-2400 Listen!"}},
        {"unsure longer than a loss may last, with a picture read as nothing between",
         repeated("It isn't far now.", 2) + unsure("It isnt far now.", 1) + repeated("", 2)
             + unsure("It isnt far now.", 1) + repeated("It isn't far now.", 2),
         {"0-900 It isn't far now.", "1500-2400 It isn't far now."}},
        {"one of its two lines read without confidence, beside scenery",
         repeated("In the morning\nwe climb the last hill.", 2) + unsure("In the moming\nsee ee", 4)
             + repeated("In the morning\nwe climb the last hill.", 2),
         {"0-2400 In the morning\nwe climb the last hill."}},
        {"lost over a busy picture, and read unsurely only as it comes back",
         QStringList{"我想换一个工作", "?eg mae ae v L", "", "?RRS LIE", "?我约一个工作介",
                     "我想换一个卫作", "我想换革个工作", ""},
         {"0-2100 我想换一个工作"}},
        {"lost over a busy picture, with scenery read unsurely as it comes back",
         QStringList{"我想换一个工作", "?eg mae ae v L", "", "?RRS LIE", "?oe ee\nwoe",
                     "我想换一个卫作", "我想换革个工作", ""},
         {"0-300 我想换一个工作", "1500-2100 我想换一个卫作"}},
        {"lost over a busy picture, and read surely again first in a misreading",
         QStringList{"我想换一个工作", "我想换一个工作", "?eg mae ae v L", "", "?RRS LIE",
                     "?我相换一个上作", "我相换一个上做", "我想换一个工作", "我想换一个工作", ""},
         {"0-2700 我想换一个工作"}},
        {"lost over a busy picture, and read surely again first in pieces",
         QStringList{"我们晚上吃饺子你来不来", "我们晚上吃饺子你来不来", "?eg mae ae v L", "",
                     "?RRS LIE", "?我们晚上二吃饮子", "我们晚上二吃饮子", "我个晚上史饺巴 你张人来",
                     "我们晚上吃饺子你来不来", "我们晚上吃饺子你来不来", ""},
         {"0-3000 我们晚上吃饺子你来不来"}},
        {"unsure as it fades, with one of its signs read surely last, and again as it rises",
         repeated("我想换一个工作", 3) + unsure("我想换一个工作", 1) + QStringList{"作"}
             + repeated("", 3) + unsure("我想换一个工作", 2) + repeated("我想换一个工作", 3),
         {"0-1500 我想换一个工作", "2400-3900 我想换一个工作"}},
        {"scenery read as a short line's letters in a real gap",
         repeated("Oh.", 2) + unsure("oe", 3) + repeated("Oh.", 2),
         {"0-600 Oh.", "1500-2100 Oh."}},
        {"misread otherwise in every picture, and unsure in some",
         QStringList{"别疙了交灯", "别意了关灯", "别辣了次灯", "别癌了英灯", "?别疙了次灯",
                     "?别意了羡灯", "别疗了交箱", "?别训了美灯", "别疙了次灯", "别总了关灯", ""},
         {"0-3000 别疙了交灯"}},
        {"a short line of ideographs, unsure amid its sure readings",
         repeated("晚安，做个好梦", 2) + unsure("晚安，做个好楚", 4)
             + repeated("晚安，做个好梦", 2),
         {"0-2400 晚安，做个好梦"}},
    };
    expectCuesOfUnsurePictures(cases);
}

// The times of the cues, "300-1800".
QStringList timesOf(const std::vector<Cue>& cues)
{
    QStringList times;
    for (const QString& cue : summaryOf(cues))
        times << cue.section(' ', 0, 0);
    return times;
}

// Over a dark picture of bright specks that change all the time, every picture reads a held line
// with pieces of the picture beside it and inside it, no two alike. A picture written "?text"
// showed nothing surely, and "text" without confidence.
TEST(CueBuilder, TakesAHeldLineReadWithPiecesOfThePictureAsOneLine)
{
    const PicturesAndCues cases[]{
        {"read with other pieces in each picture, and unsurely between",
         QStringList{"", "了 -3 Te 作。。.昨天的会开了三个小时，", "8 ?用天的下开了三个小时 5",
                     "?和站\n用天的对开了", "?全一上", "衬。 33 昨天的会开了二个小时..", ""},
         {"300-1800"}},
        {"its second line read with pieces of the picture in it",
         QStringList{"我刚才看见他矛，\n他在车站等公交车", "我刚才看见他了\n二 “他在车站梅公交守",
                     "我刚才看见他了\n53。他在车站等公父车", "我刚才看见他了\n在征订和公交车，",
                     "我刚才看见他了\n在征订和公交车，", "我刚才看见他了\n他在车站等公交车", ""},
         {"0-1800"}},
        {"two lines that share four signs, each misread otherwise in every picture",
         QStringList{"我们周末去爬山", "我们周末去爬出", "找们周末去爬山", "我们周末见面吧",
                     "我们周未见面吧", "我们周末见面叱", ""},
         {"0-900", "900-1800"}},
        {"a brief reply between two lines read with pieces of the picture",
         QStringList{"今天晚上一起吃饭吧 2", "六今天晚上一起吃饭吧", "对", "这本书我已经看完了",
                     "这本书我已经看完了 1", "1 这本书我已经看完了"},
         {"0-600", "600-900", "900-1800"}},
    };
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(timesOf(cuesOf(mergeReadings(unsurePicturesOf(pictures)))), cues) << what;
}

// Over a busy picture a held line may be misread in a picture or two on end, each otherwise, and
// read again after them.
TEST(CueBuilder, TakesAFewPicturesMisreadAmidAHeldLineAsIt)
{
    const QString dear = "这件衣服太贵了";
    const QString supper = "你吃过晚饭了吗";
    const PicturesAndCues cases[]{
        {"misread otherwise in two pictures",
         repeated(dear, 3) + QStringList{"-区件不服太 2", "这作放服从于了"} + repeated(dear, 3),
         {"0-2400 " + dear}},
        {"misread in one picture, between single readings of it on either side",
         QStringList{supper, "入二饭一", supper + "；", supper} + repeated("图书馆几点关门", 3),
         {"0-1200 " + supper, "1200-2100 图书馆几点关门"}},
        {"misread in one picture, between readings that each hold pieces of the picture",
         QStringList{"孩子在院和天里玩", "十", "孩子在了子里玩", "孩子在防予里玩", ""},
         {"0-1200 孩子在了子里玩"}},
        {"a line of its own held between two showings of a long line",
         repeated(dear, 3) + repeated("是吗？", 3) + repeated(dear, 3),
         {"0-900 " + dear, "900-1800 是吗？", "1800-2700 " + dear}},
        {"a brief reply between two showings of another",
         repeated("好的。", 2) + QStringList{"嗯"} + repeated("好的。", 2),
         {"0-600 好的。", "600-900 嗯", "900-1500 好的。"}},
        {"two lines of a drill, of one length and sharing most signs, a pause between",
         repeated("我明天早上去上班", 3) + repeated("", 2) + repeated("我明天晚上去看戏", 3),
         {"0-900 我明天早上去上班", "1500-2400 我明天晚上去看戏"}},
    };
    expectCuesOfUnsurePictures(cases);
}

// A brief line between two others, rising and fading at once, is never shown whole: the pictures
// of it show it faintly, and the engine reads it without confidence amid scenery, or not at all.
TEST(CueBuilder, TakesALineThatTwoFaintPicturesAgreeOnAsALine)
{
    const QString coat = "Bring a warm coat.";
    const QString lamp = "I think the lamp is broken.";
    const QString minutes = "我们还有十分钟";
    const QString home = "你先回家休息";
    const PicturesAndCues cases[]{
        {"read unsurely amid scenery in the two pictures between",
         repeated(coat, 3)
             + QStringList{"?Qies\nwv OINe\n*, MObddy lives mm'that. towe",
                           "?geet tan.\n\u201cbody lives in that tower."}
             + repeated(lamp, 3),
         {"0-900 " + coat, "900-1500 *, MObddy lives mm'that. towe", "1500-2400 " + lamp}},
        {"a short line of ideographs, after a pause and before another",
         repeated("", 2) + QStringList{"?别忘了带雨伞", "?别忘丁带雨伞\n孜"} + repeated("你好", 3),
         {"600-1200 别忘丁带雨伞", "1200-2100 你好"}},
        {"read alike with no line read surely near them",
         repeated(coat, 3) + repeated("", 2)
             + QStringList{"?Po Sate eet fees Beha", "?Po Sate eet fees Beha"} + repeated("", 2)
             + repeated(lamp, 3),
         {"0-900 " + coat, "2700-3600 " + lamp}},
        {"in one picture only",
         repeated(coat, 3) + QStringList{"?Nobody lives in that tower.", ""} + repeated(lamp, 3),
         {"0-900 " + coat, "1500-2400 " + lamp}},
        {"the line before, fading",
         repeated(coat, 3) + QStringList{"?Bring a warm coat", "?Bring a wam coat.", ""}
             + repeated(lamp, 3),
         {"0-1500 " + coat, "1800-2700 " + lamp}},
        {"the line after, rising",
         repeated(coat, 3) + QStringList{"", "?I think the lamp is", "?I think the lamp is broke"}
             + repeated(lamp, 3),
         {"0-900 " + coat, "1200-2700 " + lamp}},
        {"the line after, rising, read in part",
         repeated(coat, 3) + QStringList{"", "?I think the lamp", "?l think the lanp"}
             + repeated(lamp, 3),
         {"0-900 " + coat, "1800-2700 " + lamp}},
        {"scenery read alike in a sign or two",
         repeated(coat, 3) + QStringList{"?wT", "?wT."} + repeated("", 2)
             + QStringList{"?心", "?心"} + repeated(lamp, 3),
         {"0-900 " + coat, "2700-3600 " + lamp}},
        {"scenery read alike in two of its three ideographs, beside a line",
         repeated(minutes, 3) + QStringList{"?站总汪\n性下语", "?站总是"} + repeated(home, 3),
         {"0-900 " + minutes, "1500-2400 " + home}},
        {"scenery read as ideographs among letters and numbers, beside a line",
         repeated(minutes, 3)
             + QStringList{"?上志。，芯 3 到吕，司地上", "?上志。芯 3 到吕，司地上"}
             + repeated(home, 3),
         {"0-900 " + minutes, "1500-2400 " + home}},
        {"a brief line of three ideographs, read alike",
         repeated(minutes, 3) + QStringList{"?你好吗", "?你好吗\n人"} + repeated(home, 3),
         {"0-900 " + minutes, "900-1500 你好吗", "1500-2400 " + home}},
    };
    expectCuesOfUnsurePictures(cases);
}

// Where a line rises out of nothing or fades into it, the pictures of its first and last frames
// show its ink too faintly to be read, and its times are where it shows at all. A picture written
// "text~line" read "text", and showed the ink of "line" faintly.
TEST(CueBuilder, TimesAFadingLineFromWhereItShowsAtAll)
{
    const QString gate = "Lock the gate tonight.";
    const QString garden = "Ida keeps the garden behind the house.";
    const QString name = "我不记得他的名字";
    const struct {
        const char* what;
        QStringList pictures;
        QStringList cues;
    } cases[]{
        {"rising out of a pause",
         QStringList{"", "", "~" + gate} + repeated(gate, 3) + repeated("", 2),
         {"600-1800 " + gate}},
        {"fading into a pause",
         QStringList{""} + repeated(gate, 3) + QStringList{"~" + gate, ""},
         {"300-1500 " + gate}},
        {"rising, and read in a few of its letters first",
         QStringList{"", "~" + garden, "Ss~" + garden} + repeated(garden, 3),
         {"300-1800 " + garden}},
        {"fading into the next line, which rises from it",
         repeated(gate, 3) + QStringList{"~" + gate, "~" + garden} + repeated(garden, 3),
         {"0-1200 " + gate, "1200-2400 " + garden}},
        {"a picture that shows another line than the one read next",
         QStringList{"", "~" + garden} + repeated(gate, 3),
         {"600-1500 " + gate}},
        {"a reply read surely before a line, whose picture shows some of it",
         QStringList{"", "Yes.~" + gate} + repeated(gate, 3),
         {"300-600 Yes.", "600-1500 " + gate}},
        {"a line of ideographs rising, read amid pieces of the picture as letters and numbers",
         QStringList{"", "我 11 他名~" + name} + repeated(name, 3),
         {"300-1500 " + name}},
        {"a reply of ideographs before a line, whose picture shows some of it",
         QStringList{"", "好。~" + name} + repeated(name, 3),
         {"300-600 好。", "600-1500 " + name}},
        {"a line of ideographs rising over a busy picture, read as signs of neither",
         QStringList{"", "月~" + name} + repeated(name, 3),
         {"450-1500 " + name}},
        {"a line of ideographs fading into a pause, read as a sign that is none of its own",
         repeated(name, 3) + QStringList{"卢~" + name, ""},
         {"0-1050 " + name}},
        {"a line of letters rising over a busy picture, read as broken words",
         QStringList{"", "vive he te.~" + garden} + repeated(garden, 3),
         {"450-1500 " + garden}},
    };
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(faintPicturesOf(pictures)))), cues) << what;
}

// Between two samples that read different lines, the frames are looked at closely and the line read
// where its ink peaks goes to the samples it stands for. A brief line that rises and fades between
// two others that rise and fade too is lost in the samples about it, and over a busy picture so are
// a sample or two of each neighbour. A pause is longer. Each case gives the pictures, the frame
// and the line that a closer look would read between any two lines, and the cues.
TEST(CueBuilder, TakesTheLineThatACloserLookReadsAtItsPeak)
{
    const QString keys = "我的手机找不到了";
    const QString dish = "这道菜有点辣";
    const QString name = "我不记得他的名字";
    const struct {
        const char* what;
        QStringList pictures;
        Duration peak;
        QString read;
        QStringList cues;
    } cases[]{
        {"amid three samples that read nothing",
         repeated(keys, 3) + repeated("", 3) + repeated(dish, 3),
         1350ms,
         name,
         {"0-900 " + keys, "1200-1500 " + name, "1800-2700 " + dish}},
        {"amid four, the neighbours lost as they fade and rise",
         repeated(keys, 3) + repeated("", 4) + repeated(dish, 3),
         1500ms,
         name,
         {"0-900 " + keys, "1200-1800 " + name, "2100-3000 " + dish}},
        {"amid five",
         repeated(keys, 3) + repeated("", 5) + repeated(dish, 3),
         1650ms,
         name,
         {"0-900 " + keys, "1500-1800 " + name, "2400-3300 " + dish}},
        {"a pause, which no closer look spans",
         repeated(keys, 3) + repeated("", 8) + repeated(dish, 3),
         2100ms,
         name,
         {"0-900 " + keys, "3300-4200 " + dish}},
        {"read in a sample as a broken copy, amid specks, and with fewer at its peak",
         repeated(keys, 3) + QStringList{"", "我不.f 他的疡", ""} + repeated(dish, 3),
         1250ms,
         "我不记 1 他的名字",
         {"0-900 " + keys, "1200-1500 我不记 1 他的名字", "1800-2700 " + dish}},
        {"read in its sample with a speck, and whole at its peak",
         repeated(keys, 3) + QStringList{"", "件衣 R 太贵了", ""} + repeated(dish, 3),
         1250ms,
         "这件衣服太贵了",
         {"0-900 " + keys, "1200-1500 这件衣服太贵了", "1800-2700 " + dish}},
        {"read well in its sample, and a little otherwise at its peak",
         repeated(keys, 3) + QStringList{"", name, ""} + repeated(dish, 3),
         1250ms,
         "我不记得他的名字了",
         {"0-900 " + keys, "1200-1500 " + name, "1800-2700 " + dish}},
        {"read in its sample, and as specks at its peak",
         repeated(keys, 3) + QStringList{"", name, ""} + repeated(dish, 3),
         1250ms,
         "我不 .- 他",
         {"0-900 " + keys, "1200-1500 " + name, "1800-2700 " + dish}},
    };
    for (const auto& [what, pictures, peak, read, cues] : cases) {
        std::vector<OcrReading> readings = picturesOf(pictures);
        for (const CloserLook& look : closerLooksOf(readings))
            withCloserLook(readings, look, peak, {.text = read, .unsure = {}});
        EXPECT_EQ(summaryOf(cuesOfPictures(readings)), cues) << what;
    }
}

// With its contrast stretched, a sample of a pause over a busy picture may read a sign or two of it
// surely. Such a line, in the sample between two lines, stands only where the closer look at the
// frames of its time finds a line about it; one read in words stands, as a brief line that never
// peaks clearly is read, and so does a line that the sample read as it was.
TEST(CueBuilder, KeepsALineReadOnlyStretchedWhereTheFramesOfItsTimeShowOne)
{
    const QString before = "The baby is sleeping upstairs.";
    const QString after = "We can read outside.";
    const QString reply = "Listen!";
    const QString lines = "0-900 " + before + "|1800-2700 " + after;
    const auto between = [&](const QString& brief) {
        return "0-900 " + before + "|" + brief + "|1800-2700 " + after;
    };
    const struct {
        const char* what;
        QString lone;
        bool isReadStretched;
        std::optional<Duration> peak;
        QString read;
        QString cues;
    } cases[]{
        {"read stretched, and nothing found", "I", true, std::nullopt, {}, lines},
        {"read stretched, and a line found at the time of another sample", "I", true, 1050ms, reply,
         between("900-1200 " + reply)},
        {"read stretched, and found again about its time", "I", true, 1350ms, "I",
         between("1200-1500 I")},
        {"read stretched, and a line of its own found about its time", "I", true, 1300ms, reply,
         between("1200-1500 " + reply)},
        {"read stretched in a word, and nothing found",
         reply,
         true,
         std::nullopt,
         {},
         between("1200-1500 " + reply)},
        {"read as it was, and nothing found", "I", false, std::nullopt, {}, between("1200-1500 I")},
    };
    for (const auto& [what, lone, isReadStretched, peak, read, cues] : cases) {
        std::vector<OcrReading> readings =
            picturesOf(repeated(before, 3) + QStringList{"", lone, ""} + repeated(after, 3));
        readings[4].isReadStretched = isReadStretched;
        const std::vector<CloserLook> looks = closerLooksOf(readings);
        ASSERT_EQ(looks.size(), 1U) << what;
        withoutUnfoundStretchedLine(readings, looks.front(), peak);
        if (peak)
            withCloserLook(readings, looks.front(), *peak, {.text = read});
        EXPECT_EQ(summaryOf(cuesOfPictures(readings)), cues.split('|')) << what;
    }
}

// A band, as the sampler gives it, in which the ink of a line of `width` pixels starts at `from`.
QByteArray bandWithLine(int from, int width)
{
    constexpr int kWidth = 200;
    constexpr int kHeight = 20;
    constexpr int kChannels = 3;
    QByteArray image = "P6\n200 20\n255\n" + QByteArray(kWidth * kHeight * kChannels, char(40));
    char* const pixels = image.end() - kWidth * kHeight * kChannels;
    for (int y = 8; y < 12; ++y)
        std::fill_n(pixels + (y * kWidth + from) * kChannels, width * kChannels, char(240));
    return image;
}

// A band over a plain ground of 40 with a line of `brightness` in columns `from` to `from + 60`,
// and a patch of scenery of 200 in columns `patch` to `patch + 20` where one is given.
BandSample bandShowing(Duration start, int brightness, int from = 20, int patch = -1)
{
    constexpr int kWidth = 200;
    constexpr int kHeight = 20;
    constexpr int kChannels = 3;
    QByteArray image = "P6\n200 20\n255\n" + QByteArray(kWidth * kHeight * kChannels, char(40));
    char* const pixels = image.end() - kWidth * kHeight * kChannels;
    for (int y = 0; y < kHeight; ++y) {
        if (y >= 8 && y < 12)
            std::fill_n(pixels + (y * kWidth + from) * kChannels, 60 * kChannels, char(brightness));
        if (patch >= 0)
            std::fill_n(pixels + (y * kWidth + patch) * kChannels, 20 * kChannels, char(200));
    }
    return {start, image};
}

TEST(FaintLines, FindsTheLineThatAPictureShowsFaintly)
{
    const QByteArray bare = bandShowing(0ms, 40).image;
    const QByteArray full = bandShowing(0ms, 240).image;
    const auto share = [&](const QByteArray& faint) { return shareShown(bare, faint, full, full); };
    EXPECT_NEAR(share(bandShowing(0ms, 140).image), 0.5, 0.01);
    EXPECT_NEAR(share(full), 1, 0.01);
    EXPECT_EQ(share(bare), 0);
    // Another line, in other places, even where some of it lies where this one does.
    EXPECT_EQ(share(bandShowing(0ms, 240, 120).image), 0);
    EXPECT_EQ(share(bandShowing(0ms, 240, 65).image), 0);
    EXPECT_EQ(share("P6\n10 10\n255\n" + QByteArray(300, char(240))), 0);  // another size
    // Scenery that moves on between the pictures of the line, where the faint picture, taken
    // between, shows some of what it covers in each.
    const auto moved = [](int brightness, int patch) {
        return bandShowing(0ms, brightness, 20, patch).image;
    };
    EXPECT_LT(shareShown(moved(40, 110), moved(40, 120), moved(240, 130), moved(240, 150)), 0.1);

    // Rising in two samples, the later of which shows enough of it; fading in one that shows a
    // fifth of it; and rising again, after a sample that shows nothing, in one, but before a line
    // shown only once.
    FaintLines faintLines;
    QStringList faint;
    const auto take = [&](int brightness, const QString& text) {
        if (const auto line = faintLines.next(bandShowing(0ms, brightness), text))
            faint.append(*line);
    };
    for (const auto& [brightness, text] :
         std::initializer_list<std::pair<int, QString>>{{40, ""},
                                                        {100, ""},
                                                        {160, ""},
                                                        {240, "Lamp"},
                                                        {240, "Lamp"},
                                                        {80, ""},
                                                        {40, ""},
                                                        {140, ""},
                                                        {240, "Lamp"},
                                                        {240, "Lamp"},
                                                        {140, ""},
                                                        {240, "Lamp"}})
        take(brightness, text);
    EXPECT_EQ(faint + faintLines.last(),
              (QStringList{"", "", "Lamp", "", "", "", "", "Lamp", "", "", "", ""}));
}

// Of the frames between two samples that read different lines, those read are where a brief line's
// ink peaks. Over a busy picture, bright bars beside dark ones that move, the picture's own ink
// outweighs the line's and no frame stands out: the frame in the middle of the sample between that
// read a line of neither, in part, is read, and none where no sample did. A brief line in a thin
// face shows little ink even at its peak, but over a plain picture none shows around it.
TEST(CloserLooks, ReadsTheFramesWhereABriefLinePeaks)
{
    // A band over a ground of 40 with a line `length` pixels long of `brightness`, and where
    // `bars` is not 0, bars of that brightness two pixels wide, two apart, across its right half,
    // shifted by `shift`.
    const auto band = [](Duration start, int brightness, int length, int bars, int shift) {
        constexpr int kWidth = 200;
        constexpr int kHeight = 20;
        QByteArray image = "P6\n200 20\n255\n" + QByteArray(kWidth * kHeight * 3, char(40));
        char* const pixels = image.end() - kWidth * kHeight * 3;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool isLine = y >= 8 && y < 12 && x >= 20 && x < 20 + length;
                const bool isBar = bars > 0 && x >= 100 && (x + shift) % 4 < 2;
                if (isLine || isBar)
                    std::fill_n(pixels + (y * kWidth + x) * 3, 3, char(isLine ? brightness : bars));
            }
        }
        return BandSample{start, image};
    };
    const std::vector<int> rise{40, 120, 200, 240, 200, 120, 40};
    // A thin line at a small size stands out from the ground only about its peak.
    const std::vector<int> thinRise{40, 40, 120, 240, 120, 40, 40};
    constexpr int kBright = 240;
    // Of the dim ink, not the bright: a pale picture that moves.
    constexpr int kPale = 160;
    const struct {
        const char* what;
        const std::vector<int>& brightness;
        int length;
        int bars;
        std::optional<Duration> lone;
        std::vector<std::size_t> read;
    } cases[]{
        {"over a plain picture, at the peak", rise, 60, 0, 100ms, {3}},
        {"over a busy picture, in the middle of the sample that read a line of neither",
         rise,
         60,
         kBright,
         100ms,
         {2}},
        {"over a busy picture, where no sample between read a line",
         rise,
         60,
         kBright,
         std::nullopt,
         {}},
        {"a thin brief line over a plain picture, at the peak", thinRise, 6, 0, std::nullopt, {3}},
        {"a thin brief line over a busy picture, where no sample between read a line",
         thinRise,
         6,
         kBright,
         std::nullopt,
         {}},
        {"a thin brief line over a pale picture, whose bright ink shows nothing around it",
         thinRise,
         6,
         kPale,
         std::nullopt,
         {3}},
    };
    for (const auto& [what, brightness, length, bars, lone, read] : cases) {
        std::vector<BandSample> frames;
        for (std::size_t at = 0; at < brightness.size(); ++at)
            frames.push_back(
                band(std::ssize(frames) * 50ms, brightness[at], length, bars, int(at)));
        EXPECT_EQ(framesToReadOf(frames, lone), read) << what;
    }
    // The next line, rising unevenly, shows bumps of ink of its own, more than the thin line
    // before it; that line, with no ink on either side, is still read.
    std::vector<BandSample> frames;
    for (const int length : {0, 6, 0, 0, 15, 10, 15, 10, 11})
        frames.push_back(band(std::ssize(frames) * 50ms, 240, length, 0, 0));
    EXPECT_EQ(framesToReadOf(frames, std::nullopt), std::vector<std::size_t>{1});
}

// A brief line stands apart from its neighbours where, between its peak and each of them, a frame
// shows no ink: what is read there is no piece of theirs. Where a neighbour still shows, or the
// ink of a busy picture, it may be.
TEST(CloserLooks, TellsABriefLineThatStandsApartFromItsNeighbours)
{
    // A band over a ground of 40 whose brief line, from column 80, is of `brief`, beside the line
    // before it, from column 20, of `before`, and bars of 240 across its right half where `busy`.
    const auto band = [](int before, int brief, bool busy) {
        constexpr int kWidth = 200;
        constexpr int kHeight = 20;
        QByteArray image = "P6\n200 20\n255\n" + QByteArray(kWidth * kHeight * 3, char(40));
        char* const pixels = image.end() - kWidth * kHeight * 3;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool isLine = y >= 8 && y < 12;
                int level = 40;
                if (isLine && x >= 20 && x < 60)
                    level = before;
                if (isLine && x >= 80 && x < 120)
                    level = brief;
                if (busy && x >= 140 && x % 4 < 2)
                    level = 240;
                std::fill_n(pixels + (y * kWidth + x) * 3, 3, char(level));
            }
        }
        return BandSample{0ms, image};
    };
    const struct {
        const char* what;
        std::vector<int> before;
        bool busy;
        bool isApart;
    } cases[]{
        {"the line before fades out wholly first", {240, 120, 40, 40, 40, 40, 40}, false, true},
        {"the line before still shows", {240, 240, 240, 240, 240, 240, 240}, false, false},
        {"over a busy picture", {240, 120, 40, 40, 40, 40, 40}, true, false},
    };
    const std::vector<int> brief{40, 40, 120, 240, 120, 40, 40};
    for (const auto& [what, before, busy, isApart] : cases) {
        std::vector<BandSample> frames;
        for (std::size_t at = 0; at < brief.size(); ++at)
            frames.push_back(band(before[at], brief[at], busy));
        EXPECT_EQ(standsApart(frames, 3), isApart) << what;
    }
}

// A line that rises or fades is read in part, in a stretch of its words or ideographs, or cut
// inside one; a brief line of its own beside it may share a common word or ideograph with it, but
// holds others and reads as a line of its own.
TEST(FaintLines, TellsALineReadInPartFromABriefLineBesideIt)
{
    const struct {
        const char* text;
        const char* line;
        bool isShown;
    } cases[]{
        {"It looks Iike rain, doesn't it?", "It looks like rain, doesn't it?", true},
        {"I found", "I found the map in his coat.", true},
        {"I fo", "I found the map in his coat.", true},
        {"his coat.", "I found the map in his coat.", true},
        {"I see.", "I found the map in his coat.", false},
        {"I know.", "I wonder / who built the old mill.", false},
        {"I kn", "I wonder / who built the old mill.", true},
        {"the old mill.", "I wonder / who built the old mill.", true},
        {"门口见", "我们在门口见面", true},
        {"是我。", "我们在门口见面", false},
        {"是我", "我们在门口见面", true},
        {"门口兄面。", "我们在门口见面。", true},
    };
    for (const auto& [text, line, isShown] : cases)
        EXPECT_EQ(isShownBeside(text, QString(line).replace(" / ", "\n")), isShown) << text;
}

// Ink is a bright pixel within three pixels of a dark one along its row or its column, up to the
// edges of the band; dim ink is bright only for its ground.
TEST(FaintLines, CountsTheInkNearAnOutline)
{
    struct Pixel {
        int x;
        int y;
        int level;
    };
    const struct {
        const char* what;
        int ground;
        std::vector<Pixel> pixels;
        bool isDim;
        int ink;
    } cases[]{
        {"three along the row either way, not four",
         120,
         {{10, 4, 30}, {7, 4, 230}, {13, 4, 230}, {6, 4, 230}, {14, 4, 230}},
         false,
         2},
        {"three along the column either way, not four",
         120,
         {{10, 4, 30}, {10, 1, 230}, {10, 7, 230}, {10, 0, 230}, {10, 8, 230}},
         false,
         2},
        {"never aslant", 120, {{10, 4, 30}, {11, 5, 230}, {12, 6, 230}}, false, 0},
        {"at the corners of the band",
         120,
         {{0, 0, 30}, {3, 0, 230}, {0, 3, 230}, {19, 8, 30}, {16, 8, 230}, {19, 5, 230}},
         false,
         4},
        {"dim over a dark ground", 60, {{10, 4, 30}, {12, 4, 170}}, true, 1},
        {"not bright enough over a dark ground", 60, {{10, 4, 30}, {12, 4, 170}}, false, 0},
        {"dim only well above its ground", 100, {{10, 4, 30}, {12, 4, 170}}, true, 0},
    };
    constexpr int kWidth = 20;
    constexpr int kHeight = 9;
    for (const auto& [what, ground, pixels, isDim, ink] : cases) {
        QByteArray image = "P6\n20 9\n255\n" + QByteArray(kWidth * kHeight * 3, char(ground));
        char* const bits = image.end() - kWidth * kHeight * 3;
        for (const auto& [x, y, level] : pixels)
            std::fill_n(bits + (y * kWidth + x) * 3, 3, char(level));
        EXPECT_EQ(inkOf(image, isDim), ink) << what;
    }
    EXPECT_EQ(inkOf("not an image"), 0);
}

// A line shown at two fifths of its strength over a plain ground, as where a brief line rises and
// fades at once, stands out as a whole one once the band's contrast is stretched.
TEST(FaintLines, StretchesABandToShowAFaintLineWhole)
{
    EXPECT_EQ(withContrastStretched(bandShowing(0ms, 120).image), bandShowing(0ms, 240).image);
    EXPECT_EQ(withContrastStretched(bandShowing(0ms, 20).image), bandShowing(0ms, 0).image);
    EXPECT_EQ(withContrastStretched("not an image"), "not an image");
}

TEST(SampleMemory, GivesALookalikeSampleTheTextOfTheNearestInTime)
{
    const BandSample line{0ms, bandWithLine(50, 100)};
    const BandSample lostLine{1200ms, bandWithLine(50, 100)};
    const BandSample otherLine{2400ms, bandWithLine(30, 140)};
    SampleMemory memory;
    memory.remember(7, line, {"Nobody lives in that tower.", {}});
    memory.remember(7, lostLine, {});
    memory.remember(7, otherLine, {"Leave it to me.", {}});

    const struct {
        Duration at;
        QByteArray picture;
        std::uint64_t hash;
        std::optional<QString> text;
    } cases[]{
        {300ms, line.image, 7, "Nobody lives in that tower."},
        {900ms, line.image, 7, ""},
        {1500ms, line.image, 7, ""},
        {1500ms, otherLine.image, 7, "Leave it to me."},
        {600ms, bandWithLine(50, 90), 7, std::nullopt},  // another line of about one length
        {300ms, line.image, 8, std::nullopt},
    };
    for (const auto& [at, picture, hash, text] : cases)
        EXPECT_EQ(memory.recall(hash, {at, picture}), text) << wholeMilliseconds(at);
}

// Over a still picture the engine may read a held line only unsurely in one picture and surely in
// the next, which differs from it by its grain alone: a picture read so stands for no other. Its
// lookalikes are read alike, and one read unsurely too adds nothing to it.
TEST(SampleMemory, LetsTheEngineReadALookalikeOfAPictureThatShowedALineOnlyUnsurely)
{
    const QString gate = "Is the gate still open?";
    const QByteArray picture = bandWithLine(50, 100);
    SampleMemory memory;
    EXPECT_EQ(memory.remember(7, {0ms, picture}, {{}, gate}).unsure, gate);
    EXPECT_EQ(memory.recall(7, {300ms, picture}), std::nullopt);
    EXPECT_EQ(memory.remember(7, {300ms, picture}, {{}, gate}).unsure, "");
    EXPECT_EQ(memory.recall(7, {600ms, picture}), std::nullopt);
    EXPECT_EQ(memory.remember(7, {600ms, picture}, {gate, {}}).text, gate);
    EXPECT_EQ(memory.recall(7, {900ms, picture}), gate);
    EXPECT_EQ(memory.recall(7, {-300ms, picture}), gate);
    EXPECT_EQ(memory.remember(7, {1200ms, bandWithLine(30, 140)}, {{}, gate}).unsure, gate);
}

// Steps of a band over a plain ground of 40 with a line of each brightness: 240 is the line held,
// 190 it at four fifths of its strength as it rises or fades, which differs from it by less in each
// pixel than compression may.
TEST(SampleMemory, TellsALineHeldStillFromOneThatRisesOrFades)
{
    const struct {
        const char* what;
        std::vector<int> steps;
        std::size_t index;
        bool isStill;
    } cases[]{
        {"held", {240, 240, 240}, 1, true},
        {"shown at once", {40, 240, 240}, 1, true},
        {"given way to at once", {240, 240, 40}, 1, true},
        {"rising", {40, 190, 240}, 1, false},
        {"fading", {240, 190, 40}, 1, false},
        {"rising, the last step", {40, 190}, 1, false},
        {"alone", {190}, 0, true},
    };
    for (const auto& [what, levels, index, isStill] : cases) {
        std::vector<BandSample> steps;
        for (const int level : levels)
            steps.push_back(bandShowing(std::ssize(steps) * 300ms, level));
        EXPECT_EQ(isHeldStill(steps, index), isStill) << what;
    }
}

// A picture of a line as it rises may read it without its dimmer letters, or not at all, and look
// like the line held: it stands for no lookalike until one of them is read alike.
TEST(SampleMemory, LetsTheEngineReadTheLookalikesOfAPictureOfARisingLine)
{
    const QString line = "Ivan left the keys on the table.";
    const QByteArray rising = bandShowing(0ms, 190).image;
    const QByteArray held = bandShowing(0ms, 240).image;
    ASSERT_TRUE(looksUnchanged({0ms, rising}, {0ms, held}));
    for (const QString& misread : {QString("Ivan eft the keys on the table."), QString()}) {
        SampleMemory memory;
        memory.remember(7, {0ms, rising}, {misread, {}}, false);
        EXPECT_EQ(memory.recall(7, {300ms, held}), std::nullopt) << qUtf8Printable(misread);
        EXPECT_EQ(memory.recall(7, {300ms, rising}), std::nullopt) << qUtf8Printable(misread);
        memory.remember(7, {600ms, held}, {line, {}});
        EXPECT_EQ(memory.recall(7, {300ms, held}), line) << qUtf8Printable(misread);
        memory.remember(7, {2400ms, rising}, {misread, {}}, false);
        EXPECT_EQ(memory.recall(7, {2100ms, rising}), misread) << qUtf8Printable(misread);
    }
}

// Each letter is what one sample shows, an underscore a sample without text; every fourth sample
// is read first. Far from any line, samples between two blanks are not read: a stretch that reads
// nothing costs a reading every fourth sample, and a line there is found where one of those shows
// it.
TEST(SampleGrid, LooksCloserOnlyBetweenSamplesThatReadDifferently)
{
    const struct {
        QString shown;
        QString found;
        int reads;
        bool nearALine = true;
    } cases[]{
        {"AAAAAAAAA", "AAAAAAAAA", 3},
        {"AAAAABCCC", "AAAAABCCC", 5},  // a line of one sample between two others
        {"ABBBBBBBB", "ABBBBBBBB", 5},
        {"AAAAAAB", "AAAAAAB", 4},  // the last stretch is shorter
        {"AAABAAAAA", "AAAAAAAAA", 3},
        {"___B_____", "___B_____", 9},  // a short line amid gaps
        {"AAAAA__B_", "AAAAA__B_", 6},
        {"_____________", "_____________", 4, false},
        {"___B_____", "_________", 3, false},
        {"____B____", "____B____", 9, false},  // a fourth sample shows a line: all are read
        {"AAAAA__B_", "AAAAA__B_", 6, false},
    };
    for (const auto& [shown, found, reads, nearALine] : cases) {
        QList<bool> made(shown.size());
        const auto read = [&](int index) -> Result<QString> {
            made[index] = true;
            return shown[index] == '_' ? QString() : shown.mid(index, 1);
        };
        const auto texts = readSampleGrid(int(shown.size()), 4, read, nearALine);
        ASSERT_TRUE(texts) << qPrintable(shown);
        EXPECT_EQ(
            QStringList(texts->texts).replaceInStrings(QRegularExpression("^$"), "_").join(""),
            found);
        EXPECT_EQ(made.count(true), reads) << qPrintable(shown);
        EXPECT_EQ(texts->isRead, made) << qPrintable(shown);
    }
    int made = 0;
    const QStringList misread{"Good night", "", "", "", "Good nighl"};
    const auto texts = readSampleGrid(5, 4, [&](int index) -> Result<QString> {
        ++made;
        return misread[index];
    });
    EXPECT_EQ(made, 2);  // one subtitle, read twice
    EXPECT_EQ(texts.value().texts.value(2), "Good night");

    const auto failing = [](int index) -> Result<QString> {
        if (index == 6)
            return Err(OcrFailure("OCR 识别失败"));
        return QString(index < 5 ? "A" : "B");
    };
    EXPECT_THAT(readSampleGrid(9, 4, failing), FailsWith("OCR 识别失败"));
}

// A sample of a line's rise or fall reads it without a letter or two. So a sample between two
// readings of one line takes the reading nearer to it, and one halfway between them the clearer.
TEST(SampleGrid, FillsTheStepsBetweenTwoReadingsOfALineWithTheNearerOrTheClearer)
{
    const struct {
        QString first;
        QString last;
        QString halfway;
    } cases[]{
        {"Ivan eft the keys on the table.", "Ivan left the keys on the table.",
         "Ivan left the keys on the table."},  // the first in the rise
        {"Iris wants to see the river.", "Iris wants to see the iver.",
         "Iris wants to see the river."},  // the last in the fall
        {"在门口见面。", "我们在门口见面。", "我们在门口见面。"},
        {"Ivan left the keys. ~", "Ivan left the keys.", "Ivan left the keys."},  // a speck
        {"Good night", "Good nighl", "Good night"},  // as clear: the first
    };
    for (const auto& [first, last, halfway] : cases) {
        const QStringList read{first, "", "", "", last};
        int made = 0;
        const auto texts = readSampleGrid(5, 4, [&](int index) -> Result<QString> {
            ++made;
            return read[index];
        });
        EXPECT_EQ(made, 2) << qPrintable(first);
        EXPECT_THAT(texts.value().texts, ElementsAre(first, first, halfway, last, last))
            << qPrintable(first);
    }
}

// A sample that the grid reads may misread its line: in the line's rise, without a letter, or
// anywhere as a misreading with a letter more ("rn" for "m"), clearer than the line's own. The
// samples between that take its text are not read, and must not vote for it: the line's text is
// chosen among the readings made.
TEST(SampleGrid, ASingleMisreadingDoesNotBecomeTheTextOfItsLine)
{
    const QString rising = "Ivan eft the keys on the table.";
    const QString held = "Ivan left the keys on the table.";
    const QString line = "Give me five more minutes.";
    const QString misread = "Give me five more rninutes.";
    const struct {
        QStringList shown;  // what each sample would read
        QString cue;
    } cases[]{
        {{rising, held, held, held, held, held, held, "", "", ""}, "0-2100 " + held},
        // Misread only where the grid reads amid the line, and read rightly at its start and its
        // end: three of the samples between, not read, take the misreading, nearer or clearer.
        {{"", "", line, line, misread, line, line, line, line, "", "", "", ""}, "600-2700 " + line},
    };
    for (const auto& [shown, cue] : cases) {
        const auto texts = readSampleGrid(
            int(shown.size()), 4, [&](int index) -> Result<QString> { return shown[index]; });
        ASSERT_TRUE(texts);
        std::vector<OcrReading> readings;
        for (qsizetype at = 0; at < shown.size(); ++at) {
            const Duration start = at * kSampleStep;
            readings.push_back({.start = start,
                                .end = start + kSampleStep,
                                .text = texts->texts[at],
                                .isRead = texts->isRead[at]});
        }
        EXPECT_THAT(summaryOf(cuesOfPictures(readings)), ElementsAre(cue)) << qPrintable(cue);
    }
}

TEST(HardSubtitleProbe, WantsTextThatIsOftenThereAndChanges)
{
    const auto judge = [](const QString& texts) {
        return judgeHardSubtitleTexts(texts.split('|')).value().hasHardSubtitles;
    };
    EXPECT_FALSE(judgeHardSubtitleTexts({"one", "two"}));
    EXPECT_TRUE(judge("one|two|||"));
    EXPECT_FALSE(judge("one|two||||"));
    EXPECT_FALSE(judge("Channel Nine|Channel Nine|Channel Nlne|Channe1 Nine"));

    const auto times = middleOutOrder(hardSubtitleProbeTimestamps(600s));
    ASSERT_EQ(times.size(), 12U);
    EXPECT_THAT(std::span(times).first(3), ElementsAre(323s, 369s, 277s));
    EXPECT_EQ(times.back(), 47s);
}

// The pictures of a probe, and the cues read from them: the letters that the engines make of a
// maze's walls under unreadable Chinese lines are no language's, nor is a word that one picture
// alone shows; a film of few lines that no two pictures show is read in both and labelled by its
// cues.
TEST(SubtitleLanguage, BelievesOnlyLinesReadSurelyAndOftenEnough)
{
    const struct {
        QString pictures;
        QStringList shown;
        std::optional<QString> label;
    } cases[]{
        {"HE?||Aw?|HE?|Aw?|HE?", {}, std::nullopt},
        {"HE?|Aw?|HE?|他们走了", {}, "zh"},
        {"HE?\n他们走了|他们走了|Aw?", {"zh"}, "zh"},
        {"你好|我们明天见||HE?|Aw?|Ja?|HE?|Aw?", {"zh"}, "zh"},
        {"Where were you?||Where were you?|Oh.", {"en"}, "en"},
        {"Where were you?|||", {}, "en"},
        {"我们明天见\nSee you tomorrow.|我们明天见\nSee you tomorrow.", {"en", "zh"}, "en"},
        {"Yes.|No.|Yes.", {"en"}, "en"},
    };
    for (const auto& [pictures, shown, label] : cases) {
        const QStringList texts = pictures.split('|');
        EXPECT_EQ(languagesShownBy(texts), shown) << qPrintable(pictures);
        EXPECT_EQ(mainLanguageOf(texts, {"en", "zh"}), label) << qPrintable(pictures);
    }
}

// What the engines read of a band, and the text of the band: specks of a busy picture read as
// marks and lone letters between the characters of a Chinese line go, and so do the spaces set
// between its characters, marks and numbers; the line's own stops, numbers and Latin words stay,
// and a line of letters is as it was read.
TEST(SubtitleReading, TidiesTheSpecksAndSpacesOutOfALineOfIdeographs)
{
    const struct {
        QString read;
        QString text;
    } cases[]{
        {"电影马 - 头要开始了", "电影马头要开始了"},
        {"\\ 件衣 r 太贵了", "件衣太贵了"},
        {"\\ 件衣 R 太贵了", "件衣 R 太贵了"},
        {"我是 A 型血", "我是 A 型血"},
        {"别忘了 ”和雨伞", "别忘了”和雨伞"},
        {"妈. = 于“ 做小", "妈.于“做小"},
        {"我们 = 走 吧 /", "我们走吧"},
        {"他说 “你好” 。", "他说“你好”。"},
        {"我有 3 个苹果", "我有3个苹果"},
        {"我们 8 点在 12 号门见", "我们8点在12号门见"},
        {"用 Wi-Fi 上网", "用 Wi-Fi 上网"},
        {"我买了 DVD", "我买了 DVD"},
        {"A 计划", "A 计划"},
        {"- 你去哪儿", "- 你去哪儿"},
        {"好 , 我们走 ?", "好，我们走？"},
        {"Wait - a B = C \\ minute", "Wait - a B = C \\ minute"},
        {"“Yes” “No”", "“Yes” “No”"},
    };
    for (const auto& [read, text] : cases) {
        const std::vector<Result<OcrLines>> lines{
            OcrLines{{.top = 0.2, .height = 0.3, .text = read}}};
        EXPECT_EQ(must(bandTextOf({"zh"}, lines)).text, text) << qPrintable(read);
    }
}

// An engine reads each line once, however much of the next line the box of one takes in; where two
// engines read a line at the same place, the one whose script it has keeps it.
TEST(SubtitleReading, KeepsEveryLineOfAnEngineAndOneOfEachPlaceReadByTwo)
{
    const struct {
        QStringList languages;
        std::vector<OcrLines> read;
        QString text;
    } cases[]{
        {{"zh"},
         {{{.top = 0.55, .height = 0.33, .text = "今天晚上一起吃饭吧"},
           {.top = 0.72, .height = 0.16, .text = "你想去哪家饭店"}}},
         "今天晚上一起吃饭吧\n你想去哪家饭店"},
        {{"zh", "en"},
         {{{.top = 0.5, .height = 0.2, .text = "我们明天见"}},
          {{.top = 0.5, .height = 0.2, .text = "Ti ll JE"},
           {.top = 0.75, .height = 0.2, .text = "See you tomorrow."}}},
         "我们明天见\nSee you tomorrow."},
    };
    for (const auto& [languages, read, text] : cases) {
        const std::vector<Result<OcrLines>> results(read.begin(), read.end());
        EXPECT_EQ(must(bandTextOf(languages, results)).text, text) << qPrintable(text);
    }
}

// Every way the unread frames could turn out: empty, a text already read, a new text, or unread.
void expectEveryEndingAgrees(const QStringList& read, int unread, bool verdict)
{
    const QStringList kinds{"", read.value(0, "old"), "new"};
    int endings = 1;
    for (int i = 0; i < unread; ++i)
        endings *= 4;
    for (int ending = 0; ending < endings; ++ending) {
        QStringList texts = read;
        for (int frame = 0, rest = ending; frame < unread; ++frame, rest /= 4) {
            if (rest % 4 < 3)
                texts.append(rest % 4 == 2 ? QString("new %1").arg(frame) : kinds[rest % 4]);
        }
        ASSERT_EQ(judgeHardSubtitleTexts(texts).value().hasHardSubtitles, verdict)
            << qPrintable(texts.join('|'));
    }
}

TEST(HardSubtitleProbe, StopsOnlyWhenNoUnreadFrameCouldChangeTheVerdict)
{
    const struct {
        QString read;
        int unread;
        std::optional<bool> settled;
    } cases[]{
        {"|||||||", 4, false},
        {"||||||", 5, std::nullopt},
        {"one|two|three|four|five", 7, true},
        {"one|two|three|four", 7, std::nullopt},
        {"one|one|one|one|one", 7, std::nullopt},
        {"one||two", 0, true},
        {"one|", 3, std::nullopt},
    };
    for (const auto& [read, unread, settled] : cases) {
        const QStringList texts = read.split('|');
        const auto verdict = settledHardSubtitleVerdict(texts, unread);
        EXPECT_EQ(verdict ? std::optional(verdict->hasHardSubtitles) : std::nullopt, settled)
            << qPrintable(read);
        if (verdict)
            expectEveryEndingAgrees(texts, unread, verdict->hasHardSubtitles);
    }
}

// A film is read in parts and batches, each from a seek of its own, where the parts begin as the
// machine's cores fall. Each sample is the median of the frames around it, so a reading that
// starts at a sample must still see the frames before it: in the first film a flash covers the
// start of a step and the frame before, too short to outweigh the frames after it in the whole
// reading's window. Every frame of the second differs, and at 24 frames a second some fall just
// on the edge between two tenths of a second, where a time counted from the seek was rounded one
// way or the other as the seek fell. An MPEG-TS film starts late, its key frames 2 s apart with
// B-frames between, and holds no index: its seeks land anywhere in the frames before the point.
// Another has a single key frame, so that its seeks land where none follows. Only the frames that
// are kept are taken the median of, but to the end of the film every one is: the samples are those
// of a reading that takes them all.
TEST(BandSampler, SamplesFromASeekWhatAReadingFromTheStartDoes)
{
    TempFolder folder;
    const QString grain = "testsrc2=s=320x180:r=24:d=6,format=yuv420p,noise=alls=40:allf=t";
    const struct {
        QString name;
        QString picture;
        QStringList muxing;
    } films[]{
        {"flash.mkv",
         "testsrc2=s=320x180:r=25:d=6,format=yuv420p,"
         "geq=lum='if(between(T,3.58,3.78),235,lum(X,Y))':cb='cb(X,Y)':cr='cr(X,Y)'",
         {"-g", "250"}},
        {"grain.mp4", grain, {"-g", "250"}},
        {"grain.ts", grain, {"-g", "48", "-bf", "3"}},
        {"late.ts", grain, {"-g", "48", "-bf", "2", "-output_ts_offset", "10"}},
        {"sparse.ts", grain, {"-g", "250", "-bf", "3"}},
    };
    const QString program = *await(FfmpegLocator().locate());
    for (const auto& [name, picture, muxing] : films) {
        const QString film = folder.path(name);
        ffmpeg(QStringList{"-f", "lavfi", "-i", picture, "-c:v", "libx264", "-preset", "ultrafast"}
               + muxing + QStringList{film});
        const auto whole = must(await(sampleBands(program, film, 0s, 16, {})));
        ASSERT_EQ(whole.size(), 16U);
        for (int step = 0; step + 1 < std::ssize(whole); ++step) {
            const auto sought = must(await(sampleBands(program, film, step * kSampleStep, 2, 60s)));
            ASSERT_EQ(sought.size(), 2U);
            for (int index = 0; index < 2; ++index) {
                EXPECT_EQ(sought[index].start, whole[step + index].start);
                EXPECT_TRUE(sought[index].image == whole[step + index].image)
                    << qPrintable(name) << " from step " << step << ", sample " << step + index;
            }
        }
        // To its end, of a film thought a little longer than it is.
        const auto toTheEnd = must(await(sampleBands(program, film, 0s, 40, 8s)));
        const auto allTaken = must(await(sampleBands(program, film, 0s, 40, {})));
        ASSERT_EQ(toTheEnd.size(), allTaken.size()) << qPrintable(name);
        for (std::size_t index = 0; index < toTheEnd.size(); ++index)
            EXPECT_TRUE(toTheEnd[index].image == allTaken[index].image)
                << qPrintable(name) << " to the end, sample " << index;
    }
}

// A closer look takes the frames of a span as the film shows them, however decoding reaches them:
// spans that share a key frame are decoded in one pass, and the others each from their own. Each
// frame of a span is the one a span from the film's start takes at that time, whether the spans
// are given in order or not, overlap, lie between the same key frames or not, or hold one frame,
// and where the film shows each of its frames for longer than a frame of the look.
TEST(BandSampler, TakesTheFramesOfSpansAsTheFilmShowsThemWhereverDecodingStarts)
{
    TempFolder folder;
    const QString grain = "testsrc2=s=320x180:r=25:d=6,format=yuv420p,noise=alls=40:allf=t";
    const struct {
        QString name;
        QStringList muxing;
    } films[]{
        {"far.mp4", {"-g", "250"}},
        {"near.mp4", {"-g", "25"}},
        {"late.ts", {"-g", "48", "-bf", "2", "-output_ts_offset", "10"}},
        {"slow.mp4", {"-r", "8", "-g", "250"}},
    };
    const std::vector<FrameSpan> spans{
        {4000ms, 4600ms}, {350ms, 950ms}, {1850ms, 2600ms}, {1250ms, 2150ms}, {5300ms, 5350ms}};
    const Duration frame = Duration(1s) / kFramesPerSecond;
    const QString program = *await(FfmpegLocator().locate());
    for (const auto& [name, muxing] : films) {
        const QString film = folder.path(name);
        ffmpeg(QStringList{"-f", "lavfi", "-i", grain, "-c:v", "libx264", "-preset", "ultrafast"}
               + muxing + QStringList{film});
        const auto whole = must(await(sampleFrames(program, film, {{0s, 6s}})));
        ASSERT_EQ(whole.size(), 1U);
        ASSERT_EQ(whole[0].size(), 120U) << qPrintable(name);
        const auto taken = must(await(sampleFrames(program, film, spans)));
        ASSERT_EQ(taken.size(), spans.size());
        for (std::size_t span = 0; span < spans.size(); ++span) {
            ASSERT_EQ(std::ssize(taken[span]),
                      std::max<std::int64_t>(1, (spans[span].to - spans[span].from) / frame))
                << qPrintable(name) << ", span " << span;
            for (const BandSample& sample : taken[span]) {
                const BandSample& shown = whole[0][std::size_t(sample.start / frame)];
                EXPECT_EQ(sample.start, shown.start);
                EXPECT_TRUE(sample.image == shown.image)
                    << qPrintable(name) << ", span " << span << ", frame at "
                    << toSeconds(sample.start) << " s";
            }
        }
    }
}

// Reading a whole film is the longest wait of these tests: one of 16 s with brief lines, each
// looked for again between two samples, took over a minute under the sanitizers beside the rest of
// the suite.
constexpr Duration kReadingPatience = kToolPatience;

class OcrService : public testing::Test {
protected:
    TempFolder folder;
    OcrSubtitleService service;
};

TEST_F(OcrService, ReadsAWholeFilmIntoTimedCues)
{
    // The seventh line starts where the second batch of frames does.
    const OcrMedia film{makeSubtitledVideo(folder, "film.mp4", kDialogue.first(7)), 42s};
    std::vector<double> progress;
    const auto note = [&](const OcrJobProgress& now) { progress.push_back(*now.fraction()); };
    const auto read =
        must(await(service.recognizeHardSubtitle({.media = film, .onProgress = note})));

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
    QString ass = "[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n"
                  "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, "
                  "BorderStyle, Outline, Shadow, Alignment, MarginV\n"
                  "Style: Default,Noto Sans CJK SC,26,&H00FFFFFF,&H00000000,1,1.5,0,2,14\n\n"
                  "[Events]\nFormat: Layer, Start, End, Style, Text\n";
    const QStringList lines{"Where were you last night?", "Nobody lives in that tower.",
                            "Give me five more minutes."};
    const Duration times[]{1s, 3500ms, 4000ms, 6500ms};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ass += QString("Dialogue: 0,0:00:0%1,0:00:0%2,Default,{\\fad(250,250)}%3\n")
                   .arg(toSeconds(times[i]), 0, 'f', 2)
                   .arg(toSeconds(times[i + 1]), 0, 'f', 2)
                   .arg(lines[i]);
    }
    const QString burn = "subtitles=" + folder.write("fading.ass", ass.toUtf8());
    const OcrMedia film{
        makeVideo(folder, "film.mp4",
                  {.seconds = 8, .size = {640, 360}, .outputOptions = {"-vf", burn}}),
        8s};
    const auto read = must(await(service.recognizeHardSubtitle({.media = film}), kReadingPatience));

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
    const QString ass = "[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n"
                        "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                        "OutlineColour, BorderStyle, Outline, Shadow, Alignment, MarginV\n"
                        "Style: Default,DejaVu Sans,24,&H00FFFFFF,&H00000000,1,1.5,0,2,14\n\n"
                        "[Events]\nFormat: Layer, Start, End, Style, Text\n"
                        "Dialogue: 0,0:00:01.00,0:00:02.50,Default,Where were you last night?\n"
                        "Dialogue: 0,0:00:11.05,0:00:11.55,Default,Keep your voice down.\n";
    const QString burn = "subtitles=" + folder.write("pause.ass", ass.toUtf8());
    const OcrMedia film{
        makeVideo(folder, "film.mp4",
                  {.seconds = 16, .size = {640, 360}, .outputOptions = {"-vf", burn}}),
        16s};
    const auto read = must(await(service.recognizeHardSubtitle({.media = film})));

    const QString summary = summaryOf(read.cues).join(" | ");
    const auto brief = std::ranges::find(read.cues, "Keep your voice down.", &Cue::plainText);
    ASSERT_NE(brief, read.cues.end()) << qPrintable(summary);
    EXPECT_LE(std::abs(toSeconds(brief->start - 11050ms)), 0.3) << qPrintable(summary);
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
    QString ass = "[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n"
                  "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, "
                  "BorderStyle, Outline, Shadow, Alignment, MarginV\n"
                  "Style: Default,DejaVu Sans,24,&H00FFFFFF,&H00000000,1,1.5,0,2,14\n\n"
                  "[Events]\nFormat: Layer, Start, End, Style, Text\n";
    for (const Line& line : lines) {
        ass += QString("Dialogue: 0,0:00:%1,0:00:%2,Default,{\\fad(%3,%3)}%4\n")
                   .arg(toSeconds(line.start), 5, 'f', 2, QChar('0'))
                   .arg(toSeconds(line.end), 5, 'f', 2, QChar('0'))
                   .arg(line.fade)
                   .arg(line.text);
    }
    const QString burn = "subtitles=" + folder.write("fading.ass", ass.toUtf8());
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
    const QString ass = "[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n"
                        "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                        "OutlineColour, BorderStyle, Outline, Shadow, Alignment, MarginV\n"
                        "Style: Default,Lato,24,&H00FFFFFF,&H00000000,1,1.2,0,2,14\n\n"
                        "[Events]\nFormat: Layer, Start, End, Style, Text\n"
                        "Dialogue: 0,0:00:01.00,0:00:03.55,Default,{\\fad(200,200)}"
                        "Tell the driver to wait outside.\n"
                        "Dialogue: 0,0:00:03.55,0:00:04.05,Default,{\\fad(200,200)}Wait.\n"
                        "Dialogue: 0,0:00:04.05,0:00:06.50,Default,{\\fad(200,200)}"
                        "We walked along the river until dark.\n";
    const QString film = folder.path("film.mp4");
    ffmpeg({"-f", "lavfi", "-i",
            "color=c=0x2a3440:s=640x360:r=24,noise=alls=12:allf=t+u,format=yuv420p,subtitles="
                + folder.write("reply.ass", ass.toUtf8()),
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
        QString ass = QString("[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n"
                              "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                              "OutlineColour, BorderStyle, Outline, Shadow, Alignment, MarginV\n"
                              "Style: Default,%1,22,%2,&H00000000,1,1.2,0,2,14\n\n"
                              "[Events]\nFormat: Layer, Start, End, Style, Text\n")
                          .arg(face, colour);
        for (const Line& line : lines) {
            ass += QString("Dialogue: 0,0:00:%1,0:00:%2,Default,{\\fad(300,300)}%3\n")
                       .arg(toSeconds(line.start), 5, 'f', 2, QChar('0'))
                       .arg(toSeconds(line.end), 5, 'f', 2, QChar('0'))
                       .arg(line.text);
        }
        const QString film = folder.path("film.mp4");
        ffmpeg({"-y", "-f", "lavfi", "-i",
                "color=c=0x4a3424:s=640x360:r=24,noise=alls=16:allf=t+u,format=yuv420p,"
                "subtitles="
                    + folder.write("fading.ass", ass.toUtf8()),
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
        const auto read = must(await(service.recognizeHardSubtitle({.media = {path, 42s}})));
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
    const auto read =
        must(await(service.recognizeHardSubtitle({.media = film, .onProgress = note})));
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
    const auto read =
        must(await(service.recognizeHardSubtitle({.media = film, .languages = languages})));
    EXPECT_THAT(summaryOf(read.cues), ElementsAre("0-6000 " + text));
}

// A film is read in each language it shows and in no other, for every language costs an engine's
// reading of every sample; one whose pictures show nothing surely is read in both.
TEST_F(OcrService, ReadsAFilmInTheLanguagesItShowsAlone)
{
    const struct {
        QStringList lines;
        QStringList languages;
    } cases[]{
        {kDialogue.first(2), {"en"}},
        {{"我们明天早上出发", "这件衣服太贵了"}, {"zh"}},
        {{}, {"en", "zh"}},
    };
    for (int index = 0; const auto& [lines, languages] : cases) {
        const QString name = QString("film%1.mp4").arg(++index);
        const OcrMedia film{lines.isEmpty()
                                ? makeVideo(folder, name, {.seconds = 12, .size = {640, 360}})
                                : makeSubtitledVideo(folder, name, lines),
                            12s};
        EXPECT_EQ(await(service.resolveHardSubtitleLanguage(film)).languages(), languages)
            << qPrintable(lines.join(" / "));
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
    const auto read = must(await(service.recognizeHardSubtitle({.media = film})));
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
    const auto read = must(await(service.recognizeHardSubtitle({.media = film})));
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
            await(service.recognizeHardSubtitle({.media = {film, 6s}, .languages = {language}})));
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

    const auto read = must(await(service.recognizeHardSubtitle({.media = {film, 6s}})));
    EXPECT_EQ(read.language, "en");
    QStringList texts;
    for (const Cue& cue : read.cues)
        texts << cue.plainText;
    EXPECT_EQ(texts, lines);
    EXPECT_THAT(await(service.recognizeHardSubtitle({.media = {wall, 6s}})),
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
        must(await(service.recognizeHardSubtitle({.media = {film, 8s}, .languages = {"en"}})));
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
    EXPECT_THAT(await(service.recognizePgsTrack({.media = film}, track)),
                FailsWith("缺少 fr-FR 的 OCR 语言包"));
    EXPECT_THAT(await(service.resolveHardSubtitleLanguage(film)).missing(),
                ElementsAre(OcrLanguageRequirement{"zh", "zh-Hans-CN", false}));
    const auto read = must(
        await(service.recognizePgsTrack({.media = film, .allowLanguageFallback = true}, track)));
    EXPECT_THAT(summaryOf(read.cues),
                ElementsAre("1000-2500 Merci beaucoup", "3000-4500 Bonne nuit"));
    EXPECT_EQ(read.note, "缺少 fr-FR 的 OCR 语言包，已改用 en-US 模型");
    qunsetenv("TESSDATA_PREFIX");
}

TEST_F(OcrService, SaysWhyItFoundNothing)
{
    const OcrJob job{.media = {makeVideo(folder, "plain.mkv"), 6s}, .languages = {"en"}};
    EXPECT_THAT(await(service.recognizeHardSubtitle(job)), FailsWith("画面底部没有识别出字幕"));
    for (const Duration length : {6s, 90s}) {
        EXPECT_THAT(
            await(service.recognizeHardSubtitle({.media = {folder.path("gone.mkv"), length}})),
            FailsWith("无法读取视频画面"));
    }

    const OcrSubtitleService withoutBridge(folder.path("libgone.so"));
    EXPECT_FALSE(await(withoutBridge.checkOcrLanguages({"en"})).engineLanguage);
    EXPECT_THAT(await(withoutBridge.recognizeHardSubtitle(job)),
                FailsWith("OCR 组件缺失或无法加载，请重新安装应用"));
}

}  // namespace
}  // namespace vl::test
