#include "support/http_server.h"
#include "support/test.h"

namespace vl::test {
namespace {

TEST(LoopbackServer, AnswersCurlsRangesOverOneConnection)
{
    const TempFolder folder;
    folder.write("a b", "0123456789");
    HttpServer server;
    server.serveFolder(folder.path());

    const std::pair<QString, QByteArray> cases[] = {
        {"bytes=7-", "789 206"},         {"bytes=-2", "89 206"},
        {"bytes=-50", "0123456789 206"}, {"bytes=0-1,4-5", "01 206"},
        {"bytes=8-99", "89 206"},        {"bytes=10-", " 416"},
        {"bytes=5-1", "0123456789 200"}, {"bytes=x", "0123456789 200"},
    };
    const QString url = server.url("/a%20b");
    for (const auto& [range, answer] : cases) {
        EXPECT_EQ(runTool("curl", {"-sS", "-H", "Range: " + range, "-w",
                                   " %{http_code} %{num_connects};", url, url}),
                  answer + " 1;" + answer + " 0;");
    }
}

TEST(LoopbackServer, ABodyOfUnknownLengthIsWholeOnlyOnceFinished)
{
    HttpServer server;
    server.route("/", [](HttpExchange* exchange) -> Task<> {
        exchange->start(200, {}, std::nullopt);
        co_await exchange->write("body");
        if (exchange->request().target.endsWith("finish"))
            exchange->finish();
    });
    EXPECT_EQ(runTool("curl", {"-sS", server.url("/?finish")}), "body");
    EXPECT_THROW(runTool("curl", {"-sS", server.url("/")}), std::runtime_error);
}

}  // namespace
}  // namespace vl::test
