/*
 * Checks how vocabulary cards become printed entries: which definition lines fit, which stored
 * translations are worth printing, and how words and sentences are treated differently.
 */
#include "vantrel_player/vocab/print_builder.h"

#include "support/test.h"

namespace vl::test {
namespace {

TEST(PrintBuilder, SharesFourLinesAmongTheSenses)
{
    const Sense many{.partOfSpeech = " n. ", .translations = {"a", " ", "b", "c", "d", "e"}};
    // Blank translations use up no line, and the fifth real one is cut.
    EXPECT_EQ(printDefinitions({many}), QStringList({"n. a", "n. b", "n. c", "n. d"}));
    EXPECT_EQ(printDefinitions({many, {.definitions = {"x"}}, many, many}),
              QStringList({"n. a", "n. b", "x", "n. c"}));
}

TEST(PrintBuilder, KeepsOnlySnapshotsThatTranslate)
{
    const QStringList lines{"n. 苹果；苹果树"};
    // Lines that merely gloss single words are no translation of the sentence.
    EXPECT_FALSE(printTranslation("apple: 苹果\n\n pie (n.)：派", {}));
    // This repeats the definition with other punctuation; one line that is not a gloss is enough
    // to keep a whole snapshot.
    EXPECT_FALSE(printTranslation("苹果, 苹果树。", lines));
    EXPECT_EQ(printTranslation(" 苹果 ", lines), "苹果");
    EXPECT_EQ(printTranslation("apple: 苹果\n我吃苹果", lines), "apple: 苹果\n我吃苹果");
}

TEST(PrintBuilder, SortsTheCardsAndAsksByKind)
{
    const PrintVocabulary book = await(buildPrintVocabulary(
        {{.lemma = "Take off"},
         {.lemma = "I will follow you to the end.", .note = " a note "},
         {.lemma = "apple", .contexts = {{.cueText = " "}, {.cueText = " An apple. "}}}},
        {.phonetic = [](const WordCard&) { return " æ "; },
         .senses = [](const WordCard&) { return Senses{{.translations = {"释义"}}}; },
         .still =
             [](const CardContext&) {
                 return readyFuture<std::optional<QByteArray>>("no picture");
             }}));
    QStringList printed;
    for (const PrintWord& word : book.words)
        printed << word.lemma.left(5) + '|' + word.phonetic.value_or("") + '|'
                       + word.definitionLines.join("");
    // Sorting ignores case. The sentence gets its note instead of a looked-up definition, and the
    // phrase has no phonetic, although both callbacks would answer for any card.
    EXPECT_EQ(printed, QStringList({"apple|æ|释义", "I wil||a note", "Take ||释义"}));
    ASSERT_EQ(book.words[0].contexts.size(), 1);
    EXPECT_EQ(book.words[0].contexts[0].cueText, "An apple.");
    // Bytes that are no picture are dropped without losing the context.
    EXPECT_FALSE(book.words[0].contexts[0].image);
}

}  // namespace

}  // namespace vl::test
