/*
 * Keeps one window of the source in memory and refills it when a request is not wholly inside it.
 * The first failure, even of the length query in the constructor, is kept for good: later reads
 * return nothing and do not touch the source again.
 */
#include "vl_subtitle_core/container/peek_reader.h"

namespace vl {

PeekReader::PeekReader(ContainerByteSource& source, std::int64_t readAhead)
    : source_(source), readAhead_(readAhead)
{
    const auto length = source.length();
    length_ = length.value_or(0);
    sourceFailure_ = failureOrNull(length);
}

QByteArrayView PeekReader::read(std::int64_t offset, std::int64_t count)
{
    if (sourceFailure_ || count <= 0 || offset < 0 || offset >= length_)
        return {};
    count = std::min(count, length_ - offset);
    // The new window starts at the requested offset, so reads that move forward profit from the
    // read-ahead, while a step back before it costs a new read. Refilling invalidates views handed
    // out earlier.
    if (offset < bufferOffset_ || offset + count > bufferOffset_ + buffer_.size()) {
        buffer_.clear();
        auto bytes = source_.read(offset, std::max(count, readAhead_));
        sourceFailure_ = failureOrNull(bytes);
        buffer_ = std::move(bytes).value_or(QByteArray());
        bufferOffset_ = offset;
    }
    const QByteArrayView rest = QByteArrayView(buffer_).sliced(offset - bufferOffset_);
    return rest.first(std::min<std::int64_t>(count, rest.size()));
}

std::optional<Failure> PeekReader::failure(const QString& message) const
{
    if (!sourceFailure_)
        return std::nullopt;
    return ParseFailure(message, sourceFailure_->toString() + ": " + sourceFailure_->cause);
}

}  // namespace vl
