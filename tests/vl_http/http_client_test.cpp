/*
 * Exercises VlHttpClient against servers on this machine: HttpServer for hand-made answers and
 * nginx for TLS and ranges. The fixture serves one file, film, and tests compare what arrives with
 * it or read the server's recorded requests to see what the client sent. Later tests leave streams
 * unread to check that the server is held back, other requests still finish, and threads go away
 * after a burst.
 */
#include "vl_http/http_client.h"

#include "support/http_server.h"
#include "support/nginx.h"
#include "support/test.h"
#include "vl_async/waiting.h"

#include <QDir>
#include <QSslConfiguration>

namespace vl::test {
namespace {

class HttpClient : public testing::Test {
protected:
    HttpClient()
    {
        // Running numbers make a body without a short repeating pattern, so bytes taken from a
        // wrong offset show up in a comparison.
        for (int i = 0; film.size() < 200'000; ++i)
            film += QByteArray::number(i);
        folder.write("film", film);
        server.serveFolder(folder.path());
    }

    QByteArray film;
    TempFolder folder;
    HttpServer server;
    VlHttpClient client;
};

TEST_F(HttpClient, PostsJsonAndAnswersAnyStatus)
{
    server.answer("/api", R"({"error":"login"})", 401);
    VlHttpClient named({.userAgent = "ours"});
    // The client's own agent must win over the caller's, whatever the letter case, and the line
    // break inside X-Note must not start a header of its own. No content type is given, so JSON is
    // filled in.
    const HttpRequest request{.method = "POST",
                              .headers = {{"user-agent", "theirs"}, {"X-Note", "a\r\nInjected: b"}},
                              .body = "{}"};
    const auto answer = must(await(named.fetch(server.url("/api?s=a%2Bb"), request)));
    // fetch hands back a 401 as an answer, while getBytes turns an error status into a failure.
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(jsonText(answer.json(), "error"), "login");

    const HttpServerRequest& sent = server.requests().at(0);
    EXPECT_EQ(sent.target, "/api?s=a%2Bb");
    EXPECT_EQ(sent.body, "{}");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_EQ(sent.header("user-agent"), "ours");
    EXPECT_EQ(sent.header("injected"), std::nullopt);
}

TEST_F(HttpClient, FollowsRedirectsButOnlyOverHttpAndWithoutCredentials)
{
    HttpServer other;
    other.redirect("/moved", server.url("/film"));
    other.redirect("/local", "file://" + folder.path("film"));
    // The relative target resolves to /round itself, so the redirect never ends by itself.
    other.redirect("/round", "round");

    const auto answer =
        must(await(client.fetch(other.url("/moved"), {.headers = {{"Authorization", "secret"}}})));
    EXPECT_EQ(answer.finalUri, server.url("/film"));
    // The header was meant for the first server and must not follow the redirect to the second,
    // which has another port.
    EXPECT_EQ(server.requests().at(0).header("authorization"), std::nullopt);
    for (const QString& uri : {other.url("/local"), "file://" + folder.path("film")})
        EXPECT_THAT(await(client.getBytes(uri)), FailsWith("只支持 http 和 https 地址"));
    EXPECT_THAT(await(client.getBytes(other.url("/round"))),
                FailsWith("请求 127.0.0.1 失败：重定向次数过多"));
}

TEST_F(HttpClient, SaysWhatWentWrong)
{
    server.route("/silent", [](HttpExchange*) { return sleep(1h); });
    server.route("/short", [](HttpExchange* exchange) -> Task<> {
        // Promises 100 bytes and sends nine, so the body ends too early.
        exchange->start(200, {}, 100);
        co_await exchange->write("only this");
    });
    EXPECT_THAT(await(client.head(kDeadAddress)), FailsWith("服务器拒绝了连接（127.0.0.1）"));
    EXPECT_THAT(await(client.getBytes(server.url("/gone"))), FailsWith("对方返回 HTTP 404"));
    EXPECT_THAT(await(VlHttpClient({.timeout = 50ms}).fetch(server.url("/silent"))),
                FailsWith("连接超时（127.0.0.1），可能是网络不通或对方响应太慢"));
    EXPECT_FALSE(await(client.fetch(server.url("/short"))));
    // With a limit of 10 bytes fetch fails on the larger film, whereas getBytes stops there and
    // returns the first 10.
    EXPECT_FALSE(await(client.fetch(server.url("/film"), {}, 10)));
    EXPECT_EQ(must(await(client.getBytes(server.url("/film"), 10))), film.left(10));
}

TEST_F(HttpClient, ReadsRangesAndHeadsFromNginxOverTlsThatItTrusts)
{
    // Saved before nginx starts, because from then on the default configuration trusts its
    // certificate.
    const QSslConfiguration usual = QSslConfiguration::defaultConfiguration();
    // HEAD is refused with 405, so head() has to ask for a range instead, which is why its status
    // below is 206.
    const Nginx nginx(folder.path(),
                      {.directives = "if ($request_method = HEAD) { return 405; }", .tls = true});
    // Without a length readRange asks for 65536 bytes, here 1000 to 66535.
    EXPECT_EQ(must(await(client.readRange(nginx.url("/film"), 1000))), film.mid(1000, 65536));
    EXPECT_EQ(must(await(client.head(nginx.url("/film")))).statusCode, 206);

    // Without the added trust, a client made from here on must reject the same server.
    QSslConfiguration::setDefaultConfiguration(usual);
    EXPECT_THAT(await(VlHttpClient().getBytes(nginx.url("/film"))),
                FailsWith("安全连接失败（127.0.0.1）：SslHandshakeFailedError"));
}

TEST_F(HttpClient, ADownloadResumesOrStartsAnewButNeverSplicesTheWrongBytes)
{
    server.answer("/whole", film);
    server.answer("/wrong", "x", 206, {{"Content-Range", "bytes 5-5/6"}});
    const QString part = folder.path("part");
    // Each try starts from a part that holds the first 1000 bytes. /film sends the rest, to be
    // appended; /whole ignores the range and sends everything, so the part has to be written anew.
    const auto resume = [&](const QString& path) {
        folder.write("part", film.left(1000));
        return await(client.downloadTo(server.url(path), part, {.resumeOffset = 1000}));
    };
    for (const char* path : {"/film", "/whole"}) {
        EXPECT_EQ(must(resume(path)), film.size());
        EXPECT_EQ(contentOf(part), film);
    }
    EXPECT_THAT(resume("/wrong"), FailsWith("对方返回的区间起点不对"));
    EXPECT_THAT(resume("/gone"), FailsWith("下载失败：对方返回 HTTP 404"));
    // resume rewrites the part on every call, so this shows what the 404 left behind: 1000 bytes,
    // still good for another try.
    EXPECT_EQ(contentOf(part), film.left(1000));
    EXPECT_THAT(
        await(client.downloadTo(server.url("/film"), part, {.isCancelled = [] { return true; }})),
        FailsWith("已取消下载"));
    // On Linux each write to /dev/full fails as if the disk were full.
    EXPECT_FALSE(await(client.downloadTo(server.url("/film"), "/dev/full", {})));
}

TEST_F(HttpClient, UnreadStreamsHoldTheServerBackAndBlockNobody)
{
    int running = 0;
    const auto endless = [&](int status) {
        // The status is copied because endless has returned long before a request runs this
        // handler.
        return [&, status](HttpExchange* exchange) -> Task<> {
            ++running;
            // The loop has no end, so the count drops only when the coroutine is torn down after
            // its client has gone.
            const auto ended = qScopeGuard([&] { --running; });
            for (exchange->start(status, {}, std::nullopt);;)
                co_await exchange->write(film);
        };
    };
    server.route("/endless", endless(200));
    server.route("/endless-error", endless(500));
    std::vector<std::unique_ptr<HttpStream>> streams;
    streams.reserve(8);
    for (int i = 0; i < 8; ++i)
        streams.push_back(must(await(client.open(server.url("/endless")))));
    // Eight endless bodies are open and unread at this point, and an ordinary request must still
    // finish.
    EXPECT_EQ(must(await(client.getBytes(server.url("/film")))), film);
    EXPECT_EQ(must(await(streams[0]->readUpTo(film.size() * 100))), film.repeated(100));

    streams.clear();
    EXPECT_TRUE(eventually([&] { return running == 0; }));

    // A failure answered at the head, its body still coming, stops the download all the same.
    EXPECT_THAT(await(client.getBytes(server.url("/endless-error"))),
                FailsWith("对方返回 HTTP 500"));
    EXPECT_TRUE(eventually([&] { return running == 0; }));
}

TEST_F(HttpClient, LetsTheManagersOfABurstGoOnceItHasEnded)
{
    const auto threads = [] {
        return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    EXPECT_EQ(must(await(client.getBytes(server.url("/film")))), film);
    // Measured after one request, so threads that first use starts are part of the baseline.
    const auto afterOne = threads();
    std::vector<std::unique_ptr<HttpStream>> streams;
    for (int i = 0; i < 60; ++i)
        streams.push_back(must(await(client.open(server.url("/film")))));
    // 60 streams at six each make ten managers; asking for five more threads leaves slack.
    EXPECT_GE(threads(), afterOne + 5);  // a manager for every six streams

    streams.clear();
    EXPECT_EQ(must(await(client.getBytes(server.url("/film")))), film);
    EXPECT_TRUE(eventually([&] { return threads() <= afterOne; }));
}

}  // namespace
}  // namespace vl::test
