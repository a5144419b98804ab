/*
 * Searches OpenSubtitles by title, by movie hash or by both, and turns its JSON into
 * RemoteSubtitle entries. A search runs one request per language through searchEach(), and
 * readOpenSubtitlesAnswer() reads each answer. A download takes two steps: the file id found by
 * the search is exchanged for a link, and the link is then fetched.
 */
#include "vl_subtitle_online/sources/open_subtitles_source.h"

#include "vl_core/endpoints.h"
#include "vl_core/text.h"
#include "vl_core/url.h"

namespace vl {
namespace {

// A code that is not in the table goes out unchanged: "zt" becomes "zh-tw", but "en" stays "en".
QString serviceLanguage(const QString& code)
{
    static const QHash<QString, QString> codes{{"zh", "zh-cn"}, {"zt", "zh-tw"}, {"pb", "pt-br"}};
    return codes.value(code, code);
}

// In alphabetical order and in lower case, or the service redirects to that form.
QueryItems searchItems(const QString& language, const SubtitleQuery& query)
{
    const MediaTitle& media = query.media;
    // The order of the steps below is the alphabetical order of the keys, so a new key must be put
    // in at its place, not at the end.
    QueryItems items;
    if (media.episode)
        items.append({"episode_number", QString::number(*media.episode)});
    items.append({"languages", serviceLanguage(language)});
    if (query.movieHash)
        items.append({"moviehash", *query.movieHash});
    if (!media.title.isEmpty())
        items.append({"query", media.title.toLower()});
    if (media.season)
        items.append({"season_number", QString::number(*media.season)});
    // The year in an episode's name is that of its series, which the service does not go by.
    if (media.year && !media.episode)
        items.append({"year", QString::number(*media.year)});
    return items;
}

// The service says 0 for what it does not know.
std::optional<double> knownNumber(const Json& object, std::string_view key)
{
    const auto number = jsonNumber(object, key);
    // An empty optional compares as less than any number, so a missing value and a 0 both end up
    // as nothing.
    return number > 0 ? number : std::nullopt;
}

// Reads only the first file of an entry. Without a file id there is nothing to ask for in
// download(), so such an entry yields nothing and the caller skips it.
std::optional<RemoteSubtitle> subtitleOf(const Json& attributes, const QString& language)
{
    const Json& files = jsonArray(attributes, "files");
    const auto fileId = files.empty() ? std::nullopt : jsonInteger(files[0], "file_id");
    if (!fileId)
        return std::nullopt;
    const Json& feature = jsonAt(attributes, "feature_details");
    const auto series = nonBlank(jsonText(feature, "parent_title"));
    const auto flag = [&](const char* key) { return jsonFlag(attributes, key).value_or(false); };
    // The language is the search code that was asked for, such as "zh", not the service's own
    // "zh-cn". For an episode the title is that of the series, if given, since that is what a
    // query's title names.
    return RemoteSubtitle{
        .source = kOpenSubtitlesSource,
        .fileId = *fileId,
        .language = language,
        .fileName = jsonText(files[0], "file_name").value_or(QString()),
        .releaseName = nonBlank(jsonText(attributes, "release")),
        .downloadCount = jsonInteger(attributes, "download_count").value_or(0),
        .rating = knownNumber(attributes, "ratings"),
        .frameRate = knownNumber(attributes, "fps"),
        .hearingImpaired = flag("hearing_impaired"),
        .aiTranslated = flag("ai_translated"),
        .machineTranslated = flag("machine_translated"),
        .movieHashMatch = flag("moviehash_match"),
        .title = series ? series : nonBlank(jsonText(feature, "title")),
        .year = jsonInteger(feature, "year"),
    };
}

}  // namespace

RemoteSubtitles readOpenSubtitlesAnswer(const Json& answer, const QString& language)
{
    RemoteSubtitles found;
    for (const Json& item : jsonArray(answer, "data")) {
        if (const auto subtitle = subtitleOf(jsonAt(item, "attributes"), language))
            found.push_back(*subtitle);
    }
    return found;
}

OpenSubtitlesSource::OpenSubtitlesSource(VlHttpClient& client, QString apiKey)
    : SubtitleSource(client, kOpenSubtitlesSource, std::move(apiKey))
{}

Task<Result<RemoteSubtitles>> OpenSubtitlesSource::search(SubtitleQuery query)
{
    // A hash alone is enough to search by. With neither hash nor title, the answer is empty and no
    // request is made.
    if (query.media.title.isEmpty() && !query.movieHash)
        co_return RemoteSubtitles();
    // The lambda refers to `query`, which lives in this coroutine's frame, so the search must be
    // awaited here and not handed back as a task.
    co_return co_await searchEach(query.languages,
                                  [&](const QString& code) { return searchIn(code, query); });
}

Task<Result<RemoteSubtitles>> OpenSubtitlesSource::searchIn(QString language, SubtitleQuery query)
{
    // Blanks go out as plus signs, so the title "The Hill" is sent as query=the+hill.
    const QString items = encodeQuery(searchItems(language, query)).replace("%20", "+");
    const auto answer =
        co_await fetchJson(endpoints::kOpenSubtitles.address() + "/api/v1/subtitles?" + items,
                           {.headers = credentials()});
    if (!answer)
        co_return Err(answer.error());
    co_return readOpenSubtitlesAnswer(*answer, language);
}

Task<Result<QByteArray>> OpenSubtitlesSource::download(RemoteSubtitle subtitle)
{
    const auto answer = co_await fetchJson(endpoints::kOpenSubtitles.address() + "/api/v1/download",
                                           {.method = "POST",
                                            .headers = credentials(),
                                            .body = toJsonBytes({{"file_id", subtitle.fileId}})});
    if (!answer)
        co_return Err(answer.error());
    const auto link = nonBlank(jsonText(*answer, "link"));
    // The link comes out of the answer, so it is checked against the service's address before it
    // is followed. A missing link and a refused one end in the same failure.
    if (!link || !mayLeadTo(endpoints::kOpenSubtitles.address(), *link))
        co_return Err(failure("没有给出下载地址"));
    // The link is fetched without credentials(), so the key is not sent along with this request.
    co_return co_await fetch(*link);
}

}  // namespace vl
