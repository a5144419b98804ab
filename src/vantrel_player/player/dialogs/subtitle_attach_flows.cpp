/*
 * Runs the two ways of attaching a subtitle, from a picked file or from a link, and hands the
 * choice to the session. Both end quietly when the learner gives nothing.
 */
#include "vantrel_player/player/dialogs/subtitle_attach_flows.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/player/dialogs/subtitle_url_dialog.h"
#include "vantrel_player/session/player_session_controller.h"

namespace vl {

Task<> SubtitleAttachFlows::attachFile()
{
    const auto picked = co_await session_.services().fileAccess.pickSubtitleFile();
    // Three outcomes: a failure is reported and shown, an empty optional means nothing was picked,
    // and a file is attached.
    if (!picked) {
        reportFailure(picked.error(), "subtitle_pick");
        session_.showError(picked.error().message);
    } else if (*picked) {
        co_await session_.subtitles().attachSubtitle(**picked);
    }
}

Task<> SubtitleAttachFlows::attachLink()
{
    const auto address = co_await (new SubtitleUrlDialog)->ask(view_);
    if (!address)
        co_return;
    if (const auto attached = co_await session_.subtitles().attachSubtitleFromUrl(*address))
        session_.showNotice("字幕已加载");
    else
        reportFailure(attached.error(), "subtitle_url");  // the session has shown it
}

}  // namespace vl
