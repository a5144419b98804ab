/*
 * Checks which picture stands for a recent film: a poster beside it, art embedded in it, a saved
 * cover or a new frame. Films made by ffmpeg let a test tell which second a picture shows, and a
 * new resolver for each request leaves the files in `covers` as the only memory between them.
 */
#include "vantrel_player/home/recent_cover_resolver.h"

#include "support/media.h"
#include "support/test.h"
#include "vantrel_player/library/cover_cache.h"
#include "vantrel_player/library/media_cache.h"
#include "vl_media/strips/thumbnail_strip_service.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl::test {
namespace {

class RecentCovers : public testing::Test {
protected:
    // By a new resolver, so that only the files remember.
    QByteArray coverOf(const QString& path, std::optional<Duration> position)
    {
        RecentCoverResolver resolver(covers.path(), strips, cache);
        const MediaRef ref{.id = "m", .lastKnownPath = path, .duration = 100s};
        return await(resolver.coverFor(ref, position)).value_or("none");
    }

    // Members are built in this order: the cache takes the proxy and the store's media references,
    // so both have to stand before it and are destroyed after it.
    TempFolder folder;
    TempFolder covers;
    ThumbnailStripService strips{folder.path("strips")};
    std::unique_ptr<SqliteLocalStorage> storage =
        must(await(SqliteLocalStorage::openAt(folder.path("data"))));
    StreamProxy proxy{folder.path("cache")};
    MediaCache cache{proxy, storage->mediaRefs()};
};

TEST_F(RecentCovers, FramesAreTakenAwayFromTheEnds)
{
    // The results agree with a default of a twentieth of the length, held between 10s and 120s and
    // at most half the film: 1000s gives 50s. It replaces positions too near an end, such as 30s
    // of 100s, while an unknown length lets 31s stand.
    EXPECT_EQ(coverFramePosition(10s, {}), 5s);
    EXPECT_EQ(coverFramePosition(100s, 30s), 10s);
    EXPECT_EQ(coverFramePosition(2h, {}), 120s);
    EXPECT_EQ(coverFramePosition(1000s, 980s), 50s);
    EXPECT_EQ(coverFramePosition({}, 31s), 31s);
    EXPECT_EQ(coverFramePosition({}, {}), 30s);
}

TEST_F(RecentCovers, ASavedFrameServesNearItsPositionAndWhenTheFilmIsGone)
{
    const QString film = makeVideo(folder, "film.mkv", {.seconds = 100});
    saveRecentCoverFrame(covers.path(), "m", "saved", 40s);
    // The saved frame is of 40s. Ten seconds away it still serves, and a missing film takes it at
    // any distance shown here; at 51s a new frame replaces it, so this order matters.
    EXPECT_EQ(coverOf(film, 50s), "saved");
    EXPECT_EQ(coverOf(folder.path("gone.mkv"), 60s), "saved");
    EXPECT_EQ(secondShownBy(coverOf(film, 51s)), 51);
    EXPECT_EQ(contentOf(recentCoverPositionPath(covers.path(), "m")), "51");
}

TEST_F(RecentCovers, APosterIsNotCopiedAndEmbeddedArtFitsEveryPosition)
{
    const QString film = makeVideo(folder, "a.b.mp4");
    // Only the last suffix is dropped from the film's name to find the poster.
    folder.write("a.b-poster.png", "poster");
    EXPECT_EQ(coverOf(film, 3s), "poster");
    EXPECT_TRUE(covers.files().isEmpty());

    ffmpeg({"-ss", "4", "-i", film, "-frames:v", "1", folder.path("art.jpg")});
    ffmpeg({"-i", film, "-i", folder.path("art.jpg"), "-map", "0", "-map", "1", "-c", "copy",
            "-disposition:v:1", "attached_pic", folder.path("with-art.mp4")});
    EXPECT_EQ(secondShownBy(coverOf(folder.path("with-art.mp4"), 3s)), 4);
    // Every reference here has the id "m", so the art saved a line earlier answers for this film
    // too, ahead of its poster and far from 3s.
    EXPECT_EQ(secondShownBy(coverOf(film, 60s)), 4);
}

}  // namespace

}  // namespace vl::test
