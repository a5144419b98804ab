#pragma once

#include "journeys/player_journey.h"
#include "support/http_server.h"
#include "vl_core/endpoints.h"
#include "vl_design/navigation/navigator.h"

namespace vl::test {

// A journey with a web site on loopback that serves the test's folder.
class OnlineJourney : public PlayerJourney {
protected:
    OnlineJourney()
    {
        site.serveFolder(folder.path());
        // Or every loopback address would count as one of the finder's sites.
        for (const Endpoint& video :
             {endpoints::kOwnSite, endpoints::kTencentVideo, endpoints::kIqiyi, endpoints::kYouku,
              endpoints::kMangoTv, endpoints::kBilibili})
            qputenv(video.variable, "http://localhost:1");
    }

    [[nodiscard]] bool plays()
    {
        const Duration start = session().state().position;
        return eventually([&] { return session().state().position > start + 200ms; });
    }

    void goHome()
    {
        navigator().popToFirst();
        ASSERT_TRUE(eventually([&] { return !window().findChild<PlayerPage*>(); }));
    }

    void servePage(const QString& path, const QString& html)
    {
        site.answer(path, html.toUtf8(), 200, {{"Content-Type", "text/html; charset=utf-8"}});
    }

    // NAME/index.m3u8 and its segments.
    void makeHls(const QString& name, int seconds, QSize size = {160, 90})
    {
        folder.write(name + "/index.m3u8", "");
        makeVideo(folder, name + "/index.m3u8",
                  {.seconds = seconds,
                   .size = size,
                   .outputOptions = {"-hls_time", "2", "-hls_playlist_type", "vod"}});
    }

    HttpServer site;
};

}  // namespace vl::test
