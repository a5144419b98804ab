#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"
#include "vl_core/time.h"

#include <QMap>

namespace vl {

class SqliteSettingsRepository;

struct NetDriveToken {
    QString accessToken;
    QString refreshToken;  // empty when the login cannot be prolonged
    std::optional<Timestamp> expiresAt;

    bool isAboutToExpire() const { return expiresAt && *expiresAt - currentTime() < 300s; }
};

// The keys of the user's own application at a net drive, by field.
using NetDriveCredential = QMap<QString, QString>;

// Keeps logins and credentials among the settings, with every secret protected. What is missing or
// cannot be read is empty.
class SettingsNetDriveTokenStore {
public:
    explicit SettingsNetDriveTokenStore(SqliteSettingsRepository& settings) : settings_(settings) {}

    Task<NetDriveCredential> readCredential(QString providerId) const;
    Task<Result<>> writeCredential(QString providerId, NetDriveCredential credential) const;

    Task<std::optional<NetDriveToken>> readToken(QString providerId) const;
    Task<Result<>> writeToken(QString providerId, NetDriveToken token) const;
    void clearToken(const QString& providerId) const;

private:
    SqliteSettingsRepository& settings_;
};

}  // namespace vl
