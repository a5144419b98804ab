/*
 * Turns the video tracks and the playlist's variants into a short, ranked list of qualities, and
 * switches to the one picked. A track and its variant become a Candidate with a label and a
 * detail, the candidates are ranked, and of those that share a label the best stays. The list is
 * built anew from the current state for each request, and a switch goes ahead only for a track id
 * that is in it.
 */
#include "vantrel_player/session/tracks/quality_selector.h"

#include "vantrel_player/session/tracks/track_switch.h"
#include "vl_core/text.h"
#include "vl_netsource/stream_proxy.h"

namespace vl {
namespace {

// What is known of one track; zero where nothing is.
struct Candidate {
    PlaybackQualityOption option;
    int width = 0;
    int height = 0;
    std::int64_t bitrate = 0;

    std::int64_t area() const { return width > 0 && height > 0 ? std::int64_t{width} * height : 0; }

    // Size decides only where both areas are known and differ, otherwise the bitrate does.
    // 1920x1080 at 3 Mbps beats 1280x720 at 5 Mbps, yet loses to a track of unknown size at 5
    // Mbps.
    bool isBetterThan(const Candidate& other) const
    {
        const bool byArea = area() > 0 && other.area() > 0 && area() != other.area();
        return byArea ? area() > other.area() : bitrate > other.bitrate;
    }
};

// A letterboxed film goes by its width.
std::optional<int> nominalQualityHeight(int width, int height)
{
    static const QList<int> kHeights{360, 480, 576, 720, 1080, 1440, 2160};
    static const QMap<int, int> kByWidth{{1080, 1080}, {1280, 720}, {1920, 1080}, {3840, 2160}};
    if (kHeights.contains(height))
        return height;
    // 1920x800 has no usual height and becomes 1080 by its width. A portrait 1080x1920 gets no
    // nominal height and is labelled with its plain size.
    return width > height && kByWidth.contains(width) ? std::optional(kByWidth[width])
                                                      : std::nullopt;
}

QString qualityLabel(const Candidate& candidate, const std::optional<QString>& name, size_t index)
{
    // A known size goes before the name, so tracks with different names but the same nominal
    // height get one label and end up as one option.
    if (candidate.area() > 0) {
        const auto nominal = nominalQualityHeight(candidate.width, candidate.height);
        return nominal ? QString("%1P").arg(*nominal)
                       : QString("%1x%2").arg(candidate.width).arg(candidate.height);
    }
    if (name)
        return *name;
    return candidate.bitrate > 0 ? formatBitrate(candidate.bitrate)
                                 : QString("档位 %1").arg(index + 1);
}

Candidate candidateOf(const PlaybackVideoTrack& track, const HlsVariantInfo& variant, size_t index)
{
    Candidate candidate{.option = {.trackId = track.id},
                        .width = variant.width.value_or(track.width.value_or(0)),
                        .height = variant.height.value_or(track.height.value_or(0)),
                        .bitrate = variant.bandwidth.value_or(
                            variant.averageBandwidth.value_or(track.bitrate.value_or(0)))};
    const auto name = nonBlank(variant.name);
    candidate.option.label = qualityLabel(candidate, name ? name : nonBlank(track.title), index);

    QStringList details;
    if (candidate.bitrate > 0)
        details << formatBitrate(candidate.bitrate);
    // Only the first codec of a list is kept: "avc1.640028,mp4a.40.2" gives "AVC1.640028".
    if (const auto codecs = nonBlank(variant.codecs ? variant.codecs : track.codec))
        details << codecs->section(',', 0, 0).toUpper();
    candidate.option.detail = details.isEmpty() && track.isDefault ? "默认" : details.join(" · ");
    return candidate;
}

}  // namespace

std::vector<PlaybackQualityOption>
resolveQualityOptions(const std::optional<QString>& selectedId,
                      const std::vector<PlaybackVideoTrack>& tracks,
                      const std::vector<HlsVariantInfo>& variants)
{
    if (tracks.size() == 1 && variants.empty())
        return {};
    const PlaybackVideoTrack* selected = resolveTrackSelection(tracks, selectedId);
    QString selectedLabel;

    // Sorted by insertion, for the order is not a strict one when only some sizes are known.
    std::vector<Candidate> ranked;
    for (size_t index = 0; index < tracks.size(); ++index) {
        // Tracks and variants are paired by position alone. With unequal counts an empty variant
        // steps in, and the track's own values are used.
        const Candidate candidate = candidateOf(
            tracks[index], variants.size() == tracks.size() ? variants[index] : HlsVariantInfo(),
            index);
        // The label is remembered and not the id, because the playing track may be dropped below
        // in favour of a better one with the same label, which is then marked as selected.
        if (&tracks[index] == selected)
            selectedLabel = candidate.option.label;
        // The candidate goes before the first one it beats, so equals keep the order of the
        // tracks.
        ranked.insert(
            std::ranges::find_if(ranked, std::bind_front(&Candidate::isBetterThan, candidate)),
            candidate);
    }

    std::vector<PlaybackQualityOption> options;
    for (Candidate& candidate : ranked) {
        candidate.option.selected = candidate.option.label == selectedLabel;
        if (std::ranges::count(options, candidate.option.label, &PlaybackQualityOption::label) == 0)
            options.push_back(candidate.option);
    }
    return options;
}

std::vector<PlaybackQualityOption> QualitySelector::qualityOptions() const
{
    const PlaybackState& state = core_.state();
    return resolveQualityOptions(state.selectedVideoTrackId, state.videoTracks,
                                 proxy_.qualitiesOf(core_.mediaId()));
}

Task<> QualitySelector::select(QString trackId)
{
    if (trackId == core_.state().selectedVideoTrackId)
        co_return;
    const auto options = qualityOptions();
    const auto option = std::ranges::find(options, trackId, &PlaybackQualityOption::trackId);
    if (option == options.end())
        co_return core_.showFailure(PlaybackFailure("找不到清晰度档位"));
    // The lambda refers to trackId, and option points into options. Both live in this coroutine's
    // frame and so last through the await.
    const auto request = [&] { return core_.engine().setVideoTrack(trackId); };
    if (co_await switchTrack(&core_, request, 350ms))
        core_.showNotice("已切换到 " + option->label);
}

}  // namespace vl
