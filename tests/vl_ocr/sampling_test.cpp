#include "readings.h"
#include "support/test.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/cue_recognition.h"
#include "vl_ocr/faint_lines.h"
#include "vl_ocr/film_decoding.h"
#include "vl_ocr/film_parts.h"
#include "vl_ocr/film_reading.h"
#include "vl_ocr/hard_subtitle_probe.h"
#include "vl_ocr/kept_frames.h"
#include "vl_ocr/sample_grid.h"
#include "vl_ocr/subtitle_reading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <span>

namespace vl::test {
namespace {

using testing::ElementsAre;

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

// The cues of a track and its label: a Chinese track of long lines keeps its label among as many
// short English replies, where four fifths of its letters are ideographs; a bilingual track is
// Chinese, however long its English lines, where most of its cues show both; one of few letters
// takes the language of most sure lines, and one of none the first read.
TEST(SubtitleLanguage, LabelsATrackByTheScriptOfMostOfItsLetters)
{
    const struct {
        QString cues;
        QString label;
    } cases[]{
        {"我不知道他们明天早上几点出发去机场|Yes|这件事你最好先问问你的妈妈再说吧|Hey|我们现在就走吧|"
         "Wow",
         "zh"},
        {"我们明天见\nSee you tomorrow.|我们明天见\nSee you tomorrow.", "zh"},
        {"别担心\nDon't worry about any of that for now.|你好\nHello there, how have you been?|"
         "Wait.|谢谢\nThank you so much for coming all this way.",
         "zh"},
        {"我们走吧\nLet's go.|Where have you been all this time?|I was looking everywhere.|"
         "Never mind, we can talk about it later.",
         "en"},
        {"Yes.|好的", "en"},
        {"好的|Yes.|你好", "zh"},
        {"HE?|Aw?", "en"},
    };
    for (const auto& [cues, label] : cases)
        EXPECT_EQ(trackLanguageOf(cues.split('|'), {"en", "zh"}), label) << qPrintable(cues);
    EXPECT_EQ(trackLanguageOf({"HE?"}, {"zh", "en"}), "zh");
}

// The pictures of a track read in both languages, and the texts of its cues: two ideographs that
// a bright picture gave the Chinese engine beside English lines go, alone or beside a line of the
// cue, and so does a line of its letters with an ideograph among them, or a stack of lines of
// ideographs read at once, which counts as one stray; where lines of both
// languages in every cue, a Chinese track with a Latin name, or more than a stray line in five stay
// as they were read.
TEST(SubtitleLanguage, AnEnglishTrackTakesNoStrayIdeographs)
{
    const struct {
        QString pictures;
        QString cues;
    } cases[]{
        {"Where were you?|外外|I found it, finally!|Is it far from here?|Yes, I remember.",
         "Where were you?|I found it, finally!|Is it far from here?|Yes, I remember."},
        {"Where were you?\n一外 3|I found it, finally!|Is it far from here?|Yes, I remember.",
         "Where were you?|I found it, finally!|Is it far from here?|Yes, I remember."},
        {"Where were you?|I found it, finally!|sddhd dcrdic 的 Ps 1 vdv.|Is it far?|Yes, I do.",
         "Where were you?|I found it, finally!|Is it far?|Yes, I do."},
        {"我们明天见\nSee you tomorrow.|你好\nHello there.|再见\nGoodbye now.",
         "我们明天见\nSee you tomorrow.|你好\nHello there.|再见\nGoodbye now."},
        {"我用 Wi-Fi 上网|他们走了|Hello there.|我们明天见",
         "我用 Wi-Fi 上网|他们走了|Hello there.|我们明天见"},
        {"Where were you?|外外|I found it.", "Where were you?|外外|I found it."},
        {"Where were you?|I found it, finally!|一人全一 -一\n天全人一人\n一全一人公\n人一天全|Is it far?|"
         "Yes, I do.",
         "Where were you?|I found it, finally!|Is it far?|Yes, I do."},
    };
    for (const auto& [pictures, cues] : cases) {
        // Each line held for four pictures, a blank picture between lines.
        QStringList texts;
        for (const QString& line : pictures.split('|'))
            texts << repeated(line, 4) << QString();
        QStringList read;
        for (const Cue& cue : cuesOfPictures(picturesOf(texts)))
            read.append(cue.plainText);
        EXPECT_EQ(read, cues.split('|')) << qPrintable(pictures);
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
        {"等一下 …… 我想想", "等一下……我想想"},
        {"这个字我不会写 ……", "这个字我不会写……"},
        {"Wait… I know", "Wait… I know"},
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

// Under a Chinese line the English engine may read only the words of its English line whose ink it
// trusts, at one end of it; the Chinese engine's reading of the whole line gives the others.
TEST(SubtitleReading, TakesTheWordsTheEnglishEngineMissedFromTheChineseEnginesReadingOfTheLine)
{
    const OcrLine chinese{
        .top = 0.30, .height = 0.29, .left = 0.42, .width = 0.15, .text = "我懂了"};
    const auto letters = [](double left, double width, const char* text) {
        return OcrLine{.top = 0.64, .height = 0.17, .left = left, .width = width, .text = text};
    };
    const struct {
        OcrLine byChinese;
        OcrLine byEnglish;
        QString text;
    } cases[]{
        // The end of the line read alone, or its start.
        {letters(0.39, 0.23, "I get it now。"), letters(0.55, 0.06, "now."), "I get it now."},
        {letters(0.35, 0.30, "Come in, please."), letters(0.35, 0.15, "Come in,"),
         "Come in, please."},
        // The whole line read by the English engine, if in fewer words, is its own.
        {letters(0.39, 0.23, "I g et it n ow."), letters(0.39, 0.23, "I get it now."),
         "I get it now."},
        // What the Chinese engine reads beside it holds no letter, or is too narrow for its words.
        {letters(0.39, 0.26, "I get it now. ="), letters(0.39, 0.23, "I get it now."),
         "I get it now."},
        {letters(0.39, 0.33, "Oh well, I get it now."), letters(0.43, 0.29, "I get it now."),
         "I get it now."},
        // The word at the edge of the English engine's part read in part.
        {letters(0.35, 0.33, "We leave in the morning"), letters(0.55, 0.13, "e morning."),
         "We leave in the morning."},
        // A mark the Chinese engine set apart, and a word the English engine read in part.
        {letters(0.30, 0.35, "I'LL get some bread ."), letters(0.56, 0.09, "read,"),
         "I'LL get some bread"},
        {letters(0.29, 0.42, "We Leave in the morning ,"), letters(0.57, 0.12, "morning"),
         "We Leave in the morning"},
        // The end read by the English engine is not the Chinese engine's end.
        {letters(0.39, 0.23, "I get it now。"), letters(0.55, 0.06, "mow."), "mow."},
    };
    for (const auto& [byChinese, byEnglish, text] : cases) {
        const std::vector<Result<OcrLines>> read{OcrLines{chinese, byChinese}, OcrLines{byEnglish}};
        EXPECT_EQ(must(bandTextOf({"zh", "en"}, read)).text, "我懂了\n" + text)
            << qPrintable(byEnglish.text);
    }
    // The English engine read the line in two pieces, one at each end: each is already a part
    // of the whole line, which is not to be read twice.
    const std::vector<Result<OcrLines>> inPieces{
        OcrLines{chinese, letters(0.30, 0.40, "I left my keys on the table.")},
        OcrLines{letters(0.30, 0.12, "I left my"), letters(0.45, 0.25, "keys on the table.")}};
    EXPECT_EQ(must(bandTextOf({"zh", "en"}, inPieces)).text.count("table"), 1);
}

// The lines of a subtitle share columns; a few signs that share none with a line above or below
// them, farther from the middle, are scenery, as the edge of a patch of bars beside a reply.
TEST(SubtitleReading, LeavesOutAFewSignsAsideFromTheLinesOfASubtitle)
{
    const OcrLine reply{.top = 0.68, .height = 0.1, .left = 0.48, .width = 0.04, .text = "Yes."};
    const OcrLine bars{.top = 0.04, .height = 0.12, .left = 0.85, .width = 0.03, .text = "all"};
    const struct {
        const char* what;
        OcrLines read;
        QString text;
    } cases[]{
        {"a reply beside the edge of a patch of bars", {bars, reply}, "Yes."},
        {"the edge alone", {bars}, "all"},
        {"two lines of a subtitle, centred",
         {{.top = 0.3, .height = 0.1, .left = 0.3, .width = 0.4, .text = "Where were you?"},
          {.top = 0.68, .height = 0.1, .left = 0.47, .width = 0.06, .text = "- Out."}},
         "Where were you?\n- Out."},
        {"two lines set from the left",
         {{.top = 0.3, .height = 0.1, .left = 0.05, .width = 0.5, .text = "Where were you?"},
          {.top = 0.68, .height = 0.1, .left = 0.05, .width = 0.06, .text = "Out."}},
         "Where were you?\nOut."},
        {"a line cut in two where its words lie far apart",
         {{.top = 0.68, .height = 0.1, .left = 0.2, .width = 0.35, .text = "Put the boxes next"},
          {.top = 0.69, .height = 0.1, .left = 0.62, .width = 0.15, .text = "to the door."}},
         "Put the boxes next\nto the door."},
    };
    for (const auto& [what, read, text] : cases) {
        const std::vector<Result<OcrLines>> results{read};
        EXPECT_EQ(must(bandTextOf({"en"}, results)).text, text) << what;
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

// The parts of a film cover it whole, in parts of at least two intervals, and no longer film is
// read in fewer parts side by side than a shorter one: over a busy picture a film of a quarter of a
// minute takes the engines longer than it lasts, and in two parts half of the lanes would wait.
TEST(FilmParts, CutsNoLongerFilmIntoFewerPartsThanAShorterOne)
{
    std::size_t before = 0;
    for (Duration duration = 100ms; duration <= 200s; duration += 100ms) {
        const std::vector<FilmPart> parts = partsOf(duration);
        ASSERT_FALSE(parts.empty());
        EXPECT_EQ(parts.front().from, Duration{});
        EXPECT_EQ(parts.back().to, duration);
        for (std::size_t index = 0; index < parts.size(); ++index) {
            EXPECT_EQ(parts[index].isLast, index + 1 == parts.size());
            EXPECT_EQ(parts[index].from % kSampleInterval, Duration{});
            if (index > 0)
                EXPECT_EQ(parts[index].from, parts[index - 1].to);
            // The last ends with the film, within its last interval.
            if (parts.size() > 1) {
                EXPECT_GT(parts[index].to - parts[index].from,
                          (parts[index].isLast ? 1 : 2) * kSampleInterval - 1us);
            }
        }
        EXPECT_GE(parts.size(), before) << toSeconds(duration) << " s";
        before = parts.size();
    }
    EXPECT_EQ(partsOf(2s).size(), 1u);
    EXPECT_EQ(partsOf(4s).size(), 2u);
    EXPECT_EQ(partsOf(13s).size(), 4u);
    EXPECT_EQ(partsOf(30s).size(), 4u);
}

// A part's first batch is decoded on in the pass of the part before wherever no key frame lies
// between where the two begin to be decoded, 0.2 s before their starts for the median of their
// first samples, for its own pass would begin at that part's key frame and decode again all of
// it: a key frame at a part's very start lies after that. Where the batches do not reach each
// other (a film of minutes), or the key frames are not known, each batch is a pass of its own.
// The parts of a film of 40 s begin at 0, 9.6, 20.4 and 30 s.
TEST(FilmParts, DecodesAFirstBatchOnFromThePartBeforeWhereNoKeyFrameLiesBetween)
{
    using Passes = std::vector<std::vector<std::size_t>>;
    const auto secondsOf = [](std::initializer_list<double> seconds) {
        std::vector<Duration> keys;
        for (const double second : seconds)
            keys.push_back(Duration(std::llround(second * 1e6)));
        return std::optional(keys);
    };
    std::vector<Duration> everyTwoSeconds;
    for (Duration key{}; key < 40s; key += 2s)
        everyTwoSeconds.push_back(key);
    const struct {
        const char* what;
        Duration duration;
        std::size_t count;
        std::optional<std::vector<Duration>> keys;
        Passes passes;
    } cases[]{
        {"every 10 s", 40s, 4, secondsOf({0, 10, 20, 30}), {{0, 1}, {2, 3}}},
        {"one alone", 40s, 4, secondsOf({0}), {{0, 1, 2, 3}}},
        {"every 2 s", 40s, 4, everyTwoSeconds, {{0}, {1}, {2}, {3}}},
        {"one where a part begins to be decoded", 40s, 4, secondsOf({0, 9.4}), {{0}, {1, 2, 3}}},
        {"one at a part's start", 40s, 4, secondsOf({0, 9.6}), {{0, 1}, {2, 3}}},
        {"not known", 40s, 4, std::nullopt, {{0}, {1}, {2}, {3}}},
        {"a film of minutes", 200s, 2, secondsOf({0}), {{0}, {1}}},
    };
    for (const auto& [what, duration, count, keys, passes] : cases)
        EXPECT_EQ(passesOfFirstBatches(partsOf(duration), count, keys), passes) << what;
}

// Blanks near a part's edge are read as soon as the parts that may hold a line within their reach
// are read: a part passed over that held one would leave them unread, and the film would read
// otherwise than in one pass. Every interval that a line may begin at, within the film or past
// its end in the last part, lies in a part that may hold it.
TEST(FilmParts, NoPartPassedOverHoldsALineWithinReachOfBlanks)
{
    for (const Duration duration : {3s, 13s, 20s, 61s, 200s}) {
        const std::vector<FilmPart> parts = partsOf(duration);
        for (Duration blanks{}; blanks < duration; blanks += kSampleInterval) {
            for (Duration line{}; line < duration + 12s; line += kSampleInterval) {
                if (!isWithinReachOfALine(blanks, std::array{line}))
                    continue;
                const auto holder = std::ranges::find_if(
                    parts, [&](const FilmPart& part) { return part.isLast || line < part.to; });
                EXPECT_TRUE(mayHoldALineWithinReach(*holder, blanks))
                    << toSeconds(duration) << " s: blanks at " << toSeconds(blanks)
                    << " s, line at " << toSeconds(line) << " s";
            }
        }
    }
}

// A part tells, interval by interval as it reads, whether each held a line, and blanks beside its
// edge are judged once it has told of every interval at which a line within their reach could
// begin, long before it is read through: no interval told of after that holds a line within their
// reach, and until then one may.
TEST(FilmParts, BlanksAreJudgedOnceEveryIntervalWithinTheirReachIsTold)
{
    for (Duration blanks = 24s; blanks < 36s; blanks += kSampleInterval) {
        std::optional<Duration> first;  // the first interval told of at which they are judged
        for (Duration told = blanks - 24s; told < blanks + 24s; told += kSampleInterval) {
            const bool judged = hasToldEveryLineWithinReach(blanks, told);
            const Duration next = told + kSampleInterval;
            EXPECT_EQ(judged, !isWithinReachOfALine(blanks, std::array{next}) && next > blanks)
                << "blanks at " << toSeconds(blanks) << " s, told up to " << toSeconds(told)
                << " s";
            if (judged && !first)
                first = told;
            if (!judged)
                EXPECT_FALSE(first) << "blanks at " << toSeconds(blanks) << " s";
        }
        ASSERT_TRUE(first);
        for (Duration later = *first + kSampleInterval; later < *first + 60s;
             later += kSampleInterval)
            EXPECT_FALSE(isWithinReachOfALine(blanks, std::array{later}));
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

// The first samples of a film's parts are decoded in one pass, each part answered with the samples
// that a pass of its own from a seek to its start would give, and with as many, to the film's end
// where a part asks for more, whether the pass starts at the film's start or later, in a film with
// a single key frame, B-frames or no index, in H.264 or H.265.
TEST(BandSampler, AnswersEachRunOfOnePassWithTheSamplesOfItsOwnSeek)
{
    TempFolder folder;
    const QString grain = "testsrc2=s=320x180:r=24:d=6,format=yuv420p,noise=alls=40:allf=t";
    const struct {
        QString name;
        QStringList coding;
    } films[]{
        {"single.mp4", {"-c:v", "libx264", "-preset", "ultrafast", "-g", "250"}},
        {"bframes.ts", {"-c:v", "libx264", "-preset", "ultrafast", "-g", "48", "-bf", "3"}},
        {"late.ts",
         {"-c:v", "libx264", "-preset", "ultrafast", "-g", "48", "-bf", "2", "-output_ts_offset",
          "10"}},
        {"hevc.mkv",
         {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
          "keyint=250:bframes=4:b-pyramid=1:log-level=error"}},
    };
    const struct {
        Duration from;
        std::vector<std::pair<Duration, int>> runs;  // the start and count of each
    } passes[]{
        {0s, {{0s, 5}, {1200ms, 5}, {2400ms, 9}, {4800ms, 121}}},
        {1200ms, {{1200ms, 9}, {3600ms, 3}, {3600ms + kSampleStep * 2, 40}}},
    };
    const QString program = *await(FfmpegLocator().locate());
    for (const auto& [name, coding] : films) {
        const QString film = folder.path(name);
        ffmpeg(QStringList{"-f", "lavfi", "-i", grain} + coding + QStringList{film});
        for (const auto& [from, starts] : passes) {
            std::vector<SampleRun> runs;
            std::vector<Future<Result<std::vector<BandSample>>>> answers;
            for (const auto& [start, count] : starts) {
                runs.push_back({start, count, {}});
                answers.push_back(runs.back().samples.future());
            }
            await(sampleBandsInRuns(program, film, std::move(runs), 6s));
            for (std::size_t run = 0; run < answers.size(); ++run) {
                ASSERT_TRUE(answers[run].isDone());
                const auto got = must(await(std::move(answers[run])));
                const auto [start, count] = starts[run];
                const auto own = must(await(sampleBands(program, film, start, count, 6s)));
                ASSERT_EQ(got.size(), own.size()) << qPrintable(name) << ", run " << run;
                for (std::size_t index = 0; index < own.size(); ++index) {
                    EXPECT_EQ(got[index].start, own[index].start);
                    EXPECT_TRUE(got[index].image == own[index].image)
                        << qPrintable(name) << ", run " << run << ", sample " << index;
                }
            }
        }
    }
}

// A film of many bits a second over noise is decoded in one pass where its decoder keeps every
// core busy in one, H.264's and H.265's, or where every part's pass would start from the same key
// frame, and from a seek of each part elsewhere; a film of few bits decodes quickly from any seek.
TEST(FilmDecoding, IsDearOnlyForManyBitsASecondDecodedNoSoonerFromASeekOfEachPart)
{
    TempFolder folder;
    const QString noise = "nullsrc=s=640x360:r=25:d=2,geq=lum='random(1)*255':cb=128:cr=128";
    const QString plain = "testsrc2=s=640x360:r=25:d=2";
    // Long enough for two parts.
    const QString longNoise = "nullsrc=s=640x360:r=25:d=5,geq=lum='random(1)*255':cb=128:cr=128";
    const QStringList vp9{"-c:v",      "libvpx-vp9", "-lossless", "1",
                          "-deadline", "realtime",   "-cpu-used", "8"};
    const struct {
        QString name;
        QString picture;
        QStringList coding;
        bool isDear;
        Duration length = 2s;
    } films[]{
        {"noise.mp4", noise, {"-c:v", "libx264", "-preset", "ultrafast", "-qp", "0"}, true},
        {"noise.mkv",
         noise,
         {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "lossless=1:log-level=error"},
         true},
        {"plain.mkv",
         plain,
         {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error"},
         false},
        {"noise.webm", noise, vp9, false},
        {"noise.avi", noise, {"-c:v", "mpeg4", "-q:v", "1"}, false},
        // One key frame: each part would be decoded from the film's start.
        {"one-key.webm", longNoise, vp9 + QStringList{"-g", "1000"}, true, 5s},
        {"keys.webm", longNoise, vp9 + QStringList{"-g", "25"}, false, 5s},
        {"few-bits.webm",
         "testsrc2=s=320x180:r=25:d=5",
         {"-c:v", "libvpx-vp9", "-g", "1000"},
         false,
         5s},
    };
    const QString program = *await(FfmpegLocator().locate());
    for (const auto& [name, picture, coding, isDear, length] : films) {
        const QString film = folder.path(name);
        ffmpeg(QStringList{"-f", "lavfi", "-i", picture} + coding + QStringList{film});
        EXPECT_EQ(await(isDecodingDear(program, film, length)), isDear) << qPrintable(name);
    }
}

// A closer look takes the frames of a span as the film shows them, however decoding reaches them:
// spans that share a key frame are decoded in one pass, and the others each from their own. Each
// frame of a span is the one a span from the film's start takes at that time, whether the spans
// are given in order or not, overlap, lie between the same key frames or not, or hold one frame,
// and where the film shows each of its frames for longer than a frame of the look, or holds them
// out of order in a container whose packets tell only the order of decoding (AVI).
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
        {"open.mkv", {"-x264-params", "keyint=40:open-gop=1", "-bf", "3"}},
        {"reordered.avi", {"-g", "40", "-bf", "3"}},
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

void keepsTheFramesOfLooksOver(const QString& ground, bool asDecoded)
{
    SCOPED_TRACE(ground.toStdString() + (asDecoded ? ", as decoded" : ""));
    TempFolder folder;
    const auto line = [](const QString& text, const QString& shown) {
        return QString(",drawtext=font=DejaVu Sans:fontcolor=white:borderw=3:bordercolor=black:"
                       "fontsize=40:x=(w-tw)/2:y=h-70:text='%1':enable='%2'")
            .arg(text, shown);
    };
    const QString picture =
        "color=c=" + ground + ":s=640x360:r=25:d=9,format=yuv420p,noise=alls=30:allf=t+u"
        + line("One line", "between(t,1.0,2.9)") + line("Another", "between(t,3.4,5.2)")
        + line("Brief", "between(t,5.2,5.7)");
    const QString film = folder.path("lines.mp4");
    ffmpeg(QStringList{"-f", "lavfi", "-i", picture, "-c:v", "libx264", "-preset", "ultrafast",
                       "-g", "250", film});
    const QString program = *await(FfmpegLocator().locate());
    const Duration half = kSampleStep / 2;
    const struct {
        Duration from;
        int count;
        Duration length;
        std::vector<FrameSpan> looked;  // between two lines
        std::vector<FrameSpan> far;     // from any change
    } passes[]{
        {0s,
         40,
         9s,
         {{2700ms + half, 3600ms + half}, {4800ms + half, 5400ms + half}},
         {{0s, 300ms}, {7200ms, 8400ms}}},
        {1200ms, 30, 9s, {{2700ms + half, 3600ms + half}}, {}},
        {6000ms, 20, 9s, {}, {{7500ms, 8700ms}}},
    };
    const Duration frame = Duration(1s) / kFramesPerSecond;
    const auto whole = must(await(sampleFrames(program, film, {{0s, 9s}})));
    ASSERT_EQ(whole.size(), 1U);
    for (const auto& [from, count, length, looked, far] : passes) {
        auto kept = std::make_shared<KeptFrames>();
        kept->asDecoded = asDecoded;
        std::vector<SampleRun> runs;
        runs.push_back({from, count, {}});
        const auto answer = runs.back().samples.future();
        await(sampleBandsInRuns(program, film, std::move(runs), length, kept));
        ASSERT_TRUE(kept->ended.isDone());
        const auto samples = must(await(answer));
        const auto own = must(await(sampleBands(program, film, from, count, length)));
        ASSERT_EQ(samples.size(), own.size());
        for (std::size_t index = 0; index < own.size(); ++index)
            EXPECT_TRUE(samples[index].image == own[index].image) << "sample " << index;
        EXPECT_LE(kept->bytes, kept->mostInMemory);
        for (const FrameSpan& span : looked)
            EXPECT_TRUE(kept->holds(span)) << "span at " << toSeconds(span.from) << " s";
        for (const FrameSpan& span : far)
            EXPECT_FALSE(kept->holds(span)) << "span at " << toSeconds(span.from) << " s";
        std::vector<BandSample> keptFrames;
        for (const auto& [number, image] : kept->kept) {
            EXPECT_EQ(image.startsWith("P5"), asDecoded);
            keptFrames.push_back({number * frame, image});
        }
        const auto made = must(await(framesAsLooksTakeThem(program, {keptFrames})));
        ASSERT_EQ(made.size(), 1U);
        ASSERT_EQ(made[0].size(), keptFrames.size());
        for (const BandSample& taken : made[0]) {
            const auto number = std::size_t(taken.start / frame);
            ASSERT_LT(number, whole[0].size()) << "pass from " << toSeconds(from);
            EXPECT_EQ(whole[0][number].start, taken.start);
            EXPECT_TRUE(whole[0][number].image == taken.image)
                << "pass from " << toSeconds(from) << " s, frame at " << toSeconds(taken.start)
                << " s";
        }
    }
}

// The pass that samples the bands keeps the frames of closer looks about each change of the
// subtitle, each the frame a look decoded from the film gives, and no frame far from a change:
// over grain with lines that come and go, over a film whose last frame the pass runs past, and
// over one whose pass starts after the film's start. Over a bright ground, grain carries many
// pixels across the level of bright at every sample, which is no change. Kept as the film decodes
// them, they are made the same frames as the looks take them.
TEST(BandSampler, KeepsTheFramesOfLooksAboutEachChangeOfTheLineAsALookTakesThem)
{
    for (const char* ground : {"#506070", "#c8c0a8"})
        keepsTheFramesOfLooksOver(ground, false);
    keepsTheFramesOfLooksOver("#506070", true);
}

// The frames of looks are kept as the film decodes them only where those make the very frames
// that a look decodes: not of a film of full range or of ten bits, whose pixels the planes of
// 4:2:0 YUV of eight bits would not hold whole, nor of one whose band is wider than the frames
// of looks, which would be kept larger than those.
TEST(FilmDecoding, KeepsFramesAsDecodedOnlyWhereTheyMakeTheFramesOfLooksExactly)
{
    TempFolder folder;
    const struct {
        const char* name;
        const char* size;
        const char* format;
        bool asDecoded;
        const char* opening = "";
    } films[]{
        {"plain.mp4", "640x360", "yuv420p", true},
        {"dark.mp4", "640x360", "yuv420p", true, ",drawbox=c=black:t=fill:enable='lt(t,0.5)'"},
        {"full.mp4", "640x360", "yuvj420p", false},
        // A film that opens on black is told as well: its first frame is tested under noise.
        {"fullDark.mp4", "640x360", "yuvj420p", false,
         ",drawbox=c=black:t=fill:enable='lt(t,0.5)'"},
        {"deep.mp4", "640x360", "yuv420p10le", false},
        {"wide.mp4", "1920x1080", "yuv420p", false},
    };
    const QString program = *await(FfmpegLocator().locate());
    for (const auto& film : films) {
        const QString path = folder.path(film.name);
        ffmpeg({"-f", "lavfi", "-i",
                QString("testsrc2=s=%1:r=25:d=1,format=%2,noise=alls=30:allf=t%3")
                    .arg(film.size, film.format, film.opening),
                "-c:v", "libx264", "-preset", "ultrafast", path});
        EXPECT_EQ(await(keepsFramesAsDecoded(program, path)), film.asDecoded) << film.name;
    }
}

// Passes of parts side by side keep their frames in one: the looks wait for the last of them, a
// frame that two passes both decode is kept and counted once, and each is the frame a look
// decoded from the film gives.
TEST(BandSampler, PassesSideBySideKeepTheFramesOfLooksInOneAsEachWould)
{
    TempFolder folder;
    const QString picture =
        "color=c=#506070:s=640x360:r=25:d=9,format=yuv420p,noise=alls=30:allf=t+u,"
        "drawtext=font=DejaVu Sans:fontcolor=white:borderw=3:bordercolor=black:fontsize=40:"
        "x=(w-tw)/2:y=h-70:text='One line':enable='between(t,1.0,2.9)',"
        "drawtext=font=DejaVu Sans:fontcolor=white:borderw=3:bordercolor=black:fontsize=40:"
        "x=(w-tw)/2:y=h-70:text='Another':enable='between(t,3.4,5.2)'";
    const QString film = folder.path("lines.mp4");
    ffmpeg(QStringList{"-f", "lavfi", "-i", picture, "-c:v", "libx264", "-preset", "ultrafast",
                       "-g", "50", film});
    const QString program = *await(FfmpegLocator().locate());
    const auto whole = must(await(sampleFrames(program, film, {{0s, 9s}})));
    ASSERT_EQ(whole.size(), 1U);
    auto kept = std::make_shared<KeptFrames>();
    kept->passes = 2;
    // The second pass begins after the first change and overlaps the first from there on.
    const struct {
        Duration from;
        int count;
    } passes[]{{0s, 20}, {2400ms, 22}};
    for (const auto& [from, count] : passes) {
        EXPECT_FALSE(kept->ended.isDone()) << "before the pass from " << toSeconds(from) << " s";
        std::vector<SampleRun> runs;
        runs.push_back({from, count, {}});
        await(sampleBandsInRuns(program, film, std::move(runs), 9s, kept));
    }
    ASSERT_TRUE(kept->ended.isDone());
    const Duration half = kSampleStep / 2;
    for (const FrameSpan& span :
         {FrameSpan{2700ms + half, 3600ms + half}, FrameSpan{4800ms + half, 5400ms + half}})
        EXPECT_TRUE(kept->holds(span)) << "span at " << toSeconds(span.from) << " s";
    qsizetype bytes = 0;
    for (const auto& [number, image] : kept->kept) {
        ASSERT_LT(std::size_t(number), whole[0].size());
        EXPECT_TRUE(whole[0][std::size_t(number)].image == image)
            << "frame at " << toSeconds(number * Duration(1s) / kFramesPerSecond) << " s";
        bytes += image.size();
    }
    EXPECT_EQ(kept->bytes, bytes);
}

// A film of grain with two lines, whose pass keeps the frames of its looks in RGB, and the frames
// that a look decodes from it.
struct FilmOfLooks {
    TempFolder folder;
    QString film = folder.path("lines.mp4");
    QString program = *await(FfmpegLocator().locate());
    std::vector<BandSample> frames;

    FilmOfLooks()
    {
        const QString picture =
            "color=c=#506070:s=640x360:r=25:d=7,format=yuv420p,noise=alls=30:allf=t+u,"
            "drawtext=font=DejaVu Sans:fontcolor=white:borderw=3:bordercolor=black:fontsize=40:"
            "x=(w-tw)/2:y=h-70:text='One line':enable='between(t,1.0,2.9)',"
            "drawtext=font=DejaVu Sans:fontcolor=white:borderw=3:bordercolor=black:fontsize=40:"
            "x=(w-tw)/2:y=h-70:text='Another':enable='between(t,3.4,5.2)'";
        ffmpeg(QStringList{"-f", "lavfi", "-i", picture, "-c:v", "libx264", "-preset", "ultrafast",
                           "-g", "250", film});
        frames = must(await(sampleFrames(program, film, {{0s, 7s}}))).at(0);
    }

    qsizetype frameBytes() const { return frames.front().image.size(); }

    Task<> pass(std::shared_ptr<KeptFrames> kept) const
    {
        std::vector<SampleRun> runs;
        runs.push_back({0s, 22, {}});
        co_await sampleBandsInRuns(program, film, std::move(runs), 7s, std::move(kept));
    }
};

// The paths through which this process holds open files in `folder`: a temporary file made without
// a name shows in no listing of the folder.
QStringList filesOpenIn(const QString& folder)
{
    QStringList open;
    for (const QString& descriptor : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System)) {
        const QString path = "/proc/self/fd/" + descriptor;
        std::array<char, 4096> target{};
        const ssize_t length =
            ::readlink(path.toLocal8Bit().constData(), target.data(), target.size() - 1);
        if (length > 0 && QString::fromLocal8Bit(target.data(), length).startsWith(folder + '/'))
            open.append(path);
    }
    return open;
}

// Each frame that a pass keeps, in memory or in its file, is given back as the film shows it.
void expectKeptAsShown(const KeptFrames& kept, const std::vector<BandSample>& shown)
{
    std::vector<std::int64_t> numbers;
    for (const auto& [number, image] : kept.kept)
        numbers.push_back(number);
    for (const auto& [number, place] : kept.spilled)
        numbers.push_back(number);
    for (const std::int64_t number : numbers) {
        const FrameSpan span{number * kFrame, (number + 1) * kFrame};
        ASSERT_TRUE(kept.holds(span));
        const auto taken = await(kept.framesOf(span));
        ASSERT_TRUE(taken) << "frame " << number;
        ASSERT_EQ(taken->size(), 1U);
        ASSERT_LT(std::size_t(number), shown.size());
        EXPECT_TRUE(taken->front().image == shown[std::size_t(number)].image) << "frame " << number;
    }
}

// Frames beyond what memory may hold go to a file and are read back as they were decoded, up to
// what the file may hold. A frame that the file failed to take, where it cannot be made or a write
// fails part way (the file may grow no further), is not held, and a look decodes it again. The
// file goes once the frames do.
TEST(BandSampler, KeepsTheFramesOfLooksBeyondWhatMemoryHoldsInAFileAndNoneItFailedToTake)
{
    const FilmOfLooks film;
    const qsizetype frame = film.frameBytes();
    const Duration half = kSampleStep / 2;
    const FrameSpan first{900ms + half, 1200ms + half};
    const FrameSpan last{4800ms + half, 5400ms + half};
    const struct {
        const char* name;
        qint64 inFile;
        const char* folder;   // within the test's own, or elsewhere where it begins with a slash
        qint64 mostFileSize;  // that the process may write, if bounded
        bool firstKept;
        bool lastKept;
    } cases[]{
        {"in a file", qint64{1} << 30, "", 0, true, true},
        {"up to the file's bound", 12 * frame, "", 0, true, false},
        {"no file can be made", qint64{1} << 30, "gone", 0, false, false},
        {"a write fails part way", qint64{1} << 30, "", 12 * frame + frame / 2, true, false},
        // A file there would hold the frames in memory after all.
        {"a folder held in memory", qint64{1} << 30, "/dev/shm", 0, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const TempFolder files;
        auto kept = std::make_shared<KeptFrames>();
        kept->mostInMemory = 8 * frame;
        kept->mostInFile = row.inFile;
        kept->folder =
            QString(row.folder).startsWith('/') ? QString(row.folder) : files.path(row.folder);
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        if (row.mostFileSize) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit bounded{rlim_t(row.mostFileSize), before.rlim_max};
            setrlimit(RLIMIT_FSIZE, &bounded);
        }
        await(film.pass(kept));
        setrlimit(RLIMIT_FSIZE, &before);
        ASSERT_TRUE(kept->ended.isDone());
        EXPECT_LE(kept->bytes, kept->mostInMemory);
        EXPECT_EQ(kept->holds(first), row.firstKept);
        EXPECT_EQ(kept->holds(last), row.lastKept);
        EXPECT_EQ(kept->spilled.empty(), !row.firstKept);
        if (row.mostFileSize)
            EXPECT_LE(qint64(kept->spilled.size()) * frame, row.mostFileSize);
        expectKeptAsShown(*kept, film.frames);
        EXPECT_EQ(filesOpenIn(files.path()).size(), row.firstKept ? 1 : 0);
        kept.reset();
        EXPECT_TRUE(eventually([&] { return filesOpenIn(files.path()).isEmpty(); }));
    }
}

// Frames kept as the film decodes them go to the file beyond what memory holds too, and come back
// as they were: over grain with many short lines they filled memory within half a minute of a 720p
// film, and the looks after that decoded the rest of the film again once its parts were read.
TEST(BandSampler, KeepsFramesAsDecodedBeyondWhatMemoryHoldsInAFile)
{
    const FilmOfLooks film;
    const TempFolder files;
    const Duration half = kSampleStep / 2;
    const FrameSpan span{900ms + half, 1200ms + half};
    const auto keptWithin = [&](qsizetype memory) {
        auto kept = std::make_shared<KeptFrames>();
        kept->asDecoded = true;
        kept->mostInMemory = memory;
        kept->folder = files.path();
        await(film.pass(kept));
        return kept;
    };
    const auto inMemory = keptWithin(qsizetype{1} << 30);
    const auto inFile = keptWithin(0);
    EXPECT_TRUE(inFile->kept.empty());
    EXPECT_FALSE(inFile->spilled.empty());
    const auto shown = await(inMemory->framesOf(span));
    const auto readBack = await(inFile->framesOf(span));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(readBack);
    ASSERT_EQ(readBack->size(), shown->size());
    for (std::size_t index = 0; index < shown->size(); ++index) {
        EXPECT_TRUE((*readBack)[index].image.startsWith("P5"));
        EXPECT_TRUE((*readBack)[index].image == (*shown)[index].image) << "frame " << index;
    }
}

// A file that no longer gives back what was written to it gives no frames, though it held them:
// the look decodes them again.
TEST(BandSampler, AFileOfFramesThatFailsToReadGivesNone)
{
    const FilmOfLooks film;
    const TempFolder files;
    auto kept = std::make_shared<KeptFrames>();
    kept->mostInMemory = 0;
    kept->folder = files.path();
    await(film.pass(kept));
    ASSERT_FALSE(kept->spilled.empty());
    const std::int64_t number = kept->spilled.begin()->first;
    const FrameSpan span{number * kFrame, (number + 1) * kFrame};
    ASSERT_TRUE(await(kept->framesOf(span)));
    const QStringList open = filesOpenIn(files.path());
    ASSERT_EQ(open.size(), 1);
    ASSERT_TRUE(QFile::resize(open.front(), 0));
    EXPECT_TRUE(kept->holds(span));
    EXPECT_FALSE(await(kept->framesOf(span)));
}

// A look whose frames were left to the file when the frames of looks were decoded ahead, and which
// the file then fails to give back, decodes them again.
TEST(FilmReading, DecodesAgainTheFramesOfALookThatTheFileFailsToGiveBack)
{
    const FilmOfLooks film;
    const TempFolder files;
    auto ahead = std::make_shared<FilmDecodedAhead>();
    ahead->kept = std::make_shared<KeptFrames>();
    ahead->kept->mostInMemory = 0;
    ahead->kept->folder = files.path();
    const Duration half = kSampleStep / 2;
    const FrameSpan span{900ms + half, 1200ms + half};
    RecognitionRequest request;
    request.path = film.film;
    request.duration = 7s;
    request.decodedAhead = ahead;
    FilmReading reading(film.program, request);
    Scope passing;
    passing.spawn(film.pass(ahead->kept));
    reading.decodeFramesAhead({span});
    ASSERT_TRUE(eventually([&] { return ahead->kept->ended.isDone(); }));
    ASSERT_TRUE(ahead->kept->holds(span));
    const QStringList open = filesOpenIn(files.path());
    ASSERT_EQ(open.size(), 1);
    ASSERT_TRUE(QFile::resize(open.front(), 0));
    const auto frames = must(await(reading.framesOf({span})));
    ASSERT_EQ(frames.size(), 1U);
    ASSERT_FALSE(frames[0].empty());
    for (const BandSample& frame : frames[0]) {
        const auto number = std::size_t(frame.start / kFrame);
        ASSERT_LT(number, film.frames.size());
        EXPECT_TRUE(frame.image == film.frames[number].image)
            << "frame at " << toSeconds(frame.start) << " s";
    }
}

// A pass stopped while its frames go to the file keeps none of them, writes no more and lets the
// file go.
TEST(BandSampler, APassStoppedWhileWritingItsFramesLetsTheFileGo)
{
    const FilmOfLooks film;
    const TempFolder files;
    auto kept = std::make_shared<KeptFrames>();
    kept->mostInMemory = 0;
    kept->folder = files.path();
    Scope passing;
    passing.spawn(film.pass(kept));
    ASSERT_TRUE(eventually([&] { return !kept->spilled.empty(); }));
    passing.cancel();
    EXPECT_TRUE(kept->ended.isDone());
    EXPECT_TRUE(kept->spilled.empty());
    EXPECT_FALSE(kept->file);
    EXPECT_TRUE(eventually([&] { return filesOpenIn(files.path()).isEmpty(); }));
}

// The frames that wait in memory for the file's worker hold at most a bound: a frame that would
// hold more is not queued (its look decodes it again), one within it is, and once written it waits
// no longer, so that the next is queued too.
TEST(FrameFile, QueuesNoFrameBeyondTheBytesThatMayWaitToBeWritten)
{
    const TempFolder files;
    FrameFile file(files.path());
    constexpr qint64 kRoom = qint64{1} << 30;
    EXPECT_FALSE(file.write(0, QByteArray(FrameFile::kMostWaitingBytes + 1, 'a'), kRoom));
    for (const std::int64_t number : {1, 2}) {
        SCOPED_TRACE(number);
        const QByteArray frame(FrameFile::kMostWaitingBytes, char('a' + number));
        const auto place = file.write(number, frame, kRoom);
        ASSERT_TRUE(place);
        EXPECT_TRUE(await(file.unwritten()).empty());
        const auto read = await(file.read({*place}));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->front() == frame);
    }
}

// A film of many bits a second whose parts each begin at a key frame of their own is decoded from
// a seek of each part, as a VP9 film over noise, and each of those passes keeps the frames of its
// looks all the same, which a look would else decode again from the key frame before it.
TEST(FilmDecoding, EachPartsOwnPassKeepsTheFramesOfItsLooks)
{
    TempFolder folder;
    const QString film = folder.path("noise.webm");
    ffmpeg({"-f", "lavfi", "-i", "nullsrc=s=854x480:r=25:d=5,geq=lum='random(1)*255':cb=128:cr=128",
            "-c:v", "libvpx-vp9", "-lossless", "1", "-deadline", "realtime", "-cpu-used", "8", "-g",
            "25", film});
    const std::shared_ptr<FilmDecodedAhead> ahead = await(decodeFilmAhead(film, 5s));
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->decodingIsDear, false);
    ASSERT_GE(ahead->firstBatches.size(), 2U);
    ASSERT_TRUE(ahead->kept);
    for (auto& [part, batch] : ahead->firstBatches) {
        EXPECT_FALSE(must(await(batch.samples)).empty()) << "part " << part;
    }
    // A pass answers its samples before it has decoded the last frames of its looks.
    ASSERT_TRUE(eventually([&] { return ahead->kept->ended.isDone(); }));
    EXPECT_FALSE(ahead->kept->kept.empty());
}

// The one pass of a film whose decoding is dear keeps the frames of its looks at fewer than 64 Mbit
// a second too, as an H.264 film over grain of some tens: its looks would else decode most of the
// film again once its parts are read.
TEST(FilmDecoding, TheOnePassOfDearDecodingKeepsTheFramesOfItsLooks)
{
    TempFolder folder;
    const QString film = folder.path("grain.mp4");
    constexpr Duration kLength = 5s;
    ffmpeg({"-f", "lavfi", "-i", "nullsrc=s=854x480:r=25:d=5,geq=lum='random(1)*255':cb=128:cr=128",
            "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "32M", "-maxrate", "32M", "-bufsize",
            "8M", film});
    const qint64 bitsASecond = QFileInfo(film).size() * 8 / (kLength / 1s);
    ASSERT_GE(bitsASecond, 16'000'000);
    ASSERT_LT(bitsASecond, 64'000'000);
    const std::shared_ptr<FilmDecodedAhead> ahead = await(decodeFilmAhead(film, kLength));
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->decodingIsDear, true);
    ASSERT_GE(ahead->firstBatches.size(), 2U);
    ASSERT_TRUE(ahead->kept);
    EXPECT_EQ(ahead->kept->passes, 1);
    for (auto& [part, batch] : ahead->firstBatches) {
        EXPECT_FALSE(must(await(batch.samples)).empty()) << "part " << part;
    }
    ASSERT_TRUE(eventually([&] { return ahead->kept->ended.isDone(); }));
    EXPECT_FALSE(ahead->kept->kept.empty());
}

}  // namespace
}  // namespace vl::test
