/*
 * Reads whole files, and replaces them by way of a temporary file that is renamed over the target.
 * The temporary file is opened on construction, takes writes in order and needs a commit at the
 * end. The first failure sticks, so later writes are skipped and the commit fails.
 */
#include "vl_platform/files.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vl {
namespace {

auto writeFailure(const QString& cause)
{
    return Err(StorageFailure("写入文件失败", cause));
}

QString withLinksFollowed(const QString& path)
{
    // The canonical path is empty for a file that does not exist, so a new file keeps the path as
    // given.
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? path : real;
}

QString uniqueSuffix()
{
    // Eight hexadecimal digits, padded with zeros: 0xbeef gives ".0000beef.tmp".
    return QString(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
}

}  // namespace

Result<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFile::NoError)
        return Err(StorageFailure("读取文件失败", file.errorString()));
    return bytes;
}

Result<> renameOver(const QString& from, const QString& to)
{
    // Unlike QFile::rename, this call replaces an existing target.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return writeFailure(qt_error_string(errno));
    return Ok();
}

AtomicFile::AtomicFile(const QString& path, const AtomicWrite& options)
    : target_(withLinksFollowed(path)),
      temporary_(target_
                 + (options.temporarySuffix.isEmpty() ? uniqueSuffix() : options.temporarySuffix)),
      durable_(options.durable),
      ok_(temporary_.open(QIODevice::WriteOnly))
{
    if (ok_ && QFile::exists(target_))
        temporary_.setPermissions(QFile::permissions(target_));  // some file systems have none
}

AtomicFile::~AtomicFile()
{
    if (!committed_)
        temporary_.remove();
}

bool AtomicFile::write(QByteArrayView bytes)
{
    ok_ = ok_ && (bytes.isEmpty() || temporary_.write(bytes.data(), bytes.size()) == bytes.size());
    return ok_;
}

Result<> AtomicFile::commit()
{
    if (!ok_ || !temporary_.flush())
        return writeFailure(temporary_.errorString());
    // The flush only hands Qt's buffer to the system; fsync waits for the disk. It needs the open
    // handle, so it comes before the close.
    if (durable_ && fsync(temporary_.handle()) != 0)
        return writeFailure(qt_error_string(errno));
    temporary_.close();
    Result<> renamed = renameOver(temporary_.fileName(), target_);
    committed_ = renamed.has_value();
    return renamed;
}

Result<> writeFileAtomically(const QString& path, QByteArrayView bytes, const AtomicWrite& options)
{
    AtomicFile file(path, options);
    // The result can be ignored here, because the commit reports a failed write.
    file.write(bytes);
    return file.commit();
}

}  // namespace vl
