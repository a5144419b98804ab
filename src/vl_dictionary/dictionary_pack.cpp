#include "vl_dictionary/dictionary_pack.h"

#include "vl_core/bytes.h"
#include "vl_core/compression.h"
#include "vl_platform/files.h"
#include "vl_platform/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace vl {
namespace {

constexpr qsizetype kMaxUnpackedBytes = kGiB;

// A gzip file ends with the checksum and the size of its content, which tell two builds of one
// version apart. Empty when the file cannot be read.
QByteArray buildStampOf(const QString& gzipPath)
{
    constexpr qint64 kTrailerBytes = 8;
    QFile file(gzipPath);
    if (!file.open(QFile::ReadOnly) || file.size() < kTrailerBytes)
        return {};
    file.seek(file.size() - kTrailerBytes);
    return file.read(kTrailerBytes).toHex();
}

bool holds(const QString& path, const QByteArray& text)
{
    return readFile(path).value_or("").trimmed() == text;
}

// The size and modification time of an unpacked file: a file that was damaged or replaced since
// no longer has both. Empty when there is no file.
QByteArray fileStampOf(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    return QByteArray::number(file.size()) + ' '
           + QByteArray::number(file.lastModified().toMSecsSinceEpoch());
}

// Whether `target` is the file that the asset of `build` was unpacked into. The marker holds the
// asset's stamp and the file's. Without an asset to compare with, the file's stamp decides.
bool isAsUnpacked(const QString& target, const QString& marker, const QByteArray& build)
{
    const QByteArray stamp = fileStampOf(target);
    const QByteArray marked = readFile(marker).value_or("").trimmed();
    const qsizetype blank = marked.indexOf(' ');
    return !stamp.isEmpty() && blank > 0 && marked.mid(blank + 1) == stamp
           && (build.isEmpty() || marked.left(blank) == build);
}

Result<> unpack(const QString& gzipPath, const QString& target)
{
    const auto compressed = readFile(gzipPath);
    if (!compressed)
        return Err(compressed.error());
    const auto bytes = inflateBytes(*compressed, kMaxUnpackedBytes);
    if (!bytes)
        return Err(StorageFailure("离线词典解压失败", "damaged gzip data"));
    return writeFileAtomically(target, *bytes, {.temporarySuffix = ".tmp", .durable = true});
}

}  // namespace

DictionaryPack englishPack()
{
    return {.id = "vl_dict_en_basic",
            .version = "2026.10.28.2",
            .language = "en",
            .assetPath = assetPath("assets/dict/en_core.sqlite.gz"),
            .fileName = "en_core.sqlite",
            .entryCount = 401575};
}

DictionaryPack chinesePack()
{
    return {.id = "vl_dict_zh_cedict",
            .version = "2026.10.28.4",
            .language = "zh",
            .assetPath = assetPath("assets/dict/zh_core.sqlite.gz"),
            .fileName = "zh_core.sqlite",
            .entryCount = 124253};
}

Result<QString> DictionaryInstaller::install(const QString& directory, const DictionaryPack& pack)
{
    const QString folder = directory + "/dict";
    QString target = folder + '/' + pack.fileName;
    const QString versionMarker = target + ".version";
    const QString buildMarker = target + ".build";
    const QByteArray version = (pack.id + '@' + pack.version).toUtf8();
    const QByteArray build = buildStampOf(pack.assetPath);
    if (holds(versionMarker, version) && isAsUnpacked(target, buildMarker, build))
        return target;

    // The markers come last, so that an interrupted installation is done again.
    QDir().mkpath(folder);
    const Result<> installed =
        unpack(pack.assetPath, target)
            .and_then(
                [&] { return writeFileAtomically(buildMarker, build + ' ' + fileStampOf(target)); })
            .and_then([&] { return writeFileAtomically(versionMarker, version); });
    if (!installed)
        return Err(StorageFailure("离线词典解压失败", installed.error().cause));
    return target;
}

}  // namespace vl
