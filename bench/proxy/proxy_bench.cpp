// Reads 1 GB through the proxy, against curl straight from nginx.

#include "support/bench.h"
#include "vl_async/child_process.h"
#include "vl_netsource/stream_proxy.h"
#include "vl_platform/files.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace vl;

namespace {

constexpr std::int64_t kMegabytes = 1024;

// Serves `folder` for as long as `scope` lives, and answers the address.
QString startNginx(Scope& scope, const QTemporaryDir& folder)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const QString address = QString("127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    const QString configuration =
        "daemon off; master_process off; pid pid; events {} http { access_log off; sendfile on; "
        "client_body_temp_path t; proxy_temp_path t; fastcgi_temp_path t; uwsgi_temp_path t; "
        "scgi_temp_path t; server { root .; listen "
        + address + "; } }";
    if (!writeFileAtomically(folder.filePath("conf"), configuration.toUtf8()))
        qFatal("cannot configure nginx");
    scope.start(runProcess(
        {.program = "/usr/sbin/nginx", .arguments = {"-p", folder.path(), "-c", "conf"}}));
    bench::runUntil([&] { return QFile::exists(folder.filePath("pid")); });
    return "http://" + address;
}

double speedOf(const QString& url)
{
    return kMegabytes
           / bench::secondsOf([&] { bench::runTool("curl", {"-sf", "-o", "/dev/null", url}); }, 2);
}

void readSlowly(const QString& url)
{
    bench::await(runProcess({.program = "curl",
                             .arguments = {"-s", "-o", "/dev/null", "--limit-rate", "2M", url},
                             .timeout = 2s}));
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QTemporaryDir folder;
    bench::runTool("truncate", {"-s", QString("%1M").arg(kMegabytes), folder.filePath("film.mp4")});
    Scope nginx;
    const QString direct = startNginx(nginx, folder) + "/film.mp4";
    StreamProxy proxy(folder.filePath("cache"));
    const QString relayed = proxy.serveWithHeaders(direct, {}).value();
    const QString cached = proxy.serveCached(direct, "film").value();

    bench::Report report;
    const bench::AddedMemory memory;
    const double reference = speedOf(direct);
    report.ratioAtLeast({"pass-through", "MB/s", speedOf(relayed), "curl", reference}, 0.6);
    readSlowly(relayed);
    readSlowly(cached);
    bench::runTool("curl", {"-sf", "-o", "/dev/null", cached});
    bench::runUntil([&] { return proxy.assembledPath("film").has_value(); });
    report.ratioAtLeast({"cached read", "MB/s", speedOf(cached), "curl", reference}, 0.6);
    report.atMost("added memory", memory.peak(), 50, "MB");
    return report.exitCode();
}
