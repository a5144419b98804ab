#pragma once

#include <QString>

namespace vl {

// An outside address: a built-in default that an environment variable overrides, scheme and port
// included. An empty address means that the service is not set up.
struct Endpoint {
    const char* variable;
    const char* builtIn;

    QString address() const { return qEnvironmentVariable(variable, builtIn); }
};

// Every outside address of the program. Tests point them all at loopback.
namespace endpoints {

// Our own services
inline constexpr Endpoint kCrashReports{"VL_CRASH_REPORT_URL", ""};
inline constexpr Endpoint kUpdateManifest{"VL_UPDATE_MANIFEST_URL", ""};

// Translation and word audio
inline constexpr Endpoint kVolcengineTranslate{"VL_VOLCENGINE_URL",
                                               "https://translate.volcengine.com"};
inline constexpr Endpoint kIndexTranslate{"VL_INDEX_TRANSLATE_URL", ""};  // ends with "/v1"
inline constexpr Endpoint kMyMemory{"VL_MYMEMORY_URL", "https://api.mymemory.translated.net"};
inline constexpr Endpoint kGoogleTranslate{"VL_GOOGLE_TRANSLATE_URL",
                                           "https://translate.googleapis.com"};
inline constexpr Endpoint kWordAudio{"VL_WORD_AUDIO_URL", "https://dict.youdao.com"};

// Subtitle services

// Net drives and video sites

// Torrents: lists, with a blank between their entries
inline constexpr Endpoint kFallbackTrackers{"VL_TORRENT_TRACKERS",
                                            "udp://tracker.opentrackr.org:1337/announce "
                                            "udp://tracker.openbittorrent.com:80/announce "
                                            "udp://exodus.desync.com:6969/announce"};
inline constexpr Endpoint kDhtRouters{"VL_DHT_ROUTERS",
                                      "router.bittorrent.com:6881 router.utorrent.com:6881 "
                                      "dht.transmissionbt.com:6881 router.bitcomet.com:6881 "
                                      "dht.libtorrent.org:25401 "
                                      "router.bittorrent.com:6882 router.utorrent.com:6882"};

}  // namespace endpoints
}  // namespace vl
