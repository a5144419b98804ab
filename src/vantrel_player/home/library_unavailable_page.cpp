/*
 * Explains in a centred panel that the library needs a desktop device, and offers a button whose
 * click runs the callback given by the caller.
 */
#include "vantrel_player/home/library_unavailable_page.h"

#include "vantrel_player/ui/top_bar.h"
#include "vl_design/kit.h"

namespace vl {

LibraryUnavailablePage::LibraryUnavailablePage(Action onBack)
{
    const QString explanation =
        "当前设备暂不支持应用内网页。你可以回到首页粘贴视频链接，或在桌面端打开片库。";
    auto* panel = new VlPanel(
        column(
            12,
            {aligned(Qt::AlignHCenter, new IconView(Icon::VideoLibrary, 44, VlTheme::kTextMuted)),
             label("片库需要在桌面端使用", VlTheme::title())->align(Qt::AlignHCenter),
             paragraph(explanation, {.color = VlTheme::kTextSecondary})->align(Qt::AlignHCenter),
             gap(4),
             aligned(Qt::AlignHCenter, filledButton("返回首页", std::move(onBack), Icon::Home))}),
        {.padding = {28, 28, 28, 28}});
    // The equal stretches above and below hold the panel in the middle of the height, and its
    // width stops at 420 pixels.
    setLayout(column(0, {new TopBar(sectionHeading(Icon::VideoLibrary, "片库")), stretch,
                         padded(24, atMostWide(420, panel)), stretch}));
}

}  // namespace vl
