/*
 * Browses from the application to a page on the test's own site and checks that a video found
 * there passes into the player. Each test sets up its media, lets `browseTo` start the application
 * and open the page, and waits for playback before reading the session. Going home afterwards
 * shows whether the film was remembered.
 */
#include "journeys/online_journey.h"

namespace vl::test {
namespace {

class Finder : public OnlineJourney {
protected:
    void browseTo(const QString& html)
    {
        servePage("/", "<title>Night Train_高清完整版视频在线观看</title>" + html);
        qputenv(endpoints::kOwnSite.variable, site.url("/").toUtf8());
        start();
        // Starting alone must fetch nothing from the site; the click that follows is what loads
        // the page.
        EXPECT_TRUE(site.requests().empty());
        click("片库");
    }
};

TEST_F(Finder, APagesFilmIsTakenOverWithItsSubtitle)
{
    makeVideo(folder, "film.mp4", {.seconds = 40});
    folder.write("en.vtt", "WEBVTT\n\n00:00.000 --> 00:30.000\nFrom the page.\n");
    const Promise<> go;
    // The page calls play() only once /go answers, and that waits for `go.resolve()`. The request
    // for film.mp4 and the screenshot therefore come before playback.
    site.route("/go", [go](HttpExchange* exchange) -> Task<> {
        co_await go.future();
        exchange->respond(200);
    });
    browseTo("<h1>Night Train</h1><video width=640 controls muted src=film.mp4>"
             "<track src=en.vtt srclang=en></video><script>"
             "fetch('/go').then(() => document.querySelector('video').play())</script>");
    ASSERT_TRUE(eventually([&] { return !site.requestsFor("/film.mp4").empty(); }));
    screenshot("finder");
    go.resolve();

    ASSERT_TRUE(plays());
    EXPECT_EQ(session().media().ref.displayName, "Night Train");
    EXPECT_EQ(session().media().ref.lastKnownPath, site.url("/"));
    EXPECT_TRUE(eventually([&] { return session().timeline().hasSubtitle(); }));
    goHome();
    EXPECT_TRUE(appears("最近打开"));
}

TEST_F(Finder, AFilmFedByScriptIsTakenOverAndReopensFromItsRememberedPlaylist)
{
    makeHls("film", 40);
    makeHls("advertisement", 4);
    // The name ends in .bin, so the container has to be named for ffmpeg.
    makeVideo(folder, "fed.bin", {.seconds = 40, .outputOptions = {"-f", "mp4"}});
    browseTo("<video width=640 autoplay muted></video><script>"
             "Promise.all(['advertisement', 'film'].map(name => fetch(name + '/index.m3u8')))"
             ".then(() => fetch('fed.bin')).then(answer => answer.blob())"
             ".then(blob => document.querySelector('video').src = URL.createObjectURL(blob))"
             "</script>");
    await(services().setAutoCache(false));
    ASSERT_TRUE(plays());
    // The page fetches a 4 s playlist as well as the 40 s one, so a duration above 35 s shows that
    // the film was chosen.
    EXPECT_GT(session().state().duration, 35s);
    const QString id = session().media().ref.id;
    goHome();

    ASSERT_TRUE(
        eventually([&] { return await(services().mediaLibrary->cache().removeCached(id)); }));
    // An unchanged count after reopening shows that the film came back without the page being
    // loaded again.
    const size_t visits = site.requestsFor("/").size();
    click("Night Train");
    EXPECT_TRUE(plays());
    EXPECT_EQ(site.requestsFor("/").size(), visits);
}

}  // namespace
}  // namespace vl::test
