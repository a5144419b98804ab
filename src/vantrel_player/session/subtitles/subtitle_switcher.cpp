/*
 * Collects the subtitles that a medium offers and turns one of them into the current track. A
 * loading task goes through load(), which awaits it and reports a failure, and then to apply(),
 * which changes the timeline, the loops, the remembered track and the notice. Recognition reaches
 * apply() through the callback given to ocr_. switching_ and switched_ keep a second choice from
 * starting during a switch and let the opening wait for it. subtitlesOff_ and choicesBeingApplied_
 * make a subtitle found by itself yield to the learner, and are tested again after waiting, for
 * they can change at a co_await.
 */
#include "vantrel_player/session/subtitles/subtitle_switcher.h"

#include "vantrel_player/library/media_library.h"
#include "vantrel_player/session/playback/loop_controller.h"
#include "vl_core/text.h"
#include "vl_core/url.h"

#include <QScopeGuard>

namespace vl {
namespace {

QString nameOfUrl(const QString& address)
{
    // A path ending in "a%20b.srt" gives "a b.srt"; one that ends in a slash has an empty last
    // part, so the whole address serves as the name.
    return nonBlank(percentDecode(pathOf(address).section('/', -1))).value_or(address);
}

}  // namespace

SubtitleSwitcher::SubtitleSwitcher(SessionCore& core, CueTimeline& timeline, LoopController& loops,
                                   SessionEdits& edits, MediaLibrary& library,
                                   const OcrSubtitleService& ocrService)
    : core_(core),
      timeline_(timeline),
      loops_(loops),
      edits_(edits),
      library_(library),
      ocr_(core, timeline, edits, library, ocrService,
           [this](OpenedSubtitle subtitle, QString message) {
               // Without a third argument this counts as a choice of the learner: it outranks an
               // extracted subtitle and turns subtitles on again.
               return apply(std::move(subtitle), std::move(message));
           })
{}

Future<Result<std::vector<SubtitleChoice>>> SubtitleSwitcher::listSubtitleChoices()
{
    return scope_.start(list());
}

Task<Result<std::vector<SubtitleChoice>>> SubtitleSwitcher::list()
{
    const ContainerSubtitles container = library_.containerOf(core_.media());
    SubtitleSources sources{.mediaId = core_.mediaId()};
    sources.textTracks =
        (co_await container.listTextTracks()).value_or(std::vector<EmbeddedSubtitleInfo>());
    sources.bitmapTracks = co_await ocr_.listPgsTracks();
    // Runs before the stored tracks are read below, so that the list is built from what the repair
    // left.
    co_await library_.tracks().repairOcrTrackLanguages(core_.mediaId());
    sources.renditions = library_.cache().proxy().subtitlesOf(core_.mediaId());
    auto stored = co_await library_.tracks().readTracksOf(core_.mediaId());
    if (!stored)
        co_return Err(stored.error());
    sources.stored = std::move(*stored);
    co_await edits_.refresh();
    sources.edits = edits_.editMarks();
    sources.recognizingTrack = ocr_.ocrTrackNumber();
    // Read after the last wait, so the mark falls on the track that is current when the list is
    // built.
    if (timeline_.track())
        sources.currentTrackId = timeline_.track()->id;
    co_return subtitleChoicesOf(std::move(sources));
}

std::optional<SubtitleTab> SubtitleSwitcher::activeSubtitleTab() const
{
    return timeline_.track() ? std::optional(tabOf(timeline_.track()->kind)) : std::nullopt;
}

Future<> SubtitleSwitcher::selectSubtitleChoice(SubtitleChoice choice)
{
    // A choice made during a switch is dropped, and its caller gets the future of the switch that
    // is running.
    if (!switching_)
        switched_ = scope_.start(switchTo(std::move(choice)));
    return switched_;
}

Task<> SubtitleSwitcher::switchTo(SubtitleChoice choice)
{
    switching_ = true;
    core_.notify();
    // The first source that is set decides. The references point into `choice`, which is taken by
    // value and so lives in the coroutine through the waits. The recognition is not awaited, so
    // the switch ends while it may still be at work.
    if (const auto& info = choice.containerTrack)
        co_await load(loadEmbedded(*info), "已切换字幕：" + info->displayLabel());
    else if (choice.bitmapTrack)
        ocr_.runOcr(choice.bitmapTrack);
    else if (const auto& track = choice.storedTrack)
        co_await load(loadStored(*track), "已切换字幕：" + describeTrack(*track));
    else if (choice.streamRendition)
        co_await switchToStream(choice);
    // Reached after a failed load too, since load() answers a Result that is dropped here. Were
    // the flag left up, later choices would be ignored and applyOpening() would go on waiting.
    switching_ = false;
    core_.notify();
}

Task<> SubtitleSwitcher::switchToStream(SubtitleChoice choice)
{
    core_.showNotice("正在下载片源字幕…");
    co_await load(
        library_.loadHlsSubtitle(core_.mediaId(), choice.trackId, *choice.streamRendition),
        "已切换字幕：" + choice.label);
}

Task<Result<OpenedSubtitle>> SubtitleSwitcher::loadEmbedded(EmbeddedSubtitleInfo info)
{
    core_.showNotice("正在读取内嵌字幕…");
    // The temporary container lasts until the awaited load has ended, as both belong to one full
    // expression.
    co_return co_await library_.containerOf(core_.media()).loadEmbeddedSubtitle(info);
}

Task<Result<OpenedSubtitle>> SubtitleSwitcher::loadStored(SubtitleTrack track)
{
    // Read again, for its calibration may have been changed since it was listed.
    auto stored = co_await library_.tracks().cachedSubtitle(core_.mediaId(), track.id);
    // A miss becomes a failure, so that load() stops before apply() and the current track stays.
    if (!stored)
        co_return Err(StorageFailure("这条字幕轨没有内容，请重新加载或识别"));
    co_return std::move(*stored);
}

Future<> SubtitleSwitcher::tryLoadEmbeddedSubtitle()
{
    const OpenedMedia& media = core_.media();
    const bool canAutoExtractEmbedded = !media.isSample && !core_.awaitsOpening()
                                        && !core_.openedWithCues()
                                        && library_.containerOf(media).isSupported();
    // The flag is set only when extraction is possible, because the exchange comes last. A call
    // made while the opening is still awaited therefore does not use up the one attempt, but one
    // that returns just below does.
    if (!canAutoExtractEmbedded || std::exchange(embeddedExtractionTried_, true))
        return readyFuture();
    // The learner has chosen a subtitle, or none, while the film was being opened.
    if (subtitlesOff_ || timeline_.hasSubtitle())
        return readyFuture();
    return scope_.start(extractEmbedded());
}

Task<> SubtitleSwitcher::extractEmbedded()
{
    core_.showNotice("正在提取容器内嵌字幕…");
    const ContainerSubtitles container = library_.containerOf(core_.media());
    auto found = co_await container.autoLoadEmbeddedSubtitle();
    if (!core_.succeeded(found))
        co_return;
    // Success may still mean that nothing was found. The reason is then kept for
    // missingEmbeddedReason() until a subtitle is applied.
    if (!*found) {
        missingEmbeddedReason_ = co_await container.explainMissingEmbeddedSubtitle();
        core_.showNotice(missingEmbeddedReason_.value_or("容器里没有可提取的文本字幕"));
    } else if (!subtitlesOff_ && !timeline_.hasSubtitle()) {
        // The count is taken before the cues are moved away in the next step.
        const QString message = QString("已提取内嵌字幕：%1 条").arg((*found)->cues.size());
        co_await apply(std::move(**found), message, Applied::UnlessChosen);
    }
}

Future<Result<>> SubtitleSwitcher::attachSubtitle(const PickedFile& file)
{
    return applyWhenLoaded(library_.tracks().attachSubtitle(core_.mediaId(), file.path),
                           "字幕已加载：" + file.name);
}

Future<Result<>> SubtitleSwitcher::attachSubtitleFromUrl(const QString& address,
                                                         std::optional<QString> displayName,
                                                         std::optional<QString> language)
{
    // `displayName` is passed on without a move because the notice reads it as well, and the two
    // arguments may be evaluated in either order.
    return applyWhenLoaded(library_.tracks().attachOnlineSubtitle(core_.mediaId(), address,
                                                                  displayName, std::move(language)),
                           "字幕已加载：" + nonBlank(displayName).value_or(nameOfUrl(address)));
}

Future<Result<>> SubtitleSwitcher::applyWhenLoaded(Task<Result<OpenedSubtitle>> loading,
                                                   QString message)
{
    return scope_.start(load(std::move(loading), std::move(message)));
}

Task<Result<>> SubtitleSwitcher::load(Task<Result<OpenedSubtitle>> loading, QString message)
{
    auto subtitle = co_await loading;
    if (!core_.succeeded(subtitle))
        co_return Err(subtitle.error());
    co_await apply(std::move(*subtitle), message);
    co_return Ok();
}

Task<> SubtitleSwitcher::apply(OpenedSubtitle subtitle, QString message, Applied applied)
{
    const bool chosen = applied == Applied::Always;
    // Raised before the first wait, so that an automatic apply() resuming from its own refresh
    // sees a choice that has not reached the timeline yet.
    if (chosen)
        ++choicesBeingApplied_;
    // Lowers the count on every way out; `chosen` subtracts as 1 or 0.
    const auto applying = qScopeGuard([this, chosen] { choicesBeingApplied_ -= chosen; });
    co_await edits_.refresh();
    // A subtitle found by itself gives way to one the learner chose, or turned off, meanwhile.
    if (!chosen && (choicesBeingApplied_ > 0 || subtitlesOff_ || timeline_.hasSubtitle()))
        co_return;
    subtitlesOff_ = false;
    missingEmbeddedReason_.reset();
    // Only the cues are moved out: the track's id and the subtitle's notice are still needed
    // below. The timeline changes first, so that the loops follow the new track.
    timeline_.setSubtitle(subtitle.track, std::move(subtitle.cues));
    loops_.followNewTrack();
    library_.tracks().rememberSubtitleTrack(core_.mediaId(), subtitle.track.id);
    core_.showNotice(subtitle.notice.value_or(message));
}

Future<> SubtitleSwitcher::takeOpening(OpenedMedia opened)
{
    ocr_.forgetDecodedFilm();  // of the film before
    return scope_.start(applyOpening(std::move(opened)));
}

Task<> SubtitleSwitcher::applyOpening(OpenedMedia opened)
{
    co_await edits_.refresh();  // the opening cleared the mark of a track that it read afresh
    // A switch under way has shown nothing yet: should it fail, the opening's subtitle stays.
    while (switching_)
        co_await Future<>(switched_);
    std::vector<Cue> cues = std::exchange(opened.cues, {});
    // Noted before the cues are moved away, for the core is told of it at the end in either case.
    const bool withCues = !cues.empty();
    // What the learner has now wins over the opening. With subtitles off the track may be empty,
    // and the medium then records none.
    if (subtitlesOff_ || timeline_.track()) {
        opened.track = timeline_.track();
        opened.notice.reset();
        freeOnWorker(std::move(cues));
    } else if (opened.track) {
        timeline_.setSubtitle(opened.track, std::move(cues));
        loops_.followNewTrack();
    }
    core_.takeOpening(opened, withCues);
    if (opened.notice)
        core_.showNotice(*opened.notice);
}

Future<Result<>> SubtitleSwitcher::deleteSubtitleTrack(SubtitleTrack track)
{
    return scope_.start(remove(std::move(track)));
}

Task<Result<>> SubtitleSwitcher::remove(SubtitleTrack track)
{
    const auto removed = co_await library_.tracks().remove(track);
    if (!core_.succeeded(removed))
        co_return removed;
    // Tested after the removal, as the current track may have changed while it was awaited.
    if (timeline_.isCurrentSubtitleTrack(track.id))
        unload();
    core_.showNotice("已删除字幕轨：" + describeTrack(track));
    co_return Ok();
}

void SubtitleSwitcher::disableSubtitle()
{
    // The flag goes up even when no track shows, so that an extraction under way gives way to it.
    // Only a repeated call with nothing to unload ends without a notice.
    if (std::exchange(subtitlesOff_, true) && !timeline_.track())
        return;
    unload();
    core_.showNotice("字幕已关闭");
}

void SubtitleSwitcher::unload()
{
    // subtitlesOff_ is left alone: deleting the track that shows does not turn subtitles off.
    timeline_.setSubtitle(std::nullopt, {});
    loops_.followNewTrack();
}

}  // namespace vl
