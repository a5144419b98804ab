#pragma once

#include "vl_core/json.h"

#include <QCoreApplication>
#include <QProcess>

#include <stdexcept>

namespace vl::test {

// A real seeder with its tracker or DHT; torrent_swarm.py explains the arguments.
class Swarm {
public:
    explicit Swarm(const QStringList& arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationDirPath() + "/torrent_swarm.py", arguments);
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(-1))
                throw std::runtime_error("the swarm did not start");
        }
        facts_ = parseJson(process_.readLine());
    }

    ~Swarm() { stop(); }

    QString infoHash() const { return *jsonText(facts_, "infoHash"); }

    // "host:port" of the tracker, or of a DHT node.
    QString entry() const { return *jsonText(facts_, "entry"); }

    QString bareMagnet() const { return "magnet:?xt=urn:btih:" + infoHash(); }
    QString magnet() const { return bareMagnet() + "&tr=udp%3A%2F%2F" + entry() + "%2Fannounce"; }

    // Answers how many bytes the seeder has uploaded.
    std::int64_t stop()
    {
        process_.closeWriteChannel();
        process_.waitForFinished();
        return process_.readAll().trimmed().toLongLong();
    }

private:
    QProcess process_;
    Json facts_;
};

}  // namespace vl::test
