/*
 * Checks the reading of SRT, WebVTT and ASS text, the clock notation, and the writing of SRT. Most
 * tests pass a script through one helper, which lets the content choose the parser, and then
 * compare the summary lines and the number of skipped blocks. The summary leaves out raw text and
 * ids, so tests that depend on these look at the cue itself. A script without a usable cue must
 * fail, and is checked by its message.
 */
#include "cue_summary.h"
#include "support/test.h"
#include "vl_subtitle_core/srt_serializer.h"
#include "vl_subtitle_core/subtitle_clock.h"

namespace vl::test {
namespace {

using testing::ElementsAre;

// The content picks the parser, so a script must look like the format it is meant to test. "T"
// becomes the prefix of the cue ids, as in "T_1".
Result<SubtitleParseReport> parse(const QString& text)
{
    return SubtitleParser::forSource(text).parse(text, "T");
}

TEST(SubtitleFormat, IsDecidedByContent)
{
    // WEBVTT must open the text in capitals, after an optional byte order mark and white space.
    // "[Script Info]" counts anywhere, but "Dialogue:" has to open a line; a space before it is
    // allowed at the start of the text and not on a later line. A lone \r ends a line too.
    const std::pair<QString, SubtitleFormat> cases[] = {
        {QString(QChar::ByteOrderMark) + " \nWEBVTT", SubtitleFormat::WebVtt},
        {"webvtt", SubtitleFormat::Srt},
        {"x [Script Info]", SubtitleFormat::Ass},
        {" Dialogue: 0", SubtitleFormat::Ass},
        {"x\rDialogue: 0", SubtitleFormat::Ass},
        {"x\n Dialogue: 0", SubtitleFormat::Srt},
    };
    for (const auto& [text, format] : cases)
        EXPECT_EQ(SubtitleParser::detectFormat(text), format) << text.toStdString();
}

TEST(SrtParser, ReadsRoughFilesAndCountsBrokenBlocks)
{
    // A cue that ends before it starts is kept, and so is one whose text is empty once its tags
    // are gone. 75 minutes are accepted: 0:75:02.2599 is 4,502,259 ms, with the fourth digit cut
    // off. The same extra digit in a start time breaks the block. The other two skipped blocks are
    // the lone "8" and the "9" without text.
    const auto report = must(parse("7\r\n00:00:05,000 --> 00:00:04,000 X1:100\r\n backwards \r\n"
                                   "again\r\n \t\r\n\r\n"
                                   "0:00:01.5-->0:75:02.2599\rno number\r\r"
                                   "8\n\n"
                                   "9\n00:00:06,000 --> 00:00:07,000\n\n"
                                   "10\n00:00:06,0000 --> 00:00:07,000\nlong fraction\n\n"
                                   "0x1F\n00:00:08,000 --> 00:00:09,000\n<i></i>"));
    EXPECT_THAT(summaryOf(report),
                ElementsAre("1500-4502259 no number", "5000-4000 backwards\nagain", "8000-9000 "));
    EXPECT_EQ(report.skipped, 3);
    // Ids and indexes are given after sorting by start, so the block that came first in the file
    // is T_1.
    EXPECT_EQ(report.cues[1].id, "T_1");
    EXPECT_EQ(report.cues[1].index, 1);
    EXPECT_EQ(report.cues[1].rawText, " backwards \nagain");
}

// Some tools write cues with no blank line between them.
TEST(SrtParser, ATimingLineBelowACueStartsTheNextCue)
{
    // Only the line directly above a timing line is taken as its index, so in the last case "42"
    // stays in the text and "2" goes. "A --> B" has an arrow but no times, so it is text as well.
    const std::pair<QString, QStringList> cases[] = {
        {"1\n00:00:01,000 --> 00:00:02,000\nOne\n2\n00:00:03,000 --> 00:00:04,000\nTwo\n",
         {"1000-2000 One", "3000-4000 Two"}},
        {"00:00:01,000 --> 00:00:02,000\nOne\nline\n00:00:03,000 --> 00:00:04,000\nTwo\n\n"
         "3\n00:00:05,000 --> 00:00:06,000\nThree",
         {"1000-2000 One\nline", "3000-4000 Two", "5000-6000 Three"}},
        {"1\n00:00:01,000 --> 00:00:02,000\nA --> B\n42\n2\n00:00:03,000 --> 00:00:04,000\nTwo",
         {"1000-2000 A --> B\n42", "3000-4000 Two"}},
    };
    for (const auto& [text, summary] : cases)
        EXPECT_EQ(summaryOf(must(parse(text))), summary) << text.toStdString();
    // Here the "2" has a timing line right below it and is read as an index, which leaves the
    // first cue without text, so it is skipped.
    const auto report =
        must(parse("1\n00:00:01,000 --> 00:00:02,000\n2\n00:00:03,000 --> 00:00:04,000\nTwo"));
    EXPECT_THAT(summaryOf(report), ElementsAre("3000-4000 Two"));
    EXPECT_EQ(report.skipped, 1);
}

// A line of digits is an index only where it opens a block: as a cue's text, with the blank lines
// in their places, it is kept, whatever follows.
TEST(SrtParser, KeepsACueWhoseTextIsANumber)
{
    // The blank line after the number is what makes it text. A line holding just a space counts as
    // blank, as the third case shows.
    const std::pair<QString, QStringList> cases[] = {
        {"1\n00:00:01,000 --> 00:00:02,000\n42\n\n2\n00:00:03,000 --> 00:00:04,000\n7\n",
         {"1000-2000 42", "3000-4000 7"}},
        {"00:00:01,000 --> 00:00:02,000\n42\n\n00:00:03,000 --> 00:00:04,000\n-3\n\n",
         {"1000-2000 42", "3000-4000 -3"}},
        {"1\r\n00:00:01,000 --> 00:00:02,000\r\nRoom\r\n101\r\n \r\n2\r\n"
         "00:00:03,000 --> 00:00:04,000\r\n2\r\n1\r\n",
         {"1000-2000 Room\n101", "3000-4000 2\n1"}},
        {"1\n00:00:01,000 --> 00:00:02,000\n0x10\n\n\n\n2\n00:00:03,000 --> 00:00:04,000\nTwo",
         {"1000-2000 0x10", "3000-4000 Two"}},
    };
    for (const auto& [text, summary] : cases) {
        const auto report = must(parse(text));
        EXPECT_EQ(summaryOf(report), summary) << text.toStdString();
        EXPECT_EQ(report.skipped, 0) << text.toStdString();
    }
}

// Megabytes of text are read in pieces side by side; the answer must be that of one reading.
TEST(SrtParser, ReadsALongFileAsOneReadingWould)
{
    // Each copy yields three cues and two skipped blocks, with mixed line ends. It closes with a
    // blank line, so its last block cannot run into the next copy and it reads the same alone as
    // inside the whole. The copy number in the text reveals a cue that was lost or moved.
    const auto rough = [](int copy) {
        return QString("7\r\n00:00:05,000 --> 00:00:04,000\r\n backwards %1\r\n \t\r\n\r\n"
                       "0:00:01.5-->0:75:02.2599\rno number %1\r\r8\n\n"
                       "9\n00:00:06,000 --> 00:00:07,000\n\n"
                       "0x1F\n00:00:08,000 --> 00:00:09,000\n<i>%1</i>\n \n")
            .arg(copy);
    };
    QString whole;
    std::vector<Cue> expected;
    int skipped = 0;
    for (int copy = 0; whole.size() < 4'200'000; ++copy) {
        whole += rough(copy);
        auto alone = must(parse(rough(copy)));
        std::ranges::move(alone.cues, std::back_inserter(expected));
        skipped += alone.skipped;
    }
    // Every copy has the same start times, so most cues tie. The sort must be stable, as the
    // parser has to keep file order among equal starts.
    std::ranges::stable_sort(expected, {}, &Cue::start);

    const auto report = must(parse(whole));
    ASSERT_EQ(report.cues.size(), expected.size());
    EXPECT_EQ(report.skipped, skipped);
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const Cue& cue = report.cues[index];
        // Ids and indexes are left out here, because they start again at 0 in every copy read
        // alone; the id is checked against the position in the whole.
        ASSERT_EQ(std::tie(cue.start, cue.end, cue.rawText, cue.plainText),
                  std::tie(expected[index].start, expected[index].end, expected[index].rawText,
                           expected[index].plainText))
            << index;
        ASSERT_EQ(cue.id, QString("T_%1").arg(index));
    }
}

TEST(SrtParser, StripsMarkup)
{
    // Entities are decoded once, so "&amp;lt;" becomes "&lt;" and not "<". A pair of braces is
    // removed even across a line break, while a "<" or "{" that is never closed stays. The
    // ideographic and no-break spaces are trimmed and merged like plain ones.
    const std::pair<QString, QString> cases[] = {
        {"<i>Tom &amp; Jerry</i>{\\an8}", "Tom & Jerry"},   {"a<BR />b<br>c", "a\nb\nc"},
        {"&amp;lt; &quot;x&#39;&nbsp;&gt;", "&lt; \"x' >"}, {"a{b\nc}d<>e < f {", "ade < f {"},
        {"  a\t\tb \n\u3000c\u00a0 d", "a b\nc d"},
    };
    for (const auto& [raw, plain] : cases)
        EXPECT_EQ(must(parse("00:00:01,000 --> 00:00:02,000\n" + raw)).cues[0].plainText, plain);
}

TEST(VttParser, ReadsCuesAndPassesOverOtherBlocks)
{
    // The first voice tag names the actor, without its class; the second one changes nothing. A
    // fraction of two digits, a cue of no length and a cue without text yield no cue. Hours are
    // optional and a comma may stand for the point. Unlike in SRT, "{x}" and "<>" stay in the
    // text.
    const auto report = must(parse("WEBVTT - a title\nKind: captions\n\n"
                                   "NOTE to self\na comment\n\nSTYLE\n::cue { color: red }\n\n"
                                   "REGION\nid:fred\n\n"
                                   "intro\n00:01.000 --> 00:02.000 align:start\n"
                                   "<v.loud Ann >Hello</v> <v Bob>there\n\n"
                                   "00:02.50 --> 00:03.000\nno timing\n\n"
                                   "00:04.000 --> 00:04.000\nno length\n\n"
                                   "00:05.000 --> 00:06.000\n\n"
                                   "1:00:00,000 --> 1:00:01,000\n"
                                   "<v><c.yellow>Hi</c> <00:00:01.500>{x}<>&amp;lt;"));
    EXPECT_THAT(summaryOf(report),
                ElementsAre("1000-2000 Ann: Hello there", "3600000-3601000 Hi {x}<><"));
    EXPECT_EQ(report.skipped, 2);
}

TEST(VttParser, ALineWithAnArrowEndsTheCueTextBeforeIt)
{
    // An arrow ends the text even when its line is no valid timing; what follows is then dropped
    // up to the blank line, as "lost" is. The line above a timing is taken as an identifier in the
    // last case, whose first cue has one, "a". In the second case the first cue has none, and "2"
    // remains text.
    const std::pair<QString, QStringList> cases[] = {
        {"00:01.000 --> 00:02.000\nOne\n00:03.000 --> 00:04.000\nTwo\n\n",
         {"1000-2000 One", "3000-4000 Two"}},
        {"00:01.000 --> 00:02.000\nOne\nline\n2\n00:03.000 --> 00:04.000 line:0\nTwo",
         {"1000-2000 One\nline\n2", "3000-4000 Two"}},
        {"00:01.000 --> 00:02.000\nOne\nnot a --> timing\nlost\n\n00:05.000 --> 00:06.000\nSix",
         {"1000-2000 One", "5000-6000 Six"}},
        {"a\n00:01.000 --> 00:02.000 align:start\nOne\nb\n00:03.000 --> 00:04.000\nTwo\nlines\nc 3\n"
         "00:05.000 --> 00:06.000\nThree",
         {"1000-2000 One", "3000-4000 Two\nlines", "5000-6000 Three"}},
    };
    for (const auto& [cues, summary] : cases)
        EXPECT_EQ(summaryOf(must(parse("WEBVTT\n\n" + cues))), summary) << cues.toStdString();
}

// Auto-made captions open each cue with a line holding one space, and close some with one.
TEST(VttParser, ALineOfSpacesAloneOpeningACueIsPassedOver)
{
    // The line of spaces must not be taken for the blank line that ends a cue, or "so today" would
    // be lost. The two cues that hold nothing but spaces are the two skipped ones.
    const auto report = must(parse(
        "WEBVTT\nKind: captions\nLanguage: en\n\n"
        "00:00:01.280 --> 00:00:03.830 align:start position:0%\n \n"
        "so<00:00:01.520><c> today</c>\n\n"
        "00:00:03.830 --> 00:00:03.840 align:start position:0%\nso today\n \n\n"
        "00:00:03.840 --> 00:00:05.000\n\t \n\n"
        "00:00:05.000 --> 00:00:06.000\n  \n00:00:06.000 --> 00:00:07.000\n \nwe begin\n \n"));
    EXPECT_THAT(summaryOf(report),
                ElementsAre("1280-3830 so today", "3830-3840 so today", "6000-7000 we begin"));
    EXPECT_EQ(report.skipped, 2);
}

TEST(VttParser, ALineWithAnArrowEndsTheHeaderAndEveryOtherBlock)
{
    // Without this rule a cue that follows a header, note, style or region with no blank line
    // between would vanish with it. In the last case the arrow line ends the note but gives no
    // times, so nothing comes of it, and it does not count as skipped.
    const std::pair<QString, QStringList> cases[] = {
        {"WEBVTT\n00:01.000 --> 00:02.000\nOne", {"1000-2000 One"}},
        {"WEBVTT - title\nKind: captions\nintro\n00:01.000 --> 00:02.000\nOne", {"1000-2000 One"}},
        {"WEBVTT\n\nNOTE a comment\non two lines\n00:01.000 --> 00:02.000\nOne\n\n"
         "Note 2\n00:03.000 --> 00:04.000\nTwo",
         {"1000-2000 One", "3000-4000 Two"}},
        {"WEBVTT\n\nSTYLE\n::cue { color: red }\n00:01.000 --> 00:02.000\nOne", {"1000-2000 One"}},
        {"WEBVTT\n\nregion\nid:fred\n00:01.000 --> 00:02.000\nOne", {"1000-2000 One"}},
        {"WEBVTT\n\nNOTE\nnot a --> timing\nlost\n\n00:05.000 --> 00:06.000\nSix",
         {"5000-6000 Six"}},
    };
    for (const auto& [text, summary] : cases) {
        const auto report = must(parse(text));
        EXPECT_EQ(summaryOf(report), summary) << text.toStdString();
        EXPECT_EQ(report.skipped, 0) << text.toStdString();
    }
}

TEST(AssParser, LeavesDrawingsOutOfTheText)
{
    // Any number but zero after \p starts a drawing, which runs on through other tags until a
    // zero: \p0010 starts one and \p00 ends it. Within one pair of braces the last \p holds. \pos
    // and \pbo must not be mistaken for it. The last case has no drawing and no words, and is
    // still a cue.
    const std::pair<QString, QString> cases[] = {
        {R"({\an7\pos(0,0)\p1}m 0 0 l 100 0 100 100{\p0}Hello)", "Hello"},
        {R"(Hi {\p2}m 0 0 l 1 1{\i1} b 1 1 2 2{\p0\i0} there\N{\p1}m 0 0)", "Hi there"},
        {R"({\p1\p0}kept {\pbo4}too)", "kept too"},
        {R"({\p0010}m 0 0 l 1 1{\p00}words)", "words"},
        {R"({\pos(10,10)})", ""},
    };
    QString script = "[Events]\n";
    for (const auto& [text, plain] : cases)
        script += "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,," + text + '\n';
    // A line that is nothing but a drawing gives no cue, and is not counted as skipped either.
    script += R"(Dialogue: 0,0:00:03.00,0:00:04.00,Sign,,0,0,0,,{\p1}m 0 0 l 100 0 100 100{\p0})";
    const auto report = must(parse(script));
    ASSERT_EQ(report.cues.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(report.cues[i].plainText, cases[i].second) << cases[i].first.toStdString();
    EXPECT_EQ(report.skipped, 0);
    EXPECT_THAT(parse(R"([Events]
Dialogue: 0,0:00:01.00,0:00:02.00,Sign,,0,0,0,,{\p1}m 0 0 l 9 0{\p0} {\p3}m 1 1 l 2 2)"),
                FailsWith("ASS 解析失败：没有可用的 Dialogue"));
}

TEST(AssParser, ReadsDialogueByTheColumnsInForce)
{
    // Lines before the events section do not count, and its name may be in any case. Until a
    // Format line comes, the usual columns hold, with the text last so that it may contain commas.
    // "Text, End, Start" then takes over; the next Format line names no times and changes nothing.
    // So in "dialogue:" 5.5009 is the end and 4.05 the start, giving 4050 to 5500. Skipped are the
    // line of no length, the one with too many hours, the one with blank text and the one with too
    // few fields.
    const auto report = must(parse(R"([Script Info]
Dialogue: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,outside the events
[EVENTS]
Dialogue: 0,0:00:01.,0:00:03.50,Default, Bob ,0,0,0,,Hello, world{\i1}!\NBye\hnow
Comment: 0,0:00:01.00,0:00:03.50,Default,,0,0,0,,a comment
Format: Text, End, Start
Format: Layer, Text
dialogue: {\pos(1)},0:00:05.5009,0:00:04.05
Dialogue: same,0:00:05.00,0:00:05.00
Dialogue: too large,9999999999999999:00:00.00,0:00:05.00
Dialogue:  ,0:00:06.00,0:00:05.00
Dialogue: too few,0:00:06.00
)"));
    EXPECT_THAT(summaryOf(report),
                ElementsAre("1000-3500 Bob: Hello, world!\nBye now", "4050-5500 "));
    // The raw text keeps the override tags and the \N and \h escapes that the plain text resolves.
    EXPECT_EQ(report.cues[0].rawText, R"(Hello, world{\i1}!\NBye\hnow)");
    EXPECT_EQ(report.skipped, 4);
}

TEST(SubtitleParser, SaysWhyNothingWasUsable)
{
    // The count of skipped blocks is added to the message only if there were some; blank lines
    // alone make no block.
    EXPECT_THAT(parse(" \n\n"), FailsWith("SRT 解析失败：没有可用的字幕块"));
    EXPECT_THAT(parse("a\n\nb"), FailsWith("SRT 解析失败：没有可用的字幕块（跳过 2 个异常块）"));
    EXPECT_THAT(parse("WEBVTT\n\n00:01.000 --> 00:01.000\nx"),
                FailsWith("WebVTT 解析失败：没有可用的字幕块（跳过 1 个异常块）"));
    EXPECT_THAT(parse("[Events]\nDialogue: x"),
                FailsWith("ASS 解析失败：没有可用的 Dialogue（跳过 1 条异常行）"));
}

TEST(SubtitleClock, ReadsWhatItWritesAndRefusesTheRest)
{
    // All four spell 3723.004 s. The first field may go beyond its usual limit, as 62 minutes do,
    // but the fields after it must stay below 60.
    for (const QString text : {"1:02:03.004", " 01:02:03,004 ", "62:03.004", "3723.004"})
        EXPECT_EQ(parseSubtitleClock(text), 1h + 2min + 3004ms) << text.toStdString();
    EXPECT_EQ(parseSubtitleClock("61.25"), 61250ms);
    // The clock is stricter than the SRT parser: a fourth fraction digit is refused, not cut off.
    // The full-width digit is refused although Unicode counts it as a digit. The last two are
    // numbers too large to hold as a time and must give nothing instead of overflowing.
    for (const QString text :
         {"", "1:60:00", "1:00:60", "0:61", "-1", "+1", "1.", ".5", "1.2345", "1.2.3", "1:2:3:4",
          "1 :30", "a:00", "１", "9223372036854775807", "99999999999999999999:00"})
        EXPECT_EQ(parseSubtitleClock(text), std::nullopt) << text.toStdString();
    // The rest below a millisecond is cut off, so 999.9 ms is written as 999 and does not carry
    // into the next second.
    EXPECT_EQ(formatSubtitleClock(100h + 999900us), "100:00:00.999");
    EXPECT_EQ(formatSubtitleClock(-1500ms), "-00:00:01.500");
}

TEST(SerializeSrt, NumbersTheWritableCues)
{
    // The plain text is written, not the raw text, with its lines trimmed and blank ones dropped,
    // since a blank line would end the cue for a reader. Cues without text or length are left out
    // before numbering, so "Bye." is number 2. Its start, 3723004.5 ms, is cut to 01:02:03,004.
    const Cue cues[] = {
        {.start = 1s, .end = 2500ms, .rawText = "<i>Hi</i>", .plainText = " Hi\n\n \nthere "},
        {.start = 3s, .end = 4s, .plainText = " "},
        {.start = 5s, .end = 5s, .plainText = "no length"},
        {.start = 3723004500us, .end = 2h, .plainText = "Bye."},
    };
    EXPECT_EQ(serializeSrt(cues), "1\n00:00:01,000 --> 00:00:02,500\nHi\nthere\n\n"
                                  "2\n01:02:03,004 --> 02:00:00,000\nBye.\n");
    EXPECT_EQ(serializeSrt(std::span(cues).subspan(1, 2)), "");
}

}  // namespace
}  // namespace vl::test
