#pragma once

#include "vantrel_player/app/reports/report_client.h"

// Everything that the program tells its maker. These calls return at once, change nothing that the
// user sees, and do nothing while no ReportClient lives. For the UI thread.
namespace vl {

class SqliteSettingsRepository;

enum class StageResult { Ok, Failure, Cancelled };

// The options with which the program starts its ReportClient.
ReportClient::Options configureErrorReporting();

// From now on Qt's warnings also become breadcrumbs, each text once.
void captureWidgetDiagnostics();

// Counts every failure, and sends one message per kind of failure and stage in a run. The message
// goes without its paths, and the cause does not go at all.
void reportFailure(const Failure& failure, const QString& stage, const Json& tags = Json::object());

void countStage(const QString& stage, Json attributes, StageResult result);
void recordValue(const QString& name, double milliseconds, const Json& attributes = {});
void recordStartup(Duration elapsed, bool ok);

// The id of this installation, made on first use.
Task<QString> ensureInstallId(SqliteSettingsRepository* settings);

// Names the installation in later reports and counts this start. Answers whether it is the first.
Task<bool> attachInstallId(SqliteSettingsRepository* settings);

// Says in later reports what this installation can do: an object of truth values and texts.
void attachCapabilityContext(const Json& capabilities);

// `text` with every absolute path replaced by "<path>".
QString redactPath(QString text);

// Runs `body` inside a performance span, which fails when the body does for another reason than
// cancellation. `describe(result)` answers further attributes.
template <class T>
Task<Result<T>>
traceStage(QString stage, Task<Result<T>> body, Json attributes = Json::object(),
           std::type_identity_t<std::function<Json(const Result<T>&)>> describe = {})
{
    const auto started = std::chrono::steady_clock::now();
    Result<T> result = co_await body;
    if (describe)
        attributes.update(describe(result));
    if (auto* client = ReportClient::current()) {
        const auto length = std::chrono::steady_clock::now() - started;
        client->span(stage, std::chrono::duration_cast<Duration>(length),
                     result || result.error().template is<CancelledFailure>(), attributes);
    }
    co_return result;
}

}  // namespace vl
