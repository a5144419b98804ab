/*
 * Asks the configured sources at the same time, merges and ranks what they find, and later fetches
 * a chosen subtitle from the source that it names. Every request runs under one time limit, so a
 * stalled source cannot hold up the others for good. The tasks hold their own shared pointers to
 * the sources, which lets setKey replace or remove one while a request is running.
 */
#include "vl_subtitle_online/subtitle_finder.h"

#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_core/log.h"
#include "vl_subtitle_online/sources/open_subtitles_source.h"
#include "vl_subtitle_online/sources/subdl_source.h"
#include "vl_subtitle_online/sources/yify_source.h"
#include "vl_subtitle_online/subtitle_archive.h"

#include <set>

namespace vl {
namespace {

// The client limits the wait for an answer, but not for a body that trickles.
constexpr Duration kSourceLimit = 45s;

// A request that outlasts the limit becomes an ordinary failure that names its source, so callers
// handle it like any other.
template <class T>
Task<Result<T>> inTime(QString sourceKey, Task<Result<T>> request)
{
    co_return (co_await withTimeout(std::move(request), kSourceLimit))
        .value_or(Err(NetworkFailure(subtitleSourceLabel(sourceKey) + "：响应超时")));
}

RemoteSubtitles ranked(const RemoteSubtitles& found, const SubtitleQuery& query)
{
    const QStringList fileWords = nameWords(query.fileName);
    const auto meritOf = [&](const RemoteSubtitle& subtitle) {
        const QStringList words = nameWords(subtitle.releaseName.value_or(subtitle.fileName));
        const auto sharedWords = std::ranges::count_if(
            fileWords, [&](const QString& word) { return words.contains(word); });
        // Tuples compare from left to right, and greater is better. The language position is
        // negated so that earlier ones win: position 0 gives 0 and position 2 gives -2.
        return std::tuple(subtitle.movieHashMatch, -query.languages.indexOf(subtitle.language),
                          !subtitle.isTranslatedByMachine(), sharedWords, subtitle.downloadCount);
    };
    // Holds pointers into `found`, which must not change while this is in use. Equal merits keep
    // the order they had there.
    std::multimap<decltype(meritOf({})), const RemoteSubtitle*, std::greater<>> byMerit;
    for (const RemoteSubtitle& subtitle : found)
        byMerit.emplace(meritOf(subtitle), &subtitle);

    RemoteSubtitles ranking;
    std::set<std::pair<QString, std::int64_t>> seen;
    for (const auto& [merit, subtitle] : byMerit) {
        // File ids are told apart by source. As the best come first, the copy that stays is the
        // one with the highest merit.
        if (seen.emplace(subtitle->source, subtitle->fileId).second)
            ranking.push_back(*subtitle);
    }
    return ranking;
}

}  // namespace

SubtitleFinder::SubtitleFinder(VlHttpClient& client)
    : client_(client), sources_{{kYifySource, std::make_shared<YifySource>(client)}}
{}

void SubtitleFinder::setKey(const QString& source, const QString& key)
{
    // A new key means a new source object; a task that holds the old one finishes with the old
    // key.
    if (key.isEmpty())
        sources_.erase(source);
    else if (source == kSubdlSource)
        sources_[source] = std::make_shared<SubdlSource>(client_, key);
    else
        sources_[source] = std::make_shared<OpenSubtitlesSource>(client_, key);
}

Task<Result<RemoteSubtitles>> SubtitleFinder::search(SubtitleQuery query)
{
    // This copy keeps the sources alive across the wait below, even if setKey drops them
    // meanwhile.
    const auto sources = sources_;
    std::vector<Task<Result<RemoteSubtitles>>> searches;
    searches.reserve(sources.size());
    for (const auto& [key, source] : sources)
        searches.push_back(inTime(key, source->search(query)));

    RemoteSubtitles found;
    QStringList troubles;
    for (const auto& answer : co_await whenAll(std::move(searches))) {
        if (answer) {
            found.insert(found.end(), answer->begin(), answer->end());
        } else {
            debugLog("[online-subtitle] " + answer.error().toString() + ' ' + answer.error().cause);
            troubles.append(answer.error().message);
        }
    }
    // With some results in hand, failures are only logged. With none and no failure, the answer is
    // an empty list.
    if (found.empty() && !troubles.isEmpty())
        co_return Err(NetworkFailure("在线字幕检索失败。" + troubles.join("；")));
    co_return ranked(found, query);
}

Task<Result<SubtitleText>> SubtitleFinder::download(RemoteSubtitle subtitle)
{
    // A result can outlive its source's key, and at() would throw for a source that is gone.
    if (!hasSource(subtitle.source))
        co_return Err(NetworkFailure("这个字幕源已停用，请重新检索"));
    const auto source = sources_.at(subtitle.source);
    const auto file = co_await inTime(subtitle.source, source->download(subtitle));
    if (!file)
        co_return Err(file.error());
    // Unpacking blocks, so it leaves this thread. Decoding runs only if unpacking succeeded.
    co_return co_await runOnWorker([file, episode = subtitle.episode] {
        return unpackSubtitle(*file, episode).and_then(SubtitleTextReader::decode);
    });
}

}  // namespace vl
