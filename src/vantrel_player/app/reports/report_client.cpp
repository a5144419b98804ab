#include "vantrel_player/app/reports/report_client.h"

#include "vl_core/app_update.h"
#include "vl_platform/files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace vl {
namespace {

ReportClient* currentClient = nullptr;

QString timeText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

Json typed(const Json& attributes)
{
    Json result = Json::object();
    for (const auto& [name, value] : attributes.items()) {
        if (value.is_boolean())
            result[name] = {{"type", "boolean"}, {"value", value}};
        else if (value.is_number())
            result[name] = {{"type", value.is_number_float() ? "double" : "integer"},
                            {"value", value}};
        else if (!value.is_null())
            result[name] = {{"type", "string"},
                            {"value", jsonText(value).value_or(toJsonText(value))}};
    }
    return result;
}

void appendToLog(const QString& path, qint64 maxBytes, const QByteArray& line)
{
    const QFileInfo log(path);
    QDir().mkpath(log.path());
    if (log.size() + line.size() > maxBytes)
        renameOver(path, path + ".1");
    if (QFile file(path); file.open(QIODevice::Append))
        file.write(line);
}

}  // namespace

ReportClient::ReportClient(Options options) : options_(std::move(options))
{
    currentClient = this;
}

ReportClient::~ReportClient()
{
    currentClient = nullptr;
}

ReportClient* ReportClient::current()
{
    return currentClient;
}

void ReportClient::setUser(const QString& id)
{
    scope_["user"] = {{"id", id}};
}

void ReportClient::setTag(const std::string& name, const QString& value)
{
    scope_["tags"][name] = value;
}

void ReportClient::setContext(const std::string& name, Json context)
{
    scope_["contexts"][name] = std::move(context);
}

void ReportClient::addBreadcrumb(const QString& message, const QString& category,
                                 const QString& level)
{
    Json breadcrumb = {
        {"message", message}, {"category", category}, {"level", level}, {"time", timeText()}};
    if (options_.breadcrumbFilter)
        options_.breadcrumbFilter(breadcrumb);
    breadcrumbs_.push_back(std::move(breadcrumb));
    if (breadcrumbs_.size() > options_.maxBreadcrumbs)
        breadcrumbs_.pop_front();
}

void ReportClient::captureMessage(const QString& message, const QString& level, const Json& tags)
{
    Json event = {{"message", message}, {"level", level}};
    event.update(scope_);
    event["tags"].update(tags);
    event["breadcrumbs"] = breadcrumbs_;
    if (options_.eventFilter)
        options_.eventFilter(event);
    submit("event", std::move(event));
}

void ReportClient::count(const QString& name, const Json& attributes)
{
    submit("counter", {{"name", name}, {"value", 1}, {"attributes", typed(attributes)}});
}

void ReportClient::distribution(const QString& name, double value, const QString& unit,
                                const Json& attributes)
{
    submit("distribution",
           {{"name", name}, {"value", value}, {"unit", unit}, {"attributes", typed(attributes)}});
}

void ReportClient::span(const QString& name, Duration length, bool ok, const Json& attributes)
{
    submit("span", {{"name", name},
                    {"milliseconds", wholeMilliseconds(length)},
                    {"status", ok ? "ok" : "error"},
                    {"attributes", typed(attributes)}});
}

void ReportClient::submit(const char* type, Json record)
{
    record["type"] = type;
    record["time"] = timeText();
    record["release"] = kAppVersion;
    logWriter_.run([path = options_.logFile, limit = options_.maxLogBytes,
                    line = toJsonBytes(record) + '\n'] { appendToLog(path, limit, line); });
    if (options_.send)
        outbox_.run(options_.send(std::move(record)));
}

}  // namespace vl
