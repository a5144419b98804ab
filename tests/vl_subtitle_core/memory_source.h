/*
 * Serves bytes held in memory as a container source; a read that runs past the end yields fewer
 * bytes or none, not an error.
 */
#pragma once

#include "vl_subtitle_core/container_byte_source.h"

namespace vl::test {

class MemorySource final : public ContainerByteSource {
public:
    explicit MemorySource(QByteArray bytes) : bytes_(std::move(bytes)) {}

    Result<std::int64_t> length() override { return bytes_.size(); }

    Result<QByteArray> read(std::int64_t offset, std::int64_t count) override
    {
        return bytes_.mid(offset, count);
    }

private:
    QByteArray bytes_;
};

}  // namespace vl::test
