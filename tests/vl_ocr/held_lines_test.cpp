#include "readings.h"
#include "support/test.h"
#include "vl_ocr/closer_looks.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/moving_print.h"

namespace vl::test {
namespace {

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
        // A reply of a character and a stop takes in a speck above it: its box grows by a fifth
        // in height, and by a few pixels in width, which are nearly as large a share of it.
        {"a short reply, its box reaching above it",
         {{{"不。", {607, 154, 49, 30}}}, {{"不。", {606, 147, 52, 37}}}},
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
        {"the first line of a subtitle of two, held on its own after it",
         repeated("Keep the change\nand buy some bread.", 4) + unsure("Keep the change", 4)
             + QStringList{""},
         {"0-1200 Keep the change\nand buy some bread.", "1200-2400 Keep the change"}},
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
        {"misread as a few signs of its own between single readings of it, over and again",
         QStringList{dear, "从日", dear, "个日", dear} + repeated("", 2) + repeated(supper, 3),
         {"0-1500 " + dear, "2100-3000 " + supper}},
        {"a line of its own in one picture between single readings of another",
         QStringList{dear, supper, dear} + repeated("", 2) + repeated("图书馆几点关门", 3),
         {"0-300 " + dear, "300-600 " + supper, "600-900 " + dear, "1500-2400 图书馆几点关门"}},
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
    const QString late = "The train was late again this morning.";
    const QString rain = "We should leave before the rain starts.";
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
        {"letters that no Chinese line could begin with, amid three samples that read nothing",
         repeated(keys, 3) + repeated("", 3) + repeated(dish, 3),
         1350ms,
         "\\ AN",
         {"0-900 " + keys, "1800-2700 " + dish}},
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
        // A reply that fades in and out at once blends with the pictures beside it in the median
        // of its sample, which loses its stop and misreads its letters.
        {"a reply read without its stop in its sample, and whole at its peak",
         repeated(late, 3) + QStringList{"", "NN", ""} + repeated(rain, 3),
         1250ms,
         "No.",
         {"0-900 " + late, "1200-1500 No.", "1800-2700 " + rain}},
        {"a reply read whole in its sample, and without its stop at its peak",
         repeated(late, 3) + QStringList{"", "No.", ""} + repeated(rain, 3),
         1250ms,
         "Nc",
         {"0-900 " + late, "1200-1500 No.", "1800-2700 " + rain}},
        {"a reply read alike in two samples on end between two lines",
         repeated(late, 3) + QStringList{"YE", "YE"} + repeated(rain, 3),
         1200ms,
         "Yes.",
         {"0-900 " + late, "900-1500 Yes.", "1500-2400 " + rain}},
        {"a question read without its mark in its sample, and whole at its peak",
         repeated(late, 3) + QStringList{"", "What", ""} + repeated(rain, 3),
         1250ms,
         "What?",
         {"0-900 " + late, "1200-1500 What?", "1800-2700 " + rain}},
        {"a reply written without a stop, and read with a speck for one at its peak",
         repeated(keys, 3) + QStringList{"", "好的", ""} + repeated(dish, 3),
         1250ms,
         "好的.",
         {"0-900 " + keys, "1200-1500 好的", "1800-2700 " + dish}},
        {"a reply read whole in two samples on end, and less well at its peak",
         repeated(late, 3) + QStringList{"Why?", "Why?"} + repeated(rain, 3),
         1200ms,
         "why?.",
         {"0-900 " + late, "900-1500 Why?", "1500-2400 " + rain}},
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

// At a hard cut between busy pictures the median of a sample's frames between two lines reads a
// shape that no frame shows. Where the look between the lines finds nothing about its time, a line
// of that sample stands only where it could begin a line beside them; a piece of a line beside it
// is left to the cue builder, and one found about its time to the look.
TEST(CueBuilder, LeavesOutWhatNoLineCouldBeginWithWhereTheLookBetweenTwoLinesFoundNothing)
{
    const struct {
        const char* what;
        QString before;
        QString lone;
        QString after;
        std::optional<Duration> peak;
        bool stands;
    } cases[]{
        {"letters in small, ending in a comma", "Turn left after the second light.", "af,",
         "Maybe we can meet for lunch tomorrow.", std::nullopt, false},
        {"two capitals", "Turn left after the second light.", "SS", "Put the boxes by the door.",
         std::nullopt, false},
        {"letters between Chinese lines", "孩子们在院子里玩。", "\\ AN", "我已经吃过晚饭了。",
         std::nullopt, false},
        {"a reply with its stop", "Turn left after the second light.", "No!",
         "Put the boxes by the door.", std::nullopt, true},
        {"a reply in a word without its stop", "Turn left after the second light.", "Shh",
         "Put the boxes by the door.", std::nullopt, true},
        {"an ideograph between Chinese lines", "孩子们在院子里玩。", "好", "我已经吃过晚饭了。",
         std::nullopt, true},
        {"a Latin reply between Chinese lines", "孩子们在院子里玩。", "OK", "我已经吃过晚饭了。",
         std::nullopt, true},
        {"a small reply between lines", "Turn left after the second light.", "okay",
         "Put the boxes by the door.", std::nullopt, true},
        {"a reply of small words between lines", "Turn left after the second light.", "uh huh",
         "Put the boxes by the door.", std::nullopt, true},
        {"words of small letters and capitals mixed", "Turn left after the second light.", "all Er",
         "Put the boxes by the door.", std::nullopt, false},
        {"a capital amid small letters", "Turn left after the second light.", "oR; ome",
         "Put the boxes by the door.", std::nullopt, false},
        {"runs of one letter", "Turn left after the second light.", "ll ii",
         "Put the boxes by the door.", std::nullopt, false},
        {"a lone capital between Chinese lines", "孩子们在院子里玩。", "T", "我已经吃过晚饭了。",
         std::nullopt, false},
        {"a piece of the line after", "Turn left after the second light.", "meet lu",
         "Maybe we can meet for lunch tomorrow.", std::nullopt, true},
        {"a look that found a line about its time", "Turn left after the second light.", "SS",
         "Put the boxes by the door.", 1350ms, true},
    };
    for (const auto& [what, before, lone, after, peak, stands] : cases) {
        std::vector<OcrReading> readings =
            picturesOf(repeated(before, 3) + QStringList{"", lone, ""} + repeated(after, 3));
        const std::vector<CloserLook> looks = closerLooksOf(readings);
        ASSERT_EQ(looks.size(), 1U) << what;
        withoutUnfoundScenery(readings, looks.front(), peak);
        EXPECT_EQ(readings[4].text, stands ? lone : QString()) << what;
    }
}

// Over a busy picture the median of a sample's frames may read a sign or a few of the picture
// surely in a pause. Such a line, read in a single sample between two that read none, stands only
// where a frame of its time shows it too, as a reply's do; a line that a frame reads worse than the
// sample is kept where it holds more signs than a picture is read as.
TEST(CueBuilder, KeepsALineOfASingleSampleOnlyWhereAFrameOfItsTimeShowsIt)
{
    const QString before = "我们明天早上去公园散步。";
    const QString after = "火车几点到站？";
    const QString lines = "0-900 " + before + "|3000-3900 " + after;
    const auto with = [&](const QString& brief) {
        return "0-900 " + before + "|" + brief + "|3000-3900 " + after;
    };
    const QStringList inAPause =
        repeated(before, 3) + QStringList{"", "", "", "大参", "", "", ""} + repeated(after, 3);
    const struct {
        const char* what;
        QStringList pictures;
        std::optional<Duration> peak;
        QString read;
        QString cues;
    } cases[]{
        {"in a pause, and nothing found", inAPause, std::nullopt, {}, lines},
        {"in a pause, and another line found about its time", inAPause, 1950ms, "咽。", lines},
        {"in a pause, and found again about its time", inAPause, 1950ms, "大参",
         with("1800-2100 大参")},
        {"in a pause, and found again at the time of another sample", inAPause, 1350ms, "大参",
         lines},
        {"a long line in a pause that a frame reads worse",
         repeated(before, 3) + QStringList{"", "", "", "这本书是我朋友送的。", "", "", ""}
             + repeated(after, 3),
         1950ms, "这书我", with("1800-2100 这本书是我朋友送的。")},
    };
    for (const auto& [what, pictures, peak, read, cues] : cases) {
        std::vector<OcrReading> readings = picturesOf(pictures);
        for (const CloserLook& look : closerLooksOf(readings)) {
            // The looks between the lines and the pause find nothing.
            if (!look.lone)
                continue;
            std::optional<std::pair<Duration, BandText>> found;
            if (peak)
                found = std::pair(*peak, BandText{.text = read});
            withoutUnseenLine(readings, look, found);
            if (found && !look.confirms)
                withCloserLook(readings, look, found->first, found->second);
        }
        EXPECT_EQ(summaryOf(cuesOfPictures(readings)), cues.split('|')) << what;
    }
}

// Where a line rises out of a pause or fades into one over a busy picture, the median of the sample
// at the change blends the picture with the line's ink into a few signs of neither. Read in a
// single sample beside the line, such signs stand only where a frame of their time shows them too,
// as a reply's do; a piece of the line is left to the cue builder, and so is a reply in the film's
// first or last picture, where no look reaches.
TEST(CueBuilder, KeepsSignsOfASingleSampleBesideAPauseOnlyWhereAFrameOfItsTimeShowsThem)
{
    const QString zh = "我今天很累";
    const QString en = "The kettle is on the stove.";
    const auto rising = [](const QString& lone, const QString& line) {
        return QStringList{"", "", "", lone} + repeated(line, 4);
    };
    const auto fading = [](const QString& lone, const QString& line) {
        return repeated(line, 4) + QStringList{lone, "", "", ""};
    };
    const struct {
        const char* what;
        QStringList pictures;
        std::optional<std::pair<Duration, QString>> found;
        QString cues;
    } cases[]{
        {"ideographs before a rising line, no frame showing them", rising("1短小", zh),
         std::nullopt, "1200-2400 " + zh},
        {"ideographs after a fading line, no frame showing them", fading("1和小", zh), std::nullopt,
         "0-1200 " + zh},
        {"letters before a rising line, a frame reading others", rising("it手难", en),
         std::pair(1050ms, QString("Lu")), "1200-2400 " + en},
        {"a reply before a line, that a frame shows", rising("好", zh),
         std::pair(1000ms, QString("好")), "900-1200 好|1200-2400 " + zh},
        {"a reply in letters before a line, that no frame shows", rising("Yes.", en), std::nullopt,
         "900-1200 Yes.|1200-2400 " + en},
        {"a reply read otherwise in a frame", fading("Fime.", en),
         std::pair(1400ms, QString("Fine.")), "0-1200 " + en + "|1200-1500 Fime."},
        {"a reply after a line, that a frame shows unsurely", fading("Bye.", en),
         std::pair(1400ms, QString("Bye.")), "0-1200 " + en + "|1200-1500 Bye."},
        {"a reply of two samples that echoes the line",
         repeated("他们说明天会下雨", 4) + QStringList{"明天真的会下雨", "明天真的会下雨", "", ""},
         std::nullopt, "0-1200 他们说明天会下雨|1200-1800 明天真的会下雨"},
        {"a reply in the film's first picture", QStringList{"So.", "", ""} + repeated(en, 4),
         std::nullopt, "0-300 So.|900-2100 " + en},
    };
    for (const auto& [what, pictures, found, cues] : cases) {
        std::vector<OcrReading> readings = picturesOf(pictures);
        for (const CloserLook& look : closerLooksOf(readings)) {
            std::optional<std::pair<Duration, BandText>> read;
            if (found)
                read = std::pair(found->first, BandText{.text = found->second});
            withoutUnseenLine(readings, look, read);
        }
        EXPECT_EQ(summaryOf(cuesOfPictures(readings)), cues.split('|')) << what;
    }
}

}  // namespace
}  // namespace vl::test
