#pragma once

#include "vantrel_player/player/ocr/pack_install_view.h"
#include "vantrel_player/session/subtitles/ocr_runner.h"
#include "vl_design/navigation/dialog.h"

namespace vl {

// Asks what to recognise: one of the container's bitmap tracks, or the picture.
class OcrChoiceDialog : public Prompt<OcrSource> {
public:
    explicit OcrChoiceDialog(std::vector<EmbeddedSubtitleInfo> tracks);

private:
    void select(OcrSource source);

    std::vector<EmbeddedSubtitleInfo> tracks_;
    OcrSource selected_;
    QBoxLayout* options_ = column(4);
};

enum class PackChoice { Install, Fallback };

class OcrPackMissingDialog : public Prompt<PackChoice> {
public:
    explicit OcrPackMissingDialog(const OcrLanguagePlan& plan);
};

// Follows a running installation, and closes when that ends or goes to the background.
class OcrPackInstallDialog : public Dialog {
public:
    explicit OcrPackInstallDialog(PackInstall& install);
};

// A spinner and a message, which only its owner closes.
class BusyDialog : public Dialog {
public:
    explicit BusyDialog(const QString& message);
};

}  // namespace vl
