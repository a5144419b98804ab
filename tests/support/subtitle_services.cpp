/*
 * Plays three subtitle services on one loopback server and makes dialogue to match. The
 * constructor points the environment variable of each endpoint at a path of this server and then
 * sets up its answers. Ids and links in the fixed search results lead to the download paths there,
 * so the two have to change together. The same cues can go to `makeTalk` for the sound and to
 * `timedSrtOf` for subtitles that are off by a known shift.
 */
#include "support/subtitle_services.h"

#include "support/media.h"
#include "vl_core/endpoints.h"
#include "vl_core/url.h"

#include <random>

namespace vl::test {
namespace {

// The entry with the most downloads is machine translated and the next has no files, so neither
// the count nor the order alone leads to file 12.
constexpr const char* kOpenSubtitlesEnglish = R"({"data": [
  {"attributes": {"download_count": 90000, "machine_translated": true, "ratings": 0.0, "fps": 0,
    "release": "The.Hill.2023.1080p.WEB-DL", "feature_details": {"title": "The Hill", "year": 2023},
    "files": [{"file_id": 11, "file_name": "The.Hill.machine.srt"}]}},
  {"attributes": {"files": []}},
  {"attributes": {"download_count": 12345, "ratings": 8.5, "fps": 23.976, "hearing_impaired": true,
    "release": "The.Hill.2023.DVDRip", "feature_details": {"title": "The Hill", "year": 2023},
    "files": [{"file_id": 12, "file_name": "The.Hill.popular.srt"}]}}]})";

constexpr const char* kOpenSubtitlesBilingual = R"({"data": [
  {"attributes": {"moviehash_match": true, "feature_details": {"title": "The Hill", "year": 2023},
    "files": [{"file_id": 13, "file_name": "The.Hill.exact.srt"}]}}]})";

// Only the first link has a download here. The second starts with "@": set straight after a bare
// host name, it would turn that name into the user part of an address on another host.
constexpr const char* kSubdlChinese = R"({"status": true,
  "results": [{"name": "The Hill", "year": 2023}],
  "subtitles": [{"name": "the-hill-zh.zip", "release_name": "The Hill", "url": "/subtitle/5-12.zip"},
                {"name": "elsewhere.zip", "url": "@elsewhere.example/1.zip"}]})";

// Only the last film has both the right title and the right year: the first merely begins with the
// title, and the second is from 1965.
constexpr const char* kYifyFilms = R"([{"movie": "The Hills Have Eyes 2023", "imdb": "tt1"},
  {"movie": "The Hill 1965", "imdb": "tt2"}, {"movie": "The Hill 2023", "imdb": "tt3"}])";

// The wanted row comes after one in another language. Its link text is split by a nested tag and a
// line break, and a second link in the row leads to a user.
constexpr const char* kYifyPage = R"(<table><tr><th>Language</th></tr>
  <tr><td><span class="flag"></span><span class="sub-lang">Dutch</span></td>
    <td><a href="/subtitles/the-hill-2023-dutch-yify-30">subtitle The Hill</a></td></tr>
  <tr><td><span class="sub-lang">English</span></td>
    <td><a href="/subtitles/the-hill-2023-english-yify-31"><span>subtitle</span>
      The.Hill.2023.1080p.WEB-DL</a></td><td><a href="/user/someone">someone</a></td></tr></table>)";

// The key decides only the status; the body depends on the language, and one without a page gets
// an empty object.
Task<> searchOpenSubtitles(HttpExchange* exchange)
{
    const QHash<QString, QByteArray> pages{{"en", kOpenSubtitlesEnglish},
                                           {"ze", kOpenSubtitlesBilingual}};
    const HttpServerRequest& request = exchange->request();
    const bool known = request.header("Api-Key") == SubtitleServices::kOpenSubtitlesKey;
    co_return exchange->respond(known ? 200 : 403,
                                pages.value(queryValueOf(request.target, "languages"), "{}"));
}

// The key holds a plus sign, so it matches only if that survives the encoding of the query. A
// language other than ZH still gets status 200, with the failure told in the body.
Task<> searchSubdl(HttpExchange* exchange)
{
    const QString& target = exchange->request().target;
    co_return exchange->respond(
        queryValueOf(target, "api_key") == SubtitleServices::kSubdlKey ? 200 : 403,
        queryValueOf(target, "languages") == "ZH"
            ? kSubdlChinese
            : R"({"status": false, "error": "can't find movie or tv"})");
}

}  // namespace

SubtitleServices::SubtitleServices(const QByteArray& subtitle)
{
    qputenv(endpoints::kOpenSubtitles.variable, url("/open").toUtf8());
    route("/open/api/v1/subtitles", searchOpenSubtitles);
    // A download takes two steps: this answer holds only the link to the file.
    answer("/open/api/v1/download", R"({"link": ")" + url("/open/file").toUtf8() + R"("})");
    answer("/open/file", subtitle);

    const QByteArray archive = zipOf({{"The Hill.srt", subtitle}});
    qputenv(endpoints::kSubdl.variable, url("/subdl").toUtf8());
    qputenv(endpoints::kSubdlDownloads.variable, url("/subdl-files").toUtf8());
    route("/subdl/api/v1/subtitles", searchSubdl);
    answer("/subdl-files/subtitle/5-12.zip", archive);

    qputenv(endpoints::kYifySubtitles.variable, url("/yify").toUtf8());
    answer("/yify/ajax/search/", kYifyFilms);
    answer("/yify/movie-imdb/tt3", kYifyPage);
    // The page links to a path under /subtitles/, while the archive lies under /subtitle/ with
    // .zip added.
    answer("/yify/subtitle/the-hill-2023-english-yify-31.zip", archive);
}

// Python's zipfile tool stores each file under its base name, so the temporary folder does not
// show in the archive. The bytes are read before `folder` goes away.
QByteArray zipOf(const QList<std::pair<QString, QByteArray>>& files)
{
    const TempFolder folder;
    QStringList arguments{"-m", "zipfile", "-c", folder.path("archive.zip")};
    for (const auto& [name, bytes] : files)
        arguments.append(folder.write(name, bytes));
    runTool("python3", arguments);
    return contentOf(folder.path("archive.zip"));
}

// Lines last 0.4 to 1.9 s and pauses 0.4 to 2.8 s, in steps of 100 ms. The last line starts more
// than 3 s before `length`, so a `length` of 8 s or less gives no lines. The generator's raw
// numbers are used because the standard fixes them, which it does not do for its distributions.
std::vector<Cue> dialogueOf(Duration length, unsigned seed)
{
    std::mt19937 dice(seed);
    std::vector<Cue> cues;
    for (Duration at = 5s; at < length - 3s; at = cues.back().end + 400ms + dice() % 25 * 100ms)
        cues.push_back({.start = at, .end = at + 400ms + dice() % 16 * 100ms});
    return cues;
}

// Needs at least one line, for the end of the last one sets the length, with 3 s of silence after
// it.
QString makeTalk(const TempFolder& folder, const QString& name, const std::vector<Cue>& dialogue)
{
    std::vector<Burst> bursts;
    bursts.reserve(dialogue.size());
    for (const Cue& line : dialogue)
        bursts.push_back({line.start, line.end});
    return makeToneBursts(folder, name, dialogue.back().end + 3s, bursts);
}

QByteArray timedSrtOf(const std::vector<Cue>& cues, Duration shift)
{
    // A cue at 5 s with a shift of 1.5 s reads 00:00:06,500. The shift may be negative, but the
    // sum has to stay within one day from zero, or QTime is invalid and gives no text.
    const auto clock = [&](Duration time) {
        return QTime::fromMSecsSinceStartOfDay(int(wholeMilliseconds(time + shift)))
            .toString("hh:mm:ss,zzz");
    };
    QString srt;
    // The first `arg` fills both places of %1, so the number also becomes the line's text.
    for (int number = 1; const Cue& cue : cues)
        srt += QString("%1\n%2 --> %3\nLine %1.\n\n")
                   .arg(number++)
                   .arg(clock(cue.start), clock(cue.end));
    return srt.toUtf8();
}

}  // namespace vl::test
