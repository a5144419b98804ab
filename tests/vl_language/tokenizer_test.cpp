/*
 * Checks how subtitle text becomes words and how its language is told: base forms of English
 * words, Chinese segmentation by word counts, token offsets in mixed text, and the share of
 * letters in each script. The Chinese cases reach ChineseSegmenter through WordList, which returns
 * its whole table whatever is asked and gives 1000 as the total.
 */
#include "support/test.h"
#include "vl_language/script_language.h"
#include "vl_language/subtitle_tokenizer.h"

namespace vl::test {
namespace {

struct WordList : ChineseWordIndex {
    WordCounts counts;

    WordCounts frequencies(const QSet<QString>&) const override { return counts; }
    std::int64_t segmentTotal() const override { return 1000; }
};

QString cut(const QString& text, const WordCounts& counts)
{
    WordList list;
    list.counts = counts;
    QStringList words;
    for (const ChineseSegment& word : ChineseSegmenter(&list).segment(text))
        words += word.text;
    return words.join(' ');
}

TEST(EnglishLemmaResolver, OffersBaseFormsInOrder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Running", "run running"},
        {"studies", "studies study studi studie"},
        {"stopped", "stopped stopp stoppe stop"},
        {"hoping", "hoping hop hope"},
        {"John's", "john's john john'"},
        {"needn't", "needn't need"},
        {"isn’t", "be isn't"},
        {"“quickly!”", "quickly quick"},
        {"dies", "dies di die"},
        {"class", "class"},
        {"bed", "bed"},
        {"us", "us"},
        {"put", "put"},
        {"?!", ""},
    };
    for (const auto& [word, forms] : cases)
        EXPECT_EQ(EnglishLemmaResolver().candidates(word).join(' '), forms);
}

TEST(ChineseSegmenter, TakesTheMostProbableWords)
{
    // Products of the counts decide: 90 * 80 = 7200 beats 50 * 9 = 450 for the other split.
    EXPECT_EQ(cut("研究生命", {{"研究", 90}, {"研究生", 50}, {"生命", 80}, {"命", 9}}),
              "研究 生命");
    // Both splits tie, and the one with the longer word last wins.
    EXPECT_EQ(cut("甲乙丙", {{"甲乙", 1}, {"乙丙", 1}}), "甲 乙丙");
    EXPECT_EQ(cut("他三十五岁", {{"岁", 500}, {"他", 0}}), "他 三十五岁");
    // Numerals join the word after them, but the result stays at five characters, so the first
    // numeral stands alone.
    EXPECT_EQ(cut("一二三四五岁", {{"岁", 500}}), "一 二三四五岁");
}

TEST(SubtitleTokenizer, FindsTheWordsOfMixedTextWithTheirOffsets)
{
    // Offsets count UTF-16 units, so U+20000 spans 4 to 6. Digits give no token, and the lookup
    // form loses capitals, accents and the curly apostrophe.
    const std::vector<Token> expected{
        {"Went", "go", 0, 4}, {"\U00020000", "\U00020000", 4, 6},
        {"年", "年", 11, 12}, {"well-known", "well-known", 13, 23},
        {"no", "no", 25, 27}, {"Café’s", "cafe's", 29, 35},
    };
    EXPECT_EQ(SubtitleTokenizer().tokenize("Went\U00020000 2024年，well-known--no' Café’s"),
              expected);
}

TEST(ScriptLanguage, NeedsTwentyLettersAndFourFifths)
{
    // Neither é nor the digit counts, which leaves 19 letters.
    EXPECT_EQ(detectScriptLanguage(QString(19, 'a') + "é1"), std::nullopt);
    // 16 of 20 is exactly four fifths and passes; 15 of 20 below does not.
    EXPECT_EQ(detectScriptLanguage(QString(16, 'a') + QString(4, u'中')), "en");
    EXPECT_EQ(detectScriptLanguage(QString(4, 'a') + QString(16, u'中')), "zh");
    EXPECT_EQ(detectScriptLanguage(QString(5, 'a') + QString(15, u'中')), std::nullopt);
}

}  // namespace
}  // namespace vl::test
