#pragma once

#include <cstdint>
#include <vector>

namespace vl {

struct ByteSpan {
    std::int64_t start = 0;
    std::int64_t end = 0;  // excluded

    std::int64_t size() const { return end - start; }
    bool operator==(const ByteSpan&) const = default;
};

// Byte spans, sorted, of which no two overlap or touch.
class RangeSet {
public:
    void add(ByteSpan span);
    bool covers(ByteSpan span) const;

    // What is missing of [0, total).
    std::vector<ByteSpan> gaps(std::int64_t total) const;

    std::int64_t coveredBytes() const;
    const std::vector<ByteSpan>& ranges() const { return ranges_; }

private:
    std::vector<ByteSpan> ranges_;
};

}  // namespace vl
