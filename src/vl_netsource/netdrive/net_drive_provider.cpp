/*
 * Holds the fixed table of known drives, finds entries in it by id or host, and converts file
 * references to and from links. The table is built on first use and not changed afterwards, so the
 * pointers handed out stay valid and a connector can keep a reference to its entry. toString and
 * parse mirror each other and must change together, because links may outlive a session.
 */
#include "vl_netsource/netdrive/net_drive_provider.h"

#include "vl_core/url.h"
#include "vl_netsource/sources/online_source.h"

#include <algorithm>

namespace vl {
namespace {

// Leaves the credential fields empty, which marks a drive that is recognised by its links but
// cannot be signed into.
NetDriveProvider withoutLogin(const QString& id, const QString& name, const QStringList& hosts)
{
    return {.id = id,
            .displayName = name,
            .hosts = hosts,
            .shareLinkHint = "请先在" + name + "里把文件下载到本地，再用「打开本地视频」播放。"};
}

const std::vector<NetDriveProvider>& providers()
{
    static const std::vector<NetDriveProvider> table{
        {.id = "aliyun",
         .displayName = "阿里云盘",
         .hosts = {"aliyundrive.com", "alipan.com"},
         .developerConsole = "https://www.alipan.com/developer",
         .credentialFields = {{"appId", "应用 ID（AppId）"}},
         .shareLinkHint =
             "阿里云盘的分享页不是视频地址。登录后可以直接在应用里选文件播放；也可以先在网盘里「复制到我的网盘」，再在应用里挑选。",
         .noCredentialHint =
             "这个版本没有内置阿里云盘的登录凭证，所以没法直接登录。最简单的是在网盘里把文件下载到本地，再用「打开本地视频」播放。"},
        {.id = "baidu",
         .displayName = "百度网盘",
         .hosts = {"pan.baidu.com", "yun.baidu.com"},
         .developerConsole = "https://pan.baidu.com/union",
         .credentialFields = {{"appKey", "AppKey"}, {"secretKey", "SecretKey", true}},
         .shareLinkHint =
             "百度网盘的分享链接是网页，不是视频文件。登录后可以在应用里选文件；官方明确禁止第三方绕过网页端直取资源，所以不支持解析分享链接。",
         .noCredentialHint =
             "百度网盘的登录需要 SecretKey，而桌面应用保不住密钥（能从安装包里提取出来），所以这个版本默认不带，也不要求你填。请在网盘客户端里把文件下载到本地，再用「打开本地视频」播放。"},
        withoutLogin("quark", "夸克网盘", {"pan.quark.cn"}),
        withoutLogin("xunlei", "迅雷云盘", {"pan.xunlei.com"}),
        withoutLogin("tianyi", "天翼云盘", {"cloud.189.cn"}),
        withoutLogin("115", "115 网盘", {"115.com"}),
    };
    return table;
}

template <class Matches>
const NetDriveProvider* findProvider(Matches matches)
{
    const auto found = std::ranges::find_if(providers(), matches);
    // Points into the static table, not at a copy. With several matches the first entry in table
    // order wins.
    return found == providers().end() ? nullptr : &*found;
}

}  // namespace

const NetDriveProvider* NetDriveProvider::byId(const QString& id)
{
    return findProvider([&](const NetDriveProvider& provider) { return provider.id == id; });
}

const NetDriveProvider* NetDriveProvider::byHost(const QString& host)
{
    const auto covers = [&](const QString& domain) { return ('.' + host).endsWith('.' + domain); };
    return findProvider([&](const NetDriveProvider& provider) {
        return std::ranges::any_of(provider.hosts, covers);
    });
}

bool NetDriveFile::looksLikeVideo() const
{
    return !isFolder && isVideoExtension(extensionOf(name));
}

std::optional<NetDriveFileRef> NetDriveFileRef::parse(const QString& link)
{
    // The provider stands in the host's place and the file id in the path, where mid(1) drops the
    // leading slash before the id is decoded.
    NetDriveFileRef ref{hostOf(link), percentDecode(pathOf(link).mid(1)),
                        queryValueOf(link, "name")};
    // The name is not required: a link without one still identifies its file. Another scheme, or
    // no provider or file id, means that the text is not a reference.
    if (schemeOf(link) != kScheme || ref.providerId.isEmpty() || ref.fileId.isEmpty())
        return std::nullopt;
    return ref;
}

QString NetDriveFileRef::toString() const
{
    // The id is encoded because a '/' or '?' in it would otherwise be read as part of the link's
    // structure.
    return kScheme + "://" + providerId + '/' + percentEncode(fileId) + '?'
           + encodeQuery({{"name", fileName}});
}

}  // namespace vl
