#pragma once

#include "journeys/journey.h"
#include "support/media.h"
#include "vantrel_player/app/app_services.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/player/player_page.h"
#include "vantrel_player/session/player_session_controller.h"

#include <QLineEdit>

namespace vl::test {

// A journey that takes place in the player.
class PlayerJourney : public Journey {
protected:
    // Shows the player for a file, as the home page does: it loads the film while the subtitle
    // is read, and gives up the opening with the player.
    void showPlayer(const QString& path)
    {
        struct Opening : QObject {
            Scope scope;
        };
        auto opening = std::make_unique<Opening>();
        auto [located, opened] = services().mediaLibrary->openPickedInStages(
            {.name = "film", .path = path}, opening->scope);
        auto media = await(located);
        auto* player = new PlayerPage(
            services(), {.opening = std::move(opened),
                         .located = media ? std::optional(std::move(*media)) : std::nullopt});
        opening.release()->setParent(player);
        navigator().push(player);
    }

    // Into the home page's field, once it takes input.
    void paste(const QString& text)
    {
        auto* field = qobject_cast<QLineEdit*>(waitForWidget("粘贴链接或本地文件路径"));
        ASSERT_TRUE(eventually([&] { return field->isEnabled(); }));
        field->selectAll();
        field->insert(text);
        click("播放");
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
