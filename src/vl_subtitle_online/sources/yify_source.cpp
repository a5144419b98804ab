/*
 * Finds a film's subtitles on the site in two requests: a title search that yields suggestions,
 * then the page of the one suggestion that fits best. The two read functions only parse what was
 * fetched and make no requests, so search() decides what is asked for and when to stop early. Each
 * table row of the page becomes a RemoteSubtitle whose path download() later turns into an
 * address.
 */
#include "vl_subtitle_online/sources/yify_source.h"

#include "vl_async/worker.h"
#include "vl_core/endpoints.h"
#include "vl_core/html.h"
#include "vl_core/text.h"
#include "vl_core/url.h"

namespace vl {
namespace {

const QString kSubtitlePages = "/subtitles/";

// The search code of a language as the site names it; empty for one that nobody can ask for.
QString languageCodeOf(const QString& name)
{
    // The keys must be spelled just as nameWords gives them, joined by single spaces, or the
    // lookup misses. An unknown name yields an empty code, which readYifyFilmPage drops unless the
    // caller's list holds an empty string.
    static const QHash<QString, QString> codes{
        {"english", "en"},    {"chinese", "zh"},    {"chinese bg code", "zh"},
        {"big 5 code", "zt"}, {"japanese", "ja"},   {"chinese bilingual", "ze"},
        {"korean", "ko"},     {"french", "fr"},     {"german", "de"},
        {"spanish", "es"},    {"russian", "ru"},    {"brazilian portuguese", "pb"},
        {"italian", "it"},    {"thai", "th"},       {"vietnamese", "vi"},
        {"arabic", "ar"},     {"indonesian", "id"}, {"turkish", "tr"},
    };
    return codes.value(nameWords(name).join(' '));
}

// Fills the subtitle from whatever elements the row holds. A row without a subtitle link keeps an
// empty path, which is how the caller tells it from a real entry.
RemoteSubtitle subtitleOfRow(const HtmlElement& row, const MediaTitle& film)
{
    RemoteSubtitle subtitle{.source = kYifySource, .title = film.title, .year = film.year};
    for (const HtmlElement& element : row.descendants()) {
        const QStringList classes = element.attribute("class").split(' ');
        const QString link = element.attribute("href");
        if (classes.contains("sub-lang")) {
            subtitle.language = languageCodeOf(element.text());
        } else if (classes.contains("hi-subtitle")) {
            subtitle.hearingImpaired = true;
        } else if (link.startsWith(kSubtitlePages) && subtitle.path.isEmpty()) {
            // The link reads "subtitle", then the releases that it fits.
            subtitle.releaseName = nonBlank(element.text().simplified().section(' ', 1));
            // Only the part after the prefix is kept, since download() puts it behind two
            // different prefixes. The first link wins, because a filled path stops this branch
            // from running again.
            subtitle.path = link.mid(kSubtitlePages.size());
            subtitle.fileId = fileIdOfPath(subtitle.path);
            subtitle.fileName = subtitle.path + ".srt";
        }
    }
    return subtitle;
}

}  // namespace

std::optional<YifyFilm> readYifySuggestions(const Json& suggestions, const MediaTitle& wanted)
{
    std::vector<YifyFilm> films;
    for (const Json& item : suggestions) {
        // The id names the film's page, so a suggestion without one is of no use.
        if (const auto id = nonBlank(jsonText(item, "imdb")))
            films.push_back({*id, MediaTitle::parse(jsonText(item, "movie").value_or(QString()))});
    }
    if (films.empty())
        return std::nullopt;
    // Pairs compare title first, then year. When "Heat" of 1995 is wanted, "Heat" of 1986 gives
    // (true, false), "Heat Wave" of 1995 gives (false, true), and "Heat" of 1995 wins with (true,
    // true).
    return std::ranges::max(films, {}, [&](const YifyFilm& film) {
        return std::pair(nameWords(film.name.title) == nameWords(wanted.title),
                         film.name.year == wanted.year);
    });
}

RemoteSubtitles readYifyFilmPage(const QByteArray& page, const MediaTitle& film,
                                 const QStringList& languages)
{
    const HtmlDocument document(QString::fromUtf8(page));
    RemoteSubtitles found;
    for (const HtmlElement& element : document.root().descendants()) {
        if (element.tag() != "tr")
            continue;
        const RemoteSubtitle subtitle = subtitleOfRow(element, film);
        if (!subtitle.path.isEmpty() && languages.contains(subtitle.language))
            found.push_back(subtitle);
    }
    return found;
}

Task<Result<RemoteSubtitles>> YifySource::search(SubtitleQuery query)
{
    // An episode or a missing title is an empty answer and not a failure, so the finder reports no
    // trouble for it.
    if (query.media.title.isEmpty() || query.media.episode)
        co_return RemoteSubtitles();
    const QString site = endpoints::kYifySubtitles.address();
    const auto suggestions =
        co_await fetchJson(site + "/ajax/search/?mov=" + percentEncode(query.media.title));
    if (!suggestions)
        co_return Err(suggestions.error());
    const auto film = readYifySuggestions(*suggestions, query.media);
    if (!film)
        co_return RemoteSubtitles();
    const auto page = co_await fetch(site + "/movie-imdb/" + percentEncode(film->imdbId));
    if (!page)
        co_return Err(page.error());
    // Parsing a whole page is left to a worker. The lambda copies what it captures, so it does not
    // lean on this coroutine's locals.
    co_return co_await runOnWorker(
        [=] { return readYifyFilmPage(*page, film->name, query.languages); });
}

Task<Result<QByteArray>> YifySource::download(RemoteSubtitle subtitle)
{
    const QString site = endpoints::kYifySubtitles.address();
    // A path "abc" is fetched from "/subtitle/abc.zip", with the page "/subtitles/abc" as the
    // referer.
    return fetch(site + "/subtitle/" + subtitle.path + ".zip",
                 {.headers = {{"Referer", site + kSubtitlePages + subtitle.path}}});
}

}  // namespace vl
