#include "vl_netsource/cache/segment_records.h"

#include <algorithm>
#include <atomic>

namespace vl {
namespace {

std::pair<int, int> placeOf(const CacheSegment& segment)
{
    return {segment.variant, segment.index};
}

}  // namespace

SegmentRecords::SegmentRecords(std::vector<CacheSegment> sorted)
{
    chunks_.reserve((sorted.size() + kChunkRecords - 1) / kChunkRecords);
    for (std::size_t first = 0; first < sorted.size(); first += kChunkRecords) {
        const auto from = sorted.begin() + static_cast<std::ptrdiff_t>(first);
        const auto to =
            sorted.begin()
            + static_cast<std::ptrdiff_t>(std::min(first + kChunkRecords, sorted.size()));
        chunks_.push_back(
            std::make_shared<Chunk>(std::make_move_iterator(from), std::make_move_iterator(to)));
    }
    size_ = sorted.size();
}

void SegmentRecords::push_back(CacheSegment record)
{
    if (size_ % kChunkRecords == 0) {
        chunks_.push_back(std::make_shared<Chunk>());
        chunks_.back()->reserve(kChunkRecords);
    }
    own(chunks_.size() - 1).push_back(std::move(record));
    ++size_;
}

SegmentRecords::Range SegmentRecords::of(int variant) const
{
    return std::ranges::equal_range(*this, variant, {}, &CacheSegment::variant);
}

const CacheSegment* SegmentRecords::find(int variant, int index) const
{
    const auto found = std::ranges::lower_bound(*this, std::pair(variant, index), {}, placeOf);
    return found == end() || placeOf(*found) != std::pair(variant, index) ? nullptr : &*found;
}

CacheSegment* SegmentRecords::findToChange(int variant, int index)
{
    const auto found = std::ranges::lower_bound(*this, std::pair(variant, index), {}, placeOf);
    if (found == end() || placeOf(*found) != std::pair(variant, index))
        return nullptr;
    const auto place = static_cast<std::size_t>(found - begin());
    return &own(place / kChunkRecords)[place % kChunkRecords];
}

SegmentRecords SegmentRecords::replace(int variant, SegmentRecords records)
{
    // The records are in the order of their variants.
    const bool onlyThis = empty() || (front().variant == variant && back().variant == variant);
    if (onlyThis) {
        std::swap(*this, records);
        return records;
    }
    // Both are in order already: those of the variants before, then `records`, then the rest.
    const Range replaced = of(variant);
    SegmentRecords all;
    all.chunks_.reserve((size_ - replaced.size() + records.size()) / kChunkRecords + 1);
    for (const auto& part : {Range(begin(), replaced.begin()),
                             Range(records.begin(), records.end()), Range(replaced.end(), end())})
        std::ranges::for_each(part, [&](const CacheSegment& record) { all.push_back(record); });
    return std::exchange(*this, std::move(all));
}

std::vector<int> SegmentRecords::variants() const
{
    std::vector<int> numbers;
    for (auto at = begin(); at != end();
         at = std::ranges::upper_bound(at, end(), at->variant, {}, &CacheSegment::variant))
        numbers.push_back(at->variant);
    return numbers;
}

SegmentRecords::Chunk& SegmentRecords::own(std::size_t chunk)
{
    std::shared_ptr<Chunk>& held = chunks_[chunk];
    if (held.use_count() > 1)
        held = std::make_shared<Chunk>(*held);
    else
        std::atomic_thread_fence(std::memory_order_acquire);  // after the last reading elsewhere
    return *held;
}

}  // namespace vl
