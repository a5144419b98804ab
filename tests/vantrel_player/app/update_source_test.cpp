/*
 * Downloads an installer of 1000 expected bytes from a local server that misbehaves in three ways,
 * and checks the message and what is left on disk.
 */
#include "vantrel_player/app/update/update_source.h"

#include "support/http_server.h"
#include "support/test.h"
#include "vl_async/waiting.h"
#include "vl_http/http_client.h"

namespace vl::test {
namespace {

// Writes `bytes` again and again, and then waits for ever.
LoopbackServer::Handler sending(QByteArray bytes, int times, std::optional<std::int64_t> length)
{
    // The coroutine reads its captures from the closure, so the handler has to outlive each run;
    // the server it is routed on holds it.
    return [=](HttpExchange* exchange) -> Task<> {
        exchange->start(200, {}, length);
        for (int sent = 0; sent < times; ++sent)
            co_await exchange->write(bytes);
        co_await sleep(kPatience * 2);
    };
}

TEST(UpdateSource, AnInstallerThatOutgrowsItsSizeOrStallsFails)
{
    HttpServer server;
    const QByteArray kilobyte(1000, 'x');
    server.route("/endless", sending(kilobyte, std::numeric_limits<int>::max(), std::nullopt));
    // The body is exactly 1000 bytes, but the header announces 1001, and that alone must fail the
    // download.
    server.route("/announced", sending(kilobyte, 1, 1001));
    // Ten bytes arrive and then nothing, so the client's 500ms timeout ends it.
    server.route("/stalled", sending(kilobyte.left(10), 1, 1000));

    const struct {
        QString path;
        const char* failure;
        bool keepsPart;  // for a resumption
    } cases[] = {
        {"/endless", "下载失败：内容超过了应有的大小", false},
        {"/announced", "下载失败：内容超过了应有的大小", false},
        {"/stalled", "连接超时（127.0.0.1），可能是网络不通或对方响应太慢", true},
    };
    VlHttpClient client({.timeout = 500ms});
    const UpdateSource source("", client);
    for (const auto& [path, failure, keepsPart] : cases) {
        const TempFolder folder;
        const QString target = folder.path("setup.exe");
        const UpdateArtifact artifact{
            .url = server.url(path), .sha256 = QString(64, '0'), .bytes = 1000};
        EXPECT_THAT(await(source.downloadArtifact(artifact, target)), FailsWith(failure))
            << qPrintable(path);
        // A stalled download leaves its part to be continued, whereas one that is too large leaves
        // nothing.
        EXPECT_EQ(folder.files(), keepsPart ? QStringList{"setup.exe.part"} : QStringList{})
            << qPrintable(path);
    }
}

}  // namespace
}  // namespace vl::test
