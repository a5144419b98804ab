#pragma once

#include "vl_async/serial_queue.h"

#include <QMap>

namespace vl {

class SqliteSettingsRepository;

// Says that the stored cues of a track carry the learner's edits.
struct SubtitleEditInfo {
    std::optional<QString> copyOf;              // the track that an edited copy was made from
    std::optional<std::int64_t> sourceMtimeMs;  // of the track's file, when the edit was saved
};

using SubtitleEdits = QMap<QString, SubtitleEditInfo>;  // by track id

// The edit marks of every medium. Operations run in the order called, awaited or not; a failure to
// write only goes to the debug log.
class EditMarks {
public:
    explicit EditMarks(SqliteSettingsRepository& settings) : settings_(settings) {}

    // Empty when they cannot be read.
    Future<SubtitleEdits> subtitleEdits(const QString& mediaId);

    // `failureText` opens the debug line of a failed write.
    Future<> saveSubtitleEdit(const QString& mediaId, const QString& trackId, SubtitleEditInfo mark,
                              QString failureText = "记录修改标记失败");
    Future<> clearSubtitleEdit(const QString& mediaId, const QString& trackId);

    Future<> drained() { return queue_.drained(); }

private:
    Task<SubtitleEdits> read(QString mediaId);
    Task<> change(QString mediaId, QString trackId, std::optional<SubtitleEditInfo> mark,
                  QString failureText);

    SqliteSettingsRepository& settings_;
    SerialQueue queue_;
};

// When the file was last modified, in milliseconds since the epoch; absent without a file.
Future<std::optional<std::int64_t>> subtitleSourceMtimeMs(const std::optional<QString>& path);

}  // namespace vl
