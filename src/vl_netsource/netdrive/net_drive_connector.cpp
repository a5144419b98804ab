/*
 * Carries out requests with the stored login of a drive and renews that login when needed.
 * authorized reads the token, tries the call and, if the token is refused or nearly out, goes
 * through refreshOnce to refresh. That one has the concrete drive send the request, and
 * acceptToken stores the answer before the call is made with the new token.
 */
#include "vl_netsource/netdrive/net_drive_connector.h"

namespace vl {

// Turns the relative lifetime into a point in time: an expires_in of 7200 gives an expiry two
// hours from now. Without one the expiry stays unset. An answer without a refresh token keeps the
// former one, so the login can still be prolonged.
NetDriveToken readNetDriveToken(const Json& answer, const QString& formerRefreshToken)
{
    NetDriveToken token{jsonText(answer, "access_token").value_or(QString()),
                        jsonText(answer, "refresh_token").value_or(formerRefreshToken),
                        {}};
    if (const auto lifetime = jsonNumber(answer, "expires_in"))
        token.expiresAt = currentTime() + fromSeconds(*lifetime);
    return token;
}

NetDriveConnector::NetDriveConnector(const QString& providerId,
                                     const SettingsNetDriveTokenStore& store,
                                     const QString& userAgent)
    : http_({.userAgent = userAgent}), provider_(*NetDriveProvider::byId(providerId)), store_(store)
{}

Task<Result<NetDriveToken>> NetDriveConnector::exchangeCode(NetDriveAuthSession, QString)
{
    co_return Err(ParseFailure(provider_.displayName + "使用设备码授权，不需要回调"));
}

Task<Result<std::optional<NetDriveToken>>> NetDriveConnector::pollAuth(NetDriveAuthSession)
{
    co_return Err(ParseFailure(provider_.displayName + "使用浏览器授权，不需要轮询"));
}

Task<Result<Json>> NetDriveConnector::authorized(Call call)
{
    const auto token = co_await currentToken();
    if (!token)
        co_return Err(PermissionFailure("还没有登录" + provider_.displayName));
    if (!token->isAboutToExpire()) {
        auto answer = co_await call(token->accessToken);
        // Only a refused token is worth a refresh. Any other failure goes straight back to the
        // caller, as a new token would not cure it.
        if (answer || !answer.error().is<PermissionFailure>())
            co_return answer;
    }
    const auto renewed = co_await refreshOnce(*token);
    if (!renewed)
        co_return Err(renewed.error());
    // The result of this second call is final, even a refusal, so a drive that keeps refusing
    // cannot cause a loop.
    co_return co_await call(renewed->accessToken);
}

// A refresh token can be used once, so calls that need one at the same time share it.
Future<Result<NetDriveToken>> NetDriveConnector::refreshOnce(const NetDriveToken& token)
{
    // A finished refresh is not reused: its token may have run out since, so the next need starts
    // a new one.
    if (!refreshing_ || refreshing_->isDone())
        refreshing_ = scope_.start(refresh(token));
    return *refreshing_;
}

Task<Result<NetDriveToken>> NetDriveConnector::refresh(NetDriveToken token)
{
    if (token.refreshToken.isEmpty())
        co_return Err(loginExpired());
    const auto answer = co_await requestRefresh(co_await credential(), token.refreshToken);
    if (!answer)
        co_return Err(answer.error());
    // Only these two statuses forget the login. A network failure or a 500 also fails the call,
    // but leaves the stored token for a later try.
    if (answer->status == 400 || answer->status == 401)
        co_return Err(loginExpired());
    co_return co_await acceptToken(*answer, token.refreshToken);
}

Failure NetDriveConnector::loginExpired() const
{
    store_.clearToken(provider_.id);
    return PermissionFailure(provider_.displayName + "的登录已过期，请重新登录");
}

Task<Result<NetDriveToken>> NetDriveConnector::acceptToken(HttpJsonResponse answer,
                                                           QString formerRefreshToken)
{
    const NetDriveToken token = readNetDriveToken(answer.json(), formerRefreshToken);
    if (token.accessToken.isEmpty())
        co_return Err(PermissionFailure("登录失败：" + describeRefusal(answer)));
    // A token that cannot be stored counts as a failure, since the next call reads it from the
    // store again.
    if (const auto stored = co_await store_.writeToken(provider_.id, token); !stored)
        co_return Err(stored.error());
    co_return token;
}

QString NetDriveConnector::describeRefusal(const HttpJsonResponse& answer)
{
    const Json json = answer.json();
    // The first of these keys with a non-empty text wins, so the order is one of preference. With
    // none of them a 503 reads "HTTP 503".
    for (const char* key : {"error_description", "message", "errmsg"}) {
        if (const auto text = jsonText(json, key); text && !text->isEmpty())
            return *text;
    }
    return QString("HTTP %1").arg(answer.status);
}

}  // namespace vl
