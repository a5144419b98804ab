#pragma once

#include "vl_async/serial_queue.h"
#include "vl_async/worker.h"
#include "vl_core/bytes.h"
#include "vl_core/json.h"
#include "vl_core/time.h"

#include <deque>

namespace vl {

// The crash-report client. Each record is a line of JSON in a bounded local log, and is also
// posted to the endpoint when one is set. Nothing here fails or makes its caller wait.
class ReportClient {
public:
    using Filter = std::function<void(Json&)>;

    struct Options {
        QString logFile;
        qint64 maxLogBytes = 512 * kKiB;  // a full log becomes "<logFile>.1", replacing the last
        std::function<Task<>(Json)> send;
        size_t maxBreadcrumbs = 30;
        Filter eventFilter;
        Filter breadcrumbFilter;
    };

    // At most one client lives at a time; it is `current()` meanwhile.
    explicit ReportClient(Options options);
    ~ReportClient();

    static ReportClient* current();

    // The global scope, which every later event carries.
    void setUser(const QString& id);
    void setTag(const std::string& name, const QString& value);
    void setContext(const std::string& name, Json context);

    void addBreadcrumb(const QString& message, const QString& category, const QString& level);
    void captureMessage(const QString& message, const QString& level, const Json& tags);

    // Attributes are an object of truth values, numbers and texts.
    void count(const QString& name, const Json& attributes);
    void distribution(const QString& name, double value, const QString& unit,
                      const Json& attributes);
    void span(const QString& name, Duration length, bool ok, const Json& attributes);

private:
    void submit(const char* type, Json record);

    Options options_;
    Json scope_ = {{"tags", Json::object()}, {"contexts", Json::object()}};
    std::deque<Json> breadcrumbs_;
    Worker logWriter_;
    SerialQueue outbox_;
};

}  // namespace vl
