/*
 * Offers the session's video qualities in a menu that is built afresh on every tap, and hands the
 * chosen track id back to the session.
 */
#include "vantrel_player/player/controls/quality_menu_button.h"

#include "vantrel_player/player/follow_session.h"
#include "vl_design/kit.h"

namespace vl {

QString qualityMenuText(const QString& label)
{
    static const QRegularExpression kNominal(R"(^(\d{3,4})P$)");
    const auto nominal = kNominal.match(label);
    // "720P" gives 720 and so " 准高清", while "480P" falls through to the last case. "4K" or
    // "1080P60" does not match and is returned unchanged.
    if (!nominal.hasMatch())
        return label;
    const int height = nominal.captured(1).toInt();
    return label
           + (height >= 900   ? " 高清"
              : height >= 700 ? " 准高清"
              : height >= 500 ? " 标清"
                              : " 流畅");
}

QualityMenuButton::QualityMenuButton(PlayerSessionController& session)
    : BarAction(Icon::HighQuality, "画质", [this] { scope_.spawn(offer()); }), session_(session)
{
    followSession(
        session, this, [this] { return session_.quality().qualityOptions().empty(); },
        [this](bool none) {
            // Showing a widget without a parent would open it as a window of its own, so until it
            // has one it may only be hidden.
            if (none || parentWidget())
                setHidden(none);
        });
}

Task<> QualityMenuButton::offer()
{
    std::vector<MenuItem> items;
    for (const PlaybackQualityOption& option : session_.quality().qualityOptions()) {
        items.push_back({.text = qualityMenuText(option.label),
                         .onChosen =
                             [this, option] {
                                 // The option is captured by copy, so the entry holds even if the
                                 // session's list changes while the menu is open.
                                 if (!option.selected)
                                     session_.quality().selectVideoTrack(option.trackId);
                             },
                         .selected = option.selected});
    }
    setActive(true);
    // The coroutine rests here while the menu is up, which keeps the items alive and the button
    // lit until it closes.
    co_await showMenu(this, items);
    setActive(false);
}

}  // namespace vl
