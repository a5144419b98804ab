/*
 * Builds the home section once, as a scrolling column of limited width under a top bar, and
 * afterwards adapts only directions, stretches and margins. `resizeEvent()` does this on the two
 * layouts that the constructor keeps.
 */
#include "vantrel_player/home/home_layout.h"

#include "vantrel_player/home/section_parts.h"
#include "vantrel_player/ui/top_bar.h"
#include "vl_core/app_title.h"

namespace vl {
namespace {

constexpr int kWideFrom = 620;
constexpr int kMaxWidth = 720;
constexpr int kRecentsShare = 7;
constexpr int kVocabularyShare = 3;

}  // namespace

HomeLayout::HomeLayout(const Parts& parts) : sections_(row(0, {parts.recents, parts.vocabulary}))
{
    // The shares alone decide the widths, however long the names are.
    for (QWidget* section : {parts.recents, parts.vocabulary})
        section->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label* title = label(kAppTitle, {.size = 30, .weight = 700, .letterSpacing = -0.4});
    margins_ =
        padded(0, atMostWide(kMaxWidth,
                             column(0, {padded(kSectionRowPadding, 0, title), gap(18),
                                        parts.quickOpenBar, gap(28), sections_, stretch, gap(16),
                                        aligned(Qt::AlignHCenter, parts.versionLine)})));
    setLayout(column(0, {new TopBar({}, TopBar::Rule::None), expanded(new ScrollArea(margins_))}));
}

// At 620 pixels the lists stand side by side, at 619 they are stacked. With the full 720 pixels,
// the gap of 28 leaves 692, shared 7 to 3 as about 484 and 208.
void HomeLayout::resizeEvent(QResizeEvent*)
{
    const bool wide = width() >= kWideFrom;
    sections_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    sections_->setSpacing(wide ? 28 : 20);
    // Stretch works along the layout's direction. When stacked it would divide the height, so it
    // is set to zero.
    sections_->setStretch(0, wide ? kRecentsShare : 0);
    sections_->setStretch(1, wide ? kVocabularyShare : 0);
    margins_->setContentsMargins(wide ? QMargins(32, 28, 32, 16) : QMargins(16, 0, 16, 12));
}

}  // namespace vl
