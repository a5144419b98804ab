#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace vl {

// Turns the requests to stop that a desktop sends its programs as the session ends (SIGTERM,
// SIGHUP) and a terminal's interrupt (SIGINT) into `received`, on the thread that made it, so that
// the program ends as its close button ends it and keeps what it keeps then. A second request of
// the same kind ends the program at once, as it would have without this. One may live at a time.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;
    ~TerminationSignals() override;

signals:
    void received();

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vl
