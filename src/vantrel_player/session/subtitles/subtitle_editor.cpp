/*
 * Saves edited drafts, and merges or separates cues, on the session's current track. The public
 * calls that change cues start a coroutine in scope_ that checks its input, waits for the store,
 * refreshes the edit marks, and puts the new cues into the timeline through adopt. The notice
 * comes last, so it appears only after the store has succeeded. Failures go back to the caller as
 * results.
 */
#include "vantrel_player/session/subtitles/subtitle_editor.h"

#include "vantrel_player/library/ids.h"
#include "vantrel_player/library/track_store.h"
#include "vantrel_player/session/playback/loop_controller.h"

#include <set>

namespace vl {
namespace {

QString describeSave(const SubtitleEditBuild& build, bool asNew, bool rewroteFile)
{
    QString text =
        QString(asNew ? "已另存为编辑副本：%1 条" : "字幕修改已保存：%1 条").arg(build.cues.size());
    if (build.addedCount > 0)
        text += QString("，新增 %1 条").arg(build.addedCount);
    if (build.removedCount > 0)
        text += QString("，移除 %1 条").arg(build.removedCount);
    if (build.emptiedCount > 0)
        text += QString("，删除清空的 %1 条").arg(build.emptiedCount);
    if (build.reordered)
        text += "，已按开始时间重排";
    if (rewroteFile)
        text += "，原字幕文件已更新";
    return text;
}

}  // namespace

SubtitleEditor::SubtitleEditor(SessionCore& core, CueTimeline& timeline, LoopController& loops,
                               SessionEdits& edits, TrackStore& store)
    : core_(core), timeline_(timeline), loops_(loops), edits_(edits), store_(store)
{}

std::optional<QString> SubtitleEditor::writableSubtitleSourcePath() const
{
    return timeline_.track() ? TrackStore::writableSidecarSrtPath(*timeline_.track())
                             : std::nullopt;
}

Future<Result<>> SubtitleEditor::saveSubtitleEdits(bool asNew,
                                                   std::vector<SubtitleEditDraft> drafts)
{
    return scope_.start(save(asNew, std::move(drafts)));
}

Future<Result<>> SubtitleEditor::mergeCues(std::vector<Cue> selection)
{
    return scope_.start(merge(std::move(selection)));
}

Future<Result<>> SubtitleEditor::unmergeCues(std::vector<Cue> selection)
{
    return scope_.start(unmerge(std::move(selection)));
}

Task<Result<>> SubtitleEditor::save(bool asNew, std::vector<SubtitleEditDraft> drafts)
{
    if (!timeline_.track())
        co_return Err(StorageFailure("当前没有可编辑的字幕"));
    // Copied before the first wait, because the timeline may have moved to another track by the
    // time the save returns.
    const SubtitleTrack track = *timeline_.track();
    const QString targetId = asNew ? editedCopyTrackId(core_.mediaId()) : track.id;
    // The cues are numbered under the target's id, so the ids of a new copy's cues are built from
    // the copy's own track id.
    auto build = buildEditedCues(drafts, timeline_.cues(), targetId);
    if (build && build->cues.empty())
        build = Err(StorageFailure("所有字幕都被清空了，至少保留一条再保存"));
    if (!build)
        co_return Err(build.error());

    // Has to be worded before the save, because the cues that it counts are moved away there.
    const QString notice = describeSave(*build, asNew, !asNew && writableSubtitleSourcePath());
    auto saved = co_await store_.saveEdit({track, targetId, std::move(build->cues)});
    if (!saved)
        co_return Err(saved.error());
    co_await edits_.refresh();
    // The current track may have been calibrated meanwhile.
    adopt(timeline_.isCurrentSubtitleTrack(targetId) ? *timeline_.track() : saved->track,
          std::move(saved->cues));
    core_.showNotice(notice);
    co_return Ok();
}

Task<Result<>> SubtitleEditor::merge(std::vector<Cue> selection)
{
    if (!timeline_.track())
        co_return Err(StorageFailure("当前没有可合并的字幕"));
    QStringList ids;
    std::set<int> positions;
    for (const Cue& cue : selection) {
        ids.append(cue.id);
        if (const auto position = timeline_.positionOf(cue))
            positions.insert(*position);
    }
    ids.removeDuplicates();
    if (ids.size() < 2)
        co_return Err(StorageFailure("至少选择两条相邻的字幕"));
    // Adjacent means that the span equals the count: positions 4, 5, 6 give 6 - 4 + 1 = 3 and
    // pass, while 4 and 6 give 3 for two ids and fail. A cue without a position makes the sizes
    // differ. They are compared first, so the set can't be empty when its ends are read.
    if (std::ssize(positions) != ids.size()
        || *positions.rbegin() - *positions.begin() + 1 != ids.size())
        co_return Err(StorageFailure("只能合并相邻的字幕"));

    const QString groupId = 'g' + QString::number(currentTime().time_since_epoch().count(), 36);
    co_return co_await regroup(ids, groupId, QString("已把 %1 条字幕合并为一句").arg(ids.size()));
}

Task<Result<>> SubtitleEditor::unmerge(std::vector<Cue> selection)
{
    if (!timeline_.track())
        co_return Err(StorageFailure("当前没有可取消合并的字幕"));
    // Cues without a group are passed over, so one grouped cue among loose ones is enough. An
    // empty set is refused as well, before its first element is read.
    std::set<QString> groups;
    for (const Cue& cue : selection) {
        if (cue.groupId)
            groups.insert(*cue.groupId);
    }
    if (groups.size() != 1)
        co_return Err(StorageFailure("所选字幕不在同一个整句里"));

    QStringList ids;
    // The whole timeline is searched, not the selection: one selected cue releases its entire
    // group.
    for (const Cue& cue : timeline_.cues()) {
        if (cue.groupId == *groups.begin())
            ids.append(cue.id);
    }
    co_return co_await regroup(ids, std::nullopt,
                               QString("已取消合并：%1 条字幕恢复为单条").arg(ids.size()));
}

Task<Result<>> SubtitleEditor::regroup(QStringList cueIds, std::optional<QString> groupId,
                                       QString notice)
{
    const QString trackId = timeline_.track()->id;
    const auto stored = co_await store_.regroup(*timeline_.track(), cueIds, groupId);
    if (!stored)
        co_return stored;
    co_await edits_.refresh();
    // The cues are read after the wait, not kept from before it. If another track is current by
    // now, the change stays in the store and the timeline is left alone.
    if (timeline_.isCurrentSubtitleTrack(trackId)) {
        std::vector<Cue> cues = timeline_.cues();
        for (Cue& cue : cues) {
            if (cueIds.contains(cue.id))
                cue.groupId = groupId;
        }
        adopt(*timeline_.track(), std::move(cues));
    }
    core_.showNotice(notice);
    co_return Ok();
}

void SubtitleEditor::adopt(const SubtitleTrack& track, std::vector<Cue> cues)
{
    timeline_.setSubtitle(track, std::move(cues));
    loops_.reapplySentenceLoop();
}

}  // namespace vl
