#pragma once

#include "journeys/journey.h"
#include "support/media.h"
#include "vantrel_player/app/app_services.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/player/player_page.h"
#include "vantrel_player/session/player_session_controller.h"

namespace vl::test {

// A journey that takes place in the player.
class PlayerJourney : public Journey {
protected:
    // Shows the player for a file, as the home page does: it loads the film while the subtitle
    // is read.
    void showPlayer(const QString& path)
    {
        auto opening = services().mediaLibrary->openPickedInStages({.name = "film", .path = path});
        auto located = await(opening.located);
        navigator().push(new PlayerPage(
            services(), {.opening = std::move(opening.opened),
                         .located = located ? std::optional(std::move(*located)) : std::nullopt}));
    }

    // The session of the visible player, once it knows its duration and has its subtitle.
    PlayerSessionController& session() const
    {
        PlayerPage* page = nullptr;
        if (!eventually([&] {
                page = findVisible<PlayerPage>(window());
                return page && page->session() && !page->session()->awaitsOpening()
                       && page->session()->state().duration > 0s;
            }))
            throw std::runtime_error("no film is playing");
        return *page->session();
    }

    // Starts the application and leaves the film paused in the player.
    PlayerSessionController& startPaused(const QString& path)
    {
        start();
        showPlayer(path);
        await(session().transport().pause());
        return session();
    }
};

}  // namespace vl::test
