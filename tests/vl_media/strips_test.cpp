/*
 * Checks the preview strips layer by layer: the bytes of a pack of frames, the description stored
 * with a strip, the store on disk, the planner that picks the next chunk, and the service that
 * joins them on real films. The planner is handed its time as an argument, so its pauses are
 * tested without waiting. Films show their running second in the picture, which lets a test read
 * from a tile whether it is the right one.
 */
#include "support/media.h"
#include "support/test.h"
#include "vl_media/strips/strip_planner.h"
#include "vl_media/strips/thumbnail_strip_service.h"

namespace vl {
namespace {

using namespace test;
using testing::ElementsAre;

ThumbnailPack packAt(int startSecond, QList<QByteArray> frames = {"one", "two"})
{
    return {.startSecond = startSecond, .width = 352, .height = 198, .frames = std::move(frames)};
}

TEST(ThumbnailPack, HasAFixedFormatAndRefusesEveryDamagedForm)
{
    const QByteArray bytes = packAt(60).encode();
    EXPECT_EQ(bytes.toHex(), "564c5453010002003c000000e8036001c6000000"
                             "240000000300000027000000030000006f6e6574776f");
    // Frames stand one second apart from the start of the pack: with two frames from 60, second 61
    // is the last one held, and 59 and 62 lie outside.
    EXPECT_EQ(ThumbnailPack::decode(bytes)->tileAtSecond(61)->jpeg, "two");
    EXPECT_FALSE(ThumbnailPack::decode(bytes)->tileAtSecond(62));
    EXPECT_FALSE(ThumbnailPack::decode(bytes)->tileAtSecond(59));

    // Covers every cut, from no bytes at all to a single missing one.
    for (qsizetype size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(ThumbnailPack::decode(bytes.left(size))) << size;
    // Each round damages a fresh copy. The length of the replacement is passed along because "\0"
    // alone would be read as an empty string.
    for (const qsizetype zeroed : {0, 4, 6, 16, 20, 24})
        EXPECT_FALSE(ThumbnailPack::decode(QByteArray(bytes).replace(zeroed, 1, "\0", 1)))
            << zeroed;
}

TEST(ThumbnailStripMeta, ReadsBackOnlyWhatIsWhole)
{
    const ThumbnailStripMeta meta{
        .sourceUri = "/影片", .sourceSize = -1, .width = 352, .height = 2, .durationMs = 5};
    EXPECT_EQ(toJsonText(meta.toJson()),
              R"({"schema":2,"sourceUri":"/影片","sourceSize":-1,"sourceMtimeMs":0,)"
              R"("intervalMs":1000,"width":352,"height":2,"durationMs":5,"chunkSeconds":60})");
    EXPECT_EQ(ThumbnailStripMeta::tryParse(meta.toJson()), meta);
    // Another schema, an impossible width and a number given as text each make the whole
    // description invalid; no field falls back to a default.
    for (const Json& damage :
         {Json{{"schema", 1}}, Json{{"width", 0}}, Json{{"sourceSize", "7"}}}) {
        Json json = meta.toJson();
        json.update(damage);
        EXPECT_FALSE(ThumbnailStripMeta::tryParse(json)) << damage;
    }
}

TEST(ThumbnailStripStore, KeepsFourChunksInMemoryAndDeletesADamagedOne)
{
    const TempFolder folder;
    ThumbnailStripStore store(folder.path());
    for (const int start : {0, 60, 120, 180, 240}) {
        must(await(store.saveChunk("k", packAt(start))));
        // Looking up chunk 0 marks it as recently used. When 240 arrives as the fifth chunk, 60 is
        // therefore the one that has gone unused longest and leaves memory.
        store.loadedChunk("k", 0);
        EXPECT_TRUE(await(store.loadChunk("k", start)));
    }
    EXPECT_TRUE(store.loadedChunk("k", 0));
    // This lookup sees memory only; the chunk is still on disk.
    EXPECT_FALSE(store.loadedChunk("k", 60));

    for (const char* name : {"k/c_60.vlts", "k/c_300.vlts.tmp", "k/c_x.vlts"})
        folder.write(name, "junk");
    // As 60 is no longer in memory, the load has to read the junk from disk. It fails and removes
    // the file, so 60 is missing from the list below, as are the two names that are not those of
    // finished chunks.
    EXPECT_FALSE(await(store.loadChunk("k", 60)));
    EXPECT_THAT(await(store.existingChunks("k")), ElementsAre(0, 120, 180, 240));
}

TEST(ThumbnailStripStore, TheSweepDeletesTheOldestStripsButTheOpenOne)
{
    const TempFolder folder;
    // The files are 1, 2, 3 and 4 days old in this order, at 100 bytes each. The open strip is
    // older than "old", so only its key can save it.
    for (int age = 0; const char* key : {"new", "old", "open", "oldest"}) {
        QFile file(folder.write(key + QString("/c_0.vlts"), QByteArray(100, 'x')));
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addDays(-++age), QFile::FileModificationTime);
    }
    ThumbnailStripStore store(folder.path());
    // Exactly 400 bytes are within a quota of 400, so nothing goes.
    await(store.enforceQuota(400, "open"));
    EXPECT_EQ(folder.files().size(), 4);
    // Removing "oldest" alone would bring the total to 300, yet "old" goes too: once over its
    // quota, the sweep clears more than the bare excess.
    await(store.enforceQuota(300, "open"));
    EXPECT_THAT(folder.files(), ElementsAre("new/c_0.vlts", "open/c_0.vlts"));
}

TEST(StripPlanner, GoesForwardThenBackAndRestsAFailedChunk)
{
    const StripPlanner::Instant now;
    // Chunk 180 exists already. Only whole seconds count, so 299.9 s leaves the chunk from 240
    // with 59 of them.
    StripPlanner planner(299900ms, {180});
    planner.movePlayhead(130s);
    planner.markFailed(60, now);
    std::vector<int> order;
    // From the playhead in chunk 120 the order runs on to 240 and then back to 0. Chunk 60 is
    // passed over, since 30 seconds after its failure it is still resting; one second later it is
    // offered.
    while (const auto job = planner.nextJob(now + 30s)) {
        order.push_back(job->startSecond);
        EXPECT_EQ(job->seconds, job->startSecond == 240 ? 59 : 60);
        planner.markDone(job->startSecond);
    }
    EXPECT_THAT(order, ElementsAre(120, 240, 0));
    EXPECT_EQ(planner.nextJob(now + 31s).value().startSecond, 60);
    EXPECT_FALSE(StripPlanner(500ms, {}).nextJob(now));
}

TEST(StripPlanner, AHoverInterruptsARunButNotTooOften)
{
    const StripPlanner::Instant now;
    const StripJob background{.startSecond = 600};
    StripPlanner planner(30min, {});
    // A job that is itself urgent is not interrupted, while the same hint does stop a background
    // job.
    EXPECT_FALSE(planner.hint(670s, StripJob{.startSecond = 600, .urgent = true}, now));
    EXPECT_TRUE(planner.hint(670s, background, now));
    // The last interruption was at `now`: 700 ms later is still too soon, 701 ms is not.
    EXPECT_FALSE(planner.hint(25min, background, now + 700ms));
    EXPECT_TRUE(planner.hint(25min, background, now + 701ms));
    // The hint outranks the playhead: 25 minutes is the chunk from 1500, although playback has
    // moved to 0.
    planner.movePlayhead(0s);
    EXPECT_EQ(planner.nextJob(now)->startSecond, 1500);
}

// Tiles are made in the background, so the service is asked until it has one. If patience runs out
// the result is empty, and value() throws in the caller.
std::optional<ThumbnailTile> waitForTile(ThumbnailStripService& service, const QString& path,
                                         Duration position)
{
    std::optional<ThumbnailTile> tile;
    EXPECT_TRUE(
        eventually([&] { return (tile = await(service.tileAt(path, position))).has_value(); }));
    return tile;
}

TEST(ThumbnailStripService, TilesAndExactFramesShowTheirSecondWhereverTheContainerStarts)
{
    const TempFolder folder;
    ThumbnailStripService service(folder.path("previews"));
    const VideoSpec offset{
        .seconds = 70, .audio = {}, .outputOptions = {"-output_ts_offset", "500"}};
    // MPEG-TS is sought to a later key frame: here one that comes two seconds after the last.
    const VideoSpec sparseKeys{
        .seconds = 70, .audio = {}, .outputOptions = {"-g", "20", "-output_ts_offset", "1.37"}};
    // Fragmented MP4, as an HLS title of such segments is joined: without an edit list its
    // picture starts a few milliseconds after the sound that the encoder primed.
    const VideoSpec fragments{.seconds = 70,
                              .outputOptions = {"-movflags", "frag_keyframe+empty_moov"}};
    for (const QString& film :
         {makeVideo(folder, "a.mp4", {.seconds = 70}), makeVideo(folder, "a.ts", offset),
          makeVideo(folder, "b.ts", sparseKeys), makeVideo(folder, "c.mp4", fragments)}) {
        SCOPED_TRACE(film.toStdString());
        must(await(service.open(70s, 65s, film)));
        // Asking for the middle of each second keeps rounding at its edges out of the test.
        // Seventy seconds need a full chunk and a short one.
        for (int second = 0; second < 70; ++second)
            EXPECT_EQ(secondShownBy(waitForTile(service, film, second * 1s + 500ms).value().jpeg),
                      second);
        // Here the position is the very start of a second, so a frame taken one too early would
        // show the second before.
        for (const int second : {0, 7, 61}) {
            const auto jpeg = await(
                service.extractFrame({.source = film, .at = second * 1s, .timeout = kPatience}));
            EXPECT_EQ(secondShownBy(jpeg.value()), second);
            EXPECT_EQ(QImage::fromData(*jpeg).size(), QSize(352, 198));
        }
        // Seconds 0 to 69 exist, so 70 is past the end. A film that is not the open one has no
        // tiles either.
        EXPECT_FALSE(await(service.tileAt(film, 70s)));
        EXPECT_FALSE(await(service.tileAt(folder.path("other.mp4"), 1s)));
    }
}

TEST(ThumbnailStripService, AStripOutlastsTheRunUnlessItNoLongerFits)
{
    const TempFolder folder;
    const TempFolder cache;
    const QString film = makeVideo(folder, "a.mp4");
    {
        ThumbnailStripService first(cache.path());
        must(await(first.open(6s, 0s, film)));
        waitForTile(first, film, 0s);
    }
    ThumbnailStripService service(cache.path());
    must(await(service.open(7s, 0s, film)));
    // Asked once, without polling: the tile has to come from what the first service left on disk,
    // although the length given differs by a second.
    EXPECT_TRUE(await(service.tileAt(film, 1s)));

    await(service.deleteForFile(film));
    EXPECT_THAT(cache.files(), testing::IsEmpty());
    // Deletion does not end the work on the open film; its strip is built anew.
    EXPECT_EQ(secondShownBy(waitForTile(service, film, 2s).value().jpeg), 2);

    service.release();
    must(await(service.open(6s, 0s, film)));  // its description went with the deletion
    EXPECT_FALSE(service.cachedTileAt(film, 2s));

    // The folder would lie inside a regular file and cannot be created, so the open has to fail.
    ThumbnailStripService blocked(film + "/previews");
    EXPECT_FALSE(await(blocked.open(6s, 0s, film)));
}

}  // namespace
}  // namespace vl
