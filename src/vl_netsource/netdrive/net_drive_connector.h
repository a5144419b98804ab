#pragma once

#include "vl_async/scope.h"
#include "vl_http/http_client.h"
#include "vl_netsource/netdrive/net_drive_provider.h"
#include "vl_netsource/netdrive/net_drive_token_store.h"

namespace vl {

enum class NetDriveAuthMode { BrowserRedirect, DeviceCode };

// A login under way.
struct NetDriveAuthSession {
    NetDriveAuthMode mode = NetDriveAuthMode::BrowserRedirect;
    QString browserUri;  // where the user signs in, or enters the user code
    QString state;       // what the browser must bring back
    QString codeVerifier;
    QString userCode;
    QString deviceCode;
    Duration pollInterval = 5s;
    std::optional<Timestamp> expiresAt;
};

// Where a file can be read for the next hours.
struct NetDrivePlayAddress {
    QString uri;
    HttpHeaders headers;
};

// A token from a service's answer; its access token is empty when the answer holds none.
NetDriveToken readNetDriveToken(const Json& answer, const QString& formerRefreshToken);

// The open interface of one net drive. It keeps no login and no credential in memory, so what is
// stored counts at once. A login that has run out is prolonged or, failing that, forgotten.
class NetDriveConnector {
public:
    virtual ~NetDriveConnector() = default;

    const NetDriveProvider& provider() const { return provider_; }

    // The stored login, even one that has run out.
    Task<std::optional<NetDriveToken>> currentToken() const
    {
        return store_.readToken(provider_.id);
    }

    virtual Task<Result<NetDriveAuthSession>> startAuth(QString redirectUri) = 0;

    // A drive signs in by one of these two, and refuses the other. Both store the token; a poll
    // answers none while the user has not finished.
    virtual Task<Result<NetDriveToken>> exchangeCode(NetDriveAuthSession session, QString code);
    virtual Task<Result<std::optional<NetDriveToken>>> pollAuth(NetDriveAuthSession session);

    // Every page of the folder, or of the root.
    virtual Task<Result<std::vector<NetDriveFile>>> listFiles(std::optional<QString> folderId) = 0;

    virtual Task<Result<NetDrivePlayAddress>> streamOf(QString fileId) = 0;

protected:
    // A request made with an access token. It fails with a PermissionFailure when that is refused.
    using Call = std::function<Task<Result<Json>>(QString accessToken)>;

    static constexpr int kMostPages = 200;

    NetDriveConnector(const QString& providerId, const SettingsNetDriveTokenStore& store,
                      const QString& userAgent);

    virtual Task<Result<HttpJsonResponse>> requestRefresh(NetDriveCredential credential,
                                                          QString refreshToken) = 0;

    Task<NetDriveCredential> credential() const { return store_.readCredential(provider_.id); }
    Task<Result<Json>> authorized(Call call);

    // Stores the token of an OAuth answer.
    Task<Result<NetDriveToken>> acceptToken(HttpJsonResponse answer,
                                            QString formerRefreshToken = {});

    // What the server says about a refusal, else its status.
    static QString describeRefusal(const HttpJsonResponse& answer);

    VlHttpClient http_;

private:
    Task<Result<NetDriveToken>> refresh(NetDriveToken token);
    Future<Result<NetDriveToken>> refreshOnce(const NetDriveToken& token);
    Failure loginExpired() const;

    const NetDriveProvider& provider_;
    const SettingsNetDriveTokenStore& store_;
    std::optional<Future<Result<NetDriveToken>>> refreshing_;
    Scope scope_;
};

}  // namespace vl
