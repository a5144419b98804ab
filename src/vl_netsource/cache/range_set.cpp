/*
 * Keeps byte spans merged as they are added, which lets the other methods rely on sorted spans
 * with real gaps between them.
 */
#include "vl_netsource/cache/range_set.h"

#include <algorithm>

namespace vl {

void RangeSet::add(ByteSpan span)
{
    if (span.start >= span.end)
        return;
    // `first` is the first span that ends at or after the new start, `after` the first that starts
    // beyond the new end, so touching spans count too. With [0,10) and [20,30) held, adding
    // [10,20) leaves [0,30).
    const auto first = std::ranges::lower_bound(ranges_, span.start, {}, &ByteSpan::end);
    const auto after = std::ranges::upper_bound(ranges_, span.end, {}, &ByteSpan::start);
    if (first != after)
        span = {std::min(span.start, first->start), std::max(span.end, (after - 1)->end)};
    ranges_.insert(ranges_.erase(first, after), span);
}

bool RangeSet::covers(ByteSpan span) const
{
    return span.start >= span.end || std::ranges::any_of(ranges_, [&](ByteSpan held) {
               return held.start <= span.start && held.end >= span.end;
           });
}

std::vector<ByteSpan> RangeSet::gaps(std::int64_t total) const
{
    std::vector<ByteSpan> missing;
    std::int64_t cursor = 0;
    for (const ByteSpan held : ranges_) {
        if (cursor < std::min(held.start, total))
            missing.push_back({cursor, std::min(held.start, total)});
        cursor = std::max(cursor, held.end);
    }
    if (cursor < total)
        missing.push_back({cursor, total});
    return missing;
}

std::int64_t RangeSet::coveredBytes() const
{
    std::int64_t bytes = 0;
    for (const ByteSpan held : ranges_)
        bytes += held.size();
    return bytes;
}

}  // namespace vl
