/*
 * Looks up the medium of a card's context, opens it through the library and waits on the pushed
 * player page until it closes.
 */
#include "vantrel_player/player/context_player.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/player/player_page.h"
#include "vl_design/kit.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl {

Task<> playContext(AppServices* services, QWidget* page, CardContext context,
                   bool transparentLoading)
{
    const auto ref = co_await services->storage->mediaRefs().findById(context.mediaRefId);
    // A look-up that failed and one that found no row end alike, with the same message and no
    // player opened.
    if (!ref || !*ref)
        co_return showSnack(page, "找不到这条上下文对应的媒体记录", SnackKind::Error);
    Scope opening;  // given up with the player
    co_await Navigator::of(page)->push(
        new PlayerPage(*services, {.opening = services->mediaLibrary->openRecent(**ref, opening),
                                   .initialSeek = context.start,
                                   .transparentLoading = transparentLoading}));
}

}  // namespace vl
