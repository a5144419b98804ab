/*
 * Starts the whole set of services and checks the dictionary through them: what the shipped packs
 * answer offline, what becomes of a damaged pack, and which texts go out for online translation.
 * The last test puts a local server's address into the environment before it starts the services,
 * so that its requests can be counted and read.
 */
#include "vantrel_player/app/dictionary_lookup.h"

#include "support/http_server.h"
#include "support/test.h"
#include "vantrel_player/app/app_services.h"
#include "vl_core/endpoints.h"
#include "vl_platform/files.h"

#include <QDateTime>
#include <QFileInfo>

namespace vl::test {
namespace {

// Joins the headwords in the order of the senses, so one string checks order, number and
// duplicates together.
QString headwordsOf(const Result<Senses>& senses)
{
    QStringList headwords;
    for (const Sense& sense : must(senses))
        headwords += sense.headword;
    return headwords.join('|');
}

TEST(DictionaryLookup, AnswersWhatALearnerExpectsFromTheShippedPacks)
{
    const auto services = must(await(AppServices::start({})));
    DictionaryLookup& dictionary = *services->dictionaryLookup;
    const std::pair<const char*, const char*> firstSenses[] = {
        {"went", "去"},
        {"are", "是"},
        {"saw", "看见"},
        {"studies", "学习"},
        {"would", "会"},
        {"gonna", "将要"},
        {"run", "跑"},
        {"Take  off!", "起飞"},
        {"took off", "起飞"},
        {"well-known", "著名"},
        {"serendipity", "意外发现"},
        {"don’t", "不"},
        {"astronauts", "宇航员"},
        {"語言", "language"},
        {"语言", "language"},
    };
    // value(0) gives an empty string for a sense without translations, so such a word fails its
    // match and is named in the output.
    for (const auto& [text, meaning] : firstSenses)
        EXPECT_THAT(must(dictionary.lookup(text))[0].translations.value(0).toStdString(),
                    testing::StartsWith(meaning))
            << text;
    EXPECT_EQ(must(dictionary.lookup("study"))[0].phonetic, "ˈstʌdi");
    EXPECT_EQ(must(dictionary.lookup("女儿"))[0].phonetic, "nǚ ér");
    EXPECT_EQ(must(dictionary.lookup("了"))[0].phonetic, "le");

    // The word as typed comes before its base form. In the next line the second "purple" adds no
    // sense.
    EXPECT_EQ(headwordsOf(dictionary.lookup("Left")), "left|leave");
    EXPECT_EQ(headwordsOf(dictionary.lookup("purple cat, purple")), "purple|cat");
    EXPECT_EQ(headwordsOf(dictionary.lookup("我们明天去北京看 movie")),
              "我们|明天|去|北京|看|movie");
    EXPECT_EQ(headwordsOf(dictionary.lookup("他喜歡學習語言")), "他|喜歡|學習|語言");
    EXPECT_THAT(dictionary.lookup("qqx zzq"), FailsWith("离线词库未收录「qqx zzq」"));
    EXPECT_THAT(await(dictionary.translateOnline("run").value()),
                FailsWith("在线翻译没有连上，请检查网络后重试"));
    EXPECT_THAT(dictionary.lookup("…"), FailsWith("这里没有可查询的词"));
}

TEST(DictionaryLookup, ADamagedDictionaryIsWholeAgainAtTheNextStartOrLeavesTheOtherWorking)
{
    auto services = must(await(AppServices::start({})));
    const QString chinese = services->paths.dictionaryDirectory() + "/zh_core.sqlite";
    // The services are disposed of before their dictionary file is overwritten, and the next start
    // has to unpack it anew.
    await(services->dispose());
    must(writeFileAtomically(chinese, QByteArray(4096, 'x')));
    services = must(await(AppServices::start({})));
    EXPECT_THAT(services->dictionaryLookup->lookup("语言"), IsOk());
    await(services->dispose());

    // Damage that keeps the file's size and time cannot be told without reading it all.
    const QDateTime unpacked = QFileInfo(chinese).lastModified();
    QFile file(chinese);
    ASSERT_TRUE(file.open(QFile::ReadWrite));
    // ReadWrite does not truncate, so this replaces the first 4096 bytes in place and the file
    // keeps its size.
    file.write(QByteArray(4096, 'x'));
    // Bytes still in the buffer would be written on close and move the time on again, so they go
    // out before the time is set back.
    file.flush();
    file.setFileTime(unpacked, QFile::FileModificationTime);
    file.close();

    services = must(await(AppServices::start({})));
    EXPECT_THAT(services->dictionaryLookup->lookup("语言"), FailsWith("离线中文词库打开失败"));
    EXPECT_FALSE(services->dictionaryLookup->isAvailableFor("语言"));
    EXPECT_THAT(services->dictionaryLookup->lookup("language"), IsOk());
    // Without the Chinese dictionary the two characters are no longer known as one word and come
    // out as two tokens.
    EXPECT_EQ(services->tokenizer.tokenize("语言").size(), 2);
}

TEST(DictionaryLookup, TranslatesOnlineInTheDirectionOfTheScriptAndOnlyOnce)
{
    HttpServer server;
    server.answer("/crx/translate/v1/", R"({"translation":"日安"})");
    qputenv(endpoints::kVolcengineTranslate.variable, server.url().toUtf8());
    const auto services = must(await(AppServices::start({})));
    DictionaryLookup& dictionary = *services->dictionaryLookup;

    // "GOOD DAY" is answered by the first text's translation: spaces are trimmed and joined, and
    // case is ignored in the comparison. Three texts thus make two requests, and the first keeps
    // its own case in the body.
    for (const char* text : {" Good \n day", "GOOD DAY", "你"})
        EXPECT_EQ(must(await(dictionary.translateOnline(text).value())).text, "日安");
    EXPECT_FALSE(dictionary.translateOnline("  "));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].body, R"({"target_language":"zh","text":"Good day"})");
    EXPECT_EQ(server.requests()[1].body, R"({"target_language":"en","text":"\u4f60"})");
}

}  // namespace
}  // namespace vl::test
