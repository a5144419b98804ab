
/*
 * Checks how a run of timed text readings, one for each picture, becomes subtitle cues: which
 * neighbours are one line, which text a cue keeps, and where it starts and ends. Texts become
 * readings with times, mergeReadings joins them, cuesOf makes cues of the result, and summaryOf
 * writes those as strings like "0-3000 Yes", in milliseconds. The first three tests build readings
 * of one second by hand; the later ones list pictures as text and expect 300 ms for each. The
 * tests share no state, but they pull the same rules opposite ways: a looser rule that joins more
 * misreadings can swallow a brief reply elsewhere.
 */
#include "vl_ocr/cue_builder.h"

#include "readings.h"
#include "support/test.h"

namespace vl::test {
namespace {

using testing::ElementsAre;

// Near-equal texts join, and an empty reading makes no cue of its own. The eight readings cover 0
// to 8 s: three variants of one line give 0-3000, the empty reading at 4 s keeps the two "Yes"
// apart, and "No" followed by "Well\nNo" gives one cue with both lines.
TEST(CueBuilder, MergesNearlyEqualReadingsAndKeepsTheBestText)
{
    // Has to start empty, because its size serves as the clock: the number of readings already
    // stored is the start, in seconds, of the next one.
    std::vector<OcrReading> readings;
    // Both calls of std::ssize run before push_back adds the element, so they see the same count:
    // the fifth text, "", goes in at size 4 and covers 4 s to 5 s. Readings therefore follow each
    // other with no gap or overlap, and a pause is a reading with empty text, not a hole in the
    // times.
    for (const char* text : {"Put the keys dowm", "Put the keys down", "Pul the keys down.", "Yes",
                             "", "Yes", "No", "Well\nNo"})
        readings.push_back({std::ssize(readings) * 1s, std::ssize(readings) * 1s + 1s, text});
    // ElementsAre fixes the number and order of the cues, so a stray extra cue fails as surely as
    // a wrong time. The middle reading gives the first text: it is one letter away from "Put the
    // keys dowm" and a letter and a stop away from "Pul the keys down.", while those two are three
    // changes apart.
    EXPECT_THAT(summaryOf(cuesOf(mergeReadings(readings))),
                ElementsAre("0-3000 Put the keys down", "3000-4000 Yes", "5000-6000 Yes",
                            "6000-8000 Well\nNo"));
}

// Over a busy picture, a short line of ideographs is often misread in two of its few signs.
TEST(CueBuilder, MergesMisreadingsOfAShortLineOfIdeographs)
{
    // A slip weighs more in a short line: the first reading has two of its six signs wrong, 尸 for
    // 户 and 土 for 上, a third of the line. It differs from the third reading in three signs, half
    // the line, yet both are close to the correct reading that stands between them.
    std::vector<OcrReading> readings;
    // The last text shares no sign with the others and follows them without an empty reading
    // between, so the cut at 4 s has to come from the texts alone.
    for (const char* text :
         {"请把窗尸关土", "请把窗户关上", "谓把窗户关上", "请把窗户关上", "小声一点"})
        readings.push_back({std::ssize(readings) * 1s, std::ssize(readings) * 1s + 1s, text});
    // The expected text is read in two of the four joined readings and is nearest to the other
    // two. The misread first picture does not supply the text, but it still counts for the time,
    // so the cue starts at 0 and not at 1000.
    EXPECT_THAT(summaryOf(cuesOf(mergeReadings(readings))),
                ElementsAre("0-4000 请把窗户关上", "4000-5000 小声一点"));
}

// Over a busy picture, a line of a subtitle is often lost, for a few samples on end.
TEST(CueBuilder, TakesReadingsThatLostALineAsTheWholeSubtitle)
{
    // Seven readings make up the first subtitle, though only those at 1 s and 5 s have both of its
    // lines. Four show "Keep walking" alone, and the first has just the second line with a letter
    // misread. A plain vote for the commonest text would lose the second line.
    std::vector<OcrReading> readings;
    for (const char* text :
         {"until you see the lakc.", "Keep walking\nuntil you see the lake.", "Keep walking",
          "Keep walking", "Keep walking", "Keep walking\nuntil you see the lake.", "Keep walking",
          "Sit down.", "Sit down.\nPlease.", "I said sit down."})
        readings.push_back({std::ssize(readings) * 1s, std::ssize(readings) * 1s + 1s, text});
    // A cue takes its range from all the readings joined to it and its text from the fullest. The
    // first one starts at 0 with a reading of its second line alone and ends at 7000 with a
    // reading of its first line alone, yet shows both lines.
    EXPECT_THAT(summaryOf(cuesOf(mergeReadings(readings))),
                ElementsAre("0-7000 Keep walking\nuntil you see the lake.",
                            "7000-9000 Sit down.\nPlease.", "9000-10000 I said sit down."));
}

// A subtitle of two lines that gives way at once to one of its lines alone, or grows from it, is
// two cues; a line that the picture hides now and then, in some pictures of the whole or between
// its readings, is still the whole's.
TEST(CueBuilder, TellsASubtitleOfTwoLinesFromOneOfItsLinesShownAloneBesideIt)
{
    // What matters is how the second line goes away. Five whole pictures and then five of the
    // first line alone, with nothing mixed in, are two cues cut at 5 * 300 = 1500. If the line was
    // already lost once amid the whole pictures, a tail of single lines stays with the whole: 2 +
    // 1 + 2 + 3 pictures give 0-2400. In a subtitle of two languages, a tail without the letters
    // stays too.
    const struct {
        // Printed when a case fails. All cases share one check in the loop below, so the line
        // reported for a failure does not tell which of them broke.
        const char* what;
        // One string for each picture, in order of time: "\n" parts the lines of a subtitle, and
        // "" is a picture in which nothing was read. A picture's place in the list, counted from
        // 0, times 300 ms is its start. Qt takes these literals as UTF-8, so the file has to keep
        // that encoding for the ideographs to survive.
        QStringList pictures;
        // Has the same type as the pictures and is filled by position, so two swapped lists would
        // still compile and fail only in the run. An empty picture can lie inside a cue: in 3 + 3
        // + 1 + 4 pictures the seventh is empty, and the whole subtitle read again after it makes
        // one cue, 0-3300.
        QStringList cues;
    } cases[]{
        {"two lines of ideographs, then the first alone",
         repeated("山上下雨了\n带上雨伞", 5) + repeated("山上下雨了", 5),
         {"0-1500 山上下雨了\n带上雨伞", "1500-3000 山上下雨了"}},
        {"two lines of letters, then the first alone, then a pause",
         repeated("The bus is late\nso we walk home.", 4) + repeated("The bus is late", 4)
             + repeated("", 2),
         {"0-1200 The bus is late\nso we walk home.", "1200-2400 The bus is late"}},
        {"a line, then the same with a second line under it",
         repeated("- Who is there?", 4) + repeated("- Who is there?\n- Only me.", 4),
         {"0-1200 - Who is there?", "1200-2400 - Who is there?\n- Only me."}},
        {"the second line lost for a while, then read again",
         repeated("山上下雨了\n带上雨伞", 4) + repeated("山上下雨了", 3)
             + repeated("山上下雨了\n带上雨伞", 3),
         {"0-3000 山上下雨了\n带上雨伞"}},
        {"the second line lost in a picture of the whole too, then in all",
         repeated("The bus is late\nso we walk home.", 2) + QStringList{"The bus is late"}
             + repeated("The bus is late\nso we walk home.", 2) + repeated("The bus is late", 3),
         {"0-2400 The bus is late\nso we walk home."}},
        {"the second line lost for a while, read in a picture, then lost to the end",
         repeated("The bus is late\nso we walk home.", 3) + repeated("The bus is late", 3)
             + QStringList{"The bus is late\nso we walk home."} + repeated("The bus is late", 3),
         {"0-3000 The bus is late\nso we walk home."}},
        {"the second line lost for a while, then a picture that read nothing, then the whole",
         repeated("The bus is late\nso we walk home.", 3) + repeated("The bus is late", 3)
             + QStringList{""} + repeated("The bus is late\nso we walk home.", 4),
         {"0-3300 The bus is late\nso we walk home."}},
        {"a subtitle in two languages, its line of letters lost in its first pictures",
         repeated("你在等谁", 4) + repeated("你在等谁\nWho are you waiting for?", 4),
         {"0-2400 你在等谁\nWho are you waiting for?"}},
        {"a subtitle in two languages, its line of letters lost in its last pictures",
         repeated("你在等谁\nWho are you waiting for?", 4) + repeated("你在等谁", 3),
         {"0-2100 你在等谁\nWho are you waiting for?"}},
    };
    // The three names bind to the fields by position, so the struct and this line have to change
    // together. EXPECT_EQ compares the full lists and carries on after a failure, so one run shows
    // each case that a changed rule breaks.
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(picturesOf(pictures)))), cues) << what;
}

// A misreading must not split a line, nor hide a line that is shown as briefly.
TEST(CueBuilder, TakesABriefMisreadingOrLossAsPartOfTheLine)
{
    // One odd picture may be a bad copy or a short line, and its neighbours decide. "明天会不会下雨"
    // between two lines unlike it keeps its 900-1200. "hyfint cr." in the same place goes to "They
    // found the car." after it, which is itself read once, at 1200-1500, and so gets 900-1500.
    const struct {
        // Some cases differ by little more than a mark or a capital, so the name has to say what
        // is meant. "Captain." before "Yes, Captain." has the line's last word just as the line
        // has it, and joins it from 900. "Really?" before "Yes, really." differs in its capital
        // and its mark, and stays a cue at 900-1200.
        const char* what;
        // Empty pictures inside a line are bridged for a long line sooner than for a brief one.
        // Two of them part "Listen!" into 0-600 and 1200-1500, but 我不是这个意思 with two stays one cue,
        // 0-3000. "Put the keys on the table." bridges three, 900 ms, and not four: 3 + 4 pictures
        // put its second cue at 2100.
        QStringList pictures;
        // The fuller text can win against the count: seven pictures of "It looks like rain" and
        // one that adds ", doesn't it?" give the longer text for 0-2400. Specks beside the fuller
        // reading undo this, so 我们下个星期去北京。 with " iil" after it is a cue apart, 1200-1500. A
        // shorter line that is held by itself, like 走吧 before 我们走吧, also stays.
        QStringList cues;
    } cases[]{
        {"lost in one picture",
         repeated("孩子在院子里玩", 2) + QStringList{"", "孩子在院秆里玩"}
             + repeated("别忘了带雨伞", 2),
         {"0-1200 孩子在院子里玩", "1200-1800 别忘了带雨伞"}},
        {"rising, misread in half its ideographs, amid specks read as a quote and a number",
         repeated("别忘了给奶奶打电话", 3) + QStringList{"", "“孩予伺在院驰里时7"}
             + repeated("孩子们在院子里玩。", 3),
         {"0-900 别忘了给奶奶打电话", "1200-2400 孩子们在院子里玩。"}},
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
        {"a shape of the picture read as a line above it in one of its first two pictures",
         QStringList{"这是我第一次来这里。 \"_", "第一\n们9。这是我第一次来这里。"}
             + repeated("这是我第一次来这里。“属，", 4)
             + repeated("如鸣”。站。这是我第一次来这里", 2),
         {"0-2400 这是我第一次来这里。“属，"}},
    };
    // The times expected in this table are whole multiples of 300: a misread or partial picture
    // goes to one line entirely. Cuts in the middle of a picture are expected only where it is
    // taken as the change between two lines, as in the tests below.
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(picturesOf(pictures)))), cues) << what;
}

// Where a line gives way to another, or rises or fades, over a bright picture, the picture whose
// frames show both reads as a blend of their letters, each about where its line has it. A brief
// line of its own has its letters in places of its own.
TEST(CueBuilder, TakesAPictureThatBlendsTwoLinesAsTheChangeBetweenThem)
{
    // A picture of a change belongs to both sides, so the cut lies at its middle. After two
    // pictures of "Not now." the blend covers 600 to 900, and the first cue ends and the next
    // starts at 750. Beside a pause only one cue moves: a blend at 900-1200 after three empty
    // pictures lets the line start at 1050.
    const struct {
        // Cases of changes stand among cases of replies that look much like them. "he go" before
        // "Then let's go." is made of pieces, the first from inside "Then", and is cut at 1050.
        // "no way" or "yes." in such a place is read in whole words and keeps its 900-1200, even
        // in small letters and without a capital to start it.
        const char* what;
        // Several odd pictures in a row are settled together. "Whnch is the tadder?" and "Lunch is
        // oe the lable." cover 900 to 1500, and the one cut is at 1200, between them. With a brief
        // line between two blends, each blend is halved: "It isn't far now.", read whole only at
        // 1200-1500, gets 1050-1650.
        QStringList pictures;
        // The text is expected as it was read, not mended: "It loo slik, oesn it?" is the one
        // reading of its line and stays so. Its range, 1050-1500, has half of the change picture
        // "Bi" before it, while the empty picture after it adds nothing to its end.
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
        // The brief line still shown as the next comes, read whole with a speck of the next's ink
        // beside it, is the change; a reply that takes the brief line up again ends in its stop.
        {"a brief line read with a sign more as a held one rises after it",
         repeated("我已经告诉他真相了", 3) + QStringList{"是。", "是全"}
             + repeated("这件事已经不重要了。", 3),
         {"0-900 我已经告诉他真相了", "900-1350 是。", "1350-2400 这件事已经不重要了。"}},
        {"a reply that takes up a brief line beside it, with its stop",
         repeated("你别走", 3) + QStringList{"不。", "不要！"} + repeated("那我先回家收拾东西", 3),
         {"0-900 你别走", "900-1200 不。", "1200-1500 不要！", "1500-2400 那我先回家收拾东西"}},
        // Where the lines carry no stops, a reply that takes up a brief one beside it reads as
        // such a change would, and stays.
        {"replies without stops that take up a brief line without its stop",
         repeated("你别走", 3) + QStringList{"不", "不要"} + repeated("那我先回家收拾东西", 3)
             + QStringList{"对", "对啊"} + repeated("你怎么知道的", 3),
         {"0-900 你别走", "900-1200 不", "1200-1500 不要", "1500-2400 那我先回家收拾东西",
          "2400-2700 对", "2700-3000 对啊", "3000-3900 你怎么知道的"}},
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
    // Tuning one case here easily upsets its near twin. "是。" followed by "是全" is a brief line and
    // a change, cut at 1350, because the longer reading has lost the stop. "不。" followed by "不要！"
    // has its own end mark, and "不" followed by "不要" has no stop to lose, so both of those pairs
    // stay two cues.
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(picturesOf(pictures)))), cues) << what;
}

// A picture between two samples, where a line rises, fades or gives way, shows only part of it, or
// reads otherwise than the pictures around it; only a brief line of its own, read in it alone,
// is a cue of its own.
TEST(CueBuilder, TakesWhatOnePictureReadsBesideALineAsPartOfIt)
{
    // A picture that reads a part of one line is given to that line in full, not halved as a blend
    // is. "op!" before "Stop!" covers 900 to 1200, and the cue starts at 900, not 1050. A fall
    // works the same even past a gap: "Ve.", the sixth picture, comes after an empty one and puts
    // the end of "Leave it to me." at 6 * 300 = 1800.
    const struct {
        // A plain stop and a question mark do not weigh the same. "农场卖了." repeats the end of its
        // line with a speck read as a stop, and the line runs on to 1200. "看完了？" also repeats the
        // end of its line, but it asks, so it is a reply with its own 900-1200.
        const char* what;
        // For letters, capitals and word edges tell a reply from a piece. "Wait." has a capital
        // where the line before it has "wait", and "No!" is a whole word where the next line has
        // "Nobody", so both stay. "op!" begins small, in the middle of "Stop!", and is taken as
        // part of it.
        QStringList pictures;
        // A misread picture may not split a held reply, even when it is cut off by losses. "Go."
        // twice, an empty picture, "Co.", an empty picture and "Go." twice make seven pictures and
        // one cue, 0-2100. "Hin?" is longer than "Hm?", since one letter was read as two, so a
        // comparison sign by sign at equal places would not match them.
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
    // Sharing signs with a neighbour is not enough to be a broken copy of it. "文光得" has 文 and 得 in
    // the order of 你的中文说得很好, with a foreign sign between them, and is cut at 1050. "你来。" also has
    // two signs of 你明天来吗？ in order, but it has no foreign sign and ends in a stop, and it stays a
    // cue at 900-1200.
    const struct {
        const char* what;
        // The faint line is a hint, not a verdict: "了人蕊了带 1 企" with 别忘了带雨伞 behind it is cut at
        // 1050, while "好吧。" with 好的，我知道了 behind it keeps its 900-1200. Two broken pictures in a
        // row are one change: "ou an the sea" and "ou can the sea" cover 900 to 1500, and the cut
        // is at 1200.
        QStringList pictures;
        // A pair in two languages is judged by both of its lines. "要\nYes." stays beside 不要再等了 and
        // its translation, since "Yes." is not in them although 要 is. "要\nwa" has a piece of each
        // line of the same pair, 要 and the start of "wait", so it is their rise and the cut falls
        // at 1050.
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
        {"a held line rising out of a pause, read whole in one picture, half of it misread",
         repeated("", 3) + QStringList{"那冢版馆的采太戌"} + repeated("那家饭馆的菜太咸了", 3),
         {"1050-2100 那家饭馆的菜太咸了"}},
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
        {"a reply in two languages whose ideograph the pair after it holds",
         repeated("我们现在就走吧\nLet's go now.", 3) + QStringList{"要\nYes."}
             + repeated("不要再等了\nDon't wait any more.", 3),
         {"0-900 我们现在就走吧\nLet's go now.", "900-1200 要\nYes.",
          "1200-2100 不要再等了\nDon't wait any more."}},
        {"the same, the pair after it beginning with it",
         repeated("你还记得我吗\nDo you remember me?", 3) + QStringList{"不\nNo."}
             + repeated("不记得了\nI don't remember.", 3),
         {"0-900 你还记得我吗\nDo you remember me?", "900-1200 不\nNo.",
          "1200-2100 不记得了\nI don't remember."}},
        {"a pair rising after another, in a sign of each line",
         repeated("我们现在就走吧\nLet's go now.", 3) + QStringList{"要\nwa"}
             + repeated("不要再等了\nDon't wait any more.", 3),
         {"0-1050 我们现在就走吧\nLet's go now.", "1050-2100 不要再等了\nDon't wait any more."}},
        {"a reply of two ideographs in two languages, the first of them beginning the pair beside it",
         repeated("十一点以前一定要到\nBe there before eleven.", 3) + QStringList{"十个\nTen."}
             + repeated("我们现在就走吧\nLet's go now.", 3),
         {"0-900 十一点以前一定要到\nBe there before eleven.", "900-1200 十个\nTen.",
          "1200-2100 我们现在就走吧\nLet's go now."}},
        {"the same before a pause",
         repeated("十一点以前一定要到\nBe there before eleven.", 3) + QStringList{"十个\nTen."}
             + repeated("", 3),
         {"0-900 十一点以前一定要到\nBe there before eleven.", "900-1200 十个\nTen."}},
    };
    // Goes through faintPicturesOf because some pictures above are written with "~". A table that
    // gains such a picture has to use it as well.
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(faintPicturesOf(pictures)))), cues) << what;
}

// A subtitle in two languages shows a short line of ideographs over its translation; a busy
// picture hides the line of ideographs in some of its pictures, never the letters under it.
TEST(CueBuilder, KeepsTheLineOfIdeographsThatSomePicturesOfASubtitleInTwoLanguagesLose)
{
    // The letters are the steady part and tie the pictures together, while the ideographs come
    // from whichever picture has them. "It's nothing." and then "没事\nIt's nothing." give one cue,
    // 900-1500, with both lines, and 2 + 4 + 1 pictures give 0-2100 though four of the seven lack
    // 门没锁. "Mm." before "好吧\nOh well." marks the limit: other letters, so another cue.
    const PicturesAndCues cases[]{
        {"a brief reply, its ideographs read in one of its two pictures",
         repeated("我头有点疼\nI have a headache.", 3)
             + QStringList{"It's nothing.", "没事\nIt's nothing."}
             + repeated("我想回家\nI want to go home.", 3),
         {"0-900 我头有点疼\nI have a headache.", "900-1500 没事\nIt's nothing.",
          "1500-2400 我想回家\nI want to go home."}},
        {"a held line, its ideographs lost in the pictures of its middle",
         repeated("门没锁\nThe door isn't locked.", 2) + repeated("The door isn't locked.", 4)
             + QStringList{"门没锁\nThe door isn't locked."},
         {"0-2100 门没锁\nThe door isn't locked."}},
        {"a held line, its ideographs lost in its last pictures",
         repeated("门没锁\nThe door isn't locked.", 4) + repeated("The door isn't locked.", 3),
         {"0-2100 门没锁\nThe door isn't locked."}},
        {"a line of letters alone, beside a subtitle in two languages",
         repeated("Mm.", 3) + repeated("好吧\nOh well.", 3),
         {"0-900 Mm.", "900-1800 好吧\nOh well."}},
    };
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(picturesOf(pictures)))), cues) << what;
}

// Over a busy picture a brief line is read in the two pictures of its time each its own way, the
// one of its rise or fall amid specks and pieces of the picture, in fewer than half its signs.
TEST(CueBuilder, TakesTwoPicturesThatReadABriefLineEachItsOwnWayAsIt)
{
    // The first case has three odd pictures in a row, and they are not all alike. The one at
    // 900-1200 is the held line fading, so it is halved and the brief line starts at 1050; the
    // next two are both the brief line, which ends at 1800. Without such a fade, as in the second
    // case, the brief line has just its two pictures, 900-1500.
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
    // The cleaner reading gives the text whether it comes first or second: 我不记得他的各字 is expected
    // both after and before its speckled twin. The last case is the counterweight: two clean lines
    // share 晚上吃, three ideographs in a row, and still stay apart at 1200.
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(faintPicturesOf(pictures)))), cues) << what;
}

// Over a busy picture a held line that rises or fades is read otherwise in each picture of its
// rise or fall, each time in fewer than half its signs amid pieces of the picture.
TEST(CueBuilder, TakesPicturesInARowThatEachReadAPieceOfAHeldLineAsItsRiseOrFall)
{
    // Nine signs besides the comma, of which a broken picture keeps three or four in order: 这, 河
    // and 深 in 这个河二史深口占, and 条, 很, 不 and 游 in 条名很上不斗游吧二. Those two pictures have none of the
    // line's signs in common, so they cannot be joined by likeness to each other, only by likeness
    // to the line.
    const QString river = "这条河很深，不要游泳";
    // Has no sign in common with the other line, but its 个 also turns up in the broken picture
    // 这个河二史深口占. That one stray sign may not pull the picture over to this line when it stands
    // right after it.
    const QString train = "火车晚点了半个小时";
    // Broken pictures go to the held line in full here, with no cut in the middle of one. In the
    // first case three of them and three whole ones after 900 give 900 + 6 * 300 = 2700. In the
    // last case 我们周末见 is a complete line of its own and keeps 900-1200, so the broken pictures
    // after it count from 1200.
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

// A light face over a bright busy picture loses strokes in most pictures of its line: it is read
// whole in a picture here and there, and in those beside them, and as it rises and fades, in pieces
// of its words with letters of the picture among them. Those pictures are the line's, and its full
// reading is the cue's text; a brief reply beside it stays a line of its own.
TEST(CueBuilder, TakesPicturesThatReadALineWorseAsPartOfIt)
{
    // Read whole in just one of its six pictures, yet that reading is the text for the full
    // 600-2400. The others are tied to it by pieces in the line's order: "dyn we th pl ts" has
    // bits of "anyone", "water", "the" and "plants".
    const QString plants = "Did anyone water the plants today?";
    // Read whole in three pictures, no two of them side by side. The cue therefore cannot rest on
    // equal neighbours and has to reach across the worse readings between them.
    const QString bridge = "The bridge held through the storm.";
    // Not each scrap is the line's. In the second case "?Th" lies at 300-600, but the cue starts
    // at 600 with the first whole reading; "ho gh th rm", after the last whole one, does count and
    // puts the end at 2700. In the first case "Yes." follows the fading pictures directly and is
    // not drawn into them, so the cut is at 2400.
    const PicturesAndCues cases[]{
        {"rising in two pictures, fading in two, a reply after it",
         repeated("", 2)
             + QStringList{"dd ny ne I", "dy ne wr", "?dyn", plants, "d ayo w ter ts ?",
                           "dyn we th pl ts", "Yes.", "Yes."}
             + repeated("", 2),
         {"600-2400 " + plants, "2400-3000 Yes."}},
        {"read whole in single pictures, worse in those between",
         QStringList{"", "?Th", bridge, "Te bi ge hd tr", "Te bi e hl tu", bridge, "Tb gh ug sto",
                     bridge, "ho gh th rm", ""},
         {"600-2700 " + bridge}},
    };
    expectCuesOfUnsurePictures(cases);
}

// Over a bright busy picture, a picture or two beside a held line may read pieces of letters made
// of the picture's shapes and of strokes the line lost there. They are no line, while a brief line
// of its own in as few pictures, between two others or beside one, stays.
TEST(CueBuilder, DropsPiecesOfLettersBesideAHeldLine)
{
    // "Fl 5 clusethewind wc I" after this line has some of its letters, even "thewind" in one run,
    // and is still dropped rather than joined. The cue then ends with its fourth picture at 1200,
    // neither at 1500 nor halfway through the scrap at 1350.
    const QString wind = "Close the window, the wind is cold.";
    // Being read twice the same does not make a line. "Pl 5s los the dove I" in two pictures
    // before this line is dropped and leaves a gap from 1200 to 1800, while "Maybe later", twice
    // in the same place, is in words of its own and fills that gap with a cue.
    const QString rain = "We should leave before the rain comes back.";
    // Contains neither 有 nor 冷 nor any letters, so what is read beside it cannot be a part of it.
    // "am 有" is dropped all the same, although it has an ideograph. "冷7" and "1冷。" stay as replies
    // of one sign, and the digit stays in their text.
    const QString river = "这条河夏天常常涨水";
    // Pieces are dropped only close to a held line: "Fl 5 wc I" after five empty pictures, 1500
    // ms, is kept at 2700-3000. Capitals alone decide nothing, as "OH NO" stays beside a line in
    // capitals and "HR «) EF BY" goes. Under a lone ideograph the letters have to make words:
    // "好\nOK." stays and "有\nam ge" goes.
    const PicturesAndCues cases[]{
        {"in a picture after the line",
         repeated(wind, 4) + QStringList{"Fl 5 clusethewind wc I"} + repeated("", 3),
         {"0-1200 " + wind}},
        {"in two pictures between two lines",
         repeated(wind, 4) + repeated("Pl 5s los the dove I", 2) + repeated(rain, 4),
         {"0-1200 " + wind, "1800-3000 " + rain}},
        {"in a picture before the line, after a pause",
         repeated("", 3) + QStringList{"ea Ir 7t ig"} + repeated(rain, 4),
         {"1200-2400 " + rain}},
        {"capitals and marks that grain makes, with a capital the line lacks, before it",
         repeated("", 3) + QStringList{"HR «) EF BY"} + repeated(rain, 4),
         {"1200-2400 " + rain}},
        {"a reply in capitals beside a line in capitals stays",
         repeated("WHAT DID HE SAY?", 4) + QStringList{"OH NO"} + repeated("", 3),
         {"0-1200 WHAT DID HE SAY?", "1200-1500 OH NO"}},
        {"and one with a lone quote or note between its words",
         repeated(wind, 4) + QStringList{"Oh là »"} + repeated("", 3),
         {"0-1200 " + wind, "1200-1500 Oh là »"}},
        {"letters beside a lone ideograph, after a line of ideographs",
         repeated(river, 4) + QStringList{"am 有"} + repeated("", 3),
         {"0-1200 " + river}},
        {"a reply of one ideograph with a stroke of it read as a digit, between two lines, stays",
         repeated(river, 4) + repeated("1冷。", 2) + repeated("生日快乐，我的朋友", 4),
         {"0-1200 " + river, "1200-1800 1冷。", "1800-3000 生日快乐，我的朋友"}},
        {"and one after a line, before a pause",
         repeated(river, 4) + QStringList{"冷7"} + repeated("", 3),
         {"0-1200 " + river, "1200-1500 冷7"}},
        {"a brief reply of short words between two lines stays",
         repeated(wind, 4) + QStringList{"Go on."} + repeated(rain, 4),
         {"0-1200 " + wind, "1200-1500 Go on.", "1500-2700 " + rain}},
        {"a brief line in words of its own, read twice, stays",
         repeated(wind, 4) + repeated("Maybe later", 2) + repeated(rain, 4),
         {"0-1200 " + wind, "1200-1800 Maybe later", "1800-3000 " + rain}},
        {"pieces far from any held line are left to the film's other rules",
         repeated(wind, 4) + repeated("", 5) + QStringList{"Fl 5 wc I"} + repeated("", 5),
         {"0-1200 " + wind, "2700-3000 Fl 5 wc I"}},
        {"a reply of one ideograph over its translation, between two pairs, stays",
         repeated("别再说了，我都明白\nStop, I understand.", 4) + repeated("是\nYes.", 2)
             + repeated("这里的冬天特别冷\nWinters here are very cold.", 4),
         {"0-1200 别再说了，我都明白\nStop, I understand.", "1200-1800 是\nYes.",
          "1800-3000 这里的冬天特别冷\nWinters here are very cold."}},
        {"the same in a picture, after a pause",
         repeated(river, 4) + QStringList{"", "好\nOK."} + repeated(rain, 4),
         {"0-1200 " + river, "1500-1800 好\nOK.", "1800-3000 " + rain}},
        {"a lone ideograph over pieces of letters is dropped",
         repeated(river, 4) + QStringList{"有\nam ge"} + repeated("", 3),
         {"0-1200 " + river}},
    };
    expectCuesOfUnsurePictures(cases);
}

// A brief reply of short words, read in a single picture, is no worse reading of the line beside
// it, no stretch that a picture cuts from it, and no pieces of letters, even where its letters
// are the line's in their order: it begins with a capital that the line holds nowhere, or with the
// mark of a sentence carried on.
TEST(CueBuilder, KeepsABriefReplyOfShortWordsBesideALine)
{
    // Holds "nobody" in small letters, so a bare "no" after it can be a stretch cut from the line
    // as it fades, and the cue grows to 1200. With the mark of a sentence carried on, "...no" in
    // the same place is a cue of its own at 900-1200.
    const QString phone = "Why did nobody answer the phone?";
    // Its one capital is N and that of the line about the phone is W, so the O of "Oh no" belongs
    // to neither neighbour. That keeps the reply as a cue although it has no stop to show that it
    // was read to its end.
    const QString garden = "No one else knows about the garden.";
    const QString bridge = "Nobody told me the bridge was closed.";
    // A short scrap after the same line can end in three ways: "no" lengthens the cue to 1200,
    // "...no" becomes a cue, and "...wc 5 I" vanishes and leaves the line at 0-900. The mark at
    // the start helps only words; a number after it, or single letters as in "- a e", undo it.
    const PicturesAndCues cases[]{
        {"short words with a capital of their own, without a stop",
         repeated(garden, 3) + QStringList{"Oh no"} + repeated(phone, 3),
         {"0-900 " + garden, "900-1200 Oh no", "1200-2100 " + phone}},
        {"a sentence carried on after an ellipsis",
         repeated(phone, 3) + QStringList{"...or I leave"} + repeated(bridge, 3),
         {"0-900 " + phone, "900-1200 ...or I leave", "1200-2100 " + bridge}},
        {"a sentence carried on after an ellipsis read in two dots, before a pause",
         repeated(bridge, 3) + QStringList{"..or I leave"} + repeated("", 3),
         {"0-900 " + bridge, "900-1200 ..or I leave"}},
        {"a sentence carried on after a speaker's dash",
         repeated(phone, 3) + QStringList{"- so I heard"} + repeated(bridge, 3),
         {"0-900 " + phone, "900-1200 - so I heard", "1200-2100 " + bridge}},
        {"a word carried on that begins a word of the line before",
         repeated(phone, 3) + QStringList{"...no"} + repeated(bridge, 3),
         {"0-900 " + phone, "900-1200 ...no", "1200-2100 " + bridge}},
        {"a stretch cut from the line as it fades is still part of it",
         repeated(phone, 3) + QStringList{"no"} + repeated("", 3),
         {"0-1200 " + phone}},
        {"pieces with a number after an ellipsis are still dropped",
         repeated(phone, 3) + QStringList{"...wc 5 I"} + repeated("", 3),
         {"0-900 " + phone}},
        {"and so are specks read as single letters after a speaker's dash",
         repeated(phone, 3) + QStringList{"- a e"} + repeated("", 3),
         {"0-900 " + phone}},
    };
    expectCuesOfUnsurePictures(cases);
}

// A brief line is read in two pictures, often each its own way, and neither is nearer to the other:
// the clearer reading, with more of the line's letters and fewer specks read as marks, is its text.
// Beside ideographs, pieces of the picture are read as letters and numbers as well.
TEST(CueBuilder, TakesTheClearerOfTwoReadingsOfABriefLine)
{
    // There is no field for a name here: the readings are short enough to name the case, and the
    // message of a failed check prints them.
    const struct {
        // The clearer reading is the second in the first three cases and the first in the last
        // two, so a rule that takes the earlier or the later one would fail. Length does not
        // settle it either: "Lock the gate tonight." wins as the longer, but 老师今天生病了 wins over a
        // longer reading that ends in specks.
        QStringList readings;
        // One reading taken as it is, not a mix of the two. The last case keeps 白店 and the leading
        // “4 of its first reading, although the second has 饭店 in that place.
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
        // Two empty pictures before the readings put the start at 2 * 300 = 600, and two readings
        // put the end at 1200. That is why the range below can be a constant: a case with another
        // number of readings would need another end.
        const QStringList pictures = repeated("", 2) + readings + repeated("", 2);
        // One expected cue also checks that the two readings were joined at all, however unlike
        // they are. The string made by join is a temporary that lives to the end of this
        // statement, so the pointer from qUtf8Printable is valid while the message is built, but
        // could not be kept for later.
        EXPECT_THAT(summaryOf(cuesOf(mergeReadings(picturesOf(pictures)))),
                    ElementsAre("600-1200 " + text))
            << qUtf8Printable(readings.join(" | "));
    }
}

// Over a picture that moves behind a held line, a cell beside it or in a word space is read as a
// mark or a letter in one picture and gone in the next, while the line's own marks are read in
// most: the cue has what most readings of the line show there, whichever reading its letters are
// taken from.
TEST(CueBuilder, TakesTheMarksThatMostReadingsOfAHeldLineShow)
{
    // A place is judged across all readings of the line, so a mark that few of them show goes: the
    // "<" before "Ian" is in one of four. A word space is such a place too: "Didianyone" and
    // "Did'anyone" fill it in one reading each, and the other three of their case have the space.
    const struct {
        // The count alone does not settle an apostrophe. The one in "ca'n" is in two readings of
        // five and is left out, while the one in "c'mon" is also in two of five and is kept. A
        // change to how marks are weighed has to satisfy both cases.
        QStringList readings;
        // May be a text that no picture read in full. In one case the five readings have "ca'n"
        // twice, "cam", "caw" and "cau", and the expected "can" is in none of them: the letters
        // are those of "ca'n", and the mark, absent from the other three, is left out.
        QString text;
    } cases[]{
        {{"<Ian packed three extra blankets.", "Ian packed thrce extra blankcts.",
          "Ian pached three extra hlankets.", "lan packed three cxtra blankets."},
         "Ian packed three extra blankets."},
        {{"Didianyone see where the dog went?", "Did anyone sce where the dog went",
          "Did anyonc see where the dg went?", "Did anyone see whcre thc dog went?"},
         "Did anyone see where the dog went?"},
        {{"Did'anyone see where the dog went?", "Did anyone sce where the dog went",
          "Did anyonc see where the dg went?", "Did anyone see whcre thc dog went?"},
         "Did anyone see where the dog went?"},
        {{"Wait... did you hear that?", "Wait.. did you hear that", "Wait… did you hear that?",
          "Wait.. did you hear tbat?", "Wait... dld you hear that?"},
         "Wait... did you hear that?"},
        {{"Ill be there by noon, don't worry.", "I'll be thcre by noon, don't wory.",
          "I'll be there by noom don't worry.", "I'll be there hy noon, don't worry"},
         "I'll be there by noon, don't worry."},
        {{"If I'd known, I'd have Iëft it.", "If I'd known, I'd have: left it.",
          "If I'd known, Id have left it.", "If I'd knowiï,J'd have left it."},
         "If I'd known, I'd have left it."},
        {{"Iv cot ec tickets for the show.", "I've got 2 tickets for the show.",
          "I've got 2 tickets for the show.", "Ive got 2 tickets for the show,",
          "Ive get 2 tickets for the show."},
         "I've got 2 tickets for the show."},
        {{"Tell him it was mine.", "Tell h'im it was mine.", "Tell him it was mine",
          "Tell him it wos mine."},
         "Tell him it was mine."},
        {{"We ca'n see them now.", "We can see them now", "We ca'n see them now.",
          "We can see thcm now.", "We can see them now."},
         "We can see them now."},
        {{"We ca'n see them now.", "We cam see them now.", "We ca'n see them now.",
          "We caw see them now.", "We cau see them now."},
         "We can see them now."},
        {{"Oh c'mon, it's late.", "Oh cmon, it's late.", "Oh c'mon, it's late.",
          "Oh cmon, it's latc.", "Oh cmom, it's late."},
         "Oh c'mon, it's late."},
        {{"我们得在下'雨前离开。", "我们得在下雨前离开。", "我们得在下'雨前离开。",
          "我们得在下面前离开。", "我们得在下兩前离开。"},
         "我们得在下雨前离开。"},
        {{"(sighs) Fine, have it your way. .", "(sighs) Fine, havc it your way.",
          "(sighs) Fine have it your way.", "sighs) Fine, have it your wav."},
         "(sighs) Fine, have it your way."},
        {{"我们在门口见面。", "我们在门口见而。", "我们在门口见面", "我们在门日见面。"},
         "我们在门口见面。"},
    };
    for (const auto& [readings, text] : cases) {
        // A single empty picture on either side sets the line off, so it starts at 300 and its end
        // comes from its last reading. Each reading stands once, so each has the same weight when
        // their marks are compared.
        const QStringList pictures = QStringList{""} + readings + QStringList{""};
        // The cases have four or five readings, so the end is worked out: readings that start at
        // 300 end at 300 * (n + 1), which is 1500 for four and 1800 for five. The text is added
        // after arg has filled in the number, so a percent sign in it could not be taken for a
        // placeholder.
        EXPECT_THAT(summaryOf(cuesOf(mergeReadings(picturesOf(pictures)))),
                    ElementsAre(QString("300-%1 ").arg(300 * (readings.size() + 1)) + text))
            << qUtf8Printable(readings.join(" | "));
    }
}

}  // namespace
}  // namespace vl::test
