#pragma once

#include "vl_design/kit.h"

namespace vl {

// What the lists of the home section share, so that they line up side by side.

constexpr int kSectionHeaderHeight = 32;
constexpr int kSectionRowPadding = 10;

inline TextStyle sectionTitleStyle()
{
    return {.size = 13, .weight = 600, .color = VlTheme::kTextSecondary};
}

// Stands where the rows of a section would.
inline QWidget* sectionPlaceholder(const LayoutItem& content)
{
    auto* panel = new VlPanel(centered(content), {.color = withOpacity(VlTheme::kSurface, 0.6),
                                                  .borderColor = VlTheme::kHoverTint});
    panel->setFixedHeight(148);
    return panel;
}

inline QWidget* emptySection(Icon icon, const QString& text)
{
    return sectionPlaceholder(
        column(10, {aligned(Qt::AlignHCenter, new IconView(icon, 28, VlTheme::kTextMuted)),
                    label(text, {.color = VlTheme::kTextMuted})}));
}

}  // namespace vl
