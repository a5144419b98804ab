#include "vl_netsource/finder/finder_play_request.h"

#include "vl_core/json.h"
#include "vl_core/text.h"
#include "vl_core/url.h"
#include "vl_netsource/sources/online_source.h"

namespace vl {
namespace {

constexpr qsizetype kMostManifests = 8;
constexpr qsizetype kMostSegments = 64;
constexpr double kShortestFilm = 20;  // seconds; less is a teaser or a decoration
constexpr double kPreviewShare = 0.8;

void keepLatest(QStringList& list, const QString& url, qsizetype most)
{
    list.append(url);
    if (list.size() > most)
        list.removeFirst();
}

std::optional<QString> webAddress(const Json& value)
{
    const auto text = jsonText(value);
    return text && isHttpUrl(*text) ? std::optional(oneLine(*text)) : std::nullopt;
}

std::vector<SubtitleCandidate> subtitlesIn(const Json& report)
{
    std::vector<SubtitleCandidate> candidates;
    for (const Json& track : jsonArray(report, "tracks")) {
        if (const auto url = webAddress(jsonAt(track, "url"))) {
            candidates.push_back({.url = *url,
                                  .language = jsonText(track, "language").value_or(QString()),
                                  .label = jsonText(track, "label").value_or(QString()),
                                  .isBest = jsonFlag(track, "default") == true});
        }
    }
    return candidates;
}

std::vector<FinderLine> linesIn(const Json& report, const FinderPlayRequest& request)
{
    std::vector<FinderLine> lines;
    for (const Json& source : jsonArray(report, "sources")) {
        if (const auto url = webAddress(source); url && url != request.mediaUrl)
            lines.push_back({url, request.pageUrl});
    }
    return lines;
}

// Leaves out what an outside page must not lead us to: the services of this machine.
void keepWhereThePageMayLead(FinderPlayRequest& request, const QString& pageUrl)
{
    const auto refused = [&](const QString& url) { return !mayLeadTo(pageUrl, url); };
    if (request.mediaUrl && refused(*request.mediaUrl))
        request.mediaUrl.reset();
    request.manifests.removeIf(refused);
    request.segments.removeIf(refused);
    std::erase_if(request.dash,
                  [&](const DashPair& pair) { return refused(pair.video) || refused(pair.audio); });
    std::erase_if(request.subtitleCandidates,
                  [&](const SubtitleCandidate& candidate) { return refused(candidate.url); });
    std::erase_if(request.lines,
                  [&](const FinderLine& line) { return line.mediaUri && refused(*line.mediaUri); });
}

}  // namespace

QStringList FinderPlayRequest::candidates() const
{
    QStringList all = manifests;
    if (mediaUrl)
        all.prepend(*mediaUrl);
    if (pageUrl)
        all.append(*pageUrl);
    return all;
}

void PageObservation::noteRequest(const QString& url)
{
    if (!isHttpUrl(url))
        return;
    const OnlineSource source = OnlineSource::classify(url);
    if (source.kind == OnlineSourceKind::Dash)
        dashManifest_ = url;
    else if (source.kind == OnlineSourceKind::Hls && !manifests_.contains(url))
        keepLatest(manifests_, url, kMostManifests);
    else if (source.kind == OnlineSourceKind::DirectMedia || extensionOf(source.fileName) == "m4s")
        keepLatest(segments_, url, kMostSegments);
}

std::optional<FinderPlayRequest> PageObservation::requestFor(const QString& report,
                                                             const QString& pageUrl,
                                                             const QString& pageTitle,
                                                             const QString& userAgent) const
{
    const Json video = parseJson(report.toUtf8());
    const auto duration = jsonNumber(video, "duration");  // a live stream has none
    if (jsonFlag(video, "playing") != true || jsonFlag(video, "encrypted") == true
        || !isHttpUrl(pageUrl) || duration.value_or(kShortestFilm) < kShortestFilm)
        return std::nullopt;

    const auto source = webAddress(jsonAt(video, "source"));
    FinderPlayRequest request{.mediaUrl = source ? source : dashManifest_,
                              .pageUrl = pageUrl,
                              .title = pageTitle,
                              .referer = webAddress(jsonAt(video, "frame")).value_or(pageUrl),
                              .ua = oneLine(userAgent),
                              .manifests = manifests_,
                              .segments = segments_,
                              .dash = dashPairs(),
                              .duration = duration,
                              .infoDuration = jsonNumber(video, "infoDuration"),
                              .subtitleCandidates = subtitlesIn(video)};
    request.lines = linesIn(video, request);
    keepWhereThePageMayLead(request, pageUrl);
    request.isInline = !request.mediaUrl;
    request.preview =
        duration && request.infoDuration && *duration < kPreviewShare * *request.infoDuration;
    return request;
}

std::optional<QString> PageObservation::sourceIn(const QString& report)
{
    return webAddress(jsonAt(parseJson(report.toUtf8()), "source"));
}

bool PageObservation::isManifest(const QString& url)
{
    const OnlineSourceKind kind = OnlineSource::classify(url).kind;
    return kind == OnlineSourceKind::Hls || kind == OnlineSourceKind::Dash;
}

// A player that reads whole files by ranges asks for the same two addresses again and again.
std::vector<DashPair> PageObservation::dashPairs() const
{
    QStringList repeated;
    for (const QString& url : segments_) {
        repeated.removeAll(url);
        if (segments_.count(url) > 1)
            repeated.prepend(url);
    }
    if (repeated.size() < 2)
        return {};
    return {{repeated[0], repeated[1]}};
}

}  // namespace vl
