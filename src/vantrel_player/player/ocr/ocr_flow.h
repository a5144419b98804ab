#pragma once

#include "vantrel_player/player/ocr/pack_install_view.h"
#include "vantrel_player/session/subtitles/ocr_runner.h"

namespace vl {

class PlayerSessionController;

// Leads the learner to a recognition: what to read, and what to do about language packs that are
// missing. Its dialogs open over `context`.
class OcrFlow {
public:
    OcrFlow(PlayerSessionController& session, QWidget* context);

    // Asks what to recognise first.
    void runOcr();
    void startOcr(OcrSource source);

    PackInstall& packInstall() { return install_; }

private:
    Task<> choose();
    Task<> start(OcrSource source);
    Task<OcrLanguagePlan> findPlan(OcrSource source);
    Task<> installPacks(OcrLanguagePlan plan, OcrSource source);
    Task<Result<>> installPack(OcrLanguageRequirement requirement);
    Task<> offerFallback(QString message, OcrLanguagePlan plan, OcrSource source);
    void cancelPackInstall();

    PlayerSessionController& session_;
    QWidget* context_;
    PackInstall install_;
    Scope installing_;
    Scope asking_;
};

}  // namespace vl
