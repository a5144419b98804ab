/*
 * Sorts a pasted text into an OnlineSourceKind by its form alone, without asking the network.
 * classify() tries the forms in a fixed order: empty text, local path, web address, then the other
 * schemes. A bare host first gets a scheme and so joins the web addresses, whose kind comes from
 * the file extension and, failing that, from the host. Refusals go through refused(), which keeps
 * what was already found and adds a hint.
 */
#include "vl_netsource/sources/online_source.h"

#include "vl_core/online_input.h"
#include "vl_core/url.h"
#include "vl_netsource/netdrive/net_drive_provider.h"

#include <QHash>
#include <QRegularExpression>

namespace vl {
namespace {

using enum OnlineSourceKind;

constexpr auto kAnyCase = QRegularExpression::CaseInsensitiveOption;

OnlineSourceKind kindOfExtension(const QString& extension)
{
    static const QHash<QString, OnlineSourceKind> kKinds{
        {"m3u8", Hls},         {"mpd", Dash},         {"torrent", TorrentFile},
        {"srt", SubtitleFile}, {"vtt", SubtitleFile}, {"ass", SubtitleFile},
        {"ssa", SubtitleFile}, {"mp3", DirectMedia},  {"m4a", DirectMedia},
        {"aac", DirectMedia},  {"wav", DirectMedia},  {"flac", DirectMedia},
        {"ogg", DirectMedia},  {"html", WebPage},     {"htm", WebPage},
        {"shtml", WebPage},    {"php", WebPage},      {"asp", WebPage},
        {"aspx", WebPage},     {"jsp", WebPage},
    };
    // The video extensions have their own list, which is asked first; an extension in neither list
    // gives Unknown.
    return isVideoExtension(extension) ? DirectMedia : kKinds.value(extension, Unknown);
}

// "film.mkv" is a file's name that lacks its folder, not a host.
bool isBareHost(const QString& text)
{
    static const QRegularExpression pattern(
        R"(^(([a-z0-9-]+\.)+[a-z]{2,}|\d+(\.\d+){3})(:\d+)?([/?#]\S*)?$)", kAnyCase);
    // After a slash the ending belongs to the path, so the front is taken as a host. Without one,
    // the ending must not be a known extension: "film.com" gives Unknown and passes, "film.mkv"
    // gives DirectMedia and does not.
    return pattern.match(text).hasMatch()
           && (text.contains('/') || kindOfExtension(extensionOf(text)) == Unknown);
}

// Expects the host in lower case. The lookahead demands at least one letter or digit, so a host of
// dots and dashes alone fails.
bool isPlausibleHost(const QString& host)
{
    static const QRegularExpression pattern(R"(^(?=.*[a-z0-9])[a-z0-9._:-]+$)");
    return pattern.match(host).hasMatch();
}

OnlineSource refused(OnlineSource source, OnlineSourceKind kind, const QString& hint)
{
    source.kind = kind;
    source.hint = hint;
    return source;
}

OnlineSource classifyWebAddress(OnlineSource source)
{
    const QString host = hostOf(source.text);
    if (!isPlausibleHost(host))
        return refused(source, Invalid, "这不像一个网址");
    source.fileName = percentDecode(pathOf(source.text).section('/', -1));
    source.kind = kindOfExtension(extensionOf(source.fileName));
    if (source.kind == SubtitleFile)
        source.hint = "这是字幕文件。先打开视频，再到播放页的「字幕」里用链接加载。";
    // A recognised file is settled here, even on a net drive's host; only pages and unknown
    // endings are looked up among the net drives.
    if (source.kind != Unknown && source.kind != WebPage)
        return source;

    source.provider = NetDriveProvider::byHost(host);
    return source.provider ? refused(source, Netdrive, source.provider->shareLinkHint) : source;
}

}  // namespace

OnlineSource OnlineSource::classify(const QString& input)
{
    OnlineSource source{.raw = input, .text = input.trimmed()};
    if (source.text.isEmpty())
        return refused(source, Invalid, "请先粘贴一个链接");
    // Local paths are sorted out before anything is read as a host or a scheme.
    if (OnlineInput::looksLikeLocalPath(source.text)) {
        if (!isTorrentFileName(source.text))
            return refused(source, Invalid, "这看起来是本地文件路径，请用「打开本地视频」");
        source.kind = TorrentFile;  // its film comes from the peers, as that of a link
        // With no separator lastIndexOf() gives -1, and mid(0) keeps the whole text; in
        // "C:\films\a.torrent" the last one is at 8, and mid(9) gives "a.torrent".
        source.fileName =
            source.text.mid(source.text.lastIndexOf(QRegularExpression(R"([\\/])")) + 1);
        return source;
    }
    if (isBareHost(source.text))
        source.text.prepend("https://");
    if (isHttpUrl(source.text))
        return classifyWebAddress(source);

    const QString scheme = schemeOf(source.text);
    if (scheme == "magnet") {
        source.kind = Magnet;
        source.fileName = queryValueOf(source.text, "dn");
    } else if (const auto file = NetDriveFileRef::parse(source.text)) {
        source.kind = NetdriveFile;
        source.provider = NetDriveProvider::byId(file->providerId);
        source.fileName = file->fileName;
    } else if (scheme.isEmpty() || scheme == NetDriveFileRef::kScheme) {
        // Our own scheme gets here only when NetDriveFileRef::parse() has turned the link down, so
        // it counts as malformed rather than unsupported.
        return refused(source, Invalid, "这不像一个网址");
    } else {
        return refused(source, Unsupported, "暂时不支持 " + scheme + ": 地址");
    }
    return source;
}

bool OnlineSource::isPlayable() const
{
    // Unknown stays playable, as an address without a telling extension may still be a medium.
    return kind != SubtitleFile && kind != Netdrive && kind != WebPage && kind != Unsupported
           && kind != Invalid;
}

QString OnlineSource::displayName() const
{
    const QString host = hostOf(text);
    return !fileName.isEmpty() ? fileName : !host.isEmpty() ? host : raw;
}

QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.mid(dot + 1).toLower() : QString();
}

bool isTorrentFileName(const QString& name)
{
    return extensionOf(name) == "torrent";
}

bool isVideoExtension(const QString& extension)
{
    static const QStringList kExtensions{"mp4", "mkv",  "mov",  "m4v",  "webm", "avi",
                                         "flv", "ts",   "m2ts", "rmvb", "rm",   "wmv",
                                         "mpg", "mpeg", "3gp",  "vob"};
    return kExtensions.contains(extension);
}

}  // namespace vl
