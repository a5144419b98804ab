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
inline constexpr Endpoint kOpenSubtitles{"VL_OPENSUBTITLES_URL", "https://api.opensubtitles.com"};
inline constexpr Endpoint kSubdl{"VL_SUBDL_URL", "https://api.subdl.com"};
inline constexpr Endpoint kSubdlDownloads{"VL_SUBDL_DOWNLOAD_URL", "https://dl.subdl.com"};
inline constexpr Endpoint kYifySubtitles{"VL_YIFY_SUBTITLES_URL", "https://yifysubtitles.ch"};

// Net drives and video sites
inline constexpr Endpoint kAliyunDrive{"VL_ALIYUN_DRIVE_URL", "https://openapi.alipan.com"};
inline constexpr Endpoint kBaiduLogin{"VL_BAIDU_LOGIN_URL", "https://openapi.baidu.com"};
inline constexpr Endpoint kBaiduNetdisk{"VL_BAIDU_NETDISK_URL", "https://pan.baidu.com"};
inline constexpr Endpoint kOwnSite{"VL_OWN_SITE_URL", ""};
inline constexpr Endpoint kTencentVideo{"VL_TENCENT_VIDEO_URL", "https://v.qq.com"};
inline constexpr Endpoint kIqiyi{"VL_IQIYI_URL", "https://www.iqiyi.com"};
inline constexpr Endpoint kYouku{"VL_YOUKU_URL", "https://www.youku.com"};
inline constexpr Endpoint kMangoTv{"VL_MANGO_TV_URL", "https://www.mgtv.com"};
inline constexpr Endpoint kBilibili{"VL_BILIBILI_URL", "https://www.bilibili.com"};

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
