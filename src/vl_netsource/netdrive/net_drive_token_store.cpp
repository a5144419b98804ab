/*
 * Keeps two settings entries for each drive, both as JSON: the application's keys and the login.
 * In the first only the fields marked secret are protected, one by one, while the login is
 * protected as a whole. Reading reports no failure and yields an empty result instead, whereas
 * writing passes on a failure to protect or to store.
 */
#include "vl_netsource/netdrive/net_drive_token_store.h"

#include "vl_core/json.h"
#include "vl_netsource/netdrive/net_drive_provider.h"
#include "vl_platform/secrets.h"
#include "vl_storage/settings_repository.h"

namespace vl {
namespace {

QString credentialKey(const QString& providerId)
{
    // This prefix and the one in tokenKey name entries already stored, so changing either makes
    // existing keys or logins unfindable.
    return "netdrive.credential.v1." + providerId;
}

QString tokenKey(const QString& providerId)
{
    return "netdrive.token.v1." + providerId;
}

std::vector<NetDriveCredentialField> fieldsOf(const QString& providerId)
{
    const NetDriveProvider* provider = NetDriveProvider::byId(providerId);
    // An unknown drive has no fields, so its credential reads as empty.
    return provider ? provider->credentialFields : std::vector<NetDriveCredentialField>();
}

}  // namespace

Task<NetDriveCredential> SettingsNetDriveTokenStore::readCredential(QString providerId) const
{
    const Json stored = parseJson(
        (co_await settings_.readOrNull(credentialKey(providerId))).value_or(QString()).toUtf8());
    NetDriveCredential credential;
    for (const NetDriveCredentialField& field : fieldsOf(providerId)) {
        // Every field goes through revealSecret, even one that writeCredential stored as plain
        // text, so that function has to let plain text through.
        const auto value =
            revealSecret(jsonText(stored, field.key.toStdString()).value_or(QString()));
        // Blank values are left out, so a key in the map means a usable value, without spaces
        // around it.
        if (value && !value->trimmed().isEmpty())
            credential.insert(field.key, value->trimmed());
    }
    co_return credential;
}

Task<Result<>> SettingsNetDriveTokenStore::writeCredential(QString providerId,
                                                           NetDriveCredential credential) const
{
    Json stored = Json::object();
    // Only the fields that the drive declares are written; other keys in the map are dropped, and
    // a declared one that is absent is stored as empty. The entry is replaced as a whole.
    for (const NetDriveCredentialField& field : fieldsOf(providerId)) {
        const QString value = credential.value(field.key);
        const Result<QString> kept = field.secret ? protectSecret(value) : value;
        // Leaving before the write keeps the former entry intact when a secret cannot be
        // protected.
        if (!kept)
            co_return Err(kept.error());
        stored[field.key.toStdString()] = *kept;
    }
    co_return co_await settings_.write(credentialKey(providerId), toJsonText(stored));
}

Task<std::optional<NetDriveToken>> SettingsNetDriveTokenStore::readToken(QString providerId) const
{
    const auto text =
        revealSecret((co_await settings_.readOrNull(tokenKey(providerId))).value_or(QString()));
    // A text that is missing or cannot be revealed becomes empty here, holds no access token, and
    // so reads as not logged in.
    const Json stored = parseJson(text.value_or(QString()).toUtf8());
    const auto accessToken = jsonText(stored, "accessToken");
    if (!accessToken)
        co_return std::nullopt;
    NetDriveToken token{*accessToken, jsonText(stored, "refreshToken").value_or(QString()), {}};
    if (const auto seconds = jsonNumber(stored, "expiresAt"))
        token.expiresAt = Timestamp(fromSeconds(*seconds));
    co_return token;
}

Task<Result<>> SettingsNetDriveTokenStore::writeToken(QString providerId, NetDriveToken token) const
{
    Json stored = {{"accessToken", token.accessToken}, {"refreshToken", token.refreshToken}};
    // Stored as seconds since the epoch, and left out when unknown. Such a token never counts as
    // about to expire, so only a refused call gets it renewed.
    if (token.expiresAt)
        stored["expiresAt"] = wholeSeconds(token.expiresAt->time_since_epoch());
    const auto kept = protectSecret(toJsonText(stored));
    if (!kept)
        co_return Err(kept.error());
    co_return co_await settings_.write(tokenKey(providerId), *kept);
}

void SettingsNetDriveTokenStore::clearToken(const QString& providerId) const
{
    // The application's keys stay, so the user can sign in again without entering them anew.
    settings_.remove(tokenKey(providerId));
}

}  // namespace vl
