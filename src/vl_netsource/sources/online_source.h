#pragma once

#include <QString>

#include <optional>

namespace vl {

struct NetDriveProvider;

enum class OnlineSourceKind {
    DirectMedia,
    Hls,
    Dash,
    SubtitleFile,
    Netdrive,      // a share page of a known net drive
    NetdriveFile,  // one of our own links to a file there
    WebPage,
    Magnet,
    TorrentFile,
    Unknown,
    Unsupported,
    Invalid,
};

// What a pasted text is, judged by its looks alone. A local path is no source, unless it is a
// .torrent file: that plays as a link to one does.
struct OnlineSource {
    QString raw;
    QString text;  // trimmed, and with a scheme added to a bare host
    OnlineSourceKind kind = OnlineSourceKind::Invalid;
    const NetDriveProvider* provider = nullptr;
    QString fileName;
    std::optional<QString> hint;  // for the learner

    static OnlineSource classify(const QString& input);

    bool isPlayable() const;

    // The file's name, else the host, else the input.
    QString displayName() const;
};

// In lower case; empty when the only dot of `name` is its first or last character.
QString extensionOf(const QString& name);

bool isVideoExtension(const QString& extension);

// Whether a path or an address ends in ".torrent", in any letter case.
bool isTorrentFileName(const QString& name);

}  // namespace vl
