/*
 * Searches SubDL by title, one language at a time, and downloads what was found by its path.
 * searchIn() builds the request and tells a real error from an unknown title, and
 * readSubdlAnswer() turns the rest into RemoteSubtitle entries. The path stored there is all that
 * download() uses.
 */
#include "vl_subtitle_online/sources/subdl_source.h"

#include "vl_core/endpoints.h"
#include "vl_core/text.h"
#include "vl_core/url.h"

namespace vl {
namespace {

// Codes outside the table are put in upper case: "en" becomes "EN", while "zt" becomes "ZH_BG".
// The episode alone decides between "tv" and "movie".
QueryItems searchItems(const QString& language, const MediaTitle& media)
{
    static const QHash<QString, QString> codes{{"zt", "ZH_BG"}, {"pb", "BR_PT"}};
    QueryItems items{{"film_name", media.title},
                     {"type", media.episode ? "tv" : "movie"},
                     {"languages", codes.value(language, language.toUpper())},
                     {"subs_per_page", "30"}};
    if (media.year)
        items.append({"year", QString::number(*media.year)});
    if (media.season)
        items.append({"season_number", QString::number(*media.season)});
    if (media.episode)
        items.append({"episode_number", QString::number(*media.episode)});
    return items;
}

}  // namespace

RemoteSubtitles readSubdlAnswer(const Json& answer, const QString& language,
                                std::optional<int> episode)
{
    // The subtitles are those of the first of the matching titles.
    const Json& titles = jsonArray(answer, "results");
    // With no titles this is a null Json, and the entries go without a title and a year.
    const Json feature = titles.empty() ? Json() : titles[0];
    RemoteSubtitles found;
    for (const Json& item : jsonArray(answer, "subtitles")) {
        const QString path = jsonText(item, "url").value_or(QString());
        // download() joins the path to an address just as it is, so without the slash it would run
        // on into the host name.
        if (!path.startsWith('/'))
            continue;
        // The service gives a path and no number here, so the id is derived from the path. The
        // episode is the one searched for, kept so that it can be picked out of a season's
        // archive.
        found.push_back({.source = kSubdlSource,
                         .fileId = fileIdOfPath(path),
                         .language = language,
                         .fileName = jsonText(item, "name").value_or(QString()),
                         .releaseName = nonBlank(jsonText(item, "release_name")),
                         .hearingImpaired = jsonFlag(item, "hi").value_or(false),
                         .title = nonBlank(jsonText(feature, "name")),
                         .year = jsonInteger(feature, "year"),
                         .path = path,
                         .episode = episode});
    }
    return found;
}

SubdlSource::SubdlSource(VlHttpClient& client, QString apiKey)
    : SubtitleSource(client, kSubdlSource, std::move(apiKey))
{}

Task<Result<RemoteSubtitles>> SubdlSource::search(SubtitleQuery query)
{
    // Only a title can be searched for here; a movie hash in the query is not used.
    if (query.media.title.isEmpty())
        co_return RemoteSubtitles();
    query.languages.removeAll("ze");  // it files bilingual subtitles under Chinese
    co_return co_await searchEach(query.languages,
                                  [&](const QString& code) { return searchIn(code, query.media); });
}

Task<Result<RemoteSubtitles>> SubdlSource::searchIn(QString language, MediaTitle media)
{
    // The key travels in the address itself, which is why errors must go through failure(), where
    // it is masked.
    const QueryItems items = QueryItems{{"api_key", apiKey()}} + searchItems(language, media);
    const auto answer =
        co_await fetchJson(endpoints::kSubdl.address() + "/api/v1/subtitles?" + encodeQuery(items));
    if (!answer)
        co_return Err(answer.error());
    // An unknown title is an error to the service: "can't find movie or tv".
    const auto error = nonBlank(jsonText(*answer, "error"));
    // An unknown title falls through to the reader and ends as an empty list, so searchEach() goes
    // on to the next language. Any other error stops the search.
    if (error && !error->contains("can't find", Qt::CaseInsensitive))
        co_return Err(failure("检索被拒绝（" + *error + "）"));
    co_return readSubdlAnswer(*answer, language, media.episode);
}

Task<Result<QByteArray>> SubdlSource::download(RemoteSubtitle subtitle)
{
    // Not a coroutine: the address is complete before fetch() is called, so the task does not
    // depend on `subtitle`.
    return fetch(endpoints::kSubdlDownloads.address() + subtitle.path);
}

}  // namespace vl
