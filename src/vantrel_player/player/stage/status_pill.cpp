/*
 * Shows a notice in a small panel that lets the mouse through and hides itself when a single-shot
 * timer runs out.
 */
#include "vantrel_player/player/stage/status_pill.h"

#include "vantrel_player/session/session_core.h"
#include "vl_design/kit.h"

namespace vl {

// The label is made first because the panel's base and text_ need the same pointer.
StatusPill::StatusPill() : StatusPill(paragraph({}, {.color = VlTheme::kWhite}, 3)) {}

StatusPill::StatusPill(Label* text)
    : VlPanel(text, {.radius = 16, .padding = {14, 6, 14, 6}}), text_(text)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    lifetime_.setSingleShot(true);
    lifetime_.callOnTimeout(this, &QWidget::hide);
}

void StatusPill::showStatus(const Notice& notice)
{
    text_->setText(notice.text.simplified());
    if (notice.isError)
        setColors(withOpacity(mixed(VlTheme::kError, VlTheme::kBlack, 0.3), 0.94), VlTheme::kError);
    else
        setColors(withOpacity(VlTheme::kBackground, 0.82), VlTheme::kHairline);
    show();
    // Starting a running timer restarts it, so a newer notice gets its full time.
    lifetime_.start(notice.isError ? 8s : 4s);
}

}  // namespace vl
