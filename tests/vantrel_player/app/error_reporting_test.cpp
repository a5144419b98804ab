/*
 * Checks what failure reports give away and where they go: paths are redacted, causes are kept
 * out, repeated failures are counted but told once, and entries reach the log file or, once an
 * endpoint is set, the server.
 */
#include "vantrel_player/app/reports/error_reporting.h"

#include "support/http_server.h"
#include "support/test.h"
#include "vl_core/endpoints.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl::test {
namespace {

TEST(ErrorReporting, RedactsEveryAbsolutePathButNoAddress)
{
    // A path runs on through spaces and ends at full-width punctuation, as in "/mnt/my
    // films/a.mkv。". Slashes inside a web address or between numbers do not start one.
    const std::pair<QString, QString> cases[] = {
        {"打不开 /mnt/my films/a.mkv。请重试", "打不开 <path>。请重试"},
        {"失败：/srv/a，D:\\b c", "失败：<path>，<path>"},
        {"file:///data/a", "file://<path>"},
        {"https://a.test/home/x 与 1/2 / 3", "https://a.test/home/x 与 1/2 / 3"},
    };
    for (const auto& [text, redacted] : cases)
        EXPECT_EQ(redactPath(text), redacted);
}

TEST(ErrorReporting, CountsEveryFailureAndTellsOfItOnceWithoutPathOrCause)
{
    const TempFolder folder;
    const auto storage = must(await(SqliteLocalStorage::openAt(folder.path())));
    const auto options = configureErrorReporting();
    EXPECT_FALSE(options.send);
    {
        // The log is read after this scope, when the client is gone.
        const ReportClient client(options);
        EXPECT_TRUE(await(attachInstallId(&storage->settings())));
        EXPECT_FALSE(await(attachInstallId(&storage->settings())));
        attachCapabilityContext({{"dictionary_en", true}});
        // The same failure twice leaves two "stage.count" entries but its message once.
        for (int i = 0; i < 2; ++i)
            reportFailure(StorageFailure("读不了 /media/film.mkv", "the cause"), "media_open");
    }
    const QString log = contentOf(options.logFile);
    EXPECT_EQ(log.count(R"("message":"first_open")"), 1);
    EXPECT_EQ(log.count("stage.count"), 2);
    EXPECT_EQ(log.count("读不了 <path>"), 1);
    EXPECT_TRUE(log.contains(R"("cap.dictionary_en":"true")"));
    EXPECT_FALSE(log.contains("film.mkv") || log.contains("the cause"));
}

TEST(ErrorReporting, SendsToTheEndpointOnceOneIsSet)
{
    HttpServer server;
    qputenv(endpoints::kCrashReports.variable, server.url("/reports").toUtf8());
    const ReportClient client(configureErrorReporting());
    recordStartup(5ms, true);
    // The report arrives on its own time, so the test waits for it, and stops here if none comes
    // before requests()[0] is read.
    ASSERT_TRUE(eventually([&] { return !server.requests().empty(); }));
    EXPECT_EQ(jsonText(parseJson(server.requests()[0].body), "name"), "app.startup_ms");
}

TEST(ErrorReporting, TheLogIsBounded)
{
    const TempFolder folder;
    {
        // A hundred entries do not fit into 1000 bytes, so the log has to roll over to "log.1";
        // the file in use stays within the limit.
        const ReportClient client({.logFile = folder.path("log"), .maxLogBytes = 1000});
        for (int i = 0; i < 100; ++i)
            recordStartup(5ms, true);
    }
    EXPECT_THAT(folder.files(), testing::ElementsAre("log", "log.1"));
    EXPECT_LE(contentOf(folder.path("log")).size(), 1000);
}

}  // namespace
}  // namespace vl::test
