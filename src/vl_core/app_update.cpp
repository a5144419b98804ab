/*
 * Turns the update manifest from JSON into checked structures and compares version numbers with
 * the running build. parseUpdateManifest checks the envelope, then passes each platform's entry to
 * readRelease, which has readArtifact check the download. Each step returns the first failure it
 * meets, so a caller gets either a whole manifest or an error.
 */
#include "vl_core/app_update.h"

#include "vl_core/json.h"
#include "vl_core/unicode.h"

#include <QRegularExpression>

#include <array>

namespace vl {
namespace {

constexpr std::int64_t kSchema = 1;

using Version = std::array<std::int64_t, 4>;

std::optional<Version> parseVersion(const QString& text)
{
    static const QRegularExpression shape(R"(\Av?(\d+(?:\.\d+){0,3})\z)");
    Version version{};
    auto number = version.begin();
    // Text of the wrong shape captures nothing, and splitting that gives one empty part, which
    // fails as a number below. The pattern allows four parts at most, so `number` stays within the
    // array.
    for (const QString& part : shape.match(trimWhiteSpace(text)).captured(1).split('.')) {
        bool valid = false;
        *number++ = part.toLongLong(&valid);
        // Also refuses digits that overflow 64 bits.
        if (!valid)
            return std::nullopt;
    }
    return version;
}

std::optional<QString> httpsAddress(const Json& object, std::string_view key)
{
    const auto address = jsonText(object, key);
    return address && address->startsWith("https://") ? address : std::nullopt;
}

Result<UpdateArtifact> readArtifact(const Json& json)
{
    static const QRegularExpression digestShape(R"(\A[0-9a-fA-F]{64}\z)");
    if (!json.is_object())
        return Err(UpdateFailure("发布信息缺少下载包"));
    const auto url = httpsAddress(json, "url");
    if (!url)
        return Err(UpdateFailure("下载链接必须是 HTTPS"));
    const QString digest = jsonText(json, "sha256").value_or("");
    if (!digest.contains(digestShape))
        return Err(UpdateFailure("下载包缺少 sha256 摘要"));
    // A missing size becomes 0 and fails the same test as a zero or negative one.
    const std::int64_t bytes = jsonInteger(json, "bytes").value_or(0);
    if (bytes <= 0)
        return Err(UpdateFailure("下载包大小不合法"));
    return UpdateArtifact{*url, digest.toLower(), bytes};
}

Result<UpdateRelease> readRelease(const Json& json)
{
    if (!json.is_object())
        return Err(UpdateFailure("平台发布信息格式不对"));
    const QString version = jsonText(json, "version").value_or("");
    // Only checked here: the release keeps the text as written, with its "v" if it has one.
    if (!parseVersion(version))
        return Err(UpdateFailure("发布信息里的版本号不合法"));
    const auto artifact = readArtifact(jsonAt(json, "artifact"));
    if (!artifact)
        return Err(artifact.error());
    UpdateRelease release{
        .version = version,
        .notes = jsonText(json, "notes").value_or(""),
        .artifact = *artifact,
        .requiresFullInstall = jsonFlag(json, "requiresFullInstall").value_or(false),
        .fullInstallUrl = httpsAddress(json, "fullInstallUrl"),
    };
    // An address that is missing or not https was left absent above. That is a fault only when the
    // full install is required; otherwise the release passes without it.
    if (release.requiresFullInstall && !release.fullInstallUrl)
        return Err(UpdateFailure("需要完整安装包的发布没给出下载页"));
    return release;
}

}  // namespace

Result<UpdateManifest> parseUpdateManifest(QByteArrayView json)
{
    const Json root = parseJson(json);
    // A null root can mean broken text or a literal `null`. The literal is valid JSON, so it goes
    // on to the next check and is reported as not being an object.
    if (root.is_null() && json.trimmed().toByteArray() != "null")
        return Err(UpdateFailure("更新清单解析失败", jsonFault(json)));
    if (!root.is_object())
        return Err(UpdateFailure("更新清单不是 JSON 对象"));
    // An absent schema compares unequal too, so it is refused like a different number.
    if (jsonInteger(root, "schema") != kSchema)
        return Err(UpdateFailure("更新清单版本不受支持"));
    const Json& releases = jsonAt(root, "releases");
    if (!releases.is_object())
        return Err(UpdateFailure("更新清单缺少 releases"));
    if (releases.empty())
        return Err(UpdateFailure("更新清单里没有任何平台的发布信息"));

    UpdateManifest manifest;
    for (const auto& [platform, value] : releases.items()) {
        const auto release = readRelease(value);
        if (!release)
            return Err(release.error());
        manifest.releases[QString::fromStdString(platform)] = *release;
    }
    return manifest;
}

Result<int> compareAppVersions(const QString& version)
{
    const auto given = parseVersion(version);
    if (!given)
        return Err(UpdateFailure("不是合法的版本号：" + version + " / " + kAppVersion));
    const auto running = parseVersion(kAppVersion);
    if (given == running)
        return 0;
    // Arrays compare part by part as numbers, so 1.10 is newer than 1.9, which a text comparison
    // would get wrong.
    return given > running ? 1 : -1;
}

}  // namespace vl
