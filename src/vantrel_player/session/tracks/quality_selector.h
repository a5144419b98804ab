#pragma once

#include "vantrel_player/session/session_core.h"
#include "vl_netsource/hls/hls_playlist.h"

namespace vl {

class StreamProxy;

struct PlaybackQualityOption {
    QString trackId;
    QString label;   // "1080P"
    QString detail;  // "4.5 Mbps · H264"
    bool selected = false;

    bool operator==(const PlaybackQualityOption&) const = default;
};

// One option for each label, the best first; none when there is nothing to say. `variants` are
// what the stream's playlist announces, and count only when there is one for each track.
std::vector<PlaybackQualityOption>
resolveQualityOptions(const std::optional<QString>& selectedId,
                      const std::vector<PlaybackVideoTrack>& tracks,
                      const std::vector<HlsVariantInfo>& variants);

// Switches between the medium's video tracks without losing the position.
class QualitySelector {
public:
    QualitySelector(SessionCore& core, const StreamProxy& proxy) : core_(core), proxy_(proxy) {}

    std::vector<PlaybackQualityOption> qualityOptions() const;
    Future<> selectVideoTrack(const QString& trackId) { return scope_.start(select(trackId)); }

private:
    Task<> select(QString trackId);

    SessionCore& core_;
    const StreamProxy& proxy_;
    Scope scope_;
};

}  // namespace vl
