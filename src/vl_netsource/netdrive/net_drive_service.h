#pragma once

#include "vl_netsource/netdrive/net_drive_connector.h"
#include "vl_netsource/stream_proxy.h"

namespace vl {

// Where the keys of the application that signs into a drive come from. We ship none of our own.
enum class NetDriveCredentialOrigin { UserOverride, Missing };

// The net drives that can be signed into, and the proxy through which every remote medium plays.
class NetDriveService {
public:
    static constexpr quint16 kCallbackPort = 29876;

    NetDriveService(const QString& mediaCacheFolder, SqliteSettingsRepository& settings);

    StreamProxy& streamProxy() { return proxy_; }
    const SettingsNetDriveTokenStore& tokenStore() const { return tokenStore_; }

    // Null for a drive without an open interface.
    NetDriveConnector* connectorOf(const QString& providerId) const;

    Task<NetDriveCredentialOrigin> credentialOrigin(QString providerId) const;

    // Starts a login and shows its page in the user's browser.
    Task<Result<NetDriveAuthSession>> startAuth(QString providerId);

    // Waits for the browser to come back from that page.
    Task<Result<NetDriveToken>> finishBrowserAuth(QString providerId, NetDriveAuthSession session);

    Task<Result<std::vector<NetDriveFile>>> listFiles(QString providerId,
                                                      std::optional<QString> folderId);

    // A loopback address, so that neither the player nor a log ever sees the signed one.
    Task<Result<QString>> playableUri(QString providerId, QString fileId);

    // The same for one of our net-drive links. Any other text comes back unchanged.
    Task<Result<QString>> resolve(QString text);

    void dispose() { proxy_.close(); }

private:
    SettingsNetDriveTokenStore tokenStore_;
    StreamProxy proxy_;
    std::vector<std::unique_ptr<NetDriveConnector>> connectors_;
};

}  // namespace vl
