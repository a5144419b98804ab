/*
 * Reads ranges of a local file, with read going through length so that the file is opened on first
 * use, whichever is called first.
 */
#include "vl_subtitle_core/container_byte_source.h"

namespace vl {

Result<std::int64_t> MediaFileByteSource::length()
{
    if (!file_.isOpen() && !file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Err(lastFailure());
    return file_.size();
}

Result<QByteArray> MediaFileByteSource::read(std::int64_t offset, std::int64_t count)
{
    const auto total = length();
    if (!total)
        return Err(total.error());
    if (count <= 0 || offset < 0 || offset >= *total)
        return QByteArray();
    // Sized by what the file has left, so a huge count allocates no more than that. A failed seek
    // is treated like a failed read.
    QByteArray bytes(std::min(count, *total - offset), Qt::Uninitialized);
    const qint64 received = file_.seek(offset) ? file_.read(bytes.data(), bytes.size()) : -1;
    if (received < 0)
        return Err(lastFailure());
    bytes.truncate(received);
    return bytes;
}

Failure MediaFileByteSource::lastFailure() const
{
    return StorageFailure("读取文件失败", file_.errorString());
}

}  // namespace vl
