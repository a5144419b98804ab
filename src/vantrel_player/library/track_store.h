#pragma once

#include "vantrel_player/library/edit_marks.h"
#include "vantrel_player/library/opened_media.h"
#include "vl_platform/charset_decoding.h"

namespace vl {

class SqliteLocalStorage;
class VlHttpClient;

// What is known of a track whose cues come fresh from their source. What is left out stays as the
// track was stored before, and so does its calibration, unless another source takes the sidecar
// slot: that starts on the film's own time.
struct TrackOrigin {
    QString mediaId;
    QString trackId;
    SubtitleTrackKind kind = SubtitleTrackKind::Sidecar;
    QString source;  // a path or an address
    std::optional<QString> language;
    std::optional<QString> displayName;
    std::optional<int> readerVersion;  // of the container reader that extracted the cues
};

// The learner's edits of a track, to be saved in its place or as a copy of it.
struct TrackEdit {
    SubtitleTrack track;
    QString targetId;  // the track's own id, or that of the copy
    std::vector<Cue> cues;

    bool isCopy() const { return targetId != track.id; }
};

// What the learner is told of a subtitle file whose unusable blocks were left out; nothing when
// there were none.
std::optional<QString> skippedBlocksNotice(int skipped);

// The stored subtitle tracks of every medium. An operation that answers a Future runs to its end
// even when the screen that asked for it has gone. A look-up that fails finds nothing.
class TrackStore {
public:
    TrackStore(SqliteLocalStorage& storage, VlHttpClient& http);

    EditMarks& editMarks() { return marks_; }

    Task<std::vector<SubtitleTrack>> tracksOf(QString mediaId);
    Task<Result<std::vector<SubtitleTrack>>> readTracksOf(QString mediaId);  // or why it could not
    Task<std::optional<SubtitleTrack>> existingTrack(QString mediaId, QString trackId);

    // A track counts here only when it has cues.
    Task<std::optional<OpenedSubtitle>> cachedSubtitle(QString mediaId, QString trackId);

    // Whether `track` holds what an older reader than today's extracted from the container, and
    // the learner has not edited it since: such cues are to be extracted again.
    Task<bool> isOutdatedExtraction(SubtitleTrack track);
    Task<std::optional<OpenedSubtitle>> firstStoredSubtitle(QString mediaId);

    // The track that the learner chose last. `failureText` opens the debug line of a failed write.
    void rememberSubtitleTrack(const QString& mediaId, const QString& trackId,
                               const QString& failureText = "记录选择的字幕轨失败");
    Task<std::optional<QString>> rememberedSubtitleTrackId(QString mediaId);

    // The sidecar slot if that is the track chosen last, else the first stored one.
    Task<std::optional<OpenedSubtitle>> lastUsedSubtitle(QString mediaId);

    // That track, unless it is the sidecar slot, which stands for whatever file is there now.
    Task<std::optional<OpenedSubtitle>> rememberedSubtitle(QString mediaId);

    // The sidecar slot, when it carries edits made from the file at `sidecarPath`, and that file
    // has not been changed since.
    Task<std::optional<OpenedSubtitle>> editedSidecar(QString mediaId, QString sidecarPath);

    // These replace the track's cues, and with them its edits. Once `stop` is asked for, what is
    // not stored yet is not stored at all: the track stays as it was.
    Future<Result<OpenedSubtitle>> storeCues(TrackOrigin origin, std::vector<Cue> cues,
                                             std::stop_token stop = {});
    Task<Result<OpenedSubtitle>> storeText(TrackOrigin origin, SubtitleText text,
                                           std::stop_token stop = {});

    // Recognised from a bitmap track of the container or, without one, from the picture. The
    // script of the cues decides their language, if it can.
    Future<Result<OpenedSubtitle>> saveOcrSubtitle(const OpenedMedia& media, std::vector<Cue> cues,
                                                   std::optional<int> containerTrackNumber,
                                                   const QString& language);

    // Gives the medium's recognised tracks the language of their script.
    Future<> repairOcrTrackLanguages(QString mediaId);

    // Into the sidecar slot.
    Task<Result<OpenedSubtitle>> attachSubtitle(QString mediaId, QString path,
                                                std::stop_token stop = {});
    Task<Result<OpenedSubtitle>> attachOnlineSubtitle(QString mediaId, QString address,
                                                      std::optional<QString> displayName,
                                                      std::optional<QString> language);

    // The file that saving `track` in place rewrites: a local SRT sidecar, never that of a copy.
    static std::optional<QString> writableSidecarSrtPath(const SubtitleTrack& track);

    // A file that cannot be rewritten fails the save before anything is stored.
    Future<Result<OpenedSubtitle>> saveEdit(TrackEdit edit);

    // Gives the cues one group id, or none, and marks the track as edited.
    Future<Result<>> regroup(const SubtitleTrack& track, QStringList cueIds,
                             std::optional<QString> groupId);

    Future<Result<>> remove(const SubtitleTrack& track);

    // Answers once every change asked for so far is stored.
    Task<> drained();

private:
    Task<std::optional<OpenedSubtitle>> withCues(SubtitleTrack track);
    Task<Result<OpenedSubtitle>> writeCues(TrackOrigin origin, std::vector<Cue> cues,
                                           std::stop_token stop = {});
    Task<Result<OpenedSubtitle>> writeOcrCues(TrackOrigin origin, std::vector<Cue> cues);
    Task<> writeOcrLanguages(QString mediaId);
    Task<Result<OpenedSubtitle>> writeEdit(TrackEdit edit);
    Task<Result<>> writeGroup(SubtitleTrack track, QStringList cueIds,
                              std::optional<QString> groupId);
    Task<Result<>> writeRemoval(SubtitleTrack track);
    Task<> markEdited(SubtitleTrack track, QString targetId, QString failureText);

    SqliteLocalStorage& storage_;
    VlHttpClient& http_;
    EditMarks marks_;
    Scope scope_;
    SerialQueue writes_;
};

}  // namespace vl
