/*
 * Runs the pronunciation service against a local HTTP server and a player that logs the content of
 * each file it is given. The fixture points the word audio endpoint's environment variable at that
 * server before a service is started. As the audio is the word plus an accent code, the log shows
 * which download or cached file was played. Services started in one case share the folder, the
 * settings and the log, so a later one shows what outlives an earlier one.
 */
#include "support/test.h"
#include "vl_core/endpoints.h"
#include "vl_core/url.h"
#include "vl_pronunciation/online_pronunciation_source.h"
#include "vl_pronunciation/pronunciation_service.h"
#include "vl_storage/sqlite_local_storage.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace vl::test {
namespace {

using enum PronunciationAccent;

// The audio of a word is the word and its accent's code; a few words misbehave.
void answerWordRequest(QTcpSocket& socket)
{
    const QString target = QString(socket.readAll()).section(' ', 1, 1);
    const QString word = queryValueOf(target, "audio");
    // The socket stays open without a byte of reply, so the request ends by the client's own
    // timeout.
    if (word == "silent")
        return;
    const QByteArray body = word == "empty" ? "" : (word + queryValueOf(target, "type")).toUtf8();
    // One byte more is promised than is sent, so the reply begins but can't be completed.
    const auto length = body.size() + (word == "stalls" ? 1 : 0);
    socket.write(QString("HTTP/1.1 %1 -\r\nContent-Length: %2\r\n\r\n")
                     .arg(word == "missing" ? 404 : 200)
                     .arg(length)
                     .toUtf8()
                 + body);
}

struct Loudspeaker : AudioClipPlayer {
    explicit Loudspeaker(QStringList& log) : heard(log) {}

    Future<Result<>> play(QString path) override
    {
        heard += contentOf(path);
        return readyFuture<Result<>>(Ok());
    }

    void stop() override {}
    void warmUp() override {}
    void dispose() override {}

    QStringList& heard;
};

struct Pronunciation : testing::Test {
    Pronunciation()
    {
        // With no port given the system picks a free one, so this has to come before serverPort()
        // is read.
        server.listen(QHostAddress::LocalHost);
        qputenv(endpoints::kWordAudio.variable,
                "http://127.0.0.1:" + QByteArray::number(server.serverPort()));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead,
                             [socket] { answerWordRequest(*socket); });
        });
    }

    std::unique_ptr<PronunciationService> start(Duration timeout = kPatience)
    {
        return await(PronunciationService::create(
            std::make_unique<Loudspeaker>(heard), &storage->settings(),
            std::make_unique<OnlinePronunciationSource>(folder.path(), timeout)));
    }

    TempFolder folder;
    QTcpServer server;
    QStringList heard;
    std::unique_ptr<SqliteLocalStorage> storage =
        must(await(SqliteLocalStorage::openAt(folder.path())));
};

TEST_F(Pronunciation, CachesEachWordAndAccentApartAndPlaysThemOffline)
{
    // An empty file in the cache must not count as audio: " Pass" is still fetched and heard as
    // "pass2".
    folder.write("us/pass.mp3", "");
    auto service = start();
    must(await(service->play("passé", Us)));
    must(await(service->play(" Pass", Us)));
    must(await(service->play("pass", Uk)));
    // From here a new request finds no listener, so the last "passé2" has to come from the folder.
    server.close();
    service = start();
    must(await(service->play("passé", Us)));
    EXPECT_EQ(heard.join(' '), "passé2 pass2 pass1 passé2");
    EXPECT_THAT(await(service->play("new", Us)), FailsWith("无法连接发音服务，请检查网络"));
}

TEST_F(Pronunciation, FallsBackAndElseGivesTheFirstFailure)
{
    const auto service = start();
    must(await(service->play("missing", Us, "miss")));
    EXPECT_EQ(heard, QStringList{"miss2"});
    // The word fails with 404 and its fallback with empty audio; the first of the two is reported.
    EXPECT_THAT(await(service->play("missing", Us, "empty")), FailsWith("发音服务返回 HTTP 404"));
    EXPECT_THAT(await(service->play("empty", Us)), FailsWith("发音服务返回了空音频"));
    EXPECT_THAT(await(service->play("你好", Us)), FailsWith("这里没有可发音的词"));
    const auto impatient = start(200ms);
    EXPECT_THAT(await(impatient->play("stalls", Us)), FailsWith("读音获取超时"));
    EXPECT_THAT(await(impatient->play("silent", Us)), FailsWith("读音获取超时"));
}

TEST_F(Pronunciation, OnlyTheNewestRequestIsHeardButEveryDownloadIsKept)
{
    const auto service = start();
    const auto superseded = service->play("run", Us);
    must(await(service->play("walk", Us)));
    EXPECT_TRUE(await(superseded).error().is<CancelledFailure>());
    // Stopping silences the word, yet its file must still arrive in the cache.
    service->play("jump", Us);
    service->stop();
    ASSERT_TRUE(eventually([&] { return QFile::exists(folder.path("us/jump.mp3")); }));
    EXPECT_EQ(heard, QStringList{"walk2"});
}

TEST_F(Pronunciation, RemembersThatAutoPlayIsOff)
{
    // Each start() makes a new service, so the value has to pass from one to the next through what
    // is stored.
    EXPECT_TRUE(start()->autoPlay());
    must(await(start()->setAutoPlay(false)));
    EXPECT_FALSE(start()->autoPlay());
}

}  // namespace
}  // namespace vl::test
