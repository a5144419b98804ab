#include "vl_netsource/netdrive/aliyun_drive_connector.h"

#include "vl_core/endpoints.h"
#include "vl_core/url.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace vl {
namespace {

constexpr const char* kTokenPath = "/oauth/access_token";

QString base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString randomSecret()
{
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->generate(words.begin(), words.end());
    return base64Url(QByteArray(reinterpret_cast<const char*>(words.data()), sizeof words));
}

}  // namespace

std::vector<NetDriveFile> readAliyunDrives(const Json& info)
{
    std::vector<NetDriveFile> drives;
    for (const auto& [key, name] :
         {std::pair{"resource_drive_id", "资源库"}, {"default_drive_id", "备份盘"}}) {
        const auto id = jsonText(info, key);
        if (id && (drives.empty() || drives.front().id != *id + ":root"))
            drives.push_back({.id = *id + ":root", .name = name, .isFolder = true});
    }
    return drives;
}

NetDriveFile readAliyunFile(const Json& item, const QString& drive)
{
    return {.id = drive + ':' + jsonText(item, "file_id").value_or(QString()),
            .name = jsonText(item, "name").value_or(QString()),
            .size = jsonInteger(item, "size"),
            .isFolder = jsonText(item, "type") == "folder"};
}

AliyunDriveConnector::AliyunDriveConnector(const SettingsNetDriveTokenStore& store)
    : NetDriveConnector("aliyun", store, "VantrelPlayer")
{}

Task<Result<NetDriveAuthSession>> AliyunDriveConnector::startAuth(QString redirectUri)
{
    const QString appId = (co_await credential()).value("appId");
    if (appId.isEmpty())
        co_return Err(PermissionFailure("缺少阿里云盘应用 ID。请先在 "
                                        + *provider().developerConsole + " 创建应用"));

    NetDriveAuthSession session{.state = randomSecret(), .codeVerifier = randomSecret()};
    const QString challenge = base64Url(
        QCryptographicHash::hash(session.codeVerifier.toLatin1(), QCryptographicHash::Sha256));
    session.browserUri = endpoints::kAliyunDrive.address() + "/oauth/authorize?"
                         + encodeQuery({{"client_id", appId},
                                        {"redirect_uri", redirectUri},
                                        {"scope", "user:base,file:all:read"},
                                        {"response_type", "code"},
                                        {"state", session.state},
                                        {"code_challenge", challenge},
                                        {"code_challenge_method", "S256"}});
    co_return session;
}

Task<Result<NetDriveToken>> AliyunDriveConnector::exchangeCode(NetDriveAuthSession session,
                                                               QString code)
{
    const QString appId = (co_await credential()).value("appId");
    if (appId.isEmpty())
        co_return Err(PermissionFailure("缺少阿里云盘应用 ID，无法完成登录"));
    const Json request = {{"client_id", appId},
                          {"grant_type", "authorization_code"},
                          {"code", code},
                          {"code_verifier", session.codeVerifier}};
    const auto answer = co_await post(kTokenPath, request);
    if (!answer)
        co_return Err(answer.error());
    co_return co_await acceptToken(*answer);
}

Task<Result<HttpJsonResponse>> AliyunDriveConnector::requestRefresh(NetDriveCredential keys,
                                                                    QString refreshToken)
{
    return post(kTokenPath, {{"client_id", keys.value("appId")},
                             {"grant_type", "refresh_token"},
                             {"refresh_token", refreshToken}});
}

Task<Result<std::vector<NetDriveFile>>>
AliyunDriveConnector::listFiles(std::optional<QString> folderId)
{
    if (folderId)
        co_return co_await listFolder(*folderId);
    const auto drives = co_await listDrives();
    co_return drives && drives->size() == 1 ? co_await listFolder(drives->front().id) : drives;
}

Task<Result<std::vector<NetDriveFile>>> AliyunDriveConnector::listDrives()
{
    const auto info = co_await callApi("user/getDriveInfo", Json::object());
    if (!info)
        co_return Err(info.error());
    co_return readAliyunDrives(*info);
}

Task<Result<std::vector<NetDriveFile>>> AliyunDriveConnector::listFolder(QString folderId)
{
    const QString drive = folderId.section(':', 0, 0);
    Json request = {{"drive_id", drive},
                    {"parent_file_id", folderId.section(':', 1)},
                    {"limit", 100},
                    {"order_by", "name"},
                    {"order_direction", "ASC"}};
    std::vector<NetDriveFile> files;
    for (int page = 0; page < kMostPages; ++page) {
        const auto answer = co_await callApi("openFile/list", request);
        if (!answer)
            co_return Err(answer.error());
        for (const Json& item : jsonArray(*answer, "items"))
            files.push_back(readAliyunFile(item, drive));
        const QString marker = jsonText(*answer, "next_marker").value_or(QString());
        if (marker.isEmpty())
            break;
        request["marker"] = marker;
    }
    co_return files;
}

Task<Result<NetDrivePlayAddress>> AliyunDriveConnector::streamOf(QString fileId)
{
    const Json request = {{"drive_id", fileId.section(':', 0, 0)},
                          {"file_id", fileId.section(':', 1)},
                          {"expire_sec", 14400}};
    const auto answer = co_await callApi("openFile/getDownloadUrl", request);
    if (!answer)
        co_return Err(answer.error());
    const QString uri = jsonText(*answer, "url").value_or(QString());
    if (!isHttpUrl(uri) || !mayLeadTo(endpoints::kAliyunDrive.address(), uri))
        co_return Err(NetworkFailure("阿里云盘没有给出这个文件的播放地址"));
    co_return NetDrivePlayAddress{.uri = uri};
}

Task<Result<HttpJsonResponse>> AliyunDriveConnector::post(QString path, Json body,
                                                          HttpHeaders headers)
{
    return http_.fetch(
        endpoints::kAliyunDrive.address() + path,
        {.method = "POST", .headers = std::move(headers), .body = toJsonBytes(body)});
}

Task<Result<Json>> AliyunDriveConnector::callApi(QString operation, Json body)
{
    return authorized([=, this](QString accessToken) -> Task<Result<Json>> {
        const auto answer = co_await post("/adrive/v1.0/" + operation, body,
                                          {{"Authorization", "Bearer " + accessToken}});
        if (!answer)
            co_return Err(answer.error());
        if (answer->status == 401)
            co_return Err(PermissionFailure("阿里云盘拒绝了访问：" + describeRefusal(*answer)));
        if (!answer->isSuccess())
            co_return Err(NetworkFailure("阿里云盘返回错误：" + describeRefusal(*answer)));
        co_return answer->json();
    });
}

}  // namespace vl
