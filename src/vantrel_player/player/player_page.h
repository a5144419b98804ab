#pragma once

#include "vantrel_player/player/online/slow_start_watch.h"
#include "vl_async/scope.h"
#include "vl_design/navigation/route.h"

namespace vl {

class AppServices;
class PlayerSessionController;
class PlayerView;

// The screen of one medium. It is shown at once and waits for the opening itself, then creates the
// medium's session and owns it until the page goes.
class PlayerPage : public Page {
    Q_OBJECT

public:
    struct Options {
        Future<Result<OpenedMedia>> opening;
        std::optional<OpenedMedia> located;  // the medium of the opening, loaded while it runs
        std::optional<Duration> initialSeek;
        bool transparentLoading = false;  // leave the page below in sight while opening
        std::optional<QString> loadingTitle;
        std::function<void()> onPlayerReady;  // called once the page has something to show
        std::vector<SubtitleCandidate> initialSubtitleCandidates;
        AlternativeLines altLines;
        bool watchSlowStart = false;
    };

    PlayerPage(AppServices& services, Options options);
    ~PlayerPage() override;

    // Null while opening, and after that has failed.
    PlayerSessionController* session() const { return session_.get(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void start();
    Task<> open();
    Task<bool> startSession(OpenedMedia media, bool whileOpening);
    Task<> switchLineIfSlow();
    Task<> saveAndOfferCopy();
    void replaceWith(Options options);
    void showFailure(const Failure& failure, const QString& stage);
    void showBody(QWidget* body);
    void pauseCoveredPlayers();

    AppServices& services_;
    Options options_;
    std::unique_ptr<PlayerSessionController> session_;
    PlayerView* view_ = nullptr;
    Scope scope_;
};

}  // namespace vl
