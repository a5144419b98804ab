#pragma once

#include "vl_core/bytes.h"
#include "vl_netsource/cache/cache_types.h"
#include "vl_netsource/cache/range_set.h"
#include "vl_netsource/cache/segment_records.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

namespace vl {

// A plain file is cached in blocks of this size.
constexpr std::int64_t kBlockBytes = 8 * kMiB;

struct CacheAdRun {
    int variant = 0;
    int first = 0;
    int last = 0;
    Duration duration{};
    int playlistSegments = -1;  // the length of the playlist that it was found in, if any

    bool covers(const CacheSegment& segment) const
    {
        return segment.variant == variant && segment.index >= first && segment.index <= last;
    }
};

// What is cached of one title: the content of its meta.json.
struct MediaCacheEntry {
    QString key;
    QString dir;
    std::optional<std::int64_t> total;  // of a plain file
    std::optional<Duration> duration;
    std::optional<QString> type;
    // Which version of a plain file the blocks are of, as far as its server tells: the entity tag
    // and the date of change of the first answer that was kept.
    std::optional<QString> etag;
    std::optional<QString> modified;
    // Servers behind one name (mirrors) may tell other versions of the same file: those whose
    // bytes were found to be the stored ones, as (entity tag, date of change). Not in the record.
    std::vector<std::pair<std::optional<QString>, std::optional<QString>>> sameFile;
    bool pinned = false;
    QDateTime lastUsed = QDateTime::currentDateTime();
    RangeSet ranges;
    SegmentRecords segments;
    bool assembled = false;
    QString asmName = "movie.mp4";
    std::optional<int> initAux;
    std::int64_t initBytes = 0;
    bool adChecked = false;
    bool asmVideoOnly = false;
    bool asmAudioChecked = false;
    std::vector<CacheAdRun> ads;
    bool adAsm = false;
    std::optional<int> asmVariant;
    QStringList auxUris;  // by auxiliary number
    QList<int> probedVariants;
    bool wasLive = false;

    // Not stored.
    std::int64_t assembledBytes = 0;
    bool removed = false;  // the store has dropped it: nothing more is written for it

    QString metaFile() const { return dir + "/meta.json"; }
    QString partFile(std::int64_t start) const;
    QString segmentFile(const CacheSegment& segment) const;
    QString auxFile(int number) const;
    QString assembledFile() const { return dir + '/' + asmName; }

    // For changing the record; valid until the records change or are copied.
    CacheSegment* segmentOf(int variant, int index)
    {
        return segments.findToChange(variant, index);
    }
    // Valid until the records change.
    SegmentRecords::Range segmentsOf(int variant) const { return segments.of(variant); }
    // `records` are in the order of their indexes. Answers those replaced, which may be many.
    SegmentRecords replaceSegments(int variant, SegmentRecords records)
    {
        return segments.replace(variant, std::move(records));
    }
    std::vector<int> variants() const { return segments.variants(); }

    // Of the fully downloaded variants, the one with the fewest segments.
    std::optional<int> completeVariant() const;
    std::optional<int> assembledVariant() const;

    // Where each segment of the assembled variant lies in the assembled file; empty when unknown.
    std::vector<std::pair<CacheSegment, ByteSpan>> assembledLayout() const;

    std::optional<int> initAuxOf(const CacheSegment& segment) const;
    int auxNumberOf(const QString& uri);
    void rememberAdRun(const CacheAdRun& run);

    // The block of a plain file that holds byte `position`, whole while the length is unknown.
    ByteSpan blockAt(std::int64_t position) const;

    bool isComplete() const;
    std::int64_t diskBytes() const;
    CachedMediaInfo info() const;

    // A plain file's bytes are spread evenly over `length`, or over the entry's own duration.
    std::vector<CacheSpan> spans(std::optional<Duration> length = {}) const;
};

using CacheEntryPtr = std::shared_ptr<MediaCacheEntry>;

// Numbers the auxiliary files of a list as `MediaCacheEntry::auxNumberOf` does, in one pass for
// many of them. The list must not change elsewhere while this lives.
class AuxNumbers {
public:
    explicit AuxNumbers(QStringList& uris);
    int numberOf(const QString& uri);

private:
    QStringList& uris_;
    QHash<QString, int> numbers_;
};

}  // namespace vl
