#pragma once

#include "vl_http/http_client.h"
#include "vl_netsource/finder/finder_play_request.h"
#include "vl_netsource/hls/synthesized_hls.h"

#include <variant>

namespace vl {

struct HlsTakeover {
    QString manifest;
    Duration length;
    std::vector<HlsQualitySource> qualities;  // media playlists of the same title, best first
};

struct DashTakeover {
    DashPair pair;
    Duration length;
};

// The page fetches one file in chunks whose bounds travel in the query.
struct RangedTakeover {
    RangeChunkLayout layout;
    Duration length;
};

// A later request of the same page may tell more.
struct TakeoverWait {
    QString message;
};

struct NoTakeover {
    QString reason;
};

using TakeoverPlan =
    std::variant<HlsTakeover, DashTakeover, RangedTakeover, TakeoverWait, NoTakeover>;

// An HLS playlist that a page has asked for, as measured.
struct ManifestChoice {
    QString uri;
    Duration length{};
    bool isMaster = false;
    QString firstSegment;
    Duration firstSegmentLength{};
    bool hasDrm = false;
};

// Works out how the player can play the title that a page feeds to its own player by script. It
// asks the site as the page does, and leaves what is under DRM to the page.
class SiteTakeover {
public:
    SiteTakeover(VlHttpClient& client, const std::optional<QString>& referer,
                 const QString& userAgent);

    const HttpHeaders& headers() const { return headers_; }

    Task<TakeoverPlan> plan(FinderPlayRequest request);

    // The playlist of the title rather than of an advertisement: the one that is as long as
    // `targetSeconds`, else the longest. Of equals, a master.
    Task<std::optional<ManifestChoice>> pickLongestManifest(QStringList manifests,
                                                            std::optional<double> targetSeconds);

private:
    Task<std::vector<ManifestChoice>> measureAll(QStringList manifests);
    Task<std::optional<ManifestChoice>> measure(QString uri, bool mayBeMaster);
    Task<TakeoverPlan> planHls(FinderPlayRequest request);
    Task<TakeoverPlan> planDash(DashPair pair, Duration length);
    Task<TakeoverPlan> planRanged(RangeChunkLayout layout, Duration length);
    Task<std::optional<std::int64_t>> sizeOf(QString uri);
    Task<QByteArray> headOf(QString uri);

    VlHttpClient& client_;
    HttpHeaders headers_;
};

}  // namespace vl
