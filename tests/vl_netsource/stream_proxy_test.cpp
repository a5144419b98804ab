#include "vl_netsource/stream_proxy.h"

#include "support/http_server.h"
#include "support/nginx.h"
#include "support/test.h"
#include "vl_async/child_process.h"
#include "vl_core/url.h"
#include "vl_netsource/media_downloader.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>

namespace vl::test {
namespace {

using testing::ElementsAre;

// Answers every request with the whole file, without a length: in chunks, or until it closes the
// connection. With `head` "told", a HEAD request alone is told the length. Each request adds its
// method to a line of `log`, which is there once it listens.
constexpr auto kLengthlessServer = R"(
import http.server, os, sys
root, port, framing, log, head = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
chunked = framing == "chunked"

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1" if chunked else "HTTP/1.0"

    def log_message(self, *args):
        pass

    def answer(self, body):
        with open(log, "a") as lines:
            lines.write(self.command + "\n")
        data = open(root + self.path, "rb").read() if body else b""
        self.send_response(200)
        if not body and head == "told":
            self.send_header("Content-Length", str(os.path.getsize(root + self.path)))
        elif chunked:
            self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        try:
            for at in range(0, len(data), 100000):
                piece = data[at:at + 100000]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece) if chunked else piece)
            if body and chunked:
                self.wfile.write(b"0\r\n\r\n")
        except OSError:
            pass

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
open(log, "a").close()
server.serve_forever()
)";

class LengthlessServer {
public:
    LengthlessServer(const QString& root, const QString& framing, const QString& head = "untold")
        : port_(freePort())
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("/usr/bin/python3", {"-c", kLengthlessServer, root, QString::number(port_),
                                            framing, log_.path("requests"), head});
        const auto listens = [&] { return QFile::exists(log_.path("requests")); };
        if (!eventually([&] { return listens() || process_.state() == QProcess::NotRunning; })
            || !listens())
            throw std::runtime_error("the server did not start");
    }
    ~LengthlessServer()
    {
        process_.kill();
        process_.waitForFinished();
    }

    QString url(const QString& path) const
    {
        return "http://127.0.0.1:" + QString::number(port_) + path;
    }
    qsizetype gets() const { return contentOf(log_.path("requests")).count("GET"); }

private:
    TempFolder log_;
    quint16 port_;
    QProcess process_;
};

// Answers a range with 206 and "bytes A-B/*", past the end with 416 "bytes */*", and a request
// without a range with the whole file, without a length, until it closes the connection. With
// `breaks` set, an answer to a range from the second block on carries half of what its range says
// and ends, without a length, as the connection closes. A server that caps its answers sends at
// most 64 KiB and a byte of any range, and ends the file as `caps` says: with a 416, with an empty
// 200 past the end ("caps-empty"), with the whole file past the end, its length told
// ("caps-whole") or not ("caps-whole-untold"), or with the length told in the answer that reaches
// it ("caps-total"). With `told`, every answer tells the length; `told-slow-probe` answers the
// range of the first two bytes only after 4 s; `head-long` and `head-short` tell HEAD a length
// 1000 bytes longer or shorter. Each request adds its range, or "-", to a line of `log`, which is
// there once it listens.
constexpr auto kUntoldLengthServer = R"(
import http.server, re, sys, time
root, port, log, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
breaks, cap = mode == "breaks", (64 << 10) + 1 if mode.startswith("caps") else None
head_off = {"head-long": 1000, "head-short": -1000, "told": 0, "told-slow-probe": 0}.get(mode)

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, body):
        asked = self.headers.get("Range")
        with open(log, "a") as lines:
            lines.write((asked or "-") + "\n")
        data = open(root + self.path, "rb").read()
        match = re.match(r"bytes=(\d+)-(\d*)$", asked or "")
        if not match and head_off is not None and not body:
            self.send_response(200)
            self.send_header("Content-Length", str(len(data) + head_off))
            return self.end_headers()
        if not match:
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            return self.wfile.write(data if body else b"")
        first = int(match.group(1))
        last = min(int(match.group(2) or len(data) - 1), len(data) - 1)
        if first >= len(data) and mode.startswith("caps-whole"):
            self.send_response(200)
            if mode == "caps-whole":
                self.send_header("Content-Length", str(len(data)))
            else:
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            return self.wfile.write(data if body else b"")
        if first >= len(data):
            self.send_response(200 if mode == "caps-empty" else 416)
            if mode != "caps-empty":
                self.send_header("Content-Range", "bytes */*")
            self.send_header("Content-Length", "0")
            return self.end_headers()
        if cap:
            last = min(last, first + cap - 1)
        told = "*"
        if head_off is not None or (mode == "caps-total" and last == len(data) - 1):
            told = len(data)
        if mode == "told-slow-probe" and asked == "bytes=0-1":
            time.sleep(4)
        part = data[first:last + 1]
        self.send_response(206)
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Content-Range", "bytes %d-%d/%s" % (first, last, told))
        if breaks and first >= 8 << 20:
            part = part[:len(part) // 2]
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(len(part)))
        self.end_headers()
        try:
            self.wfile.write(part if body else b"")
        except OSError:
            pass  # not waited for

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
open(log, "a").close()
server.serve_forever()
)";

class UntoldLengthServer {
public:
    UntoldLengthServer(const QString& root, const QString& mode = "whole") : port_(freePort())
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("/usr/bin/python3", {"-c", kUntoldLengthServer, root, QString::number(port_),
                                            log_.path("requests"), mode});
        const auto listens = [&] { return QFile::exists(log_.path("requests")); };
        if (!eventually([&] { return listens() || process_.state() == QProcess::NotRunning; })
            || !listens())
            throw std::runtime_error("the server did not start");
    }
    ~UntoldLengthServer()
    {
        process_.kill();
        process_.waitForFinished();
    }

    QString url(const QString& path) const
    {
        return "http://127.0.0.1:" + QString::number(port_) + path;
    }

private:
    TempFolder log_;
    quint16 port_;
    QProcess process_;
};

// Answers ranges of "film.mp4" with 206 and its length, and tells which version of it an answer
// is of by an entity tag (`mode` "etag") or by the date it was changed ("modified"). Once it has
// sent the head of an answer to a range of more than two bytes, the file is replaced by
// "film.new", of the same length. In `mode` "mirrors" the file stays, and its answers come in
// turn from two servers that tell other tags and dates for it. In "ignores" every request is
// answered with the whole file and its tag; the first answer breaks off after 12 MiB, and the file
// is replaced then. It is listening once `ready` is there.
constexpr auto kReplacingServer = R"(
import http.server, re, sys
root, port, mode, ready = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
replaced = False
count = 0

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, body):
        global replaced, count
        name = "film.new" if replaced else "film.mp4"
        data = open(root + "/" + name, "rb").read()
        match = re.match(r"bytes=(\d+)-(\d*)$", self.headers.get("Range") or "")
        if mode == "ignores":
            match = None
        first = int(match[1]) if match else 0
        last = min(int(match[2] or len(data) - 1), len(data) - 1) if match else len(data) - 1
        self.send_response(206 if match else 200)
        if match:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (first, last, len(data)))
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Content-Length", str(last + 1 - first))
        if mode in ("etag", "ignores"):
            self.send_header("ETag", '"%s"' % name)
        elif mode == "mirrors":
            count += 1
            self.send_header("ETag", '"m%d"' % (count % 2))
            self.send_header("Last-Modified", "Sat, 02 Jan 2021 1%d:00:00 GMT" % (count % 2))
        else:
            self.send_header("Last-Modified", "Sat, 02 Jan 2021 1%d:00:00 GMT" % replaced)
        self.end_headers()
        if mode == "ignores" and body and not replaced:
            try:
                for at in range(0, 12 << 20, 1 << 16):
                    self.wfile.write(data[at:at + (1 << 16)])
            except OSError:
                return
            replaced = True
            self.close_connection = True
            return
        replaced |= bool(body and match and last > first + 1 and mode != "mirrors")
        try:
            self.wfile.write(data[first:last + 1] if body else b"")
        except OSError:
            pass  # not waited for

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
open(ready, "a").close()
server.serve_forever()
)";

class ReplacingServer {
public:
    ReplacingServer(const QString& root, const QString& mode) : port_(freePort())
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("/usr/bin/python3", {"-c", kReplacingServer, root, QString::number(port_),
                                            mode, ready_.path("ready")});
        const auto listens = [&] { return QFile::exists(ready_.path("ready")); };
        if (!eventually([&] { return listens() || process_.state() == QProcess::NotRunning; })
            || !listens())
            throw std::runtime_error("the server did not start");
    }
    ~ReplacingServer()
    {
        process_.kill();
        process_.waitForFinished();
    }

    QString url(const QString& path) const
    {
        return "http://127.0.0.1:" + QString::number(port_) + path;
    }

private:
    TempFolder ready_;
    quint16 port_;
    QProcess process_;
};

// Answers every request with status 200 and the length of the whole file, whatever its range, and
// breaks off after the first 10 MiB; with `ranges` "honoured", it answers a range with 206 and
// all of it. The first request whose method and range (or "-") are those of a hold is held until
// the test lets it go: before its head, or once some bytes of its body are out, or not at all
// ("none"). Then it goes on ("body"), sends the whole file without breaking off ("whole"), sends
// its head alone and waits until the client has closed the connection ("hangup"), or breaks off
// there ("cut"). It is listening once "ready" is in its folder of control files.
constexpr auto kHoldingServer = R"(
import http.server, os, re, sys, time
root, port, control, ranges = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4] == "honoured"

def at(name):
    return os.path.join(control, name)

def touch(name):
    open(at(name), "a").close()

def wait_for(name):
    while not os.path.exists(at(name)):
        time.sleep(0.002)

def claim(asked):
    for name in sorted(os.listdir(control)):
        if not name.startswith("hold-"):
            continue
        wanted, after, then = open(at(name)).read().split("|")
        if wanted != asked:
            continue
        try:
            os.rename(at(name), at("claimed-" + name[5:]))
        except OSError:
            continue  # another request took it
        return name[5:], None if after == "none" else int(after), then
    return None

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def answer(self, body):
        data = open(root + self.path, "rb").read()
        asked = self.headers.get("Range")
        hold = claim(self.command + " " + (asked or "-"))
        name, after, then = hold or ("", None, "body")
        match = re.match(r"bytes=(\d+)-(\d+)$", asked or "") if ranges else None
        first, end = (int(match[1]), min(int(match[2]) + 1, len(data))) if match else (0, len(data))
        try:
            if after is not None and after < 0:
                touch("reached-" + name)
                wait_for("release-" + name)
            self.send_response(206 if match else 200)
            if match:
                self.send_header("Content-Range", "bytes %d-%d/%d" % (first, end - 1, len(data)))
            self.send_header("Content-Length", str(end - first))
            self.end_headers()
            if then == "hangup":
                try:
                    while self.connection.recv(1 << 16):
                        pass
                except OSError:
                    pass
                return touch("hungup-" + name)
            if not body:
                return
            part = data if then == "whole" else data[first:end] if ranges else data[:10 << 20]
            sent = max(after or 0, 0)
            self.wfile.write(part[:sent])
            if after is not None and after >= 0:
                touch("reached-" + name)
                wait_for("release-" + name)
            if then != "cut":
                self.wfile.write(part[sent:])
        except OSError:
            pass

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
touch("ready")
server.serve_forever()
)";

class HoldingServer {
public:
    explicit HoldingServer(const QString& root, const QString& ranges = "ignored")
        : port_(freePort())
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("/usr/bin/python3", {"-c", kHoldingServer, root, QString::number(port_),
                                            control_.path(), ranges});
        if (!eventually([&] { return exists("ready") || process_.state() == QProcess::NotRunning; })
            || !exists("ready"))
            throw std::runtime_error("the server did not start");
    }
    ~HoldingServer()
    {
        process_.kill();
        process_.waitForFinished();
    }

    QString url(const QString& path) const
    {
        return "http://127.0.0.1:" + QString::number(port_) + path;
    }

    // Holds the first answer to `asked` ("GET bytes=0-8388607", or "GET -" without a range) once
    // `after` bytes of its body are out, before its head when `after` is -1, or not at all when it
    // is none; `then` is what it does when it is let go.
    void hold(const QString& name, const QString& asked, std::optional<qint64> after,
              const QString& then = "body")
    {
        const QString stop = after ? QString::number(*after) : "none";
        control_.write("new-" + name, (asked + '|' + stop + '|' + then).toUtf8());
        if (!QFile::rename(control_.path("new-" + name), control_.path("hold-" + name)))
            throw std::runtime_error("the hold was not placed");
    }
    [[nodiscard]] bool reached(const QString& name) const
    {
        return eventually([&] { return exists("reached-" + name); });
    }
    void release(const QString& name) const { control_.write("release-" + name, ""); }
    [[nodiscard]] bool hungUp(const QString& name) const
    {
        return eventually([&] { return exists("hungup-" + name); });
    }

private:
    bool exists(const QString& name) const { return QFile::exists(control_.path(name)); }

    TempFolder control_;
    quint16 port_;
    QProcess process_;
};

// A player that takes its answer slowly: it reads little of it until `body` is asked for, so that
// the proxy is held back after a few MiB of the answer.
class SlowReader {
public:
    explicit SlowReader(const QString& url)
    {
        const QUrl address(url);
        socket_.setReadBufferSize(64 * kKiB);
        socket_.connectToHost(QHostAddress::LocalHost, address.port());
        socket_.write("GET " + address.path().toUtf8() + " HTTP/1.1\r\nHost: a\r\n\r\n");
        if (!eventually([&] { return socket_.bytesAvailable() > 0; }))
            throw std::runtime_error("no answer began");
    }

    // The body of the answer, which is sent in chunks; what came of it when the answer broke off.
    QByteArray body()
    {
        QByteArray raw;
        (void)eventually([&] {
            raw += socket_.readAll();
            return raw.endsWith("\r\n0\r\n\r\n")
                   || socket_.state() != QAbstractSocket::ConnectedState;
        });
        QByteArray body;
        for (qsizetype at = raw.indexOf("\r\n\r\n") + 4; at > 3 && at < raw.size();) {
            const qsizetype line = raw.indexOf("\r\n", at);
            const qsizetype size = line < 0 ? 0 : raw.mid(at, line - at).toLongLong(nullptr, 16);
            if (size == 0)
                break;
            body += raw.mid(line + 2, size);
            at = line + 2 + size + 2;
        }
        return body;
    }

private:
    QTcpSocket socket_;
};

struct Proxy : testing::Test {
    Proxy() { restart(); }

    void restart()
    {
        proxy.reset();
        proxy.emplace(cache.path());
    }

    QString serve(const QString& path) { return must(proxy->serveCached(nginx.url(path), "k")); }
    bool assembles()
    {
        return eventually([&] { return proxy->assembledPath("k").has_value(); });
    }

    QByteArray writeFilm(std::int64_t bytes)
    {
        QByteArray film;
        for (int number = 0; film.size() < bytes; ++number)
            film += QByteArray::number(number).repeated(997);
        site.write("film.mp4", film);
        return film;
    }

    // Six seconds with sound, as `index.m3u8`.
    void makeHls(const QString& options)
    {
        ffmpeg(
            QString("-f lavfi -i testsrc=d=6:s=64x48:r=10 -f lavfi -i sine=d=6 -c:v libx264 -g 10 "
                    "-c:a aac -f hls -hls_time 1 -hls_playlist_type vod "
                    + options)
                .replace('@', site.path() + '/')
                .split(' '));
    }

    static double secondsOfSound(const QString& url)
    {
        return runTool("ffmpeg", {"-v", "error", "-i", url, "-map", "0:a:0", "-ar", "8000", "-ac",
                                  "1", "-f", "u8", "-"})
                   .size()
               / 8000.0;
    }

    // The time stamps of the video, in seconds, in the order they come.
    static std::vector<double> videoClock(const QString& url)
    {
        std::vector<double> clock;
        for (const QByteArray& line :
             runTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                 "packet=dts_time", "-of", "csv=p=0", url})
                 .split('\n')) {
            if (const QByteArray stamp = line.split(',')[0].trimmed(); !stamp.isEmpty())
                clock.push_back(stamp.toDouble());
        }
        return clock;
    }

    static QByteArray curl(const QString& url, const QString& range = "0-")
    {
        return runTool("curl", {"-sSf", "-r", range, url});
    }

    TempFolder site;
    TempFolder cache;
    Nginx nginx{site.path(),
                {.directives = "location = /old/list.m3u8 { return 302 /index.m3u8; }"}};
    std::optional<StreamProxy> proxy;
};

TEST_F(Proxy, FileIsFetchedOnceAssembledAndServedOffline)
{
    const QByteArray film = writeFilm(20 * kMiB);
    const QString url = serve("/film.mp4");
    EXPECT_EQ(curl(url, "-100"), film.right(100));
    EXPECT_EQ(curl(url, "8388600-8388699"), film.mid(8388600, 100));
    EXPECT_EQ(curl(url), film);
    ASSERT_TRUE(assembles());
    EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);
    EXPECT_EQ(nginx.accessLog().filter("GET").size(), 3);
    EXPECT_EQ(curl(must(proxy->serveWithHeaders(nginx.url("/film.mp4"), {})), "5-9"),
              film.mid(5, 5));

    nginx.stop();
    restart();
    EXPECT_EQ(curl(serve("/film.mp4"), "7-"), film.mid(7));
    EXPECT_THAT(cache.files(), ElementsAre("k/meta.json", "k/movie.mp4"));
}

TEST_F(Proxy, TwoReadersShareTheBlocksThatAThirdWalkedAwayFrom)
{
    const QByteArray film = writeFilm(20 * kMiB);
    const QString url = serve("/film.mp4");
    VlHttpClient client;
    must(await(must(await(client.open(url)))->read()));

    Scope readers;
    const auto other = readers.start(runProcess({.program = "curl", .arguments = {"-sf", url}}));
    EXPECT_EQ(curl(url), film);
    EXPECT_EQ(await(other).output, film);
    ASSERT_TRUE(assembles());
    EXPECT_EQ(nginx.accessLog().filter("GET").size(), 3);
    EXPECT_TRUE(
        eventually([&] { return cache.files() == QStringList{"k/meta.json", "k/movie.mp4"}; }));
}

TEST_F(Proxy, CacheThatCannotBeWrittenGivesNoWrongBytes)
{
    const QByteArray film = writeFilm(kMiB);
    cache.write("k", "a file in the folder's place");
    const ProcessResult read =
        await(runProcess({.program = "curl", .arguments = {"-sf", serve("/film.mp4")}}));
    EXPECT_TRUE(read.succeeded() ? read.output == film : film.startsWith(read.output));
    EXPECT_FALSE(proxy->assembledPath("k"));
    EXPECT_THAT(cache.files(), ElementsAre("k"));
}

TEST_F(Proxy, StaleOrDamagedCacheNeverGivesWrongBytes)
{
    const std::function<void()> mishaps[] = {
        [] {},
        [&] { QFile::remove(cache.path("k/movie.mp4")); },
        [&] { writeFilm(2 * kMiB); },
        [&] { cache.write("k/meta.json", R"({"total":"many"})"); },
    };
    writeFilm(kMiB);
    for (const auto& mishap : mishaps) {
        restart();
        mishap();
        EXPECT_EQ(curl(serve("/film.mp4")), contentOf(site.path("film.mp4")));
        ASSERT_TRUE(assembles());
    }
}

TEST_F(Proxy, UpstreamThatDiesIsNoShortSuccess)
{
    HttpServer server;
    server.answer("/a.m3u8",
                  "#EXTM3U\n#EXTINF:1,\n0.ts\n#EXTINF:1,\nfile:///etc/passwd\n#EXT-X-ENDLIST\n");
    server.route("/0.ts", [](HttpExchange* exchange) {
        exchange->start(200, {}, 100);
        return exchange->write("half");
    });
    QString url = must(proxy->serveCached(server.url("/a.m3u8"), "k"));
    curl(url);
    url.remove("m.m3u8");
    EXPECT_ANY_THROW(curl(url + "s/0/0.ts"));
    EXPECT_EQ(runTool("curl", {"-s", "-w", "%{http_code}", url + "s/0/1.ts"}),
              "upstream failed\n502");
    proxy->close();
    EXPECT_THAT(cache.files(), ElementsAre("k/meta.json"));
}

TEST_F(Proxy, AnOutsideTitleNeverMakesItFetchFromThisMachine)
{
    HttpServer local;  // another service of this machine
    HttpServer remote;
    remote.answer("/a.m3u8", ("#EXTM3U\n#EXTINF:1,\nok.ts\n#EXTINF:1,\n" + local.url("/secret")
                              + "\n#EXTINF:1,\nhttp://localhost:" + QString::number(local.port())
                              + "/secret\n#EXT-X-ENDLIST\n")
                                 .toUtf8());
    remote.answer("/ok.ts", "ok");
    remote.redirect("/film.mp4", local.url("/secret"));
    const OutsideHosts outside(remote.port());

    const QString list =
        must(proxy->serveCached("http://remote.test/a.m3u8", "k")).remove("m.m3u8");
    curl(list + "m.m3u8");
    EXPECT_EQ(curl(list + "s/0/0.ts"), "ok");
    for (const char* segment : {"s/0/1.ts", "s/0/2.ts"})
        EXPECT_ANY_THROW(curl(list + segment)) << segment;
    EXPECT_ANY_THROW(curl(must(proxy->serveCached("http://remote.test/film.mp4", "f"))));
    EXPECT_THAT(local.requests(), testing::IsEmpty());
    EXPECT_THAT(remote.requestsFor("/secret"), testing::IsEmpty());
}

TEST_F(Proxy, ASynthesizedTitleLeadsToThisMachineOnlyFromPlaylistsThere)
{
    HttpServer local;  // the page's own server, or another service of this machine
    HttpServer remote;
    const QByteArray list = "#EXTM3U\n#EXTINF:1,\nok.ts\n#EXTINF:1,\n"
                            + local.url("/secret").toUtf8() + "\n#EXT-X-ENDLIST\n";
    for (HttpServer* server : {&local, &remote}) {
        server->answer("/a.m3u8", list);
        server->answer("/ok.ts", "ok");
    }
    local.answer("/secret", "secret");
    const OutsideHosts outside(remote.port());
    const auto entriesOf = [](const QString& playlist) {
        QStringList entries = QString(curl(playlist)).split('\n');
        entries.removeIf(
            [](const QString& line) { return line.isEmpty() || line.startsWith('#'); });
        for (QString& entry : entries)
            entry = resolveUrl(playlist, entry);
        return entries;
    };

    const struct {
        QString variant;
        HttpHeaders headers;
        const char* secret;
    } cases[] = {
        {"http://remote.test/a.m3u8", {}, nullptr},
        {"http://remote.test/a.m3u8", {{"Referer", local.url("/")}}, nullptr},
        {local.url("/a.m3u8"), {}, "secret"},
    };
    for (int index = 0; const auto& [variant, headers, secret] : cases) {
        SCOPED_TRACE(variant.toStdString());
        const QString master = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000\n" + variant + '\n';
        const QStringList variants = entriesOf(
            must(proxy->serveSynthesizedHls(QString::number(index++), 2s, headers, master)));
        ASSERT_EQ(variants.size(), 1);
        const QStringList segments = entriesOf(variants[0]);
        ASSERT_EQ(segments.size(), 2);
        EXPECT_EQ(curl(segments[0]), "ok");
        if (secret)
            EXPECT_EQ(curl(segments[1]), secret);
        else
            EXPECT_ANY_THROW(curl(segments[1]));
        EXPECT_EQ(local.requestsFor("/secret").empty(), !secret);
    }
    EXPECT_THAT(remote.requestsFor("/secret"), testing::IsEmpty());
}

TEST_F(Proxy, ServerThatAnswersLessThanABlockIsAskedForTheRest)
{
    const QByteArray film = "0123456789abcdefghij";
    HttpServer server;
    server.route("/film.mp4", [&](HttpExchange* exchange) {
        const qint64 first = parseRange(exchange->request().header("range"), film.size())
                                 .value_or(ByteRange())
                                 .first;
        const QByteArray part = film.mid(first, 4);
        const QString range = QString("bytes %1-%2/20").arg(first).arg(first + part.size() - 1);
        exchange->start(206, {{"content-range", range}}, part.size());
        return exchange->write(part);
    });
    EXPECT_EQ(curl(must(proxy->serveCached(server.url("/film.mp4"), "k")), "10-"), film.mid(10));
}

TEST_F(Proxy, ServerThatIgnoresRangesIsReadOnceAndSoughtInto)
{
    const QByteArray film = writeFilm(20 * kMiB);
    HttpServer server;
    server.answer("/film.mp4", film);  // always the whole body, with status 200
    const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
    EXPECT_EQ(curl(url, "-100"), film.right(100));
    EXPECT_EQ(curl(url, "8388600-8388699"), film.mid(8388600, 100));
    EXPECT_EQ(curl(url, "10000000-"), film.mid(10000000));
    EXPECT_EQ(curl(url), film);
    ASSERT_TRUE(assembles());
    EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);
    const auto gets = std::ranges::count_if(server.requestsFor("/film.mp4"),
                                            [](auto& request) { return request.method == "GET"; });
    EXPECT_LE(gets, 3);  // the first ranged ones, which taught that it ignores ranges, and one read
}

TEST_F(Proxy, ServerThatAnswersEveryRangeFromTheFirstByteIsReadOnceAndSoughtInto)
{
    const QByteArray film = writeFilm(20 * kMiB);
    HttpServer server;
    server.route("/film.mp4", [&](HttpExchange* exchange) -> Task<> {
        const auto asked = parseRange(exchange->request().header("range"), film.size());
        if (!asked) {
            exchange->start(200, {}, film.size());
        } else {
            // As long as was asked, but always from byte 0.
            const qint64 size = asked->size();
            exchange->start(
                206, {{"content-range", QString("bytes 0-%1/%2").arg(size - 1).arg(film.size())}},
                size);
        }
        if (!exchange->isHead())
            co_await exchange->write(asked ? film.left(asked->size()) : film);
    });
    const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
    EXPECT_EQ(curl(url, "10000000-10000099"), film.mid(10000000, 100));
    EXPECT_EQ(curl(url), film);
    ASSERT_TRUE(assembles());
    EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);
    const auto gets = std::ranges::count_if(server.requestsFor("/film.mp4"),
                                            [](auto& request) { return request.method == "GET"; });
    EXPECT_LE(gets, 4);  // the first ranged ones, which taught that it ignores ranges, and one read
}

TEST_F(Proxy, ServerThatIgnoresRangesAndBreaksOffGivesNoWrongBytes)
{
    const QByteArray film = writeFilm(20 * kMiB);
    HttpServer server;
    server.route("/film.mp4", [&](HttpExchange* exchange) -> Task<> {
        exchange->start(200, {}, film.size());
        // Far enough beyond the bytes asked for that a client's loss of its read buffer's worth
        // of the tail, when the server breaks off while the reader lags, cannot reach them.
        if (!exchange->isHead())
            co_await exchange->write(film.left(14 * kMiB));
    });
    const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
    EXPECT_EQ(runTool("curl", {"-s", "-w", "%{http_code}", "-r", "-100", url}),
              "upstream failed\n502");
    EXPECT_EQ(curl(url, "8388600-8388607"), film.mid(8388600, 8));
    EXPECT_FALSE(proxy->assembledPath("k"));
}

// A player's request that goes on while the test does: its answer's body, then its status.
Future<ProcessResult> askLater(Scope& players, const QString& url, const QString& range)
{
    return players.start(runProcess(
        {.program = "curl", .arguments = {"-s", "-w", "%{http_code}", "-r", range, url}}));
}

// Players waiting on one block fail together when its transfer fails, however many joined it:
// each earns at most one more try of the block.
TEST_F(Proxy, PlayersJoiningAFailingBlockFailTogether)
{
    const QByteArray film = writeFilm(20 * kMiB);
    HttpServer server;
    Promise<> failed;
    int blockGets = 0;
    server.route("/film.mp4", [&](HttpExchange* exchange) -> Task<> {
        const auto asked = parseRange(exchange->request().header("range"), film.size());
        if (!asked) {  // the proxy's first look at the title
            exchange->start(200, {{"accept-ranges", "bytes"}}, film.size());
            if (!exchange->isHead())
                co_await exchange->write(film);
            co_return;
        }
        if (asked->first == 8388608) {  // the second block
            ++blockGets;
            co_await failed.future();
            co_return exchange->start(503, {}, 0);
        }
        exchange->start(
            206,
            {{"content-range",
              QString("bytes %1-%2/%3").arg(asked->first).arg(asked->last).arg(film.size())}},
            asked->size());
        if (!exchange->isHead())
            co_await exchange->write(film.mid(asked->first, asked->size()));
    });
    proxy->setPrefetchEnabled(false);
    const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
    Scope players;
    std::vector<Future<ProcessResult>> asks{askLater(players, url, "9000000-9000099")};
    ASSERT_TRUE(eventually([&] { return blockGets == 1; }));
    asks.push_back(askLater(players, url, "9000000-9000099"));
    asks.push_back(askLater(players, url, "9000000-9000099"));
    // The proxy has read the others' requests: they wait on the block too.
    const QString port = QString::number(QUrl(url).port());
    ASSERT_TRUE(eventually([&] {
        const QString sockets = QString::fromUtf8(
            runTool("ss", {"-Htn", "state", "established", "( sport = :" + port + " )"}));
        const QStringList lines = sockets.split('\n', Qt::SkipEmptyParts);
        return lines.size() == 3 && std::ranges::all_of(lines, [](const QString& line) {
                   return line.simplified().startsWith("0 ");
               });
    }));
    failed.resolve();
    for (auto& ask : asks)
        EXPECT_EQ(await(ask).output, "upstream failed\n502");
    EXPECT_LE(blockGets, 2);
}

// Two orderings of a server that ignores ranges and breaks off after 10 MiB, each held in place by
// the server: the first block is asked for by its range before the server is known to ignore
// ranges, and that answer is held while the end of the film teaches it and fails.
struct ProxyOfAServerThatIgnoresRanges : Proxy {
    ProxyOfAServerThatIgnoresRanges()
    {
        proxy->setPrefetchEnabled(false);  // no fill but the one that follows the player
        server.hold("ranged", "GET bytes=0-8388607", -1, "hangup");
        first = ask("8388600-8388607");
        if (!server.reached("ranged"))
            throw std::runtime_error("the first block was not asked for by its range");
    }

    Future<ProcessResult> ask(const QString& range) { return askLater(players, url, range); }

    const QByteArray film = writeFilm(20 * kMiB);
    const QByteArray firstBlocksEnd = film.mid(8388600, 8) + "206";
    HoldingServer server{site.path()};
    const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
    Scope players;
    std::optional<Future<ProcessResult>> first;
};

TEST_F(ProxyOfAServerThatIgnoresRanges, RequestThatJoinsTheRangedTransferIsReadFromTheStart)
{
    EXPECT_EQ(await(ask("-100")).output, "upstream failed\n502");
    server.hold("reading", "GET -", -1, "whole");
    const auto second = ask("8388600-8388607");
    ASSERT_TRUE(server.reached("reading"));  // the fill behind the second request, once it waits
    server.release("ranged");
    ASSERT_TRUE(server.hungUp("ranged"));
    server.release("reading");
    EXPECT_EQ(await(*first).output, firstBlocksEnd);
    EXPECT_EQ(await(second).output, firstBlocksEnd);
}

TEST_F(ProxyOfAServerThatIgnoresRanges, BlockPassedByAReadingThatBreaksOffFurtherOnIsReadAgain)
{
    server.hold("reading", "GET -", 9 * kMiB);
    const auto end = ask("-100");
    ASSERT_TRUE(server.reached("reading"));  // past the first block, which it did not keep
    server.hold("again", "GET -", std::nullopt, "whole");
    server.release("ranged");
    ASSERT_TRUE(server.hungUp("ranged"));  // the first request now waits for the reading
    server.release("reading");
    EXPECT_EQ(await(end).output, "upstream failed\n502");
    EXPECT_EQ(await(*first).output, firstBlocksEnd);
}

TEST_F(Proxy, RequestsThatJoinATransferThatBreaksOffAskForTheirBytesAgain)
{
    const QByteArray film = writeFilm(40 * kMiB);
    HoldingServer server(site.path(), "honoured");
    proxy->setPrefetchEnabled(false);  // no fill but the one that follows the player
    const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
    Scope players;
    const auto ask = [&](const QString& range) { return askLater(players, url, range); };
    // The first block's transfer gives the first request its bytes, and stops.
    server.hold("first", "GET bytes=0-8388607", kMiB, "cut");
    EXPECT_EQ(await(ask("0-99")).output, film.left(100) + "206");
    ASSERT_TRUE(server.reached("first"));
    // Two requests join it: one for the end of the block, and one for a span that the transfer
    // has begun. Each is in once the fill behind it asks for a block that it alone looks as far as.
    server.hold("fourth", "GET bytes=25165824-33554431", -1);
    const auto end = ask("8388600-8388607");
    ASSERT_TRUE(server.reached("fourth"));
    server.release("fourth");
    server.hold("fifth", "GET bytes=33554432-41943039", -1);
    const auto across = ask("524288-16777300");
    ASSERT_TRUE(server.reached("fifth"));
    server.release("fifth");
    server.release("first");
    EXPECT_EQ(await(end).output, film.mid(8388600, 8) + "206");
    EXPECT_EQ(await(across).output, film.mid(524288, 16777301 - 524288) + "206");
}

TEST_F(Proxy, FilmWithItsIndexAtTheEndPlaysFromAServerThatIgnoresRanges)
{
    ffmpeg(
        QString("-f lavfi -i testsrc=d=6:s=64x48:r=10 -f lavfi -i sine=d=6 -c:v libx264 -c:a aac "
                "@film.mp4")
            .replace('@', site.path() + '/')
            .split(' '));
    HttpServer server;
    server.answer("/film.mp4", contentOf(site.path("film.mp4")));
    EXPECT_NEAR(secondsOfSound(must(proxy->serveCached(server.url("/film.mp4"), "k"))), 6, 0.2);
}

TEST_F(Proxy, ServerWithoutLengthOrRangesIsReadOnceFromTheStartAndCachedAsItPasses)
{
    const QByteArray film = writeFilm(2 * 8 * kMiB + 12345);
    for (const QString framing : {"chunked", "closed"}) {
        SCOPED_TRACE(framing.toStdString());
        await(proxy->dropCached("k"));
        restart();
        LengthlessServer server(site.path(), framing);
        const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
        VlHttpClient client;
        const auto first = must(await(client.open(url)));
        EXPECT_EQ(first->head().statusCode, 200);
        EXPECT_FALSE(first->head().contentLength());
        EXPECT_FALSE(first->head().header("accept-ranges"));

        // Ignored while the length is unknown, as the server ignores it; once the one reading has
        // measured the film, the cache may answer it.
        const auto ranged =
            must(await(client.open(url, {.headers = {{"range", "bytes=10000000-"}}})));
        const auto given = parseContentRange(ranged->head().header("content-range"));
        EXPECT_EQ(ranged->head().statusCode, given ? 206 : 200);
        EXPECT_EQ(ranged->head().header("accept-ranges").has_value(), given.has_value());
        if (given) {
            EXPECT_EQ(given->range, (ByteRange{10000000, film.size() - 1}));
            EXPECT_EQ(given->total, film.size());
        }
        EXPECT_EQ(must(await(ranged->readUpTo(film.size() + 1))),
                  film.mid(given ? given->range.first : 0));
        EXPECT_EQ(must(await(first->readUpTo(film.size() + 1))), film);
        ASSERT_TRUE(assembles());
        EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);
        EXPECT_EQ(curl(url, "8388600-8388699"), film.mid(8388600, 100));
        EXPECT_EQ(server.gets(), 2);  // the one that taught that ranges are ignored, and one read

        const auto relayed =
            must(await(client.open(must(proxy->serveWithHeaders(server.url("/film.mp4"), {})))));
        EXPECT_FALSE(relayed->head().header("accept-ranges"));
    }
}

// Its answers to GET have no length: a 200 without a range is all that says the range was ignored.
TEST_F(Proxy, ServerThatTellsTheLengthToHeadAloneAndIgnoresRangesIsReadOnceAndSoughtInto)
{
    const QByteArray film = writeFilm(2 * 8 * kMiB + 12345);
    for (const QString framing : {"chunked", "closed"}) {
        SCOPED_TRACE(framing.toStdString());
        await(proxy->dropCached("k"));
        restart();
        LengthlessServer server(site.path(), framing, "told");
        const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
        EXPECT_EQ(curl(url, "10000000-"), film.mid(10000000));
        EXPECT_EQ(curl(url, "-100"), film.right(100));
        EXPECT_EQ(curl(url), film);
        ASSERT_TRUE(assembles());
        EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);
        EXPECT_LE(server.gets(), 3);  // the ranged ones that taught that ranges are ignored, a read
    }
}

// What stands in for a block without a length says nothing of how the server takes ranges: a
// hotspot's login page, an error of the server, the file packed against the asking.
TEST_F(Proxy, StandInForABlockIsNoSignThatRangesAreIgnored)
{
    const QByteArray film = writeFilm(2 * 8 * kMiB + 12345);
    const struct {
        HttpHeaders head;
        QByteArray body;
    } standIns[] = {
        {{{"content-type", "text/html"}}, "<html>log in</html>"},
        {{{"content-type", "application/json"}}, R"({"error":"try again later"})"},
        {{{"content-type", "video/mp4"}, {"content-encoding", "gzip"}}, qCompress(film).mid(4)},
    };
    for (const auto& [standInHead, standIn] : standIns) {
        SCOPED_TRACE(standInHead.front().second.toStdString());
        await(proxy->dropCached("k"));
        restart();
        HttpServer server;
        bool answered = false;
        server.route("/film.mp4", [&](HttpExchange* exchange) -> Task<> {
            const HttpHeaders type{{"content-type", "video/mp4"}};
            const auto range = parseRange(exchange->request().header("range"), film.size());
            if (exchange->isHead() || !range) {
                exchange->start(200, type, film.size());
                co_return co_await exchange->write(exchange->isHead() ? QByteArray() : film);
            }
            if (range->first > 0 && !std::exchange(answered, true)) {
                exchange->start(200, standInHead, std::nullopt);
                co_await exchange->write(standIn);
                co_return exchange->finish();
            }
            const QString given =
                QString("bytes %1-%2/%3").arg(range->first).arg(range->last).arg(film.size());
            exchange->start(206, withHeader(type, "content-range", given), range->size());
            co_await exchange->write(film.mid(range->first, range->size()));
        });
        const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
        EXPECT_FALSE(runTool("curl", {"-s", "-r", "10000000-", url}).contains(standIn.left(16)));
        EXPECT_EQ(curl(url, "10000000-"), film.mid(10000000));
        EXPECT_TRUE(std::ranges::all_of(server.requestsFor("/film.mp4"), [](const auto& request) {
            return request.method == "HEAD" || request.header("range");
        }));  // never read from its start as a server that ignores ranges is
    }
}

TEST_F(Proxy, ServerWithoutLengthOrRangesIsReadAgainForACacheThatLostTheFilm)
{
    const QByteArray film = writeFilm(2 * 8 * kMiB + 12345);
    LengthlessServer server(site.path(), "chunked");
    const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
    // Its answer from the start is under way while the one reading measures and joins the film.
    SlowReader slow(url);
    ASSERT_TRUE(assembles());
    ASSERT_TRUE(QFile::remove(*proxy->assembledPath("k")));
    ASSERT_EQ(slow.body(), film);

    ASSERT_TRUE(assembles());
    ASSERT_TRUE(QFile::remove(*proxy->assembledPath("k")));
    EXPECT_EQ(curl(url, "8388600-8388699"), film.mid(8388600, 100));
    EXPECT_EQ(server.gets(), 4);  // the probe, the reading, and a reading again for each loss
}

TEST_F(Proxy, FilmFromAServerWithoutLengthOrRangesPlaysFromTheStart)
{
    ffmpeg(
        QString("-f lavfi -i testsrc=d=6:s=64x48:r=10 -f lavfi -i sine=d=6 -c:v libx264 -c:a aac "
                "@film.mkv")
            .replace('@', site.path() + '/')
            .split(' '));
    LengthlessServer server(site.path(), "chunked");
    EXPECT_NEAR(secondsOfSound(must(proxy->serveCached(server.url("/film.mkv"), "k"))), 6, 0.2);
    EXPECT_EQ(server.gets(), 2);
    ASSERT_TRUE(assembles());
}

// Its answers to ranges are answers of the bytes asked for, whose end is where they run out: in a
// short answer, or in a 416 when the film ends with a block.
TEST_F(Proxy, ServerThatAnswersRangesWithoutTheLengthIsReadFromTheStartAndCachedAsItPasses)
{
    for (const std::int64_t size : {2 * 8 * kMiB + 12345, 2 * 8 * kMiB}) {
        SCOPED_TRACE(size);
        const QByteArray film = writeFilm(size).left(size);
        site.write("film.mp4", film);
        await(proxy->dropCached("k"));
        restart();
        UntoldLengthServer server(site.path());
        const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
        VlHttpClient client;
        const auto first = must(await(client.open(url, {.headers = {{"range", "bytes=0-"}}})));
        EXPECT_EQ(first->head().statusCode, 200);
        EXPECT_FALSE(first->head().contentLength());
        EXPECT_FALSE(first->head().header("accept-ranges"));
        EXPECT_EQ(must(await(first->readUpTo(film.size() + 1))), film);
        ASSERT_TRUE(assembles());
        EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);

        // Measured now, and so after a restart too.
        restart();
        const QString again = must(proxy->serveCached(server.url("/film.mp4"), "k"));
        const auto ranged =
            must(await(client.open(again, {.headers = {{"range", "bytes=10000000-"}}})));
        const auto given = parseContentRange(ranged->head().header("content-range"));
        ASSERT_TRUE(given);
        EXPECT_EQ(given->range, (ByteRange{10000000, film.size() - 1}));
        EXPECT_EQ(given->total, film.size());
        EXPECT_EQ(must(await(ranged->readUpTo(film.size() + 1))), film.mid(10000000));
    }
}

// Many servers send no more than so much of any range: an answer shorter than its block is no end
// of the file, which is asked on from where the answer stopped until the server shows the end,
// some by sending the whole file to a range past it.
TEST_F(Proxy, ServerThatCapsItsAnswersWithoutTheLengthIsReadOnToItsEnd)
{
    for (const auto& [mode, size] :
         {std::pair{"caps", 8 * kMiB + 70000}, std::pair{"caps", 8 * kMiB},
          std::pair{"caps-empty", 8 * kMiB + 70000}, std::pair{"caps-total", 8 * kMiB + 70000},
          std::pair{"caps-whole", 8 * kMiB + 70000}, std::pair{"caps-whole", 8 * kMiB},
          std::pair{"caps-whole-untold", 8 * kMiB + 70000},
          std::pair{"caps-whole-untold", 8 * kMiB}}) {
        SCOPED_TRACE(std::string(mode) + " " + std::to_string(size));
        const QByteArray film = writeFilm(size).left(size);
        site.write("film.mp4", film);
        await(proxy->dropCached("k"));
        restart();
        UntoldLengthServer server(site.path(), mode);
        const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
        EXPECT_EQ(curl(url), film);
        ASSERT_TRUE(assembles());
        EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);

        // Measured now, and so after a restart too.
        restart();
        const QString again = must(proxy->serveCached(server.url("/film.mp4"), "k"));
        VlHttpClient client;
        const auto ranged = must(await(client.open(again, {.headers = {{"range", "bytes=100-"}}})));
        const auto given = parseContentRange(ranged->head().header("content-range"));
        ASSERT_TRUE(given);
        EXPECT_EQ(given->total, film.size());
        EXPECT_EQ(must(await(ranged->readUpTo(film.size() + 1))), film.mid(100));
    }
}

// A HEAD answer may tell another length than the file's, from a stale copy: the length that the
// answers to ranges tell is the film's, which is played whole, or cut off, but never ended at the
// length that HEAD told; it is cached whole, and kept after a restart.
TEST_F(Proxy, FilmWhoseHeadAnswerTellsAnotherLengthIsCachedAndKept)
{
    const QByteArray film = writeFilm(8 * kMiB + 12345);
    for (const QString mode : {"head-long", "head-short"}) {
        SCOPED_TRACE(mode.toStdString());
        await(proxy->dropCached("k"));
        restart();
        UntoldLengthServer server(site.path(), mode);
        const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
        try {
            EXPECT_EQ(curl(url), film) << "a part of the film was answered as the whole";
        } catch (const std::runtime_error&) {
            // cut off: the player asks again
        }
        ASSERT_TRUE(assembles());
        EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);
        EXPECT_EQ(curl(url), film);

        restart();
        const QString again = must(proxy->serveCached(server.url("/film.mp4"), "k"));
        EXPECT_EQ(curl(again), film);
        EXPECT_TRUE(proxy->assembledPath("k"));
    }
}

// A film replaced on the server while it is cached, by another of the same length, is told by
// the version that the server gives its answers: the blocks of the two are never joined into one
// film. The answer that was under way when it changed is cut off, and the player's next one is
// the new film, which is cached whole.
TEST_F(Proxy, FilmReplacedByOneOfTheSameLengthWhileItIsCachedIsNotJoinedToIt)
{
    const QByteArray before = writeFilm(2 * 8 * kMiB + 12345);
    QByteArray after = before;
    std::ranges::reverse(after);
    site.write("film.new", after);
    for (const QString mode : {"etag", "modified"}) {
        SCOPED_TRACE(mode.toStdString());
        ReplacingServer server(site.path(), mode);
        const QString url = must(proxy->serveCached(server.url("/film.mp4"), mode));
        // The first answer is one film whole, or is cut off where the film changed and the
        // player asks again; it is never the head of one joined to the rest of the other.
        try {
            const QByteArray first = curl(url);
            EXPECT_TRUE(first == before || first == after)
                << "joined: starts as the old film " << (first.left(100) == before.left(100));
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(curl(url), after);
        ASSERT_TRUE(eventually([&] { return proxy->assembledPath(mode).has_value(); }));
        EXPECT_EQ(contentOf(*proxy->assembledPath(mode)), after);
    }
}

// Mirrors behind one name may tell other versions of the same file: it is played and cached whole.
TEST_F(Proxy, FilmFromMirrorsThatTellOtherVersionsIsPlayedAndCachedWhole)
{
    const QByteArray film = writeFilm(4 * 8 * kMiB + 12345);
    ReplacingServer server(site.path(), "mirrors");
    const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
    EXPECT_EQ(curl(url), film);
    ASSERT_TRUE(assembles());
    EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);
}

// A server that ignores ranges breaks off its first answer, and the file is replaced before the
// next: the blocks of the two readings are never joined into one film.
TEST_F(Proxy, FilmReplacedBetweenReadingsOfAServerThatIgnoresRangesIsNotJoined)
{
    const QByteArray before = writeFilm(2 * 8 * kMiB + 12345);
    QByteArray after = before;
    std::ranges::reverse(after);
    site.write("film.new", after);
    ReplacingServer server(site.path(), "ignores");
    const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
    // Cut off where the reading broke, and again where the film is found replaced: the player
    // asks again each time.
    QByteArray whole;
    for (int attempt = 0; attempt < 4 && whole.isEmpty(); ++attempt) {
        try {
            whole = curl(url);
        } catch (const std::runtime_error&) {
        }
    }
    EXPECT_TRUE(whole == after) << "starts as the old film: "
                                << (whole.left(100) == before.left(100));
    ASSERT_TRUE(assembles());
    EXPECT_TRUE(contentOf(*proxy->assembledPath("k")) == after);
}

// A title cached in part before its film was replaced on the server, by one of the same length:
// the stored blocks are of another version than the server's, and none of them is played. Stored
// blocks of the server's own file, under a tag it no longer tells, are played as they are.
TEST_F(Proxy, StoredBlocksOfAnotherVersionAreNotPlayed)
{
    const QByteArray film = writeFilm(2 * 8 * kMiB + 12345);
    QByteArray old = film;
    std::ranges::reverse(old);
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "the same file");
        const QByteArray stored = replaced ? old : film;
        await(proxy->dropCached("k"));
        QDir().mkpath(cache.path("k/parts"));
        {
            QFile part(cache.path("k/parts/0.bin"));
            ASSERT_TRUE(part.open(QIODevice::WriteOnly));
            part.write(stored.left(8 * kMiB));
        }
        {
            QFile meta(cache.path("k/meta.json"));
            ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
            meta.write(QString(R"({"key":"k","total":%1,"durationUs":null,"type":null,)"
                               R"("pinned":false,"lastUsed":"2026-01-02T03:04:05.006",)"
                               R"("ranges":[[0,%2]],"segments":[],"asm":false,)"
                               R"("asmName":"movie.mp4","initAux":null,"initBytes":0,)"
                               R"("adChecked":false,"etag":"\"stale\""})")
                           .arg(film.size())
                           .arg(8 * kMiB)
                           .toUtf8());
        }
        restart();
        const QString url = serve("/film.mp4");
        QByteArray head;
        try {
            head = curl(url, "0-99");
        } catch (const std::runtime_error&) {
            head = curl(url, "0-99");
        }
        EXPECT_TRUE(head == film.left(100)) << "stale block played: " << (head == old.left(100));
        EXPECT_EQ(curl(url), film);
    }
}

// A film replaced by another is played as the new one, though the server is slow to answer the
// range that would tell the new length: HEAD has told it.
TEST_F(Proxy, ReplacedFilmIsPlayedAsTheNewOneWhenTheServerIsSlowToAnswerRanges)
{
    writeFilm(8 * kMiB + 12345);
    {
        UntoldLengthServer server(site.path(), "told");
        curl(must(proxy->serveCached(server.url("/film.mp4"), "k")));
        ASSERT_TRUE(assembles());
    }
    const QByteArray film = writeFilm(3 * kMiB);
    restart();
    UntoldLengthServer server(site.path(), "told-slow-probe");
    EXPECT_EQ(curl(must(proxy->serveCached(server.url("/film.mp4"), "k"))), film);
    ASSERT_TRUE(assembles());
    EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);
}

TEST_F(Proxy, ServerThatAnswersRangesWithoutTheLengthAndBreaksOffIsNoShortSuccess)
{
    const QByteArray film = writeFilm(2 * 8 * kMiB + 12345);
    UntoldLengthServer server(site.path(), "breaks");
    const QString url = must(proxy->serveCached(server.url("/film.mp4"), "k"));
    const auto answer = [&]() -> std::optional<QByteArray> {
        try {
            return curl(url);
        } catch (const std::runtime_error&) {
            return std::nullopt;  // cut off
        }
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto body = answer();
        EXPECT_TRUE(!body || *body == film) << "a part of the film was answered as the whole";
    }
    EXPECT_FALSE(runTool("curl", {"-sI", url}).toLower().contains("content-length"));
    EXPECT_FALSE(proxy->assembledPath("k"));
}

TEST_F(Proxy, FilmFromAServerThatAnswersRangesWithoutTheLengthPlays)
{
    for (const auto& [name, options] :
         {std::pair{"film.mp4", "-movflags +faststart "}, std::pair{"film.mkv", ""}}) {
        SCOPED_TRACE(name);
        await(proxy->dropCached("k"));
        restart();
        ffmpeg(QString("-f lavfi -i testsrc=d=6:s=64x48:r=10 -f lavfi -i sine=d=6 -c:v libx264 "
                       "-c:a aac %1@")
                   .arg(options)
                   .replace('@', site.path(name))
                   .split(' '));
        UntoldLengthServer server(site.path());
        EXPECT_NEAR(secondsOfSound(must(proxy->serveCached(server.url(QString('/') + name), "k"))),
                    6, 0.2);
        ASSERT_TRUE(assembles());
        EXPECT_EQ(contentOf(*proxy->assembledPath("k")), contentOf(site.path(name)));
    }
}

TEST_F(Proxy, NoAddressOfAPlaylistReachesThePlayer)
{
    site.write("a.m3u8",
               "#EXTM3U\n#EXT-X-MAP:URI=file:///etc/passwd\n#EXTINF:1,\n0.ts\n#EXT-X-ENDLIST\n");
    EXPECT_FALSE(curl(serve("/a.m3u8")).contains("file:"));
}

TEST_F(Proxy, HlsTitlesPlayToTheEndWithSound)
{
    site.write("key", "0123456789abcdef");
    site.write("key.info", ("key\n" + site.path("key")).toUtf8());
    enum Offline { No, FromSegments, Assembled };
    const std::tuple<QString, QString, Offline> titles[] = {
        {"@index.m3u8", "/old/list.m3u8", Assembled},
        {"-hls_segment_type fmp4 @index.m3u8", "/index.m3u8", Assembled},
        {"-map 0 -map 1 -map 0 -map 1 -s:v:1 128x96 -hls_segment_type fmp4 -master_pl_name two.m3u8 "
         "-var_stream_map v:0,a:0\tv:1,a:1 @f%v.m3u8",
         "/two.m3u8", Assembled},
        {"-hls_key_info_file @key.info @index.m3u8", "/index.m3u8", FromSegments},
        {"-hls_flags single_file @index.m3u8", "/index.m3u8", No},
        {"-map 0 -map 1 -master_pl_name top.m3u8 -var_stream_map v:0,agroup:a\ta:0,agroup:a @v%v.m3u8",
         "/top.m3u8", No},
    };
    for (const auto& [options, path, offline] : titles) {
        SCOPED_TRACE(options.toStdString());
        makeHls(options);
        await(proxy->dropCached("k"));
        EXPECT_NEAR(secondsOfSound(serve(path)), 6, 0.3);
        if (offline == No)
            continue;
        ASSERT_TRUE(eventually([&] { return await(proxy->cacheInfoOf("k"))->complete; }));
        if (offline == Assembled) {
            ASSERT_TRUE(assembles());
            EXPECT_NEAR(secondsOfSound(*proxy->assembledPath("k")), 6, 0.3);
        }
        restart();
        EXPECT_NEAR(secondsOfSound(serve("/gone.m3u8")), 6, 0.3);
        EXPECT_EQ(proxy->assembledPath("k").has_value(), offline == Assembled);
    }
}

// The fill fetches the first segment as soon as the playlist is read; the player's request for it
// joins that transfer, which the server then fails.
TEST_F(Proxy, PlayerJoiningASegmentsFailingTransferGetsTheWholeSegment)
{
    makeHls("@index.m3u8");
    const QByteArray first = contentOf(site.path("index0.ts"));
    for (const QString failure : {"refused", "broken off"}) {
        SCOPED_TRACE(failure.toStdString());
        await(proxy->dropCached("k"));
        restart();
        HttpServer server;
        server.serveFolder(site.path());
        Promise<> fail;
        int gets = 0;
        server.route("/index0.ts", [&](HttpExchange* exchange) -> Task<> {
            if (++gets > 1)
                co_return exchange->respond(200, first);
            co_await fail.future();
            if (failure == "refused")
                co_return exchange->respond(503);
            exchange->start(200, {}, first.size());
            co_await exchange->write(first.left(first.size() / 2));
        });
        const QString url = must(proxy->serveCached(server.url("/index.m3u8"), "k"));
        ASSERT_TRUE(curl(url).contains("/s/0/0.ts"));
        ASSERT_TRUE(eventually([&] { return gets == 1; }));
        Scope players;
        const auto asked = askLater(players, QString(url).replace("m.m3u8", "s/0/0.ts"), "0-");
        // The proxy has read the player's request, and the player waits on the transfer.
        const QString port = QString::number(QUrl(url).port());
        ASSERT_TRUE(eventually([&] {
            const QString sockets = QString::fromUtf8(
                runTool("ss", {"-Htn", "state", "established", "( sport = :" + port + " )"}));
            const QStringList lines = sockets.split('\n', Qt::SkipEmptyParts);
            return lines.size() == 1 && lines[0].simplified().startsWith("0 ");
        }));
        fail.resolve();
        EXPECT_EQ(await(asked).output, first + "200");
    }
}

TEST_F(Proxy, LivePlaylistMovesOnAndIsNeverCached)
{
    site.write("a.ts", "A");
    site.write("b.ts", "B");
    site.write("live.m3u8", "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:7\n#EXTINF:1,\na.ts\n");
    const QString url = serve("/live.m3u8");
    EXPECT_TRUE(curl(url).contains("/s/0/7.ts"));
    site.write("live.m3u8", "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:8\n#EXTINF:1,\nb.ts\n#EXT-X-ENDLIST\n");
    EXPECT_TRUE(curl(url).contains("/s/0/8.ts"));
    EXPECT_EQ(curl(QString(url).replace("m.m3u8", "s/0/8.ts")), "B");
    EXPECT_EQ(await(proxy->cacheUsage()).usedBytes, 0);
}

TEST_F(Proxy, SegmentsOfALiveWindowAreRelayedUntilTheWindowHasMovedWhollyPastThem)
{
    for (int number = 0; number < 8; ++number)
        site.write(QString("%1.ts").arg(number), QByteArray::number(number));
    const QString url = serve("/live.m3u8");
    const auto readCopy = [&](int first) {
        site.write("live.m3u8", QString("#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:%1\n#EXTINF:1,\n%1.ts\n"
                                        "#EXTINF:1,\n%2.ts\n")
                                    .arg(first)
                                    .arg(first + 1)
                                    .toUtf8());
        curl(url);
    };
    const auto segment = [&](int number) {
        return QString(url).replace("m.m3u8", QString("s/0/%1.ts").arg(number));
    };
    // The player reads the copy of 2 and 3; a preview of the same stream reads the next two
    // copies before the player asks for 2.
    for (const int first : {0, 1, 2, 3, 4})
        readCopy(first);
    for (const int number : {0, 1})
        EXPECT_ANY_THROW(curl(segment(number))) << number;
    for (const int number : {2, 3, 4, 5})
        EXPECT_EQ(curl(segment(number)), QByteArray::number(number)) << number;
    // A window that jumps on lets every older name go but those of the copy before it.
    readCopy(6);
    for (const int number : {0, 1, 2, 3})
        EXPECT_ANY_THROW(curl(segment(number))) << number;
    for (const int number : {4, 5, 6, 7})
        EXPECT_EQ(curl(segment(number)), QByteArray::number(number)) << number;
}

TEST_F(Proxy, CachedSegmentsStayCachedWhenTheirPlaylistIsReadAgainAfterARestart)
{
    site.write("key", "0123456789abcdef");
    site.write("key.info", ("key\n" + site.path("key")).toUtf8());
    makeHls("-hls_key_info_file @key.info @index.m3u8");
    EXPECT_NEAR(secondsOfSound(serve("/index.m3u8")), 6, 0.3);
    ASSERT_TRUE(eventually([&] { return await(proxy->cacheInfoOf("k"))->complete; }));
    restart();
    const QString url = serve("/index.m3u8");
    curl(url);
    nginx.stop();
    EXPECT_TRUE(await(proxy->cacheInfoOf("k"))->complete);
    EXPECT_NEAR(secondsOfSound(url), 6, 0.3);
}

TEST_F(Proxy, LiveStreamPlaysBeyondItsWindow)
{
    makeHls("@index.m3u8");
    HttpServer server;
    server.serveFolder(site.path());
    server.route("/live.m3u8", [&](HttpExchange* exchange) -> Task<> {
        // The window moves on once the last of its three segments has been asked for.
        const int first = server.requestsFor("/index2.ts").empty() ? 0 : 3;
        QString playlist =
            QString("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:%1\n").arg(first);
        for (int index = first; index < first + 3; ++index)
            playlist += QString("#EXTINF:1,\nindex%1.ts\n").arg(index);
        co_return exchange->respond(200, playlist.toUtf8() + (first > 0 ? "#EXT-X-ENDLIST\n" : ""));
    });
    EXPECT_NEAR(secondsOfSound(must(proxy->serveCached(server.url("/live.m3u8"), "k"))), 6, 0.3);
}

TEST_F(Proxy, SplicedAdvertisementsAreCutAndNothingElse)
{
    const auto encode = [&](const QString& name, int seconds, int clock) {
        ffmpeg(
            QString(
                "-f lavfi -i testsrc=d=%1:s=64x48:r=5 -c:v libx264 -g 10 -output_ts_offset %2 -f hls -hls_time 2 -hls_list_size 0 %3")
                .arg(seconds)
                .arg(clock)
                .arg(site.path(name + ".m3u8"))
                .split(' '));
    };
    QDir().mkpath(site.path("a/b"));
    encode("a/b/film", 40, 500);
    encode("a/b/ad", 4, 0);
    const QByteArray foreign = nginx.url("/x/y/").replace("127.0.0.1", "localhost").toUtf8();
    const std::pair<QByteArray, QByteArray> breaks[] = {
        {"#ad-break\n", "a/b/none"}, {"", foreign}, {"", "a/b/ad"}};
    for (const auto& [marker, prefix] : breaks) {
        SCOPED_TRACE(prefix.toStdString());
        QByteArray playlist = "#EXTM3U\n";
        QByteArray film;
        for (int index = 0; index < 20; ++index) {
            if (index == 10)
                playlist += marker + "#EXT-X-DISCONTINUITY\n#EXTINF:2,\n" + prefix
                            + "0.ts\n#EXTINF:2,\n" + prefix + "1.ts\n#EXT-X-DISCONTINUITY\n";
            const QByteArray name = "a/b/film" + QByteArray::number(index) + ".ts";
            playlist += "#EXTINF:2,\n" + name + '\n';
            film += contentOf(site.path(name));
        }
        site.write("index.m3u8", playlist + "#EXT-X-ENDLIST\n");
        await(proxy->dropCached("k"));
        restart();
        curl(serve("/index.m3u8"));
        ASSERT_TRUE(assembles());
        await(proxy->stripLocalAssembledAds("k"));
        EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);
        EXPECT_THAT(proxy->spansOf("k", {}), ElementsAre(CacheSpan{0s, 40s}));
        EXPECT_FALSE(proxy->needsAdSweep("k"));
    }
}

// Two encodes put end to end after a discontinuity, each with its clock from zero, or one encode
// with a discontinuity that its clock goes on across: the player meets one clock that runs from the
// title's start to its end, whether the segments are served one by one or joined.
TEST_F(Proxy, TitleWhoseClockStartsAgainPlaysOnOneClock)
{
    const auto encode = [&](const QString& name, const QString& source) {
        ffmpeg(QString("-f lavfi -i %1=d=3:s=64x48:r=10 -f lavfi -i sine=d=3 -c:v libx264 -bf 0 "
                       "-g 10 -c:a aac -f hls -hls_time 1 -hls_list_size 0 %2")
                   .arg(source, site.path(name + ".m3u8"))
                   .split(' '));
    };
    encode("a", "testsrc");
    encode("b", "smptebars");
    const auto playlist = [&](const QStringList& names) {
        QByteArray text = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n";
        for (const QString& name : names) {
            text += name == "|" ? "#EXT-X-DISCONTINUITY\n"
                                : "#EXTINF:1.000000,\n" + name.toUtf8() + '\n';
        }
        site.write("index.m3u8", text + "#EXT-X-ENDLIST\n");
    };
    const auto expectOneClock = [](const std::vector<double>& clock) {
        ASSERT_EQ(clock.size(), 60u);
        EXPECT_TRUE(std::ranges::is_sorted(clock));
        EXPECT_NEAR(clock.back() - clock.front(), 5.9, 0.01);
    };

    playlist({"a0.ts", "a1.ts", "a2.ts", "|", "b0.ts", "b1.ts", "b2.ts"});
    const QString url = serve("/index.m3u8");
    expectOneClock(videoClock(url));
    ASSERT_TRUE(assembles());
    expectOneClock(videoClock(*proxy->assembledPath("k")));
    restart();
    expectOneClock(videoClock(serve("/index.m3u8")));

    // The program stopped before the whole title was joined (a folder stands where the file would
    // go): started again with the source gone, the cache alone still puts it on one clock, served
    // and joined.
    await(proxy->dropCached("k"));
    restart();
    const QString interrupted = serve("/index.m3u8");
    curl(interrupted);
    ASSERT_TRUE(QDir().mkpath(cache.path("k/movie.ts")));
    expectOneClock(videoClock(interrupted));
    ASSERT_TRUE(eventually([&] { return await(proxy->cacheInfoOf("k"))->complete; }));
    ASSERT_FALSE(proxy->assembledPath("k"));
    restart();
    ASSERT_TRUE(QDir(cache.path("k/movie.ts")).removeRecursively());
    expectOneClock(videoClock(serve("/gone.m3u8")));
    ASSERT_TRUE(assembles());
    expectOneClock(videoClock(*proxy->assembledPath("k")));

    playlist({"a0.ts", "|", "a1.ts", "a2.ts"});
    await(proxy->dropCached("k"));
    restart();
    const QString served = serve("/index.m3u8");
    curl(served);
    QByteArray film;
    for (int index = 0; index < 3; ++index) {
        const QByteArray segment = contentOf(site.path(QString("a%1.ts").arg(index)));
        EXPECT_EQ(curl(QString(served).replace("m.m3u8", QString("s/0/%1.ts").arg(index))),
                  segment);
        film += segment;
    }
    ASSERT_TRUE(assembles());
    EXPECT_EQ(contentOf(*proxy->assembledPath("k")), film);
}

// Two fragmented MP4 encodes under one initialisation segment, each counted from zero: the joined
// title is on one clock, as a clip of its cached segments is.
TEST_F(Proxy, JoinedFragmentedTitleWhoseClockStartsAgainIsOnOneClock)
{
    for (const QString name : {"a", "b"}) {
        ffmpeg(QString("-f lavfi -i testsrc=d=3:s=64x48:r=10 -f lavfi -i sine=d=3 -c:v libx264 "
                       "-bf 0 -g 10 -c:a aac -f hls -hls_time 1 -hls_list_size 0 "
                       "-hls_segment_type fmp4 -hls_fmp4_init_filename %1_init.mp4 "
                       "-hls_segment_filename %2%d.m4s %3")
                   .arg(name, site.path(name), site.path(name + ".m3u8"))
                   .split(' '));
    }
    ASSERT_EQ(contentOf(site.path("a_init.mp4")), contentOf(site.path("b_init.mp4")));
    site.write("index.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MAP:URI=\"a_init.mp4\"\n"
                             "#EXTINF:1,\na0.m4s\n#EXTINF:1,\na1.m4s\n#EXTINF:1,\na2.m4s\n"
                             "#EXT-X-DISCONTINUITY\n#EXTINF:1,\nb0.m4s\n#EXTINF:1,\nb1.m4s\n"
                             "#EXTINF:1,\nb2.m4s\n#EXT-X-ENDLIST\n");
    videoClock(serve("/index.m3u8"));  // the player reads every segment
    ASSERT_TRUE(assembles());
    const std::vector<double> clock = videoClock(*proxy->assembledPath("k"));
    ASSERT_EQ(clock.size(), 60u);
    EXPECT_TRUE(std::ranges::is_sorted(clock));
    EXPECT_NEAR(clock.back() - clock.front(), 5.9, 0.01);
}

// A card's sound is cut from the cached segments of a title not yet whole: where they are two
// encodes put end to end, each on a clock of its own, a clip across the join holds the time it is
// asked for, the tone of the first encode and then that of the second, from records that were
// read back from the disk too. So it is of MPEG-TS, and of fragmented MP4, whose fragments keep
// their own decode times and whose encodes each have an initialisation segment of their own. One
// initialisation segment cannot describe the pictures of two encodes of other sizes: no clip is
// cut across their join, and one of the second alone still is.
TEST_F(Proxy, ClipAcrossAClockThatStartsAgainHoldsItsTime)
{
    for (const auto& [fragmented, otherSize] :
         {std::pair{false, false}, {true, false}, {true, true}}) {
        SCOPED_TRACE(fragmented ? (otherSize ? "fmp4 of two sizes" : "fmp4") : "ts");
        await(proxy->dropCached("k"));
        restart();
        const QString kind = fragmented ? "m4s" : "ts";
        for (const auto& [name, tone] : {std::pair{"a", 440}, std::pair{"b", 1760}}) {
            const QString size = otherSize && name == QString("b") ? "80x60" : "64x48";
            ffmpeg(QString("-f lavfi -i testsrc=d=4:s=%6:r=10 -f lavfi -i sine=f=%1:d=4 "
                           "-c:v libx264 -g 10 -c:a aac -f hls -hls_time 2 -hls_list_size 0 %2"
                           "-hls_segment_filename %3%4 %5")
                       .arg(tone)
                       .arg(fragmented ? QString("-hls_segment_type fmp4 -hls_fmp4_init_filename "
                                                 "%1_init.mp4 ")
                                             .arg(name)
                                       : "")
                       .arg(site.path(name), "%d." + kind, site.path(QString(name) + ".m3u8"), size)
                       .split(' '));
        }
        const auto map = [&](const QString& name) {
            return fragmented ? QString("#EXT-X-MAP:URI=\"%1_init.mp4\"\n").arg(name) : "";
        };
        site.write("index.m3u8",
                   QString("#EXTM3U\n#EXT-X-TARGETDURATION:2\n%1#EXTINF:2,\na0.%3\n#EXTINF:2,\n"
                           "a1.%3\n#EXT-X-DISCONTINUITY\n%2#EXTINF:2,\nb0.%3\n#EXTINF:2,\nb1.%3\n"
                           "#EXT-X-ENDLIST\n")
                       .arg(map("a"), map("b"), kind)
                       .toUtf8());
        // The first and last are not to be had, so that the title is never whole.
        ASSERT_TRUE(QFile::remove(site.path("a0." + kind))
                    && QFile::remove(site.path("b1." + kind)));
        const QString served = serve("/index.m3u8");
        for (const QByteArray& line : curl(served).split('\n')) {
            const QString uri = QString(line).section('"', 1, 1);
            if (line.startsWith("#EXT-X-MAP") || line.contains("/1.") || line.contains("/2."))
                curl(QUrl(served).resolved(line.startsWith('#') ? uri : QString(line)).toString());
        }
        if (otherSize) {
            EXPECT_FALSE(await(proxy->cachedClipFor("k", 3s, 5s)));
            EXPECT_TRUE(await(proxy->cachedClipFor("k", 4500ms, 5500ms)));
            continue;
        }
        // The tones of the sound from 3 s to 5 s of the title, a quarter of a second at a time.
        const auto tonesOfClip = [&] {
            const auto clip = await(proxy->cachedClipFor("k", 3s, 5s));
            if (!clip)
                return std::vector<int>();
            const QByteArray sound = runTool(
                "ffmpeg",
                {"-v", "error", "-ss", QString::number(toSeconds(3s - clip->start)), "-i",
                 clip->path, "-t", "2", "-vn", "-ac", "1", "-ar", "8000", "-f", "s16le", "-"});
            const auto* samples = reinterpret_cast<const qint16*>(sound.constData());
            std::vector<int> tones;
            for (qsizetype at = 0; at + 2000 <= sound.size() / 2; at += 2000) {
                int crossings = 0;
                for (qsizetype sample = at + 1; sample < at + 2000; ++sample)
                    crossings += (samples[sample - 1] < 0) != (samples[sample] < 0);
                tones.push_back((crossings * 2 + 50) / 100 * 100);  // in Hz, to the hundred
            }
            return tones;
        };
        using testing::_;
        const auto expected = ElementsAre(400, 400, 400, _, _, 1800, 1800, 1800);
        EXPECT_THAT(tonesOfClip(), expected);
        ASSERT_FALSE(proxy->assembledPath("k"));
        // Its picture goes on across the join, from 2 s to 6 s of the title.
        const auto clip = await(proxy->cachedClipFor("k", 3s, 5s));
        ASSERT_TRUE(clip);
        const std::vector<double> clock = videoClock(clip->path);
        ASSERT_EQ(clock.size(), 40u);
        EXPECT_TRUE(std::ranges::is_sorted(clock));
        EXPECT_NEAR(clock.back() - clock.front(), 3.9, 0.01);

        restart();
        for (const QString& file : QDir(cache.path("k")).entryList({"clip-*"}))
            ASSERT_TRUE(QFile::remove(cache.path("k/" + file)));
        EXPECT_THAT(tonesOfClip(), expected);
    }
}

// A playlist too short to be sampled still holds an advertisement spliced in on a clock of its
// own, the content after it resuming where it stopped or its clock going on across the break:
// while it is listed, it plays on the title's clock as the playlist times it, served one by one or
// joined; once it is cut, the content after it goes on from the content before it.
TEST_F(Proxy, ListedAdvertisementPlaysOnTheTitlesClockUntilItIsCut)
{
    const auto encode = [&](const QString& name, int seconds, int clock, const QString& source) {
        ffmpeg(QString("-f lavfi -i %1=d=%2:s=64x48:r=10 -c:v libx264 -bf 0 -g 10 "
                       "-output_ts_offset %3 -f hls -hls_time 1 -hls_list_size 0 %4")
                   .arg(source)
                   .arg(seconds)
                   .arg(clock)
                   .arg(site.path(name + ".m3u8"))
                   .split(' '));
    };
    const auto expectOneClock = [](const std::vector<double>& clock, std::size_t frames) {
        ASSERT_EQ(clock.size(), frames);
        EXPECT_TRUE(std::ranges::is_sorted(clock));
        EXPECT_NEAR(clock.back() - clock.front(), (frames - 1) / 10.0, 0.01);
    };
    encode("a", 3, 100, "testsrc");
    encode("ad", 2, 0, "smptebars");
    // Where the content after the break starts: where it stopped, or two seconds on.
    for (const int resumes : {103, 105}) {
        SCOPED_TRACE(resumes);
        encode("b", 2, resumes, "testsrc");
        site.write("index.m3u8",
                   "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\na0.ts\n#EXTINF:1,\na1.ts\n"
                   "#EXTINF:1,\na2.ts\n#EXT-X-DISCONTINUITY\n#EXTINF:1,\nad0.ts\n#EXTINF:1,\n"
                   "ad1.ts\n#EXT-X-DISCONTINUITY\n#EXTINF:1,\nb0.ts\n#EXTINF:1,\nb1.ts\n"
                   "#EXT-X-ENDLIST\n");
        await(proxy->dropCached("k"));
        restart();

        const QString url = serve("/index.m3u8");
        expectOneClock(videoClock(url), 70);
        ASSERT_TRUE(assembles());
        const std::vector<double> joined = videoClock(*proxy->assembledPath("k"));
        expectOneClock(joined, 70);
        EXPECT_EQ(await(proxy->stripLocalAssembledAds("k")), 2);
        const std::vector<double> cut = videoClock(*proxy->assembledPath("k"));
        expectOneClock(cut, 50);
        EXPECT_EQ(cut.front(), joined.front());
        EXPECT_THAT(proxy->spansOf("k", {}), ElementsAre(CacheSpan{0s, 5s}));
    }
}

// A WebVTT rendition whose chunks map their times to MPEG-TS times, each stretch between
// discontinuities on the clock of its own video: an advertisement from zero, the content after it
// going on where it stopped, and a map that names a time stamp a second after its video's first;
// while the advertisement is listed, and once it is cut; then the same without maps.
TEST_F(Proxy, SubtitleRenditionFallsOnTheVideosSeconds)
{
    const auto encode = [&](const QString& name, int seconds, int clock) {
        ffmpeg(QString("-f lavfi -i testsrc=d=%1:s=64x48:r=10 -c:v libx264 -bf 0 -g 10 "
                       "-output_ts_offset %2 -f hls -hls_time 1 -hls_list_size 0 %3")
                   .arg(seconds)
                   .arg(clock)
                   .arg(site.path(name + ".m3u8"))
                   .split(' '));
        return runTool("ffprobe", {"-v", "error", "-show_entries", "packet=pts", "-of", "csv=p=0",
                                   "-read_intervals", "%+#1", site.path(name + "0.ts")})
            .split(',')[0]
            .trimmed()
            .toLongLong();
    };
    const long long a = encode("a", 3, 100);
    const long long ad = encode("ad", 2, 0);
    const long long b = encode("b", 2, 103);
    const auto chunk = [&](const QString& name, long long mpegTs, const QString& cue = {}) {
        site.write(name + ".vtt",
                   QString("WEBVTT\nX-TIMESTAMP-MAP=MPEGTS:%1,LOCAL:00:00:00.000\n\n%2")
                       .arg(mpegTs)
                       .arg(cue)
                       .toUtf8());
    };
    chunk("a0", a);
    chunk("a1", a, "00:01.000 --> 00:01.500\nFilm\n");
    chunk("a2", a);
    chunk("ad0", ad);
    chunk("ad1", ad, "00:00.500 --> 00:01.000\nAdvert\n");
    chunk("b0", b + 90'000, "00:00.200 --> 00:00.700\nAfter\n");
    chunk("b1", b + 90'000);
    const auto playlist = [&](const QString& extension) {
        QByteArray text = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n";
        for (const QString name : {"a0", "a1", "a2", "|", "ad0", "ad1", "|", "b0", "b1"}) {
            text += name == "|" ? "#EXT-X-DISCONTINUITY\n"
                                : "#EXTINF:1,\n" + (name + extension).toUtf8() + '\n';
        }
        return text + "#EXT-X-ENDLIST\n";
    };
    site.write("index.m3u8", playlist(".ts"));
    site.write("subs.m3u8", playlist(".vtt"));
    site.write(
        "master.m3u8",
        "#EXTM3U\n#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"s\",NAME=\"English\",URI=\"subs.m3u8\"\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=100000,SUBTITLES=\"s\"\nindex.m3u8\n");

    const QString listed = "WEBVTT\n\n00:00:01.000 --> 00:00:01.500\nFilm\n\n"
                           "00:00:03.500 --> 00:00:04.000\nAdvert\n\n"
                           "00:00:06.200 --> 00:00:06.700\nAfter\n\n";
    ASSERT_EQ(videoClock(serve("/master.m3u8")).size(), 70u);
    EXPECT_EQ(must(await(proxy->subtitleTextOf("k", 0))), listed);

    // Started again while the server refuses the video's playlist: the video plays from what the
    // cache holds, which still tells where each of its stretches begins.
    restart();
    ASSERT_TRUE(QFile::rename(site.path("index.m3u8"), site.path("index.away")));
    ASSERT_EQ(videoClock(serve("/master.m3u8")).size(), 70u);
    EXPECT_EQ(must(await(proxy->subtitleTextOf("k", 0))), listed);
    ASSERT_TRUE(QFile::rename(site.path("index.away"), site.path("index.m3u8")));

    // Once the advertisement is cut, its lines go with it and those after it move up.
    ASSERT_TRUE(assembles());
    ASSERT_EQ(await(proxy->stripLocalAssembledAds("k")), 2);
    restart();
    ASSERT_EQ(videoClock(serve("/master.m3u8")).size(), 50u);
    EXPECT_EQ(must(await(proxy->subtitleTextOf("k", 0))),
              "WEBVTT\n\n00:00:01.000 --> 00:00:01.500\nFilm\n\n"
              "00:00:04.200 --> 00:00:04.700\nAfter\n\n");

    // A rendition that never held the advertisement runs on through the break: none of its lines
    // fall in the cut, and none move.
    site.write("a1.vtt", "WEBVTT\n\n00:01.200 --> 00:02.500\nFilm\n");
    site.write("b0.vtt", "WEBVTT\n\n00:03.200 --> 00:04.500\nAfter\n");
    QByteArray withoutAd = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n";
    for (const QString name : {"a0", "a1", "a2", "b0", "b1"})
        withoutAd += "#EXTINF:1,\n" + (name + ".vtt").toUtf8() + '\n';
    site.write("subs.m3u8", withoutAd + "#EXT-X-ENDLIST\n");
    restart();
    ASSERT_EQ(videoClock(serve("/master.m3u8")).size(), 50u);
    EXPECT_EQ(must(await(proxy->subtitleTextOf("k", 0))),
              "WEBVTT\n\n00:00:01.200 --> 00:00:02.500\nFilm\n\n"
              "00:00:03.200 --> 00:00:04.500\nAfter\n\n");
    site.write("subs.m3u8", playlist(".vtt"));

    // Without maps, the times read as the title's start reads them: the content after the listed
    // break, on a clock of its own, is placed by its video.
    for (const QString name : {"a0", "a2", "ad0", "b1"})
        site.write(name + ".vtt", "WEBVTT\n");
    site.write("a1.vtt", "WEBVTT\n\n00:01.200 --> 00:02.500\nFilm\n");
    site.write("ad1.vtt", "WEBVTT\n\n00:00.500 --> 00:01.000\nAdvert\n");
    site.write("b0.vtt", "WEBVTT\n\n00:03.200 --> 00:03.700\nAfter\n");
    await(proxy->dropCached("k"));
    restart();
    ASSERT_EQ(videoClock(serve("/master.m3u8")).size(), 70u);
    EXPECT_EQ(must(await(proxy->subtitleTextOf("k", 0))),
              "WEBVTT\n\n00:00:01.200 --> 00:00:02.500\nFilm\n\n"
              "00:00:04.500 --> 00:00:05.000\nAdvert\n\n"
              "00:00:05.200 --> 00:00:05.700\nAfter\n\n");
}

TEST_F(Proxy, CancelledDownloadResumes)
{
    const QByteArray film = writeFilm(20 * kMiB);
    VlHttpClient client;
    MediaDownloader downloader(client);
    const QString path = cache.path("new/film.mp4");
    int pieces = 0;
    EXPECT_THAT(
        await(downloader.download(nginx.url("/film.mp4"), path, [&] { return ++pieces > 1; })),
        FailsWith("已取消下载"));
    EXPECT_EQ(contentOf(must(await(downloader.download(nginx.url("/film.mp4"), path)))), film);
    EXPECT_TRUE(eventually([&] { return nginx.accessLog().filter(" 206 ").size() == 1; }));
    EXPECT_THAT(cache.files(), ElementsAre("new/film.mp4"));
}

}  // namespace
}  // namespace vl::test
