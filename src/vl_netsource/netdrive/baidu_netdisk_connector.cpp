#include "vl_netsource/netdrive/baidu_netdisk_connector.h"

#include "vl_core/endpoints.h"
#include "vl_core/url.h"

namespace vl {
namespace {

constexpr const char* kUserAgent = "pan.baidu.com";  // it serves large files to no other
constexpr int kPageSize = 1000;
constexpr int kTokenInvalid = -6;
constexpr int kTokenExpired = 111;

bool isComplete(const NetDriveCredential& keys)
{
    return keys.contains("appKey") && keys.contains("secretKey");
}

}  // namespace

NetDriveAuthSession readBaiduDeviceLogin(const Json& answer)
{
    const double interval = jsonNumber(answer, "interval").value_or(0);
    NetDriveAuthSession session{
        .mode = NetDriveAuthMode::DeviceCode,
        .browserUri = jsonText(answer, "verification_url")
                          .value_or(jsonText(answer, "verification_uri")
                                        .value_or(endpoints::kBaiduLogin.address() + "/device")),
        .userCode = jsonText(answer, "user_code").value_or(QString()),
        .deviceCode = jsonText(answer, "device_code").value_or(QString()),
        .pollInterval = interval < 1 ? 5s : fromSeconds(interval)};
    if (const auto lifetime = jsonNumber(answer, "expires_in"))
        session.expiresAt = currentTime() + fromSeconds(*lifetime);
    return session;
}

NetDriveFile readBaiduFile(const Json& item)
{
    const bool isFolder = jsonInteger(item, "isdir") == 1;
    return {.id = isFolder ? jsonText(item, "path").value_or(QString())
                           : QString::number(jsonInteger(item, "fs_id").value_or(0)),
            .name = jsonText(item, "server_filename").value_or(QString()),
            .size = jsonInteger(item, "size"),
            .isFolder = isFolder};
}

BaiduNetdiskConnector::BaiduNetdiskConnector(const SettingsNetDriveTokenStore& store)
    : NetDriveConnector("baidu", store, kUserAgent)
{}

Task<Result<NetDriveAuthSession>> BaiduNetdiskConnector::startAuth(QString)
{
    const NetDriveCredential keys = co_await credential();
    if (!isComplete(keys))
        co_return Err(PermissionFailure("缺少百度网盘的 AppKey 和 SecretKey。请先在 "
                                        + *provider().developerConsole + " 创建应用"));
    const QString query = encodeQuery({{"response_type", "device_code"},
                                       {"client_id", keys["appKey"]},
                                       {"scope", "basic,netdisk"}});
    const auto answer =
        co_await http_.fetch(endpoints::kBaiduLogin.address() + "/oauth/2.0/device/code?" + query);
    if (!answer)
        co_return Err(answer.error());
    const NetDriveAuthSession session = readBaiduDeviceLogin(answer->json());
    if (session.deviceCode.isEmpty())
        co_return Err(NetworkFailure("获取设备码失败：" + describeRefusal(*answer)));
    co_return session;
}

Task<Result<std::optional<NetDriveToken>>>
BaiduNetdiskConnector::pollAuth(NetDriveAuthSession session)
{
    const auto expired = Err(PermissionFailure("这串码已经过期，请重新获取"));
    if (session.expiresAt && *session.expiresAt <= currentTime())
        co_return expired;
    const NetDriveCredential keys = co_await credential();
    if (!isComplete(keys) || session.deviceCode.isEmpty())
        co_return Err(PermissionFailure("授权信息不完整，请重新开始登录"));
    const auto answer =
        co_await requestToken(keys, {{"grant_type", "device_token"}, {"code", session.deviceCode}});
    if (!answer)
        co_return Err(answer.error());

    const Json json = answer->json();
    const auto error = jsonText(json, "error");
    if (error == "authorization_pending" || error == "slow_down")
        co_return std::nullopt;
    if (error == "expired_token")
        co_return expired;
    if (error)
        co_return Err(PermissionFailure(
            jsonText(json, "error_description").value_or("登录未完成（" + *error + "）")));
    co_return co_await acceptToken(*answer);
}

Task<Result<HttpJsonResponse>> BaiduNetdiskConnector::requestRefresh(NetDriveCredential keys,
                                                                     QString refreshToken)
{
    return requestToken(keys, {{"grant_type", "refresh_token"}, {"refresh_token", refreshToken}});
}

Task<Result<HttpJsonResponse>> BaiduNetdiskConnector::requestToken(const NetDriveCredential& keys,
                                                                   const QueryItems& grant)
{
    const QueryItems client{{"client_id", keys["appKey"]}, {"client_secret", keys["secretKey"]}};
    return http_.fetch(endpoints::kBaiduLogin.address() + "/oauth/2.0/token?"
                       + encodeQuery(grant + client));
}

Task<Result<std::vector<NetDriveFile>>>
BaiduNetdiskConnector::listFiles(std::optional<QString> folderId)
{
    std::vector<NetDriveFile> files;
    for (int page = 0; page < kMostPages && std::ssize(files) == page * kPageSize; ++page) {
        const QueryItems query{{"method", "list"},
                               {"dir", folderId.value_or("/")},
                               {"order", "name"},
                               {"start", QString::number(files.size())},
                               {"limit", QString::number(kPageSize)}};
        const auto answer = co_await callApi("file", query);
        if (!answer)
            co_return Err(answer.error());
        std::ranges::transform(jsonArray(*answer, "list"), std::back_inserter(files),
                               readBaiduFile);
    }
    co_return files;
}

Task<Result<NetDrivePlayAddress>> BaiduNetdiskConnector::streamOf(QString fileId)
{
    const QString ids = QString("[%1]").arg(fileId.toLongLong());
    const auto answer =
        co_await callApi("multimedia", {{"method", "filemetas"}, {"fsids", ids}, {"dlink", "1"}});
    if (!answer)
        co_return Err(answer.error());
    const Json& files = jsonArray(*answer, "list");
    const QString link =
        files.empty() ? QString() : jsonText(files.front(), "dlink").value_or(QString());
    const auto token = co_await currentToken();
    // The address carries our token, which no service of this machine is meant to see.
    if (!isHttpUrl(link) || !mayLeadTo(endpoints::kBaiduNetdisk.address(), link) || !token)
        co_return Err(NetworkFailure("百度网盘没有给出这个文件的播放地址"));
    co_return NetDrivePlayAddress{link + (link.contains('?') ? '&' : '?')
                                      + encodeQuery({{"access_token", token->accessToken}}),
                                  {{"User-Agent", kUserAgent}}};
}

Task<Result<Json>> BaiduNetdiskConnector::callApi(QString operation, QueryItems query)
{
    return authorized([=, this](QString accessToken) -> Task<Result<Json>> {
        const auto answer = co_await http_.fetch(
            endpoints::kBaiduNetdisk.address() + "/rest/2.0/xpan/" + operation + '?'
            + encodeQuery(query + QueryItems{{"access_token", accessToken}}));
        if (!answer)
            co_return Err(answer.error());
        const Json json = answer->json();
        const auto code = jsonInteger(json, "errno");
        if (code == kTokenInvalid || code == kTokenExpired)
            co_return Err(PermissionFailure("百度网盘拒绝了访问，请重新登录"));
        if (code != 0)
            co_return Err(NetworkFailure(
                "百度网盘返回错误："
                + (code ? QString("errno %1").arg(*code) : describeRefusal(*answer))));
        co_return json;
    });
}

}  // namespace vl
