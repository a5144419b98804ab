#pragma once

#include "vl_async/future.h"
#include "vl_platform/app_path_chooser.h"

#include <QByteArray>

namespace vl {

struct PickedFile {
    QString name;
    QString path;
    std::optional<QByteArray> bookmark;  // for systems that grant access by one; none here
};

// The one place where the program touches the user's files outside its own data root.
// A cancelled dialog is no failure: it answers nothing.
class LocalFileSystemAccess {
public:
    explicit LocalFileSystemAccess(AppPathChooser pathChooser)
        : pathChooser_(std::move(pathChooser))
    {}

    // A film, a sound or a .torrent.
    Task<Result<std::optional<PickedFile>>> pickMediaFile() const;
    Task<Result<std::optional<PickedFile>>> pickSubtitleFile() const;
    Task<Result<std::optional<QString>>>
    pickSaveLocation(std::optional<QString> suggestedName) const;

    // Asks where to save `bytes`, writes them and answers the path.
    Task<Result<std::optional<QString>>> saveBytesFile(QByteArray bytes, QStringList extensions,
                                                       QString label, QString suggestedName) const;

    // Nothing for an empty path. The file need not exist.
    static std::optional<PickedFile> pickedFromPath(const QString& path);

    // The subtitle files of the same base name beside a media file: srt, vtt, ass, then ssa.
    static Future<QStringList> findSidecarSubtitles(const QString& mediaPath);

    // The path that a stored bookmark holds, when the file is still there.
    static Future<Result<std::optional<QString>>> reopen(const QByteArray& bookmark);

    // Replaces a text file in one step, in the encoding and with the line endings that it has.
    static Future<Result<>> overwriteTextKeepingEncoding(const QString& text, const QString& path);

    static QString documentsDirectory();

private:
    Task<Result<std::optional<PickedFile>>> pickFile(QStringList extensions, QString label) const;

    AppPathChooser pathChooser_;
};

}  // namespace vl
