/*
 * Checks how the update manifest is read and how versions are compared. A valid manifest is built
 * as JSON and damaged at one place at a time; the parser must refuse each with the message for
 * that fault. Versions are compared as numbers, part by part, against the version of the running
 * program.
 */
#include "vl_core/app_update.h"

#include "support/test.h"
#include "vl_core/json.h"

namespace vl::test {
namespace {

// The digest is in upper case on purpose, so that reading it shows the conversion. The fault table
// relies on everything here being valid, so that the one replaced value decides the message.
Json validManifest()
{
    const Json artifact{
        {"url", "https://a.test/v"}, {"sha256", std::string(64, 'A')}, {"bytes", 9}};
    const Json release{{"version", "v1.34"},
                       {"artifact", artifact},
                       {"requiresFullInstall", true},
                       {"fullInstallUrl", "https://a.test"}};
    return {{"schema", 1}, {"releases", {{"x", release}}}};
}

TEST(UpdateManifest, IsReadWithItsDigestInLowerCase)
{
    const auto release = must(parseUpdateManifest(toJsonBytes(validManifest()))).releases.at("x");
    EXPECT_EQ(release.artifact.sha256, QString(64, 'a'));
    EXPECT_EQ(release.fullInstallUrl, "https://a.test");
}

TEST(UpdateManifest, NamesItsFirstFault)
{
    // Each row gives a JSON pointer, the value put there and the expected message. The empty
    // pointer replaces the whole document, and /releases/y adds a second platform: its bad entry
    // spoils the manifest although x is valid. Near misses matter too: 1.0 is not the integer 1, a
    // capital V is refused, and so is a digest of 64 good digits with a line break after it.
    const std::tuple<const char*, Json, const char*> faults[] = {
        {"", nullptr, "更新清单不是 JSON 对象"},
        {"/schema", 1.0, "更新清单版本不受支持"},
        {"/releases", Json::array(), "更新清单缺少 releases"},
        {"/releases", Json::object(), "更新清单里没有任何平台的发布信息"},
        {"/releases/y", 3, "平台发布信息格式不对"},
        {"/releases/x/version", "V1.2", "发布信息里的版本号不合法"},
        {"/releases/x/artifact", "", "发布信息缺少下载包"},
        {"/releases/x/artifact/url", "http://a.test", "下载链接必须是 HTTPS"},
        {"/releases/x/artifact/sha256", std::string(64, 'a') + '\n', "下载包缺少 sha256 摘要"},
        {"/releases/x/artifact/bytes", 0, "下载包大小不合法"},
        {"/releases/x/fullInstallUrl", "file:///bin/sh", "需要完整安装包的发布没给出下载页"},
    };
    for (const auto& [where, value, message] : faults) {
        // A fresh copy for each row, so faults do not add up.
        Json manifest = validManifest();
        manifest[Json::json_pointer(where)] = value;
        EXPECT_THAT(parseUpdateManifest(toJsonBytes(manifest)), FailsWith(message)) << where;
    }
    // Text that is not JSON at all keeps the parser's own message as the cause, beside the one
    // shown to the user.
    const auto truncated = parseUpdateManifest("{\"schema\"");
    EXPECT_THAT(truncated, FailsWith("更新清单解析失败"));
    EXPECT_THAT(truncated.error().cause.toStdString(), testing::HasSubstr("parse error"));
}

TEST(AppVersion, ComparesByNumbers)
{
    // The answer is the sign of the argument against kAppVersion: 1 for newer, -1 for older. These
    // lines hold while kAppVersion lies between 1.33 and 1.33.100.
    EXPECT_EQ(must(compareAppVersions("v1.33.100")), 1);
    // A leading zero in a part and a missing last part change nothing, as both count as numbers.
    EXPECT_EQ(must(compareAppVersions(QString("0") + kAppVersion + ".0")), 0);
    EXPECT_EQ(must(compareAppVersions("1.33")), -1);
    // Refused are an empty text, an empty part, a fifth part, a suffix, and a number too large to
    // hold.
    for (const char* version : {"", "1..2", "1.2.3.4.5", "1.2-beta", "99999999999999999999"})
        EXPECT_FALSE(compareAppVersions(version)) << version;
}

}  // namespace
}  // namespace vl::test
