/*
 * Checks the rules that clean and classify text: the lookup key of a word, the test for Chinese
 * characters, the kind of a vocabulary entry and the name shown for a subtitle track. Each rule is
 * a plain function of its input, so the tests are tables whose rows sit close to the boundaries.
 */
#include "support/test.h"
#include "vl_core/cjk.h"
#include "vl_core/lookup_text.h"
#include "vl_core/subtitle_track_naming.h"
#include "vl_core/vocabulary_kind.h"

namespace vl::test {
namespace {

TEST(LookupText, FoldsCaseDiacriticsApostrophesAndWhiteSpace)
{
    // Some letters grow when folded, as ß becomes ss and Œ becomes oe, so the result may be longer
    // than the input. The byte order mark vanishes and the ideographic space counts as white
    // space.
    EXPECT_EQ(normalizeLookupText("\uFEFF Café\t\nStraße\u3000Œuvre İ "), "cafe strasse oeuvre i");
    // Curly and backward apostrophes become the straight one, and an accent written as a separate
    // mark goes too, but ǎ keeps its mark.
    EXPECT_EQ(normalizeLookupText("Don’t! don`t e\u0301 ǎ 你好"), "don't! don't e ǎ 你好");
}

TEST(Cjk, MeansIdeographsOnly)
{
    // This ideograph takes two UTF-16 units, so the text has to be read by code points. Half of
    // such a pair, as in the next line, is not an ideograph.
    EXPECT_TRUE(containsCjk("a\U00020000"));
    EXPECT_FALSE(containsCjk(QString("こん한〇。") + QChar(0xD840)));
}

TEST(VocabularyKind, FollowsFromLengthAndPunctuation)
{
    // Formatting tags are removed before counting, and a text with nothing to count is a word.
    for (const char* text : {"", "…", "well-known", "rock’n’roll", "苹果", R"({\i1}<b>run</b>)"})
        EXPECT_EQ(classifyVocabularyText(text), VocabularyKind::Word) << text;
    // Up to four words are a phrase, but a comma lowers the limit: three words with one still
    // pass, and four make a sentence below.
    for (const char* text : {"look up", "yes, I know", "不好意思", "打call", "one two three four"})
        EXPECT_EQ(classifyVocabularyText(text), VocabularyKind::Phrase) << text;
    // Closing punctuation makes even one word a sentence, also when a closing quote follows it.
    for (const char* text :
         {"Don't.", "I see what you mean", "well, I know it", "我今天很高兴", "好。」"})
        EXPECT_EQ(classifyVocabularyText(text), VocabularyKind::Sentence) << text;
    // Braces are a tag only when a backslash follows, so {note} stays.
    EXPECT_EQ(normalizeVocabularyEntry(R"({\i1}Hi{\i0}  <b>you</b> {note})"), "Hi you {note}");
}

TEST(SubtitleTrackNaming, RefusesNamesThatSayNothing)
{
    // Bare numbers and a generic word with a number are refused, whatever the case of the
    // extension.
    for (const char* name : {" ", ".srt", "12.srt", "Subtitle 7.SRT", "0042"})
        EXPECT_FALSE(subtitleTrackNameOf(name)) << name;
    // Accepted names come back unchanged, with their extension.
    for (const char* name : {"subtitle.srt", "subtitles_1.srt", "1.txt", "12.srt.bak"})
        EXPECT_EQ(subtitleTrackNameOf(name), name);
    // The source is the trimmed scheme of the address; without one, the general wording for a
    // download is used. The flag adds the note for an edited copy.
    EXPECT_EQ(onlineSubtitleTrackDetail({.sourceUri = " subdl ://7"}, true),
              "来源 subdl · 未记录文件名 · 编辑副本");
    EXPECT_EQ(onlineSubtitleTrackDetail({.sourceUri = "://7"}, false), "在线下载 · 未记录文件名");
}

}  // namespace
}  // namespace vl::test
