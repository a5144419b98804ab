/*
 * Turns the tags into labels and lays them out as small chips of one shared look.
 */
#include "vantrel_player/ui/exam_tag_row.h"

#include "vl_design/kit.h"
#include "vl_dictionary/exam_tags.h"

namespace vl {
namespace {

constexpr Tag::Look kExamTag{
    .text = {.size = 11, .color = VlTheme::kTextSecondary, .lineHeight = 1.2},
    .box = {VlTheme::kRaised, VlTheme::kHairline, VlTheme::kRadiusSmall},
    .padding = {6, 3},
};

}  // namespace

ExamTagRow::ExamTagRow(const QStringList& tags)
{
    LayoutItems chips;
    for (const QString& text : examLabels(tags))
        chips.emplace_back(new Tag(text, kExamTag));
    setLayout(flow(4, 4, chips));
    // An explicit hide lasts when the parent is shown later, and a layout gives a hidden row no
    // room.
    if (chips.empty())
        hide();
}

}  // namespace vl
