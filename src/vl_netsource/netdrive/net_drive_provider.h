#pragma once

#include <QStringList>

#include <optional>
#include <vector>

namespace vl {

// One of the keys of the application that a user registers with a net drive.
struct NetDriveCredentialField {
    QString key;
    QString label;
    bool secret = false;
};

// A net drive whose share links we recognise. Only those with credential fields can be signed into.
struct NetDriveProvider {
    QString id;
    QString displayName;
    QStringList hosts;
    std::optional<QString> developerConsole;
    std::vector<NetDriveCredentialField> credentialFields;
    QString shareLinkHint;
    std::optional<QString> noCredentialHint;

    // Null for one that we do not know.
    static const NetDriveProvider* byId(const QString& id);
    static const NetDriveProvider* byHost(const QString& host);
};

struct NetDriveFile {
    QString id;
    QString name;
    std::optional<std::int64_t> size;
    bool isFolder = false;

    bool looksLikeVideo() const;
};

// Names a file for good, whereas its play address expires within hours.
struct NetDriveFileRef {
    static constexpr QLatin1StringView kScheme{"vantrel-netdrive"};

    QString providerId;
    QString fileId;
    QString fileName;

    static std::optional<NetDriveFileRef> parse(const QString& link);

    // "vantrel-netdrive://aliyun/<file id>?name=<file name>"
    QString toString() const;
};

}  // namespace vl
