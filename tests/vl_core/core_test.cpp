/*
 * Checks the small building blocks that other code relies on: subtitle timing, online or local
 * paths, URL handling, JSON access, byte reading and compression. The tests share no state; most
 * of them run a table of inputs against expected answers. A common rule runs through the readers:
 * bad input gives an absent value or a failed state, not an exception.
 */
#include "support/test.h"
#include "vl_core/bytes.h"
#include "vl_core/compression.h"
#include "vl_core/entities/media_ref.h"
#include "vl_core/entities/subtitle_track.h"
#include "vl_core/json.h"
#include "vl_core/url.h"

namespace vl::test {
namespace {

TEST(SubtitleTrack, ProjectsToTheNearestMicrosecondAndBack)
{
    // Projecting scales first and then shifts: 1000 s * 1.001 = 1001 s, plus 1.5 s makes 1002.5 s.
    // Going back subtracts 1.5 s before dividing.
    const SubtitleTrack track{.offset = 1500ms, .scaleFactor = 1.001};
    EXPECT_EQ(track.project(1000s), 1'002'500ms);
    EXPECT_EQ(track.unproject(1'002'500ms), 1000s);
}

TEST(MediaRef, IsOnlineByItsSchemeOrAsATorrent)
{
    // Schemes and the torrent extension are matched without regard to case, and a torrent file
    // counts as online even at a local path.
    for (const char* path : {"HTTPS://a.test/v.mp4", "http://a.test", "magnet:?xt=urn:btih:0",
                             "/films/a.TORRENT", "C:\\a.torrent"})
        EXPECT_TRUE(MediaRef{.lastKnownPath = path}.isOnline()) << path;
    // A scheme counts only at the start of the path, and a drive letter is not one; rtmp is not
    // among those recognised.
    for (const char* path : {"", "/films/http:a.mkv", "C:\\a.mkv", "rtmp://a.test/v"})
        EXPECT_FALSE(MediaRef{.lastKnownPath = path}.isOnline()) << path;
}

TEST(Url, ResolvesWithoutTouchingEscapes)
{
    // The base has a slash in its query, so its folder must be found before the query: it is
    // /a/b/, not something ending in "k=". Climbing above the root stops there, an empty reference
    // keeps the base's query, and one that begins with a question mark replaces it.
    const std::pair<QString, QString> cases[] = {
        {"seg%7E1.ts?s=a%2Bb", "https://h.test/a/b/seg%7E1.ts?s=a%2Bb"},
        {"../../../x", "https://h.test/x"},
        {"./", "https://h.test/a/b/"},
        {"/x/../y", "https://h.test/y"},
        {"//cdn.test/x", "https://cdn.test/x"},
        {"?n=2", "https://h.test/a/b/list.m3u8?n=2"},
        {"", "https://h.test/a/b/list.m3u8?k=/1"},
        {"file:///etc/passwd", "file:///etc/passwd"},
        {"1a:b", "https://h.test/a/b/1a:b"},  // a scheme begins with a letter
        {"#t", "https://h.test/a/b/list.m3u8?k=/1#t"},
    };
    for (const auto& [reference, expected] : cases)
        EXPECT_EQ(resolveUrl("https://h.test/a/b/list.m3u8?k=/1", reference), expected);
}

TEST(Url, ManyReferencesResolveAgainstOneBaseAsEachAlone)
{
    // The resolver takes its base once and may prepare it, so it is checked against the plain
    // function. The bases include ones with no path, no scheme or no host, and the references
    // include names with dots that are not dot segments, such as "..1.ts".
    const QString bases[] = {"https://h.test/a/./b/../c/list.m3u8?k=/1",
                             "https://h.test",
                             "http://h.test/list",
                             "list.m3u8",
                             "/a/b/list.m3u8",
                             "h:x"};
    const QString references[] = {"s/1.ts",          "1.ts?a=b", "x/../1.ts",   "./1.ts", "1.ts/.",
                                  "..1.ts",          "1..ts",    "a:b/1.ts",    "1.ts#t", "/1.ts",
                                  "//cdn.test/1.ts", "",         "seg 1%20.ts", "1.ts/.."};
    for (const QString& base : bases) {
        const UrlResolver resolver(base);
        for (const QString& reference : references)
            EXPECT_EQ(resolver.resolve(reference), resolveUrl(base, reference))
                << base.toStdString() << " " << reference.toStdString();
    }
    // Dot segments of the base are resolved even when the reference has none: /a/./b/../c/ becomes
    // /a/c/.
    EXPECT_EQ(UrlResolver("https://h.test/a/./b/../c/list.m3u8").resolve("s/1.ts"),
              "https://h.test/a/c/s/1.ts");
}

TEST(Url, HostsAndQueries)
{
    // The host part ends at the first slash, so the @ in the path does not count as the end of
    // user details. The port is dropped and the case lowered.
    EXPECT_EQ(hostOf("http://user:pw@Host.test:81/a@b"), "host.test");
    EXPECT_EQ(hostOf("http://[::1]:81/"), "::1");
    // An origin leaves out user details, path and the scheme's default port. Ports are compared as
    // numbers: 080 becomes 80, which is kept because the default for https is 443.
    const std::pair<QString, std::optional<QString>> origins[] = {
        {"HTTP://User:pw@Host.Test:80/a?b", "http://host.test/"},
        {"http://host.test:/a", "http://host.test/"},
        {"https://host.test:443", "https://host.test/"},
        {"https://host.test:080/", "https://host.test:80/"},
        {"http://[::1]:80/", "http://[::1]/"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        {"magnet:?xt=urn:btih:00", std::nullopt},
    };
    for (const auto& [url, origin] : origins)
        EXPECT_EQ(originOf(url), origin) << url.toStdString();
    // The values contain the characters that separate items, as well as a space and Chinese text,
    // so the round trip fails if any of them is left unescaped.
    const QueryItems items{{"q", "a+b 中&="}, {"empty", ""}};
    EXPECT_EQ(queryItemsOf("http://h/?" + encodeQuery(items) + "#x"), items);
    // A percent sign without two hex digits after it stands for itself, while the plus still
    // becomes a space.
    EXPECT_EQ(queryValueOf("magnet:?dn=100%+sure", "dn"), "100% sure");
}

TEST(Url, AnOutsideSourceNeverLeadsToThisMachine)
{
    // The same machine in many spellings: the decimal one is 127 * 2^24 + 1, and others use
    // hexadecimal, a shortened form, an IPv4 address mapped into IPv6, or the unspecified address.
    const QString kLoopback[] = {
        "http://127.0.0.1:8/",        "http://127.9.8.7/", "http://LOCALHOST./a",
        "http://a.localhost/",        "http://[::1]:80/",  "http://[0:0:0:0:0:0:0:1]/",
        "http://[::ffff:127.0.0.2]/", "http://127.1/",     "http://2130706433/",
        "http://0x7f.0.0.1/",         "http://0.0.0.0:8/", "http://[::]/",
    };
    for (const QString& target : kLoopback) {
        EXPECT_FALSE(mayLeadTo("https://site.test/list.m3u8", target)) << qPrintable(target);
        // The source decides: a list that itself comes from this machine may point back to it.
        EXPECT_TRUE(mayLeadTo("http://127.0.0.1:9/list.m3u8", target)) << qPrintable(target);
    }
    // Near misses and addresses of a private network stay allowed.
    for (const QString target : {"http://128.0.0.1/", "http://localhost.test/", "http://[::2]/",
                                 "http://10.0.0.1/", "http://site.test/"})
        EXPECT_TRUE(mayLeadTo("https://site.test/list.m3u8", target)) << qPrintable(target);
}

TEST(Json, BadInputIsAbsent)
{
    EXPECT_TRUE(parseJson("<html>").is_null());
    // Well-formed but nested 100,000 deep; it is refused, as following it by recursion could
    // exhaust the stack.
    EXPECT_TRUE(parseJson(QByteArray(100'000, '[') + QByteArray(100'000, ']')).is_null());
    // The brackets inside the string must not count as nesting. The largest unsigned 64-bit number
    // does not fit a signed one, so it is absent rather than wrapped round.
    const Json json = parseJson(R"({"z":"[\"[","real":1.0,"huge":18446744073709551615})");
    EXPECT_EQ(jsonText(json, "z"), "[\"[");
    EXPECT_EQ(jsonInteger(json, "real"), std::nullopt);
    EXPECT_EQ(jsonInteger(json, "huge"), std::nullopt);
    // Looking inside a string gives an absent value, so lookups can be chained without checking
    // each step.
    EXPECT_EQ(jsonText(jsonAt(json, "z"), "deeper"), std::nullopt);
}

TEST(ByteReader, FailsForGoodPastTheEnd)
{
    ByteReader reader("\x01\x02\x03\x04\x05");
    EXPECT_EQ(reader.u24be(), 0x010203u);
    EXPECT_TRUE(reader.ok());
    // Two bytes are left and four are asked for. The failure is lasting: the next u8 gives 0,
    // although the byte 4 was never consumed.
    EXPECT_EQ(reader.u32le(), 0u);
    EXPECT_EQ(reader.u8(), 0);
    EXPECT_FALSE(reader.ok());
}

TEST(Compression, RefusesWhatIsCutShortOrTooLong)
{
    const QByteArray bytes(200'000, 'a');
    const QByteArray packed = deflateBytes(bytes);
    EXPECT_EQ(inflateBytes(packed, bytes.size()), bytes);
    // The limit is inclusive: 200,000 bytes pass at exactly that limit and fail at one less.
    EXPECT_EQ(inflateBytes(packed, bytes.size() - 1), std::nullopt);
    EXPECT_EQ(inflateBytes(packed.chopped(1), bytes.size()), std::nullopt);
}

}  // namespace
}  // namespace vl::test
