/*
 * Routes each request to the connector of the named drive and turns the stream it finds into an
 * address of the local proxy. A browser login takes two steps: startAuth yields a session, and
 * finishBrowserAuth needs that same session to recognise the callback and exchange the code. Both
 * steps use kCallbackPort, which must agree between them. A device-code login is polled on the
 * connector itself.
 */
#include "vl_netsource/netdrive/net_drive_service.h"

#include "vl_core/text.h"
#include "vl_netsource/netdrive/aliyun_drive_connector.h"
#include "vl_netsource/netdrive/baidu_netdisk_connector.h"
#include "vl_netsource/netdrive/login_catcher.h"
#include "vl_platform/external_browser.h"

namespace vl {
namespace {

Failure noConnector()
{
    return PermissionFailure("这个网盘还没有接入登录");
}

}  // namespace

NetDriveService::NetDriveService(const QString& mediaCacheFolder,
                                 SqliteSettingsRepository& settings)
    : tokenStore_(settings), proxy_(mediaCacheFolder)
{
    // The connectors keep a reference to tokenStore_, which is declared before them and is
    // therefore destroyed after them. Keep that order of members.
    connectors_.push_back(std::make_unique<AliyunDriveConnector>(tokenStore_));
    connectors_.push_back(std::make_unique<BaiduNetdiskConnector>(tokenStore_));
}

NetDriveConnector* NetDriveService::connectorOf(const QString& providerId) const
{
    const auto found = std::ranges::find(
        connectors_, providerId, [](const auto& connector) { return connector->provider().id; });
    // Null also for a drive that is in the provider table but has no connector, such as "quark",
    // so callers must check.
    return found == connectors_.end() ? nullptr : found->get();
}

Task<NetDriveCredentialOrigin> NetDriveService::credentialOrigin(QString providerId) const
{
    const NetDriveConnector* connector = connectorOf(providerId);
    if (!connector)
        co_return NetDriveCredentialOrigin::Missing;
    const NetDriveCredential credential = co_await tokenStore_.readCredential(providerId);
    // Every field of the drive has to be filled in: for "baidu" an appKey without a secretKey
    // still counts as Missing. A field that was not stored reads as an empty text here.
    const bool complete =
        std::ranges::all_of(connector->provider().credentialFields, [&](const auto& field) {
            return nonBlank(credential.value(field.key)).has_value();
        });
    co_return complete ? NetDriveCredentialOrigin::UserOverride : NetDriveCredentialOrigin::Missing;
}

Task<Result<NetDriveAuthSession>> NetDriveService::startAuth(QString providerId)
{
    NetDriveConnector* connector = connectorOf(providerId);
    if (!connector)
        co_return Err(noConnector());
    const auto session = co_await connector->startAuth(loginCallbackUri(kCallbackPort));
    if (!session)
        co_return session;

    // A device code can also be entered on another device.
    const auto shown = SystemExternalBrowser::open(session->browserUri);
    // A redirect leads back to this machine's loopback port, so without a browser here that login
    // cannot finish. With a device code the session is still returned, and the caller can show its
    // address and user code.
    if (!shown && session->mode == NetDriveAuthMode::BrowserRedirect)
        co_return Err(shown.error());
    co_return session;
}

Task<Result<NetDriveToken>> NetDriveService::finishBrowserAuth(QString providerId,
                                                               NetDriveAuthSession session)
{
    NetDriveConnector* connector = connectorOf(providerId);
    if (!connector)
        co_return Err(noConnector());
    // The port is opened only here, so call this right after startAuth: a browser that comes back
    // earlier finds nobody listening.
    const auto code = co_await catchAuthorizationCode(kCallbackPort, session.state);
    if (!code)
        co_return Err(code.error());
    co_return co_await connector->exchangeCode(session, *code);
}

Task<Result<std::vector<NetDriveFile>>> NetDriveService::listFiles(QString providerId,
                                                                   std::optional<QString> folderId)
{
    NetDriveConnector* connector = connectorOf(providerId);
    if (!connector)
        co_return Err(noConnector());
    co_return co_await connector->listFiles(folderId);
}

Task<Result<QString>> NetDriveService::playableUri(QString providerId, QString fileId)
{
    NetDriveConnector* connector = connectorOf(providerId);
    if (!connector)
        co_return Err(noConnector());
    const auto stream = co_await connector->streamOf(fileId);
    if (!stream)
        co_return Err(stream.error());
    // The headers go to the proxy with the address, because the text returned here has no room for
    // them.
    co_return proxy_.serveWithHeaders(stream->uri, stream->headers);
}

Task<Result<QString>> NetDriveService::resolve(QString text)
{
    // The play address is asked for anew on each call, so a saved link keeps working after an
    // earlier address has expired. A malformed link of our own scheme also counts as other text.
    const auto file = NetDriveFileRef::parse(text);
    if (!file)
        co_return text;
    co_return co_await playableUri(file->providerId, file->fileId);
}

}  // namespace vl
