/*
 * Stores records in shared chunks, with one span for each variant that says where its records and
 * chunks begin. Lookups search the spans by variant, then that variant's records by index, so both
 * orders must hold. Changes to a record go through `own`, which first separates a chunk that
 * another copy still holds; whole variants move between lists by passing on chunk pointers.
 */
#include "vl_netsource/cache/segment_records.h"

#include <algorithm>
#include <atomic>

namespace vl {

SegmentRecords::SegmentRecords(std::vector<CacheSegment> sorted)
{
    chunks_.reserve(sorted.size() / kChunkRecords + 1);
    for (CacheSegment& record : sorted)
        push_back(std::move(record));
}

void SegmentRecords::push_back(CacheSegment record)
{
    // A new variant starts a chunk even when the last one has room. With 5000 records of variant 0
    // and then one of variant 1, the chunks hold 4096, 904 and 1 records.
    const bool newVariant = spans_.empty() || spans_.back().variant != record.variant;
    if (newVariant)
        spans_.push_back({record.variant, size_, chunks_.size()});
    if (newVariant || chunks_.back()->size() == kChunkRecords) {
        chunks_.push_back(std::make_shared<Chunk>());
        chunks_.back()->reserve(kChunkRecords);
    }
    own(chunks_.size() - 1).push_back(std::move(record));
    ++size_;
}

std::optional<std::size_t> SegmentRecords::spanOf(int variant) const
{
    const auto span = std::ranges::lower_bound(spans_, variant, {}, &Span::variant);
    if (span == spans_.end() || span->variant != variant)
        return std::nullopt;
    return static_cast<std::size_t>(span - spans_.begin());
}

SegmentRecords::Range SegmentRecords::of(int variant) const
{
    const auto span = spanOf(variant);
    // An unknown variant gives an empty range at the end, so `placeOf` finds nothing in it without
    // a special case.
    if (!span)
        return {end(), end()};
    return {begin() + static_cast<std::ptrdiff_t>(spans_[*span].first),
            begin() + static_cast<std::ptrdiff_t>(endOf(*span))};
}

bool SegmentRecords::holdsSameRecordsOf(int variant, const SegmentRecords& other) const
{
    const auto ours = spanOf(variant);
    const auto theirs = other.spanOf(variant);
    if (!ours || !theirs)
        return !ours && !theirs;
    const auto chunksOf = [](const SegmentRecords& records, std::size_t span) {
        return std::ranges::subrange(
            records.chunks_.begin() + static_cast<std::ptrdiff_t>(records.spans_[span].firstChunk),
            records.chunks_.begin() + static_cast<std::ptrdiff_t>(records.chunkEndOf(span)));
    };
    // Chunks are compared by address, not by content. A changed shared chunk was copied by `own`
    // and has a new address, so the difference shows even if the values are equal again.
    return endOf(*ours) - spans_[*ours].first == other.endOf(*theirs) - other.spans_[*theirs].first
           && std::ranges::equal(chunksOf(*this, *ours), chunksOf(other, *theirs));
}

std::optional<std::size_t> SegmentRecords::placeOf(int variant, int index) const
{
    const Range records = of(variant);
    const auto found = std::ranges::lower_bound(records, index, {}, &CacheSegment::index);
    if (found == records.end() || found->index != index)
        return std::nullopt;
    return static_cast<std::size_t>(found - begin());
}

const CacheSegment* SegmentRecords::find(int variant, int index) const
{
    const auto place = placeOf(variant, index);
    return place ? &at(static_cast<std::ptrdiff_t>(*place)) : nullptr;
}

CacheSegment* SegmentRecords::findToChange(int variant, int index)
{
    const auto place = placeOf(variant, index);
    if (!place)
        return nullptr;
    const auto [chunk, offset] = chunkAndOffsetOf(*place);
    return &own(chunk)[offset];
}

void SegmentRecords::appendSpan(const SegmentRecords& from, std::size_t span)
{
    // The span must be recorded before the chunks and the size grow, since it takes their present
    // values as its beginning.
    spans_.push_back({from.spans_[span].variant, size_, chunks_.size()});
    chunks_.insert(chunks_.end(),
                   from.chunks_.begin() + static_cast<std::ptrdiff_t>(from.spans_[span].firstChunk),
                   from.chunks_.begin() + static_cast<std::ptrdiff_t>(from.chunkEndOf(span)));
    size_ += from.endOf(span) - from.spans_[span].first;
}

SegmentRecords SegmentRecords::replace(int variant, SegmentRecords records)
{
    // The chunks change hands; no record moves.
    SegmentRecords all;
    SegmentRecords replaced;
    all.chunks_.reserve(chunks_.size() + records.chunks_.size());
    bool placed = false;
    // Runs one step past the last span, so that a variant higher than all others still gets its
    // place. With variants 0 and 2, replacing 1 inserts it just before 2; `placed` keeps it from
    // being inserted again. Empty `records` simply remove the variant.
    for (std::size_t span = 0; span <= spans_.size(); ++span) {
        const bool past = span == spans_.size() || spans_[span].variant >= variant;
        if (past && !std::exchange(placed, true)) {
            for (std::size_t added = 0; added < records.spans_.size(); ++added)
                all.appendSpan(records, added);
        }
        if (span == spans_.size())
            break;
        if (spans_[span].variant == variant)
            replaced.appendSpan(*this, span);
        else
            all.appendSpan(*this, span);
    }
    *this = std::move(all);
    return replaced;
}

std::vector<int> SegmentRecords::variants() const
{
    std::vector<int> numbers;
    for (const Span& span : spans_)
        numbers.push_back(span.variant);
    return numbers;
}

SegmentRecords::Chunk& SegmentRecords::own(std::size_t chunk)
{
    std::shared_ptr<Chunk>& held = chunks_[chunk];
    // A sole holder changes the chunk in place. The count alone does not order memory between
    // threads, so the fence makes the reads of a copy dropped on another thread come before the
    // change here.
    if (held.use_count() > 1)
        held = std::make_shared<Chunk>(*held);
    else
        std::atomic_thread_fence(std::memory_order_acquire);  // after the last reading elsewhere
    return *held;
}

}  // namespace vl
