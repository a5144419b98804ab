#pragma once

#include "vl_core/url.h"
#include "vl_netsource/netdrive/net_drive_connector.h"

namespace vl {

// Signs in with a device code. A folder's id is its path, and a file's id its number.
class BaiduNetdiskConnector final : public NetDriveConnector {
public:
    explicit BaiduNetdiskConnector(const SettingsNetDriveTokenStore& store);

    Task<Result<NetDriveAuthSession>> startAuth(QString redirectUri) override;
    Task<Result<std::optional<NetDriveToken>>> pollAuth(NetDriveAuthSession session) override;
    Task<Result<std::vector<NetDriveFile>>> listFiles(std::optional<QString> folderId) override;
    Task<Result<NetDrivePlayAddress>> streamOf(QString fileId) override;

private:
    Task<Result<HttpJsonResponse>> requestRefresh(NetDriveCredential keys,
                                                  QString refreshToken) override;
    Task<Result<HttpJsonResponse>> requestToken(const NetDriveCredential& keys,
                                                const QueryItems& grant);
    Task<Result<Json>> callApi(QString operation, QueryItems query);
};

// The answers of the service: to asking for a device code, and one entry of a folder's list.
NetDriveAuthSession readBaiduDeviceLogin(const Json& answer);
NetDriveFile readBaiduFile(const Json& item);

}  // namespace vl
