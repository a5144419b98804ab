#pragma once

#include "support/media.h"
#include "support/test.h"
#include "vantrel_player/app/app_services.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl::test {

// The real services and the real engine, without a screen.
class Session : public testing::Test {
protected:
    // The first two cues are one sentence.
    static constexpr const char* kCues = "1\n00:00:10,000 --> 00:00:11,000\nIf you go,\n\n"
                                         "2\n00:00:11,200 --> 00:00:12,000\nI will follow.\n\n"
                                         "3\n00:00:20,000 --> 00:00:21,000\n<i>Good night.</i>\n\n"
                                         "4\n00:00:30,000 --> 00:00:31,000\nThe end.\n";

    void TearDown() override
    {
        session.reset();
        await(services->dispose());
    }

    QString filmWithCues()
    {
        folder.write("film.srt", kCues);
        return makeVideo(folder, "film.mkv", {.seconds = 60});
    }

    // Leaves the session paused.
    void open(const QString& path)
    {
        start(must(await(services->mediaLibrary->openPicked({.name = "film", .path = path}))));
    }

    void start(OpenedMedia media)
    {
        session.reset();
        started(must(await(PlayerSessionController::create(services.get(), std::move(media)))));
    }

    // Made from the located medium while its opening still runs, as the player page makes it.
    void startWhileOpening(OpenedMedia located)
    {
        session.reset();
        auto engine = await(PlayerSessionController::startEngine(services.get(), located));
        started(must(await(PlayerSessionController::create(services.get(), std::move(located),
                                                           std::move(engine),
                                                           /*whileOpening=*/true))));
    }

    void started(std::unique_ptr<PlayerSessionController> made)
    {
        session = std::move(made);
        QObject::connect(session.get(), &PlayerSessionController::noticePosted,
                         [this](const Notice& notice) { notices.append(notice.text); });
        must(await(session->transport().pause()));
        ASSERT_TRUE(eventually([&] { return session->state().duration > 0s; }));
    }

    // Until the engine is there. The screen gives up showing the target after a few seconds,
    // which a loaded machine may take to land; and there the engine may report a position an
    // audio frame (64 ms in these films) past the target.
    void seekTo(Duration position)
    {
        constexpr Duration kLanded = 100ms;
        const auto landed = [&] {
            return !session->seekTarget() && abs(session->state().position - position) < kLanded;
        };
        session->transport().seekTo(position);
        ASSERT_TRUE(eventually(landed)) << "at " << toSeconds(session->state().position) << " s";
    }

    [[nodiscard]] bool noticed(const QString& text)
    {
        return eventually([&] { return notices.contains(text); });
    }

    Cue cue(int index) { return session->timeline().cues().at(index); }

    TempFolder folder;
    std::unique_ptr<AppServices> services = must(await(AppServices::start({})));
    std::unique_ptr<PlayerSessionController> session;
    QStringList notices;
};

}  // namespace vl::test
