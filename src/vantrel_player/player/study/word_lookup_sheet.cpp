/*
 * Shows what the dictionary has for one target and lets the user collect it. The constructor looks
 * the target up once and keeps the result in senses_, which feeds both the visible section and the
 * snapshot saved later. collect() awaits the callback given by the opener, then swaps the button
 * for the chip or shows the error.
 */
#include "vantrel_player/player/study/word_lookup_sheet.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/dictionary_lookup.h"
#include "vantrel_player/player/study/lookup_section.h"
#include "vantrel_player/player/study/online_translation_section.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

QWidget* collectedChip()
{
    return new Tag(
        "已在生词本",
        {.text = {.weight = 500, .color = VlTheme::kAmber},
         .box = {.color = withOpacity(VlTheme::kAmber, 0.14), .radius = VlTheme::kRadiusPill},
         .padding = {16, 8}},
        Icon::Check);
}

}  // namespace

// Members are initialised in the order of their declaration, so target_ is filled first. The later
// initialisers read target_ because the parameter has been moved from.
WordLookupSheet::WordLookupSheet(AppServices& services, WordLookupTarget target, bool collected,
                                 Collect onCollect)
    : target_(std::move(target)),
      onCollect_(std::move(onCollect)),
      senses_(services.dictionaryLookup->lookup(target_.query)),
      speaker_(*services.pronunciation),
      online_(new OnlineTranslationSection(*services.dictionaryLookup, target_.text)),
      collectButton_(filledButton(
          target_.isPhrase ? "收藏短语" : "加入生词本", [this] { scope_.spawn(collect()); },
          Icon::Add)),
      collectedChip_(collectedChip()),
      collectError_(paragraph({}, {.size = 12, .color = VlTheme::kError}))
{
    const bool available = services.dictionaryLookup->isAvailableFor(target_.text);
    collectError_->hide();
    setBody(column(14, {lookupSection(target_, senses_, available, speaker_), online_}),
            column(8, {row(0, {stretch, collectButton_, collectedChip_}),
                       collectError_->align(Qt::AlignRight)}));
    showCollected(collected);
}

Task<> WordLookupSheet::collect()
{
    // The idle caption differs between words and phrases, so it is read back from the button and
    // restored after the wait.
    const QString idleText = collectButton_->text();
    collectButton_->setText("收藏中…");
    collectButton_->setBusy(true);
    collectError_->hide();

    // Dictionary senses win over the online translation, which is used when the look-up failed or
    // found nothing.
    const bool hasSenses = senses_ && !senses_->empty();
    const auto card = co_await onCollect_(hasSenses ? target_.translationSnapshot(*senses_)
                                                    : online_->translation());
    collectButton_->setText(idleText);
    collectButton_->setBusy(false);
    // On failure the button comes back beside the error, so the user can try again.
    showCollected(card.has_value());
    if (!card) {
        collectError_->setText(card.error().message);
        collectError_->show();
    }
}

void WordLookupSheet::showCollected(bool collected)
{
    collectButton_->setVisible(!collected);
    collectedChip_->setVisible(collected);
}

}  // namespace vl
