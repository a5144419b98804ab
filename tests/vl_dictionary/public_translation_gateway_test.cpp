/*
 * Runs PublicTranslationGateway on a fake transport instead of the network. The transport records
 * each request and answers from a table keyed by host; a host without an entry sleeps for an hour,
 * which the 10 ms in services cuts short. Tests then read the recorded requests to see which
 * services were asked, in what order and with what text.
 */
#include "vl_dictionary/public_translation_gateway.h"

#include "support/test.h"
#include "vl_async/waiting.h"
#include "vl_core/url.h"

namespace vl::test {
namespace {

struct Gateway : testing::Test {
    // A service without an answer in `answers` never answers.
    Result<Translation> translate(const QString& text, QHash<QString, HttpJsonResponse> answers)
    {
        // Cleared so that indexes into sent refer to the latest call alone.
        sent.clear();
        const auto transport =
            [&](TranslationHttpRequest request) -> Task<Result<HttpJsonResponse>> {
            sent.push_back(request);
            if (!answers.contains(hostOf(request.url)))
                co_await sleep(1h);
            co_return answers[hostOf(request.url)];
        };
        const PublicTranslationGateway gateway(transport, services);
        return await(gateway.translate({text, "zh-CN", "en"}));
    }

    TranslationServices services{"http://v", "http://i/v1", "http://m", "http://g", 10ms};
    std::vector<TranslationHttpRequest> sent;
};

TEST_F(Gateway, StopsAtTheFirstUsableTranslation)
{
    EXPECT_EQ(
        must(translate(
                 " 你 ",
                 {{"v", {200, R"({"translation":" you ","base_resp":{"status_code":"0"}})", {}}}}))
            .text,
        "you");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body, R"({"target_language":"en","text":"\u4f60"})");

    // The first service sends a base_resp without a status code, so its translation is passed
    // over. From the second, everything up to </think> is cut.
    EXPECT_EQ(
        must(translate(
                 "你",
                 {{"v", {200, R"({"translation":"x","base_resp":{}})", {}}},
                  {"i", {200, R"({"choices":[{"message":{"content":"hm</think>you"}}]})", {}}}}))
            .text,
        "you");
    EXPECT_TRUE(sent[1].body->contains(R"("messages":[{"role":"user","content":"\u8bf7)"));

    // An empty address takes the service out of the chain. Then v fails with 500, m gives a limit
    // notice in place of a translation, and g's pieces "a " and "b" are joined.
    services.indexTranslate.clear();
    EXPECT_EQ(
        must(translate(
                 "a&b",
                 {{"v", {500, R"({"translation":"x"})", {}}},
                  {"m", {200, R"({"responseData":{"translatedText":"Query length limit"}})", {}}},
                  {"g", {200, R"([[["a ","x"],null,[],["b"]]])", {}}}}))
            .text,
        "a b");
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1].url, "http://m/get?q=a%26b&langpair=zh-CN%7Cen");
    EXPECT_EQ(sent[2].url, "http://g/translate_a/single?client=gtx&sl=zh-CN&tl=en&dt=t&q=a%26b");
}

TEST_F(Gateway, SaysWhyThereIsNoTranslation)
{
    EXPECT_THAT(translate(QString(301, 'a'), {}),
                FailsWith("选中的内容太长，在线翻译只支持词或短语"));
    EXPECT_TRUE(sent.empty());
    // 300 characters are still accepted, so this failure comes from the services.
    EXPECT_THAT(translate(QString(300, 'a'), {{"g", {200, "<html>", {}}}}),
                FailsWith("在线翻译没有连上，请检查网络后重试"));
    EXPECT_THAT(translate("a", {{"m", {200, R"({"quotaFinished":true})", {}}}}),
                FailsWith("公共翻译接口的额度已用完，请稍后再试"));
}

}  // namespace
}  // namespace vl::test
