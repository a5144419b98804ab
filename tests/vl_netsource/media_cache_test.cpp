/*
 * Checks the media cache from its bytes up to the proxy that answers from it: the shifting of MP4
 * clocks, the removal of old titles, the shared segment records, the saved JSON and the queries on
 * cached segments. Tests of saving close one store at the end of a block and open a second on the
 * same folder, so what they compare has come from the disk. Records are compared through fieldsOf,
 * which turns them into plain tuples.
 */
#include "support/test.h"
#include "vl_netsource/cache/media_cache_store.h"
#include "vl_netsource/cache/meta_json.h"
#include "vl_netsource/cache/mp4_fragments.h"
#include "vl_netsource/stream_proxy.h"

namespace vl::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// The order is the store's own, so callers compare without regard to it.
QStringList keysOf(const std::vector<CacheEntryPtr>& entries)
{
    QStringList keys;
    for (const CacheEntryPtr& entry : entries)
        keys << entry->key;
    return keys;
}

// A box starts with its length, 32-bit and big-endian, which counts the 8 bytes of length and type
// too: an empty body gives 8. Boxes nest by passing one as the body of another.
QByteArray mp4Box(const char* type, const QByteArray& body)
{
    QByteArray box(4, '\0');
    qToBigEndian(static_cast<quint32>(8 + body.size()), box.data());
    return box + type + body;
}

// Fills from the last byte backwards, so bigEndian(1000, 4) is 00 00 03 E8. Bits of the value
// beyond the size are dropped, so the size must fit the value.
QByteArray bigEndian(quint64 value, int size)
{
    QByteArray bytes(size, '\0');
    for (int at = size - 1; at >= 0; --at, value >>= 8)
        bytes[at] = static_cast<char>(value & 0xff);
    return bytes;
}

// A fragment's decode time that cannot take the shift (a 32-bit field that it would overflow,
// or a time before zero) leaves the whole segment as it was: its segment index, 64-bit and able
// to take it, is not moved alone.
TEST(MediaCache, FragmentClockIsShiftedWholeOrNotAtAll)
{
    const QByteArray zero4 = bigEndian(0, 4);
    // Just enough of a header to find a video track: tkhd gives the track ID 1, mdhd the timescale
    // of 1000 ticks a second and hdlr the kind. The leading zeros of each are version 0 and no
    // flags, which makes the time fields 32-bit.
    const QByteArray init = mp4Box(
        "moov", mp4Box("trak", mp4Box("tkhd", zero4 + zero4 + zero4 + bigEndian(1, 4) + zero4)
                                   + mp4Box("mdia", mp4Box("mdhd", zero4 + zero4 + zero4
                                                                       + bigEndian(1000, 4) + zero4)
                                                        + mp4Box("hdlr", zero4 + zero4 + "vide"))));
    const Mp4Tracks tracks = mp4TracksOf(init);
    ASSERT_EQ(tracks.video, 1u);
    const std::uint64_t decodeTicks = 4'000'000'000;  // 32-bit, near the top
    // The same time is written twice, in 64 bits in the version 1 sidx and in 32 bits in the
    // version 0 tfdt, so a shift can fit one and not the other.
    const QByteArray segment =
        mp4Box("sidx", bigEndian(1, 1) + bigEndian(0, 3) + bigEndian(1, 4) + bigEndian(1000, 4)
                           + bigEndian(decodeTicks, 8) + bigEndian(0, 8))
        + mp4Box("moof", mp4Box("traf", mp4Box("tfhd", zero4 + bigEndian(1, 4))
                                            + mp4Box("tfdt", zero4 + bigEndian(decodeTicks, 4))));
    // Finds a box by its type and skips past those four letters and then the given bytes. The time
    // follows 4 bytes of version and flags in tfdt, and 12 in sidx, where the reference ID and
    // timescale come between.
    const auto fieldAt = [](const QByteArray& bytes, const char* box, int skip, int size) {
        return bytes.mid(bytes.indexOf(box) + 4 + skip, size);
    };
    // A 32-bit field ends at 4294967295, which leaves room for 294967295 ticks, or about 294967 s.
    // A shift of 1000 s fits, 400000 s does not, and -5000000 s is 5 billion ticks back from 4
    // billion.
    const struct {
        const char* name;
        Duration shift;
        bool moved;
    } cases[] = {
        {"fits", 1000s, true},
        {"beyond the 32-bit field", 400'000s, false},
        {"before zero", -5'000'000s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The shift works in place, so each case needs a copy of its own.
        QByteArray bytes = segment;
        EXPECT_EQ(shiftMp4Clock(bytes, c.shift, tracks), c.moved);
        if (!c.moved) {
            EXPECT_EQ(bytes, segment);
            continue;
        }
        const std::uint64_t ticks = decodeTicks + 1000 * 1000;
        EXPECT_EQ(fieldAt(bytes, "tfdt", 4, 4), bigEndian(ticks, 4));
        EXPECT_EQ(fieldAt(bytes, "sidx", 12, 8), bigEndian(ticks, 8));
    }
}

TEST(MediaCache, CapacityRemovesTheOldestTitlesThatAreNeitherPinnedNorBusy)
{
    // The titles hold 80, 50 and 30 bytes against a capacity of 100. Dropping the oldest leaves
    // 80, which fits. Where the oldest must stay, dropping the middle one still leaves 110, so the
    // newest goes as well.
    const struct {
        const char* name;
        QString pinned;
        QString busy;
        QStringList kept;
    } cases[] = {
        {"the oldest goes", "", "", {"new", "mid"}},
        {"a pinned one stays", "old", "", {"old"}},
        {"a busy one stays", "", "old", {"old"}},
    };
    for (const auto& [name, pinned, busy, kept] : cases) {
        SCOPED_TRACE(name);
        TempFolder root;
        MediaCacheStore store(root.path(), 100);
        const QDateTime now = QDateTime::currentDateTime();
        for (const auto& [key, bytes, age] :
             {std::tuple("old", 80, 3), std::tuple("mid", 50, 2), std::tuple("new", 30, 1)}) {
            const CacheEntryPtr entry = await(store.open(key));
            entry->total = 1000;
            // The byte ranges alone give the title its size here; no media file is written.
            entry->ranges.add({0, bytes});
            entry->lastUsed = now.addSecs(-age);
            entry->pinned = key == pinned;
        }
        await(store.enforceCapacity([&](const QString& key) { return key == busy; }));
        EXPECT_THAT(keysOf(await(store.list())), testing::UnorderedElementsAreArray(kept));
    }
}

// Two variants of 5000 records each, over several of the chunks that copies share.
SegmentRecords manyRecords()
{
    // The records are made in order of variant and then index, and each one's bytes equal its
    // index, so a lookup can be checked by what it finds.
    std::vector<CacheSegment> records;
    for (int variant = 0; variant < 2; ++variant) {
        for (int index = 0; index < 5000; ++index)
            records.push_back({.variant = variant, .index = index, .bytes = index});
    }
    return records;
}

// Tuples compare by variant first and then by index, which the check for sorted order below relies
// on.
std::vector<std::tuple<int, int, std::int64_t, bool>> fieldsOf(const SegmentRecords& records)
{
    std::vector<std::tuple<int, int, std::int64_t, bool>> fields;
    for (const CacheSegment& record : records)
        fields.emplace_back(record.variant, record.index, record.bytes, record.downloaded);
    return fields;
}

TEST(MediaCache, ACopyOfTheRecordsKeepsThemWhileTheOriginalChanges)
{
    // Each entry goes through a different way of changing records, since any of them could write
    // into a chunk that the copy still shares.
    const std::vector<std::pair<const char*, std::function<void(SegmentRecords&)>>> changes = {
        {"one record", [](auto& records) { records.findToChange(1, 4097)->downloaded = true; }},
        {"every record", [](auto& records) { records.changeEach([](auto& r) { r.bytes = -1; }); }},
        {"one more", [](auto& records) { records.push_back({.variant = 2}); }},
        {"a variant replaced",
         [](auto& records) { records.replace(0, std::vector<CacheSegment>{{.index = 9}}); }},
        {"the only variant replaced",
         [](auto& records) {
             // Emptying variant 0 first leaves variant 1 as the only one, so the second call
             // replaces all that is left.
             records.replace(0, {});
             records.replace(1, std::vector<CacheSegment>{{.variant = 1, .index = 3}});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        SegmentRecords records = manyRecords();
        const SegmentRecords saved = records;
        change(records);
        // Compared with records built afresh, because another copy might share the very chunks
        // that were changed by mistake.
        EXPECT_EQ(fieldsOf(saved), fieldsOf(manyRecords()));
        // Makes sure that the change took place; otherwise the check above would prove nothing.
        EXPECT_NE(fieldsOf(records), fieldsOf(saved));
    }
}

TEST(MediaCache, RecordsAreFoundByVariantAndIndexAcrossChunks)
{
    SegmentRecords records = manyRecords();
    EXPECT_THAT(records.variants(), ElementsAre(0, 1));
    EXPECT_EQ(records.of(1).size(), 5000u);
    EXPECT_EQ(records.of(1).begin()->index, 0);
    EXPECT_TRUE(records.of(2).empty());
    // First and last records, and two neighbours far inside a variant, so that the lookup has to
    // pass from chunk to chunk.
    for (const auto [variant, index] : {std::pair(0, 0), {0, 4095}, {0, 4096}, {1, 4999}}) {
        ASSERT_TRUE(records.find(variant, index));
        EXPECT_EQ(records.find(variant, index)->bytes, index);
        // The same address, not just equal fields: with no copy sharing the chunk, asking for a
        // record to change need not move it.
        EXPECT_EQ(records.findToChange(variant, index), records.find(variant, index));
    }
    EXPECT_FALSE(records.find(1, 5000));
    EXPECT_FALSE(records.find(2, 0));

    // Two records take the place of 5000, so variant 1 now begins much earlier in the list and
    // must still be found. They name no variant, which makes them variant 0.
    records.replace(0, std::vector<CacheSegment>{{.index = 7}, {.index = 8}});
    EXPECT_EQ(records.size(), 5002u);
    EXPECT_THAT(records.variants(), ElementsAre(0, 1));
    EXPECT_EQ(records.find(1, 4999)->bytes, 4999);
    EXPECT_FALSE(records.find(0, 0));
}

// A master's variants may each hold a million records: putting one in place copies none of the
// others, whatever the variants' lengths.
TEST(MediaCache, ReplacingAVariantLeavesTheOthersWhereTheyLie)
{
    SegmentRecords records = manyRecords();
    // Leaves a gap at variant 2, so that a variant can later be put in between others.
    records.push_back({.variant = 3, .index = 0, .bytes = 30});
    // Kept as addresses: if either variant were copied, its records would lie elsewhere and the
    // comparisons in the loop would fail.
    const CacheSegment* before = records.find(0, 4999);
    const CacheSegment* after = records.find(3, 0);
    std::vector<CacheSegment> second(4100);
    for (int index = 0; index < 4100; ++index)
        second[index] = {.variant = 2, .index = index, .bytes = 20};

    // The three steps work on the same records one after another: variant 1 shrinks from 5000
    // records to 4100, variant 2 is put in between 1 and 3, and variant 1 is removed by an empty
    // list.
    for (const auto& [variant, replacement] :
         {std::pair(1, second), {2, second}, {1, std::vector<CacheSegment>{}}}) {
        std::vector<CacheSegment> given = replacement;
        // The list was made for variant 2, and records must carry the number of the variant they
        // are put in for.
        for (CacheSegment& record : given)
            record.variant = variant;
        records.replace(variant, given);
        EXPECT_EQ(records.find(0, 4999), before);
        EXPECT_EQ(records.find(3, 0), after);
        EXPECT_EQ(records.of(variant).size(), given.size());
        if (!given.empty())
            EXPECT_EQ(records.find(variant, 4099)->bytes, 20);
    }
    // The emptied variant is no longer listed at all.
    EXPECT_THAT(records.variants(), ElementsAre(0, 2, 3));
    EXPECT_EQ(records.size(), 5000u + 4100 + 1);
    const auto listed = fieldsOf(records);
    EXPECT_TRUE(std::ranges::is_sorted(listed));
}

TEST(MediaCache, ASaveKeepsTheRecordsAsTheyWereWhenItWasAskedFor)
{
    TempFolder root;
    {
        MediaCacheStore store(root.path(), kGiB);
        const CacheEntryPtr entry = await(store.open("k"));
        entry->segments = manyRecords();
        // Not awaited, so the two changes that follow may come before the write. They must not
        // reach the disk.
        store.save(entry);
        entry->segmentOf(1, 4999)->downloaded = true;
        entry->segments.push_back({.variant = 2});
    }
    // The first store is gone by now, and its pending save must have been written before it went.
    MediaCacheStore store(root.path(), kGiB);
    const CacheEntryPtr entry = await(store.read("k"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(fieldsOf(entry->segments), fieldsOf(manyRecords()));
}

// Saves that wait for the disk become one, of the newest state of their own entry: a reset title's
// fresh entry is never written in the old one's place, before the old folder goes.
TEST(MediaCache, SavesThatWaitForTheDiskWriteTheNewestStateOfTheirOwnEntry)
{
    TempFolder root;
    {
        MediaCacheStore store(root.path(), kGiB);
        const CacheEntryPtr kept = await(store.open("kept"));
        const CacheEntryPtr old = await(store.open("reset"));
        for (const CacheEntryPtr& entry : {kept, old}) {
            entry->segments = manyRecords();
            for (int bytes = 1; bytes <= 20; ++bytes) {
                // Numbers the saves, so the value read back tells which of them was written last.
                entry->initBytes = bytes;
                store.save(entry);
            }
        }
        const CacheEntryPtr fresh = store.reset(old);
        fresh->initBytes = 99;
        store.save(fresh);
        // The old entry has the same key as the fresh one. Saving it after the reset must not
        // bring back its 20 and its records over the fresh entry's 99.
        store.save(old);
    }
    MediaCacheStore store(root.path(), kGiB);
    const CacheEntryPtr kept = await(store.read("kept"));
    const CacheEntryPtr reset = await(store.read("reset"));
    ASSERT_TRUE(kept && reset);
    EXPECT_EQ(kept->initBytes, 20);
    EXPECT_EQ(fieldsOf(kept->segments), fieldsOf(manyRecords()));
    EXPECT_EQ(reset->initBytes, 99);
    EXPECT_TRUE(reset->segments.empty());
}

TEST(MediaCache, MetaJsonKeepsItsBytesAndItsRecords)
{
    // As every version has written it; the records lie in their place among the other fields.
    const QByteArray stored =
        R"({"key":"k","total":10,"durationUs":null,"type":null,"pinned":false,)"
        R"("lastUsed":"2026-01-02T03:04:05.006","ranges":[[0,5]],"segments":[)"
        R"({"v":0,"i":0,"u":"a.ts","s":0,"d":2000000,"b":0,"c":false},)"
        R"({"v":0,"i":1,"u":"b\",\"segments\":[]","s":2000000,"d":2000000,"b":7,"c":true,"p":5,)"
        R"("k":1,"ka":"METHOD=AES-128"}],"asm":false,"asmName":"movie.mp4","initAux":null,)"
        R"("initBytes":0,"adChecked":false})";
    const auto decoded = decodeMetaJson(stored);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->segments.size(), 2u);
    // The address holds text that looks like the end of a string and the start of another record
    // list, so the list cannot be found by a plain search for its name.
    EXPECT_EQ(decoded->segments[1].uri, R"(b","segments":[])");
    EXPECT_EQ(decoded->segments[1].keyAttributes, "METHOD=AES-128");
    EXPECT_EQ(decoded->segments[1].firstPts, Duration(5));
    // Byte for byte, so field order, nulls and the leaving out of absent optional fields all
    // count.
    EXPECT_EQ(encodeMetaJson(*decoded), stored);

    // A record without the "x" field reads as not following a break.
    EXPECT_FALSE(decoded->segments[1].afterDiscontinuity);

    // Where the clock may start again is kept, so that a title read back from the cache alone is
    // still put on one clock.
    QByteArray flagged = stored;
    flagged.replace(R"("ka":"METHOD=AES-128"})", R"("ka":"METHOD=AES-128","x":true})");
    const auto reread = decodeMetaJson(flagged);
    ASSERT_TRUE(reread);
    EXPECT_FALSE(reread->segments[0].afterDiscontinuity);
    EXPECT_TRUE(reread->segments[1].afterDiscontinuity);
    EXPECT_EQ(encodeMetaJson(*reread), flagged);

    // The version of a plain file that its blocks are of is kept when the server told it.
    QByteArray versioned = stored;
    versioned.replace(
        R"("adChecked":false})",
        R"("adChecked":false,"etag":"\"v1\"","modified":"Sat, 02 Jan 2027 10:00:00 GMT"})");
    const auto told = decodeMetaJson(versioned);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->etag, R"("v1")");
    EXPECT_EQ(told->modified, "Sat, 02 Jan 2027 10:00:00 GMT");
    EXPECT_EQ(encodeMetaJson(*told), versioned);
    EXPECT_FALSE(decoded->etag || decoded->modified);

    // A title without records still writes its empty list, in the same place before "asm".
    MediaCacheEntry none = *decoded;
    none.segments = {};
    EXPECT_TRUE(encodeMetaJson(none).contains(R"("segments":[],"asm")"));

    // Only the records of the title's own list are records.
    QByteArray nested = stored;
    nested.replace(R"("asm":false)",
                   R"("extra":{"segments":[{"v":0,"i":2,"u":"c.ts","s":0,"d":1}]},"asm":false)");
    // The unknown "extra" field does not make the read fail, and the record inside it is not taken
    // for one of the title's.
    const auto read = decodeMetaJson(nested);
    ASSERT_TRUE(read);
    EXPECT_EQ(fieldsOf(read->segments), fieldsOf(decoded->segments));
}

// Variant 1 holds thirteen cached 10-second segments from 0 s on; variant 0 one that is not cached.
struct CachedSegments : testing::Test {
    // The inner block ends the store, and with it the pending save, before the proxy opens the
    // same folder.
    CachedSegments()
    {
        {
            MediaCacheStore store(cache.path(), kGiB);
            const CacheEntryPtr entry = await(store.open("k"));
            entry->segments.push_back({.variant = 0, .index = 0, .duration = 10s});
            for (int index = 0; index < 13; ++index) {
                const CacheSegment segment{.variant = 1,
                                           .index = index,
                                           .start = index * 10s,
                                           .duration = 10s,
                                           .bytes = 188,
                                           .downloaded = true};
                entry->segments.push_back(segment);
                // The record gives a full path while write takes one within the folder, so the
                // folder's path and the separator are cut off. The file's 188 bytes agree with
                // what the record says.
                cache.write(entry->segmentFile(segment).mid(cache.path().size() + 1),
                            QByteArray(188, 'G'));
            }
            store.save(entry);
        }
        proxy.emplace(cache.path());
    }

    // Flattens each candidate to its file name, the offset within that file and the position in
    // the title, so whole lists can be compared.
    std::vector<std::pair<QString, std::pair<Duration, Duration>>>
    coverFrames(std::optional<Duration> at)
    {
        std::vector<std::pair<QString, std::pair<Duration, Duration>>> frames;
        for (const CoverFrameCandidate& frame : await(proxy->coverFrameCandidates("k", at)))
            frames.push_back({QFileInfo(frame.path).fileName(), {frame.offset, frame.position}});
        return frames;
    }

    TempFolder cache;
    // Optional because it can be made only once the constructor has filled the folder. Being
    // declared after the folder, it is destroyed before it.
    std::optional<StreamProxy> proxy;
};

TEST_F(CachedSegments, CoverFramesComeFromTheSegmentsNearestTheWantedTime)
{
    using Frame = std::pair<QString, std::pair<Duration, Duration>>;
    // 95 s lies in segment 9, which starts at 90 s, hence the offset of 5 s. The neighbours give
    // their nearest frame, half a second inside the edge: 89.5 s and 100.5 s. Both are 5.5 s away,
    // so their order is left open.
    const auto frames = coverFrames(95s);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], Frame("1-9.bin", {5s, 95s}));
    EXPECT_THAT(std::vector(frames.begin() + 1, frames.end()),
                UnorderedElementsAre(Frame("1-10.bin", {500ms, 100500ms}),
                                     Frame("1-8.bin", {9500ms, 89500ms})));

    // With no wanted time, the first three segments are used, each half a second in.
    EXPECT_THAT(coverFrames(std::nullopt),
                ElementsAre(Frame("1-0.bin", {500ms, 500ms}), Frame("1-1.bin", {500ms, 10500ms}),
                            Frame("1-2.bin", {500ms, 20500ms})));
    // Past the end at 130 s, the last segments come first, each half a second before its end.
    EXPECT_THAT(coverFrames(10min), ElementsAre(Frame("1-12.bin", {9500ms, 129500ms}),
                                                Frame("1-11.bin", {9500ms, 119500ms}),
                                                Frame("1-10.bin", {9500ms, 109500ms})));
}

TEST_F(CachedSegments, QueriesKnowOnlyWhatTheRecordSays)
{
    EXPECT_THAT(proxy->spansOf("k", {}), testing::IsEmpty());  // not read yet
    // Reads the title's record; the spans asked for below are known only after that.
    const auto info = await(proxy->cacheInfoOf("k")).value();
    // Variant 1 is whole, and variant 0, of which nothing is cached, does not count against it.
    EXPECT_TRUE(info.complete);
    EXPECT_EQ(info.bytes, 13 * 188);
    // The thirteen segments touch, so they are joined into one span.
    EXPECT_THAT(proxy->spansOf("k", {}), ElementsAre(CacheSpan{0s, 130s}));
    EXPECT_FALSE(proxy->assembledPath("k"));
    EXPECT_EQ(await(proxy->cacheUsage()).usedBytes, 13 * 188);

    EXPECT_EQ(await(proxy->clearCache()), 1);
    EXPECT_THAT(cache.files(), testing::IsEmpty());
    // After closing, queries still answer, with nothing in them, rather than fail.
    proxy->close();
    EXPECT_EQ(await(proxy->cacheUsage()).capacityBytes, 0);
    EXPECT_THAT(await(proxy->coverFrameCandidates("k", 95s)), testing::IsEmpty());
}

}  // namespace
}  // namespace vl::test
