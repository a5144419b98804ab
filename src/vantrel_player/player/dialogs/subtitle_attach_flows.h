#pragma once

#include "vl_async/scope.h"

class QWidget;

namespace vl {

class PlayerSessionController;

// Asks the learner, over `view`, for a subtitle and makes it the current track. Each answers when
// that has ended, however it went, and goes on when the subtitle dialog is closed.
class SubtitleAttachFlows {
public:
    SubtitleAttachFlows(PlayerSessionController& session, QWidget* view)
        : session_(session), view_(view)
    {}

    Future<> attachSubtitle() { return scope_.start(attachFile()); }
    Future<> attachOnlineSubtitle() { return scope_.start(attachLink()); }

private:
    Task<> attachFile();
    Task<> attachLink();

    PlayerSessionController& session_;
    QWidget* view_;
    Scope scope_;
};

}  // namespace vl
