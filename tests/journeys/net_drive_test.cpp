/*
 * Signs in to two network drives and plays a film from each, with the test's own site answering
 * for both. One login goes through the browser, whose place `Browser` takes; the other shows a
 * code and asks the site until it is granted. Each test sets up the replies, enters its keys
 * through the share link's sheet, and changes replies midway to grant or end the login. The
 * requests the site received and the stored settings are then examined.
 */
#include "journeys/online_journey.h"
#include "vl_core/url.h"
#include "vl_netsource/netdrive/net_drive_service.h"
#include "vl_storage/sqlite_local_storage.h"

#include <QCryptographicHash>
#include <QDesktopServices>

namespace vl::test {
namespace {

// Takes the place of the user's browser.
class Browser : public QObject {
    Q_OBJECT

public:
    // Qt hands http addresses to `open` for as long as this object lives. The destructor takes the
    // handler away, so that Qt keeps none for a destroyed object.
    Browser() { QDesktopServices::setUrlHandler("http", this, "open"); }
    ~Browser() override { QDesktopServices::unsetUrlHandler("http"); }

    QString awaitPage()
    {
        EXPECT_TRUE(eventually([&] { return !page_.isEmpty(); }));
        // Emptying the page makes the next call wait for a new one. Otherwise the second login
        // would be handed the address of the first.
        return std::exchange(page_, {});
    }

    Q_SLOT void open(const QUrl& url) { page_ = url.toEncoded(); }

private:
    QString page_;
};

class NetDrive : public OnlineJourney {
protected:
    NetDrive()
    {
        // The addresses must be set before `start`, and the constructor runs ahead of the test's
        // body.
        for (const Endpoint& drive :
             {endpoints::kAliyunDrive, endpoints::kBaiduLogin, endpoints::kBaiduNetdisk})
            qputenv(drive.variable, site.url().toUtf8());
        makeVideo(folder, "signed", {.outputOptions = {"-f", "mp4"}});
    }

    // Called again for a path, it changes the reply while the application runs, as when a login is
    // granted or expires.
    void answer(const QString& path, const Json& body, int status = 200)
    {
        site.answer(path, toJsonBytes(body), status);
    }

    void enterKeys(const QString& shareLink, const QMap<QString, QString>& keys)
    {
        paste(shareLink);
        ASSERT_TRUE(appears("自建应用凭证…"));
        screenshot("sheet-share-link");
        click("自建应用凭证…");
        click("自建应用凭证（开发者）");
        for (const auto& [label, value] : keys.asKeyValueRange()) {
            for (auto* field : window().findChildren<QLineEdit*>()) {
                if (field->accessibleName() == label)
                    field->setText(value);
            }
        }
        click("保存并覆盖内置凭证");
    }

    QString stored(const QString& key)
    {
        return await(services().storage->settings().readOrNull(key)).value_or(QString());
    }

    Browser browser;
};

TEST_F(NetDrive, AliyunSignsInThroughTheBrowserPlaysAndTellsOfAnExpiredLogin)
{
    answer("/oauth/access_token", {{"access_token", "first"}, {"refresh_token", "again"}});
    answer("/adrive/v1.0/user/getDriveInfo", {{"default_drive_id", "7"}});
    // The list comes in two pages. The first request has no marker and gets notes.txt with "m" as
    // the next marker; Film.MKV shows only if that marker is sent back.
    site.route("/adrive/v1.0/openFile/list", [](HttpExchange* exchange) -> Task<> {
        const bool second = exchange->request().body.contains("marker");
        co_return exchange->respond(
            200, second ? R"({"items":[{"file_id":"f","name":"Film.MKV","size":1048576}]})"
                        : R"({"items":[{"file_id":"t","name":"notes.txt"}],"next_marker":"m"})");
    });
    answer("/adrive/v1.0/openFile/getDownloadUrl", {{"url", site.url("/signed?key=secret")}});
    start();
    enterKeys("https://www.alipan.com/s/abc", {{"应用 ID（AppId）", "app"}});

    // Plays the browser's part at the end of a login: it calls the address named in the page's
    // redirect_uri, with the given outcome. The state must be the one from the same page.
    const auto comeBack = [&](const QString& page, const QString& query) {
        ASSERT_TRUE(appears("已在浏览器打开授权页，登录后会自动回到这里。"));
        await(services().webClient.fetch(queryValueOf(page, "redirect_uri") + '?' + query));
    };
    click("开始登录");
    const QString denied = browser.awaitPage();
    comeBack(denied, "error=access_denied&state=" + queryValueOf(denied, "state"));
    ASSERT_TRUE(appears("对方没有返回授权码"));
    click("开始登录");
    const QString page = browser.awaitPage();
    // Another page's callback is not this login's, which goes on waiting for its own.
    const QString forged = queryValueOf(page, "redirect_uri") + "?code=c&state=forged";
    EXPECT_EQ(must(await(services().webClient.fetch(forged))).status, 400);
    comeBack(page, "code=c&state=" + queryValueOf(page, "state"));
    click("notes.txt");
    EXPECT_TRUE(appears("这个文件不是视频格式"));
    screenshot("sheet-files");
    // The verifier sent for the token must hash to the challenge shown to the browser (PKCE with
    // SHA-256). The first token request has to match the second login's page, so neither the
    // denial nor the forged callback may have asked for a token.
    const Json exchange = parseJson(site.requestsFor("/oauth/access_token").at(0).body);
    EXPECT_EQ(QCryptographicHash::hash(jsonText(exchange, "code_verifier")->toLatin1(),
                                       QCryptographicHash::Sha256),
              QByteArray::fromBase64(queryValueOf(page, "code_challenge").toLatin1(),
                                     QByteArray::Base64UrlEncoding));

    await(services().setAutoCache(false));
    click("Film.MKV");
    ASSERT_TRUE(plays());
    const QString id = session().media().ref.id;
    goHome();

    // With the cached copy gone, opening the film again needs a new download address, which is
    // refused from here on.
    ASSERT_TRUE(
        eventually([&] { return await(services().mediaLibrary->cache().removeCached(id)); }));
    answer("/adrive/v1.0/openFile/getDownloadUrl", {{"message", "expired"}}, 401);
    // Refreshing fails as well; were it to succeed, the login could be renewed and would not count
    // as expired.
    answer("/oauth/access_token", {{"message", "expired"}}, 400);
    click("Film.MKV");
    EXPECT_TRUE(appears("阿里云盘的登录已过期，请重新登录"));
}

TEST_F(NetDrive, BaiduSignsInWithADeviceCodeAndKeepsItsSecretsProtected)
{
    answer("/oauth/2.0/device/code",
           {{"device_code", "d"}, {"user_code", "WXYZ1234"}, {"interval", 1}});
    // A pending answer has status 400 yet must not end the login. The test waits for one such
    // request before it grants the token, so the asking is known to go on.
    answer("/oauth/2.0/token", {{"error", "authorization_pending"}}, 400);
    site.route("/rest/2.0/xpan/file", [](HttpExchange* exchange) -> Task<> {
        // Only the root lists the folder; any other directory lists the film. Going down, up and
        // down again thus shows that each step sends the right path.
        const bool root = queryValueOf(exchange->request().target, "dir") == "/";
        co_return exchange->respond(
            200,
            root ? R"({"errno":0,"list":[{"isdir":1,"path":"/Films","server_filename":"Films"}]})"
                 : R"({"errno":0,"list":[{"fs_id":5,"server_filename":"film.mp4"}]})");
    });
    answer("/rest/2.0/xpan/multimedia",
           {{"errno", 0}, {"list", Json::array({{{"dlink", site.url("/signed")}}})}});
    start();
    enterKeys("https://pan.baidu.com/s/1abc", {{"AppKey", "key"}, {"SecretKey", "hush-hush"}});
    click("开始登录");
    ASSERT_TRUE(appears("WXYZ1234"));
    ASSERT_TRUE(eventually([&] { return !site.requestsFor("/oauth/2.0/token").empty(); }));
    screenshot("sheet-device-code");
    answer("/oauth/2.0/token", {{"access_token", "open-sesame"}});

    click("Films");
    click("返回上一级");
    click("Films");
    click("film.mp4");
    ASSERT_TRUE(plays());
    // The download must name itself with this user agent, which is read from the latest request
    // for the file.
    EXPECT_EQ(headerValue(site.requestsFor("/signed").back().headers, "user-agent"),
              "pan.baidu.com");
    // Both entries must exist, yet neither may hold the secret key or the access token in plain
    // text.
    for (const char* key : {"netdrive.credential.v1.baidu", "netdrive.token.v1.baidu"}) {
        EXPECT_FALSE(stored(key).isEmpty());
        EXPECT_FALSE(stored(key).contains(QRegularExpression("hush-hush|open-sesame")));
    }
}

}  // namespace
}  // namespace vl::test

#include "net_drive_test.moc"
