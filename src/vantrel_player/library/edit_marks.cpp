/*
 * Stores the edit marks of one medium as one JSON object in the settings, with an entry for each
 * marked track id. A change reads the whole object, alters one entry and writes all of it back, so
 * reads and changes share one serial queue: two changes running side by side could otherwise lose
 * one of the two.
 */
#include "vantrel_player/library/edit_marks.h"

#include "vl_async/worker.h"
#include "vl_core/json.h"
#include "vl_core/log.h"
#include "vl_storage/settings_repository.h"

#include <QDateTime>
#include <QFileInfo>

namespace vl {
namespace {

QString keyFor(const QString& mediaId)
{
    return "subtitle.edits.v1." + mediaId;
}

SubtitleEdits decode(const QString& text)
{
    const Json json = parseJson(text.toUtf8());
    if (!json.is_object()) {
        // Blank text is also what a medium without marks gives, so it is not logged.
        if (!text.trimmed().isEmpty())
            debugLog("[subtitle] 读取修改记录失败：" + text);
        return {};
    }
    SubtitleEdits marks;
    for (const auto& [trackId, mark] : json.items()) {
        if (!mark.is_object())
            continue;
        const auto copyOf = jsonText(mark, "copyOf");
        // An empty `copyOf` is read as absent, so a decoded mark holds either a track id or
        // nothing.
        marks[QString::fromStdString(trackId)] = {copyOf == "" ? std::nullopt : copyOf,
                                                  jsonInteger(mark, "sourceMtimeMs")};
    }
    return marks;
}

QString encode(const SubtitleEdits& marks)
{
    Json json;
    for (const auto& [trackId, mark] : marks.asKeyValueRange()) {
        // The entry is made before its fields: a mark with neither field is stored as {} and still
        // counts as a mark when read back.
        Json& entry = json[trackId.toStdString()] = Json::object();
        if (mark.copyOf)
            entry["copyOf"] = *mark.copyOf;
        if (mark.sourceMtimeMs)
            entry["sourceMtimeMs"] = *mark.sourceMtimeMs;
    }
    return toJsonText(json);
}

}  // namespace

Future<SubtitleEdits> EditMarks::subtitleEdits(const QString& mediaId)
{
    return queue_.run(read(mediaId));
}

Future<> EditMarks::saveSubtitleEdit(const QString& mediaId, const QString& trackId,
                                     SubtitleEditInfo mark, QString failureText)
{
    return queue_.run(change(mediaId, trackId, std::move(mark), std::move(failureText)));
}

Future<> EditMarks::clearSubtitleEdit(const QString& mediaId, const QString& trackId)
{
    return queue_.run(change(mediaId, trackId, std::nullopt, "清除修改标记失败"));
}

Task<SubtitleEdits> EditMarks::read(QString mediaId)
{
    co_return decode((co_await settings_.readOrNull(keyFor(mediaId))).value_or(QString()));
}

Task<> EditMarks::change(QString mediaId, QString trackId, std::optional<SubtitleEditInfo> mark,
                         QString failureText)
{
    SubtitleEdits marks = co_await read(mediaId);
    // A new mark replaces the track's earlier one whole. Clearing a track that has none ends here,
    // without a write.
    if (mark)
        marks[trackId] = *mark;
    else if (marks.remove(trackId) == 0)
        co_return;

    const QString key = keyFor(mediaId);
    // When the last mark goes, the key goes too, rather than staying with an empty object.
    const auto written =
        co_await (marks.isEmpty() ? settings_.remove(key) : settings_.write(key, encode(marks)));
    if (!written) {
        debugLog(
            QString("[subtitle] %1 %2：%3").arg(failureText, trackId, written.error().toString()));
    }
}

Future<std::optional<std::int64_t>> subtitleSourceMtimeMs(const std::optional<QString>& path)
{
    // An absent path becomes an empty one, which is no file and so gives nothing.
    return runOnWorker([file = QFileInfo(path.value_or(QString()))] {
        return file.isFile() ? std::optional<std::int64_t>(file.lastModified().toMSecsSinceEpoch())
                             : std::nullopt;
    });
}

}  // namespace vl
