/*
 * Keeps one medium's board in memory and decides whether a probe may still switch it on. The
 * learner's edits and a probe's verdict both end in apply(), which announces a real change and
 * restarts the timer, so a burst of edits ends in one write. Until load() has run, no probe is
 * wanted.
 */
#include "vantrel_player/session/mask/mask_board_state.h"

#include "vl_core/text.h"
#include "vl_storage/settings_repository.h"

namespace vl {

MaskBoardState::MaskBoardState(SessionCore& core, SqliteSettingsRepository& store)
    : core_(core), store_(store)
{
    persistTimer_.setSingleShot(true);
    persistTimer_.setInterval(400ms);
    persistTimer_.callOnTimeout(this, &MaskBoardState::persist);
}

MaskBoardState::~MaskBoardState()
{
    // A change still waiting for the timer would otherwise be lost.
    if (persistTimer_.isActive())
        persist();
}

Task<> MaskBoardState::load()
{
    const auto probed = store_.readOrNull(probeKey());
    const auto stored = co_await store_.readOrNull(settingKey());
    settings_ = MaskBoardSettings::decode(stored);
    // A stored verdict of "0" counts as decided too.
    wantsProbe_ = !nonBlank(co_await probed) && !nonBlank(stored) && !core_.media().isSample;
}

void MaskBoardState::updateMaskBoard(const MaskBoardSettings& settings)
{
    // Cleared even if the settings turn out equal, as apply() may then return early.
    wantsProbe_ = false;
    apply(settings);
}

void MaskBoardState::toggleMaskBoard()
{
    MaskBoardSettings toggled = settings_;
    toggled.enabled = !toggled.enabled;
    updateMaskBoard(toggled);
    core_.showNotice(toggled.enabled ? "遮挡板已开启：拖动区块调位置，拖四角调大小"
                                     : "遮挡板已关闭");
}

void MaskBoardState::completeProbe(bool hasHardSubtitles)
{
    // Written before the early return, so that a negative verdict also spares later sessions the
    // probe.
    store_.write(probeKey(), hasHardSubtitles ? "1" : "0");
    if (!std::exchange(wantsProbe_, false) || !hasHardSubtitles)
        return;
    MaskBoardSettings enabled = settings_;
    enabled.enabled = true;
    apply(enabled);
    core_.showNotice("检测到硬字幕，已开启遮挡板");
}

void MaskBoardState::apply(const MaskBoardSettings& settings)
{
    // The exchange hands back the old settings, so equal ones cause neither a write nor a signal.
    if (std::exchange(settings_, settings) == settings)
        return;
    persistTimer_.start();
    emit changed();
}

void MaskBoardState::persist()
{
    store_.write(settingKey(), settings_.encode());
}

}  // namespace vl
