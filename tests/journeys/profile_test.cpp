/*
 * Checks the profile page's word counts and language settings, and follows an update from the
 * manifest to the installer's run. For the updates a TLS server serves the test's folder, and
 * publish() replaces the manifest and the installer there, which decides what the next check
 * finds. The installer is a shell script that writes its arguments to the file "ran", which shows
 * whether it was run and with what.
 */
#include "journeys/journey.h"
#include "support/nginx.h"
#include "vl_core/app_update.h"
#include "vl_core/endpoints.h"
#include "vl_core/json.h"
#include "vl_platform/app_installer.h"
#include "vl_vocab/vocabulary_service.h"

#include <QCryptographicHash>

namespace vl::test {
namespace {

using Profile = Journey;

TEST_F(Profile, CountsTheBookAndKeepsTheLanguages)
{
    qunsetenv(endpoints::kUpdateManifest.variable);
    start();
    for (const char* lemma : {"one", "two"})
        services().vocabulary->collect(lemma, "en", {});
    // Three words collected and one of them mastered give the 3 and the 1 looked for below.
    services().vocabulary->markMastery(
        must(await(services().vocabulary->collect("three", "en", {}))).id, MasteryLevel::Mastered);
    click("我的");
    EXPECT_TRUE(appears("3") && appears("1"));
    click("检查更新");
    EXPECT_TRUE(appears(QString("当前版本 %1 · 没有设置更新源").arg(kAppVersion)));
    screenshot("profile");

    click("语言设置");
    click("目标学习语言");
    click("日语");
    click("用户语言");
    click("法语");
    screenshot("profile-languages");
    click("完成");
    EXPECT_TRUE(appears("学习 日语 · 用户 法语"));
    click("语言设置");
    // Only the user language follows the system: it goes from 法语 to 英语, while 日语 stays. The
    // restart then shows that both were stored.
    click("跟随系统");
    ASSERT_TRUE(appears("学习 日语 · 用户 英语"));
    restart();
    click("我的");
    EXPECT_TRUE(appears("学习 日语 · 用户 英语"));
}

class Update : public Journey {
protected:
    // Members are initialised before this body runs, so the server already has its address, and
    // the variable is set before a test starts the application.
    Update() { qputenv(endpoints::kUpdateManifest.variable, server.url("/update.json").toUtf8()); }

    // The digest and size are taken from the installer member, not from the served bytes. Passing
    // other bytes thus publishes a release whose download does not match its manifest.
    void publish(const QString& version, const QByteArray& served,
                 const QString& platform = "linux-x64")
    {
        folder.write("installer", served);
        const QString digest =
            QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex();
        const Json artifact{
            {"url", server.url("/installer")}, {"sha256", digest}, {"bytes", installer.size()}};
        const Json release{{"version", version}, {"artifact", artifact}};
        folder.write(
            "update.json",
            toJsonBytes({{"schema", 1}, {"releases", {{platform.toStdString(), release}}}}));
    }

    QString target() const
    {
        return AppInstaller::pathFor(services().paths.updatesDirectory(), "9.0");
    }

    Nginx server{folder.path(), {.tls = true}};
    QByteArray installer = "#!/bin/sh\necho \"$@\" > " + folder.path("ran").toUtf8() + '\n';
};

TEST_F(Update, AManualCheckSaysWhyNothingIsOffered)
{
    start();
    const auto says = [](const QString& message) {
        return eventually([&] {
            click("检查更新");  // dropped while the silent check runs
            return eventually([&] { return findWidget(message); }, 1s);
        });
    };
    // Nothing has been published yet, so the manifest itself is what gives the 404.
    EXPECT_TRUE(says("检查更新失败：对方返回 HTTP 404"));
    publish("9.0", installer, "other-x64");
    EXPECT_TRUE(says("清单里没有本平台的版本"));
    publish(kAppVersion, installer);
    EXPECT_TRUE(says("已是最新版本"));
}

TEST_F(Update, AWrongDigestIsRefusedAndTheRetryResumesAndInstalls)
{
    // The final newline becomes '#', so the size still fits and only the digest can tell.
    publish("9.0", installer.chopped(1) + '#');  // tampered, of the size that the manifest says
    start();
    click("更新");
    ASSERT_TRUE(appears("安装包校验不通过，已删除损坏文件，请重试"));
    EXPECT_TRUE(QDir(services().paths.updatesDirectory()).isEmpty());

    publish("9.0", installer);
    // With the first 12 bytes already in the part file, the retry must ask for the rest from byte
    // 12 and get a 206. QFile::copy does not overwrite, so no part file may be left from the first
    // try.
    QFile::copy(folder.write("head", installer.left(12)), target() + ".part");
    click("重试");
    ASSERT_TRUE(
        eventually([&] { return server.accessLog().contains("GET /installer 206 bytes=12-"); }));
    ASSERT_TRUE(eventually([] { return waitForWidget("重启完成更新")->width() == 104; }));
    screenshot("update-ready");
    // Downloading alone must not run the installer.
    EXPECT_FALSE(QFile::exists(folder.path("ran")));

    // Kept now, because target() needs the running application's services.
    const QString downloaded = target();
    click("重启完成更新");
    awaitEnd();
    // The shell creates the file empty before echo writes to it, so the wait is for content.
    ASSERT_TRUE(eventually([&] { return QFileInfo(folder.path("ran")).size() > 0; }));
    EXPECT_EQ(contentOf(folder.path("ran")), "/S\n");
    start();
    // The next start clears away the installer that was used.
    EXPECT_TRUE(eventually([&] { return !QFile::exists(downloaded); }));
}

}  // namespace

}  // namespace vl::test
