/*
 * Shows a header that opens the whole vocabulary book, with a count, above a short preview of its
 * cards. `setCards()` takes the full book each time, drops the former rows or the spinner and
 * builds new ones. Clicks go out through the two callbacks given to the constructor.
 */
#include "vantrel_player/home/home_vocabulary_section.h"

#include "vantrel_player/home/section_parts.h"
#include "vantrel_player/vocab/mastery_look.h"

namespace vl {
namespace {

constexpr int kPreviewCount = 8;

}  // namespace

HomeVocabularySection::HomeVocabularySection(Action onOpenAll,
                                             std::function<void(const QString&)> onOpenCard)
    : onOpenCard_(std::move(onOpenCard)),
      count_(new Tag({}, {.text = {.size = 11, .weight = 600, .color = VlTheme::kPrimary},
                          .box = {.color = withOpacity(VlTheme::kPrimary, 0.16),
                                  .radius = VlTheme::kRadiusPill},
                          .padding = {7, 1}})),
      list_(column(2, {sectionPlaceholder(new Spinner)}))
{
    // No count is shown until the cards have arrived.
    count_->hide();
    auto* entry =
        new Clickable(padded(kSectionRowPadding, 0,
                             row(8, {label("生词本", sectionTitleStyle()), count_, stretch,
                                     new IconView(Icon::ChevronRight, 18, VlTheme::kTextMuted)})),
                      std::move(onOpenAll));
    entry->setAccessibleName("生词本");
    entry->setBackground({.radius = VlTheme::kRadiusSmall});
    entry->setFixedHeight(kSectionHeaderHeight);
    setLayout(column(6, {entry, list_, stretch}));
}

// The tag counts all cards while the list stops at eight: 30 cards give "30" above eight rows. The
// cards are taken in the order they come, without sorting. An empty book hides the tag and shows a
// hint.
void HomeVocabularySection::setCards(const std::vector<WordCard>& cards)
{
    count_->setText(QString::number(cards.size()));
    count_->setVisible(!cards.empty());
    clearLayout(list_);
    for (const WordCard& card : cards | std::views::take(kPreviewCount))
        list_->addWidget(previewRow(card));
    if (cards.empty())
        list_->addWidget(emptySection(Icon::MenuBook, "还没有生词"));
}

QWidget* HomeVocabularySection::previewRow(const WordCard& card)
{
    Label* mastery = label(labelOf(card.mastery), {.size = 11.5, .color = colorOf(card.mastery)});
    // Fixed at its natural width, so that a long word takes no room from it.
    mastery->setFixedWidth(mastery->sizeHint().width());
    // The handler copies the card's id, as the card itself is only borrowed for this call.
    auto* preview =
        new Clickable(padded(kSectionRowPadding, 0,
                             row(10, {expanded(label(card.lemma, {.size = 13.5})), mastery})),
                      [this, id = card.id] { onOpenCard_(id); });
    preview->setAccessibleName(card.lemma);
    preview->setBackground({.radius = VlTheme::kRadiusSmall});
    preview->setFixedHeight(38);
    return preview;
}

}  // namespace vl
