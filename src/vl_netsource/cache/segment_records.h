#pragma once

#include "vl_core/time.h"

#include <QString>

#include <compare>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <vector>

namespace vl {

struct CacheSegment {
    int variant = 0;
    int index = 0;  // in the upstream playlist, advertisements included
    QString uri;
    Duration start{};
    Duration duration{};
    std::int64_t bytes = 0;
    bool downloaded = false;
    std::optional<Duration> firstPts;
    std::optional<int> initAux;
    std::optional<int> keyAux;
    QString keyAttributes;
    bool afterDiscontinuity = false;  // as the playlist says

    Duration end() const { return start + duration; }
    bool isReady() const { return downloaded && bytes > 0; }
};

class SegmentRecords;

// Over records in order; valid until they change.
class SegmentRecordIterator {
public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = CacheSegment;
    using difference_type = std::ptrdiff_t;
    using pointer = const CacheSegment*;
    using reference = const CacheSegment&;

    SegmentRecordIterator() = default;
    SegmentRecordIterator(const SegmentRecords* records, difference_type at)
        : records_(records), at_(at)
    {}

    reference operator*() const;
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return *(*this + n); }

    SegmentRecordIterator& operator++() { return ++at_, *this; }
    SegmentRecordIterator operator++(int) { return {records_, at_++}; }
    SegmentRecordIterator& operator--() { return --at_, *this; }
    SegmentRecordIterator operator--(int) { return {records_, at_--}; }
    SegmentRecordIterator& operator+=(difference_type n) { return at_ += n, *this; }
    SegmentRecordIterator& operator-=(difference_type n) { return at_ -= n, *this; }
    friend SegmentRecordIterator operator+(SegmentRecordIterator i, difference_type n)
    {
        return i += n;
    }
    friend SegmentRecordIterator operator+(difference_type n, SegmentRecordIterator i)
    {
        return i += n;
    }
    friend SegmentRecordIterator operator-(SegmentRecordIterator i, difference_type n)
    {
        return i -= n;
    }
    friend difference_type operator-(SegmentRecordIterator a, SegmentRecordIterator b)
    {
        return a.at_ - b.at_;
    }
    friend bool operator==(SegmentRecordIterator a, SegmentRecordIterator b)
    {
        return a.at_ == b.at_;
    }
    friend auto operator<=>(SegmentRecordIterator a, SegmentRecordIterator b)
    {
        return a.at_ <=> b.at_;
    }

private:
    const SegmentRecords* records_ = nullptr;
    difference_type at_ = 0;
};

// The segment records of a title, by variant, then index. A title may have a million, so they lie
// in chunks that copies share: a copy costs a few hundred pointers, and a change copies only the
// chunk that it touches while another copy holds it. Each variant has chunks of its own, so that
// replacing one moves no record of another. A copy may be read on another thread while this one
// changes.
class SegmentRecords {
public:
    using Iterator = SegmentRecordIterator;
    using const_iterator = Iterator;
    using value_type = CacheSegment;
    // Valid until the records change.
    using Range = std::ranges::subrange<Iterator>;

    SegmentRecords() = default;
    SegmentRecords(std::vector<CacheSegment> sorted);  // NOLINT: a list of records is records

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, static_cast<std::ptrdiff_t>(size_)}; }
    const CacheSegment& front() const { return at(0); }
    const CacheSegment& back() const { return at(static_cast<std::ptrdiff_t>(size_) - 1); }
    const CacheSegment& operator[](std::size_t i) const
    {
        return at(static_cast<std::ptrdiff_t>(i));
    }

    // Appends, after the records there are: of the last variant or of a later one.
    void push_back(CacheSegment record);

    Range of(int variant) const;
    const CacheSegment* find(int variant, int index) const;
    // For changing the record; valid until the records change or are copied.
    CacheSegment* findToChange(int variant, int index);
    template <class Change>
    void changeEach(Change change)
    {
        for (std::size_t chunk = 0; chunk < chunks_.size(); ++chunk)
            std::ranges::for_each(own(chunk), change);
    }

    // Puts `records`, all of `variant` and in the order of their indexes, in place of those of
    // `variant`, and answers those it replaced.
    SegmentRecords replace(int variant, SegmentRecords records);
    std::vector<int> variants() const;

    // Whether the records of `variant` are the very ones of `other`, not merely equal ones: a
    // change to either since one was copied from the other shows.
    bool holdsSameRecordsOf(int variant, const SegmentRecords& other) const;

private:
    friend SegmentRecordIterator;
    using Chunk = std::vector<CacheSegment>;
    static constexpr std::size_t kChunkRecords = 4096;

    // The records of one variant: they begin a chunk, and all their chunks but the last are full.
    struct Span {
        int variant = 0;
        std::size_t first = 0;  // the place of its first record among all
        std::size_t firstChunk = 0;
    };

    std::pair<std::size_t, std::size_t> chunkAndOffsetOf(std::size_t place) const
    {
        const Span* span = spans_.data();
        if (spans_.size() > 1)
            span = &*std::prev(std::ranges::upper_bound(spans_, place, {}, &Span::first));
        const std::size_t offset = place - span->first;
        return {span->firstChunk + offset / kChunkRecords, offset % kChunkRecords};
    }
    const CacheSegment& at(std::ptrdiff_t i) const
    {
        const auto [chunk, offset] = chunkAndOffsetOf(static_cast<std::size_t>(i));
        return (*chunks_[chunk])[offset];
    }
    std::size_t endOf(std::size_t span) const
    {
        return span + 1 < spans_.size() ? spans_[span + 1].first : size_;
    }
    std::size_t chunkEndOf(std::size_t span) const
    {
        return span + 1 < spans_.size() ? spans_[span + 1].firstChunk : chunks_.size();
    }
    std::optional<std::size_t> placeOf(int variant, int index) const;
    std::optional<std::size_t> spanOf(int variant) const;
    // Takes the chunks of `from`'s span, shared.
    void appendSpan(const SegmentRecords& from, std::size_t span);
    Chunk& own(std::size_t chunk);

    std::vector<std::shared_ptr<Chunk>> chunks_;
    std::vector<Span> spans_;  // by variant
    std::size_t size_ = 0;
};

inline const CacheSegment& SegmentRecordIterator::operator*() const
{
    return records_->at(at_);
}

}  // namespace vl
