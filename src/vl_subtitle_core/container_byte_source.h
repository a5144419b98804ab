#pragma once

#include "vl_core/result.h"

#include <QFile>

namespace vl {

// Random access to one container file, for one reader at a time. Both operations block.
class ContainerByteSource {
public:
    virtual ~ContainerByteSource() = default;

    virtual Result<std::int64_t> length() = 0;

    // At most `count` bytes from `offset` on; fewer only where the file ends.
    virtual Result<QByteArray> read(std::int64_t offset, std::int64_t count) = 0;
};

// A local media file, opened on first use and closed with this object. It keeps no window of its
// own, because the container readers read ahead.
class MediaFileByteSource final : public ContainerByteSource {
public:
    explicit MediaFileByteSource(const QString& path) : file_(path) {}

    Result<std::int64_t> length() override;
    Result<QByteArray> read(std::int64_t offset, std::int64_t count) override;

private:
    Failure lastFailure() const;

    QFile file_;
};

}  // namespace vl
