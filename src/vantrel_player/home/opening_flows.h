#pragma once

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
    OpeningFlows(AppServices& services, QWidget& page) : services_(services), page_(page) {}

    bool busy() const { return busy_; }

    // Whatever the learner typed or pasted.
    void playSmart(const QString& input);

    void openLocalPath(const QString& path);
    void pickAndOpen();
    void openRecent(const MediaRef& ref);
    void openContext(const CardContext& context);

signals:
    void busyChanged(bool busy);

private:
    void run(Task<> flow);
    Task<> whileBusy(Task<> flow);
    Task<> pickFile();
    Task<> openFile(PickedFile file);
    Task<> reopen(MediaRef ref);
    Future<> pushPlayer(PlayerPage::Options options);
    void showFailure(const Failure& failure);

    AppServices& services_;
    QWidget& page_;
    bool busy_ = false;
    Scope scope_;
};

}  // namespace vl
