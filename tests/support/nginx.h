#pragma once

#include "support/files.h"

#include <QProcess>

namespace vl::test {

// The real nginx on loopback, serving a folder.
class Nginx {
public:
    struct Options {
        QString directives;  // more lines for its `server` block
        bool tls = false;    // with a new certificate, which from then on this process trusts
    };

    explicit Nginx(const QString& root) : Nginx(root, {}) {}
    Nginx(const QString& root, const Options& options);
    ~Nginx() { stop(); }

    QString url(const QString& path = {}) const;

    // A line for each finished request: "GET /film.mp4 206 bytes=0-99", or "-" for no range.
    QStringList accessLog() const;

    void stop();

private:
    QString trustNewCertificate() const;

    TempFolder folder_;
    bool tls_;
    quint16 port_;
    QProcess process_;
};

// A TCP port of loopback that was free a moment ago.
quint16 freePort();

}  // namespace vl::test
