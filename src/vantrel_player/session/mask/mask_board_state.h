#pragma once

#include "vantrel_player/session/mask/mask_board_settings.h"
#include "vantrel_player/session/session_core.h"

#include <QTimer>

namespace vl {

class SqliteSettingsRepository;

// The medium's mask board, and what is stored about it. A change is written once it has rested for
// a moment, or when the session ends.
class MaskBoardState : public QObject {
    Q_OBJECT

public:
    MaskBoardState(SessionCore& core, SqliteSettingsRepository& store);
    ~MaskBoardState() override;

    Task<> load();

    const MaskBoardSettings& settings() const { return settings_; }

    // The learner's changes.
    void updateMaskBoard(const MaskBoardSettings& settings);
    void toggleMaskBoard();

    // Until a probe or the learner has decided, in this session or an earlier one.
    bool wantsProbe() const { return wantsProbe_; }

    // Stores the verdict, and switches the board on for subtitles unless that is decided already.
    void completeProbe(bool hasHardSubtitles);

signals:
    void changed();

private:
    void apply(const MaskBoardSettings& settings);
    void persist();
    QString settingKey() const { return "mask.v1." + core_.mediaId(); }
    QString probeKey() const { return "mask.probe.v1." + core_.mediaId(); }

    SessionCore& core_;
    SqliteSettingsRepository& store_;
    MaskBoardSettings settings_;
    bool wantsProbe_ = false;
    QTimer persistTimer_;
};

}  // namespace vl
