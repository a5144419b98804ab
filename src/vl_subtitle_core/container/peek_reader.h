#pragma once

#include "vl_subtitle_core/container_byte_source.h"

namespace vl {

// Serves a parser's many small reads from a buffer. When the source fails the file seems to end,
// so a parser walks as far as it gets and asks `failure` once.
class PeekReader {
public:
    // Every read of the source is at least `readAhead` bytes long.
    PeekReader(ContainerByteSource& source, std::int64_t readAhead);

    std::int64_t length() const { return length_; }

    // Fewer than `count` bytes where the file ends. Valid until the next read.
    QByteArrayView read(std::int64_t offset, std::int64_t count);

    // A ParseFailure with `message` if the source has failed.
    std::optional<Failure> failure(const QString& message) const;

private:
    ContainerByteSource& source_;
    std::int64_t readAhead_;
    std::int64_t length_ = 0;
    std::int64_t bufferOffset_ = 0;
    QByteArray buffer_;
    std::optional<Failure> sourceFailure_;
};

}  // namespace vl
