/*
 * Hosts the vocabulary page and decides what opening a card's context does. The media id given at
 * construction is compared with the context's: a match closes the route and seeks, and any other
 * id starts a context player. Escape and both ways of leaving the page end in the same dismiss.
 */
#include "vantrel_player/player/vocabulary_route.h"

#include "vantrel_player/player/context_player.h"
#include "vantrel_player/vocab/vocabulary_page.h"
#include "vl_design/kit.h"

namespace vl {

VocabularyRoute::VocabularyRoute(AppServices& services, QString playingMediaId,
                                 std::function<void(Duration)> seek)
    : services_(services), playingMediaId_(std::move(playingMediaId)), seek_(std::move(seek))
{
    const Action close = [this] { dismiss(); };
    setLayout(column(0, {new VocabularyPage(services, {.onOpenContext = std::bind_front(
                                                           &VocabularyRoute::openContext, this),
                                                       .onLeaveEmpty = close,
                                                       .onBack = close})}));
}

void VocabularyRoute::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        dismiss();
    else
        Page::keyPressEvent(event);
}

void VocabularyRoute::openContext(const CardContext& context)
{
    if (context.mediaRefId == playingMediaId_) {
        dismiss();
        seek_(context.start);
    } else if (!opening_.isRunning()) {
        opening_.spawn(playContext(&services_, this, context, /*transparentLoading=*/false));
    }
}

}  // namespace vl
