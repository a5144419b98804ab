#include "vantrel_player/home/opening_flows.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/player/context_player.h"
#include "vl_core/online_input.h"
#include "vl_design/kit.h"

namespace vl {

void OpeningFlows::playSmart(const QString& input)
{
    const QString text = OnlineInput::parse(input).text;
    if (OnlineInput::looksLikeLocalPath(text))
        openLocalPath(text);
    else if (!text.isEmpty())
        showSnack(&page_, "这个地址打不开", SnackKind::Error);
}

void OpeningFlows::openLocalPath(const QString& path)
{
    if (const auto file = LocalFileSystemAccess::pickedFromPath(path))
        run(openFile(*file));
}

void OpeningFlows::pickAndOpen()
{
    run(pickFile());
}

void OpeningFlows::openRecent(const MediaRef& ref)
{
    run(reopen(ref));
}

void OpeningFlows::openContext(const CardContext& context)
{
    run(playContext(&services_, &page_, context, /*transparentLoading=*/true));
}

void OpeningFlows::run(Task<> flow)
{
    if (!busy_)
        scope_.spawn(whileBusy(std::move(flow)));
}

Task<> OpeningFlows::whileBusy(Task<> flow)
{
    emit busyChanged(busy_ = true);
    co_await flow;
    emit busyChanged(busy_ = false);
}

Task<> OpeningFlows::pickFile()
{
    const auto picked = co_await services_.fileAccess.pickMediaFile();
    if (!picked)
        showFailure(picked.error());
    else if (*picked)
        co_await openFile(**picked);
}

Task<> OpeningFlows::openFile(PickedFile file)
{
    auto media = co_await services_.mediaLibrary->openPicked(std::move(file));
    if (!media)
        co_return showFailure(media.error());
    co_await pushPlayer({.opening = readyFuture<Result<OpenedMedia>>(std::move(media)),
                         .transparentLoading = true});
}

Task<> OpeningFlows::reopen(MediaRef ref)
{
    co_await pushPlayer(
        {.opening = services_.mediaLibrary->openRecent(ref), .transparentLoading = true});
}

Future<> OpeningFlows::pushPlayer(PlayerPage::Options options)
{
    return Navigator::of(&page_)->push(new PlayerPage(services_, std::move(options)));
}

void OpeningFlows::showFailure(const Failure& failure)
{
    reportFailure(failure, "media_open");
    showSnack(&page_, failure.message, SnackKind::Error);
}

}  // namespace vl
