#pragma once

#include "vantrel_player/home/online/link_opener.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/player/player_page.h"
#include "vl_core/entities/word_card.h"
#include "vl_platform/local_file_system_access.h"

namespace vl {

// Every way from the home page into the player. One flow runs at a time, until the player that it
// opened is closed; what is asked for meanwhile is dropped.
class OpeningFlows : public QObject {
    Q_OBJECT

public:
    // The player and the messages appear over `page`, which outlives this.
    OpeningFlows(AppServices& services, WebViews& views, QWidget& page)
        : services_(services), page_(page), links_(services, views)
    {}

    bool busy() const { return busy_; }

    // Whatever the learner typed or pasted.
    void playSmart(const QString& input);

    void openLocalPath(const QString& path);
    void pickAndOpen();
    void openRecent(const MediaRef& ref);
    void openContext(const CardContext& context);

    // Answers whether the player took the title, once the player is closed.
    Future<bool> playFromFinder(const FinderPlayRequest& request);

    void dispose() { links_.dispose(); }

signals:
    void busyChanged(bool busy);

    // A player has covered the finder's page whose title it takes.
    void tookOverFromFinder();

    // A recent title can be reached only through its page on a site.
    void sitePageWanted(const QString& uri);

private:
    void run(Task<> flow);
    Task<> whileBusy(Task<> flow);
    Task<> pickFile();
    Task<> openPath(PickedFile file);
    Task<> openFile(PickedFile file);
    Task<> reopen(MediaRef ref);
    Task<> openOnlineSheet(QString text);
    Task<> playLink(OnlineSource source);
    Task<bool> takeFromFinder(FinderPlayRequest request);
    Task<> playDirect(FinderPlayRequest request);
    PlayerPage::Options finderOptions(const FinderPlayRequest& request,
                                      Future<Result<OpenedMedia>> opening);
    Task<> pushWhenOpened(Future<Result<OpenedMedia>> opening);
    Task<> pushWhenLocated(PickedFile file);
    Task<> handOver(Future<Result<OpenedMedia>> opening, Promise<Result<OpenedMedia>> handed,
                    QPointer<PlayerPage> player);
    Future<> pushPlayer(PlayerPage::Options options);
    void showFailure(const Failure& failure);

    AppServices& services_;
    QWidget& page_;
    LinkOpener links_;
    bool busy_ = false;
    Scope scope_;
};

}  // namespace vl
