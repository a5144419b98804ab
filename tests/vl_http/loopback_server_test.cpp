/*
 * Checks the test server itself, with curl as the ordinary client: byte ranges, bodies of
 * undeclared length, and clients that never finish asking. SlowClients supplies the last kind; its
 * constructor only starts the connections, so tests wait with eventually while the sockets connect
 * or are dropped.
 */
#include "support/http_server.h"
#include "support/test.h"

#include <QTcpSocket>

namespace vl::test {
namespace {

TEST(LoopbackServer, AnswersCurlsRangesOverOneConnection)
{
    const TempFolder folder;
    folder.write("a b", "0123456789");
    HttpServer server;
    server.serveFolder(folder.path());

    // Each answer is the body and the status. Only the first of several ranges is served, an end
    // past the file is cut back, a start at its length gives 416, and malformed ranges are
    // ignored.
    const std::pair<QString, QByteArray> cases[] = {
        {"bytes=7-", "789 206"},         {"bytes=-2", "89 206"},
        {"bytes=-50", "0123456789 206"}, {"bytes=0-1,4-5", "01 206"},
        {"bytes=8-99", "89 206"},        {"bytes=10-", " 416"},
        {"bytes=5-1", "0123456789 200"}, {"bytes=x", "0123456789 200"},
    };
    const QString url = server.url("/a%20b");
    for (const auto& [range, answer] : cases) {
        // curl fetches the address twice and prints the connections it opened: 1, then 0 because
        // the first is reused.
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
    // Without finish() the body is cut off, curl exits with an error and runTool throws.
    EXPECT_THROW(runTool("curl", {"-sS", server.url("/")}), std::runtime_error);
}

// Sockets that begin a request and never end it.
struct SlowClients {
    SlowClients(const LoopbackServer& server, int count)
    {
        for (int made = 0; made < count; ++made) {
            auto& socket = sockets.emplace_back(std::make_unique<QTcpSocket>());
            // The callback keeps this, so the object must stay where it was built.
            QObject::connect(socket.get(), &QTcpSocket::disconnected, [this] { ++dropped; });
            socket->connectToHost(QHostAddress::LocalHost, server.port());
            socket->write("GET / HTTP/1.1\r\nHost: a");
        }
    }

    long connected() const
    {
        return std::ranges::count_if(sockets, [](const auto& socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        });
    }

    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    int dropped = 0;  // after they had connected
};

TEST(LoopbackServer, ClientsSlowToAskAreDroppedAndCannotCrowdOutOthers)
{
    const auto ok = [](HttpExchange* exchange) -> Task<> {
        co_return exchange->respond(200, "ok");
    };
    // The long head time keeps the crowd from simply timing out, so curl gets in only if the
    // server makes room among its 8 connections.
    LoopbackServer patient(ok, {.headTime = kPatience * 2, .connections = 8});
    LoopbackServer hasty(ok, {.headTime = 200ms});
    must(patient.listen());
    must(hasty.listen());

    SlowClients crowd(patient, 30);
    ASSERT_TRUE(eventually([&] { return crowd.connected() == 8; }));
    EXPECT_EQ(runTool("curl", {"-sS", patient.baseUri()}), "ok");

    SlowClients few(hasty, 3);
    EXPECT_TRUE(eventually([&] { return few.dropped == 3; }));
}

}  // namespace
}  // namespace vl::test
