/*
 * Runs nginx as a child process on a loopback port, with its configuration, pid file and access
 * log in a temporary folder of its own. The constructor picks a port, fills in the template,
 * starts the process and returns only once the pid file is there, so a request may follow at once.
 * With TLS it makes the certificate first, for the configuration names its files.
 */
#include "support/nginx.h"

#include "support/waiting.h"

#include <QSslConfiguration>
#include <QTcpServer>

#include <sys/prctl.h>

#include <csignal>

namespace vl::test {
namespace {

// One process under the test's own user, with every path inside its folder.
constexpr const char* kConfiguration = R"(
daemon off;
master_process off;
pid nginx.pid;
events {}
http {
    include /etc/nginx/mime.types;
    sendfile on;
    log_format brief '$request_method $request_uri $status $http_range';
    access_log access.log brief;
    client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .;
    uwsgi_temp_path .; scgi_temp_path .;
    server {
        listen 127.0.0.1:%1;
        root "%2";
        %3
    }
})";

}  // namespace

// Listening without a port number lets the system choose one. The probe closes on return, which
// frees the port for the caller.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

Nginx::Nginx(const QString& root, const Options& options) : tls_(options.tls), port_(freePort())
{
    const QString listen = QString::number(port_) + (tls_ ? " ssl" : "");
    const QString directives = options.directives + (tls_ ? trustNewCertificate() : QString());
    // One `arg` call with three values fills all places in a single pass, so a "%1" inside `root`
    // or `directives` stays as it is.
    const QString configuration =
        folder_.write("nginx.conf", QString(kConfiguration).arg(listen, root, directives).toUtf8());
    // The kernel kills nginx when the thread that started it ends, so a crashed test leaves no
    // server behind.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start("/usr/sbin/nginx", {"-p", folder_.path(), "-e", "stderr", "-c", configuration});

    // It writes the file once it listens.
    const auto listens = [&] { return QFile::exists(folder_.path("nginx.pid")); };
    // The wait also ends when nginx exits, so a bad configuration fails at once and not after the
    // whole limit.
    if (!eventually([&] { return listens() || process_.state() == QProcess::NotRunning; })
        || !listens())
        throw std::runtime_error("nginx did not start");
}

QString Nginx::url(const QString& path) const
{
    return QString(tls_ ? "https" : "http") + "://127.0.0.1:" + QString::number(port_) + path;
}

QStringList Nginx::accessLog() const
{
    return QString::fromUtf8(contentOf(folder_.path("access.log"))).split('\n', Qt::SkipEmptyParts);
}

void Nginx::stop()
{
    process_.kill();
    process_.waitForFinished();
}

QString Nginx::trustNewCertificate() const
{
    const QString certificate = folder_.path("certificate.pem");
    const QString key = folder_.path("key.pem");
    runTool("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                        "-out", certificate});
    // The default is extended, not replaced, so certificates added earlier stay trusted.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificate);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return QString("ssl_certificate %1; ssl_certificate_key %2;").arg(certificate, key);
}

}  // namespace vl::test
