/*
 * Turns each request from the home page into a player pushed on that page's navigator. Most entry
 * points build a flow as a coroutine and give it to run, which starts it only when no other is
 * going, and whileBusy keeps busy_ set until the flow ends. A flow usually hands the player a
 * future of the opened medium, so loading goes on under the page. Awaiting the push lasts as long
 * as the player, which is why a Scope local to a flow ends its opening with it. Failures that a
 * flow sees itself end in showFailure.
 */
#include "vantrel_player/home/opening_flows.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/home/online/online_source_sheet.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/library/media_name.h"
#include "vantrel_player/player/context_player.h"
#include "vl_async/waiting.h"
#include "vl_core/log.h"
#include "vl_core/online_input.h"
#include "vl_core/text.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

// Why a plan leaves the title to its page; nothing for one that the player can play.
std::optional<QString> refusalOf(const TakeoverPlan& plan)
{
    if (const auto* wait = std::get_if<TakeoverWait>(&plan))
        return "先不接管：" + wait->message;
    if (const auto* refusal = std::get_if<NoTakeover>(&plan))
        return "留在网页：" + refusal->reason;
    // Any other kind of plan counts as playable, so a new alternative that must not play needs its
    // own test above.
    return std::nullopt;
}

QString countsOf(const FinderPlayRequest& request)
{
    return QString("（清单 %1 / 分片 %2 / DASH %3 / 时长 %4）")
        .arg(request.manifests.size())
        .arg(request.segments.size())
        .arg(request.dash.size())
        .arg(request.infoDuration ? QString::number(*request.infoDuration) : "null");
}

}  // namespace

// The tests go from the narrowest to the widest: empty text does nothing, a local path never
// reaches the link classifier, and only a link that is neither playable nor a web page ends in the
// error message.
void OpeningFlows::playSmart(const QString& input)
{
    const QString text = OnlineInput::parse(input).text;
    if (text.isEmpty())
        return;
    if (OnlineInput::looksLikeLocalPath(text))
        return openLocalPath(text);
    const OnlineSource source = OnlineSource::classify(text);
    // Spawned on scope_ and not through run, so an open sheet does not count as busy. The flow
    // enters run only once an address has been chosen.
    if (source.kind == OnlineSourceKind::Netdrive)
        scope_.spawn(openOnlineSheet(text));
    else if (source.isPlayable() || source.kind == OnlineSourceKind::WebPage)
        run(playLink(source));
    else
        showSnack(&page_, source.hint.value_or("这个地址打不开"), SnackKind::Error);
}

// Answers false at once when busy or when there is nothing to play. The later calls of
// candidates().first() rely on this test, since they take the first entry without looking.
Future<bool> OpeningFlows::playFromFinder(const FinderPlayRequest& request)
{
    return busy_ || request.candidates().isEmpty() ? readyFuture<bool>(false)
                                                   : scope_.start(takeFromFinder(request));
}

void OpeningFlows::openLocalPath(const QString& path)
{
    if (const auto file = LocalFileSystemAccess::pickedFromPath(path))
        run(openPath(*file));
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

// A flow that comes while busy_ is set is dropped with its argument, not queued.
void OpeningFlows::run(Task<> flow)
{
    if (!busy_)
        scope_.spawn(whileBusy(std::move(flow)));
}

Task<> OpeningFlows::whileBusy(Task<> flow)
{
    // The assignment happens before the signal goes out, so a slot that asks busy() already sees
    // the new value.
    emit busyChanged(busy_ = true);
    co_await flow;
    emit busyChanged(busy_ = false);
}

Task<> OpeningFlows::pickFile()
{
    // Three outcomes: an error is shown, an empty pick ends the flow silently, and a file is
    // opened. Hence the double dereference, once for the result and once for the optional.
    const auto picked = co_await services_.fileAccess.pickMediaFile();
    if (!picked)
        showFailure(picked.error());
    else if (*picked)
        co_await openFile(**picked);
}

// The path given at launch comes before the home page is placed under its navigator, where the
// player goes, and a torrent's player shows at once.
Task<> OpeningFlows::openPath(PickedFile file)
{
    co_await yieldToEventLoop();
    co_await openFile(std::move(file));
}

Task<> OpeningFlows::openFile(PickedFile file)
{
    // A .torrent file names a film that its peers have, as a link to one does.
    if (const OnlineSource torrent = OnlineSource::classify(file.path);
        torrent.kind == OnlineSourceKind::TorrentFile)
        co_return co_await playLink(torrent);
    co_await pushWhenLocated(std::move(file));
}

// The player loads the film while its subtitle is read, which a long transcript makes slow. The
// opening is given up with the player, and fails like any other: on this page, taking away a
// player that was shown.
Task<> OpeningFlows::pushWhenLocated(PickedFile file)
{
    // Lives in this coroutine's frame, so it lasts until the push below has been awaited, which is
    // when the player closes.
    Scope opening;
    // The first future tells where the film is, the second brings the whole medium. Only the first
    // is awaited before a player exists, so a failure there leaves the home page as it was.
    auto [located, opened] = services_.mediaLibrary->openPickedInStages(std::move(file), opening);
    auto media = co_await std::move(located);
    if (!media)
        co_return showFailure(media.error());
    Promise<Result<OpenedMedia>> handed;
    // The future is taken from the promise here, before the promise is moved into handOver, which
    // also needs the finished player pointer.
    auto* player = new PlayerPage(
        services_,
        {.opening = handed.future(), .located = std::move(*media), .transparentLoading = true});
    // Must start before the push is awaited: that await returns only after the player is gone, too
    // late to hand it anything.
    opening.spawn(handOver(std::move(opened), std::move(handed), player));
    co_await Navigator::of(&page_)->push(player);
}

// Passes the second stage on to the player already on screen. The QPointer turns null if that page
// is destroyed during the wait, so the removal is skipped for a player that no longer exists.
Task<> OpeningFlows::handOver(Future<Result<OpenedMedia>> opening,
                              Promise<Result<OpenedMedia>> handed, QPointer<PlayerPage> player)
{
    auto media = co_await std::move(opening);
    // The promise goes as it answers: a future whose promise is still held hands its waiter a
    // copy, which for a long transcript means copying every cue on this thread.
    if (media)
        co_return Promise(std::move(handed)).resolve(std::move(media));
    if (player)
        Navigator::of(player)->remove(player);
    showFailure(media.error());
}

// Unlike the flows that push a player with a pending future, this one waits for the whole opening
// first, so a failure never shows a player. The result is wrapped again as a ready future because
// the options take nothing else.
Task<> OpeningFlows::pushWhenOpened(Future<Result<OpenedMedia>> opening)
{
    auto media = co_await std::move(opening);
    if (!media)
        co_return showFailure(media.error());
    co_await pushPlayer({.opening = readyFuture<Result<OpenedMedia>>(std::move(media)),
                         .transparentLoading = true});
}

// Takes the reference by value, as the other flows do with their arguments: a coroutine outlives
// the call that made it, and a reference parameter could dangle after the first suspension.
Task<> OpeningFlows::reopen(MediaRef ref)
{
    MediaLibrary& library = *services_.mediaLibrary;
    const QString address = ref.lastKnownPath.value_or(QString());
    // An address without a site label opens as it is. Only for a site's address is the cache asked
    // for an offline copy, and with one the site is not needed.
    if (!siteLabelFor(address) || co_await library.cache().hasOfflineCopy(ref.id)) {
        Scope opening;  // given up with the player
        co_return co_await pushPlayer(
            {.opening = library.openRecent(ref, opening), .transparentLoading = true});
    }

    // Without a fresh hint there is no stream to play, so the flow ends with the signal and no
    // player. With one, the address stays that of the recent title, while the stream, referer and
    // user agent come from the hint.
    const auto hint = co_await library.hints().freshSourceHint(ref.id);
    if (!hint)
        co_return emit sitePageWanted(address);
    const OnlineRequest request{.displayName = ref.displayName,
                                .address = address,
                                .playableUri = hint->uri,
                                .referer = hint->referer,
                                .userAgent = hint->userAgent};
    co_await pushPlayer({.opening = library.openOnline(request), .transparentLoading = true});
}

Task<> OpeningFlows::openOnlineSheet(QString text)
{
    const auto address = co_await (new OnlineSourceSheet(services_, text))->ask(&page_);
    // Another flow may have begun while the sheet was open. run would drop this one too, but its
    // argument is evaluated first, so without the test openOnline would already have been called.
    if (address && !busy_)
        run(pushWhenOpened(services_.mediaLibrary->openOnline(
            {.displayName = OnlineSource::classify(*address).displayName(), .address = *address})));
}

Task<> OpeningFlows::playLink(OnlineSource source)
{
    const bool isTorrent =
        source.kind == OnlineSourceKind::Magnet || source.kind == OnlineSourceKind::TorrentFile;
    Scope opening;  // given up with the player
    const PlayerPage::Options options{
        .opening = opening.start(links_.openLink(source, {.recordUri = source.text})),
        .transparentLoading = !isTorrent,
        .loadingTitle = isTorrent ? std::optional<QString>("正在获取种子信息") : std::nullopt,
        .watchSlowStart = true};
    co_await pushPlayer(options);
}

// Answers true only after the player has closed. A request that is not inline plays directly; an
// inline one needs a plan first, and a refusal leaves the title with its page and answers false.
Task<bool> OpeningFlows::takeFromFinder(FinderPlayRequest request)
{
    if (!request.isInline) {
        // Goes to whileBusy directly because the answer must wait for the player, which run cannot
        // do. busy_ was tested in playFromFinder.
        co_await whileBusy(playDirect(request));
        co_return true;
    }
    SiteTakeover site(services_.webClient, request.referer, request.ua);
    const TakeoverPlan plan = co_await site.plan(request);
    const auto refusal = refusalOf(plan);
    if (refusal)
        debugLog("[vl/takeover] " + *refusal + countsOf(request));
    // busy_ is not set while the plan is made, so another flow may have started meanwhile and is
    // tested for again here.
    if (refusal || busy_)
        co_return false;

    // Replaced before the context and the options are built, since both read the title from the
    // request.
    request.title = takenOverTitle(request);
    const LinkContext context{request.title, request.pageUrl.value_or(request.candidates().first()),
                              request.referer};
    Scope opening;
    const auto options =
        finderOptions(request, opening.start(links_.openTakenOver(plan, site.headers(), context)));
    // whileBusy takes a Task while pushPlayer returns a Future, hence taskOf.
    co_await whileBusy(taskOf(pushPlayer(options)));
    co_return true;
}

Task<> OpeningFlows::playDirect(FinderPlayRequest request)
{
    const QString address = request.pageUrl.value_or(request.candidates().first());
    const LinkContext context{cleanMediaName(request.title, address), address, request.referer};
    Scope opening;
    auto options = finderOptions(request, opening.start(links_.openDirect(request, context)));
    // The callback may run long after this line, so it holds its own copy of the context. Another
    // line is opened under the same title, address and referer as the first.
    options.altLines = {request.lines, [this, context](const FinderLine& line) {
                            return links_.openFinderLine(line, context);
                        }};
    options.watchSlowStart = true;
    co_await pushPlayer(options);
}

// Shared by both ways from the finder. A blank title gives no loading title, and the signal goes
// out when the player reports itself ready, not when it is pushed.
PlayerPage::Options OpeningFlows::finderOptions(const FinderPlayRequest& request,
                                                Future<Result<OpenedMedia>> opening)
{
    return {.opening = std::move(opening),
            .loadingTitle = nonBlank(request.title),
            .onPlayerReady = [this] { emit tookOverFromFinder(); },
            .initialSubtitleCandidates = request.subtitleCandidates};
}

Future<> OpeningFlows::pushPlayer(PlayerPage::Options options)
{
    return Navigator::of(&page_)->push(new PlayerPage(services_, std::move(options)));
}

void OpeningFlows::showFailure(const Failure& failure)
{
    if (failure.is<CancelledFailure>())
        return;  // an opening given up, as the application goes, is nobody's failure
    reportFailure(failure, "media_open");
    showSnack(&page_, failure.message, SnackKind::Error);
}

}  // namespace vl
