#pragma once

#include "vl_netsource/netdrive/net_drive_connector.h"

namespace vl {

// Signs in through the browser with PKCE, so it needs no secret. Its file ids are
// "<drive id>:<file id>", for an account has a drive for backups and one for saved shares.
class AliyunDriveConnector final : public NetDriveConnector {
public:
    explicit AliyunDriveConnector(const SettingsNetDriveTokenStore& store);

    Task<Result<NetDriveAuthSession>> startAuth(QString redirectUri) override;
    Task<Result<NetDriveToken>> exchangeCode(NetDriveAuthSession session, QString code) override;
    Task<Result<std::vector<NetDriveFile>>> listFiles(std::optional<QString> folderId) override;
    Task<Result<NetDrivePlayAddress>> streamOf(QString fileId) override;

private:
    Task<Result<HttpJsonResponse>> requestRefresh(NetDriveCredential keys,
                                                  QString refreshToken) override;
    Task<Result<HttpJsonResponse>> post(QString path, Json body, HttpHeaders headers = {});
    Task<Result<Json>> callApi(QString operation, Json body);
    Task<Result<std::vector<NetDriveFile>>> listDrives();
    Task<Result<std::vector<NetDriveFile>>> listFolder(QString folderId);
};

// The answers of the service: the user's drives, and one entry of a folder of `drive`.
std::vector<NetDriveFile> readAliyunDrives(const Json& info);
NetDriveFile readAliyunFile(const Json& item, const QString& drive);

}  // namespace vl
