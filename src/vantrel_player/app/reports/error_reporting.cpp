/*
 * Sets up the report client's options and feeds it failures, counts, timings and Qt messages. The
 * two filters replace file paths in message texts, and the event filter also adds screen and
 * window sizes. Functions that record something fetch the current client at each call and skip the
 * recording when there is none. Qt messages and failures share one set of seen keys, by which a
 * repeat in the same run is not reported again.
 */
#include "vantrel_player/app/reports/error_reporting.h"

#include "vantrel_player/app/app_paths.h"
#include "vl_core/endpoints.h"
#include "vl_http/http_client.h"
#include "vl_platform/folders.h"
#include "vl_storage/settings_repository.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QWindow>

namespace vl {
namespace {

constexpr const char* kInstallIdKey = "diag.installId";
constexpr qsizetype kMaxBreadcrumbLength = 3800;

QtMessageHandler previousMessageHandler = nullptr;

// Whether `key` comes up for the first time in this run.
bool isFirst(const QString& key)
{
    // The set has no lock; noteQtMessage reaches it through the UI thread.
    static QSet<QString> seen;
    const qsizetype before = seen.size();
    seen.insert(key);
    return seen.size() > before;
}

QString labelOf(QSize size)
{
    return QString("%1x%2").arg(size.width()).arg(size.height());
}

void attachViewportTags(Json& event)
{
    // value(0) gives null when no window is open yet.
    const QWindow* window = QGuiApplication::topLevelWindows().value(0);
    if (!window || window->size().isEmpty())
        return;
    const double ratio = window->devicePixelRatio();
    // A window of 800x600 at ratio 1.5 gives "1200x900" here, "800x600" as logical size and "1.50"
    // as ratio.
    event["tags"]["viewport.px"] = labelOf(window->size() * ratio);
    event["tags"]["viewport.logical"] = labelOf(window->size());
    event["tags"]["viewport.dpr"] = QString::number(ratio, 'f', 2);
}

void attachDisplayContexts(Json& event)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->size().isEmpty())
        return;
    const double ratio = screen->devicePixelRatio();
    const QSize pixels = screen->size() * ratio;
    event["tags"]["device.px"] = labelOf(pixels);
    // The dpi is worked out from the ratio, not measured: 1.5 gives 144.
    event["contexts"]["device"] = {{"screen_width_pixels", pixels.width()},
                                   {"screen_height_pixels", pixels.height()},
                                   {"screen_density", ratio},
                                   {"screen_dpi", qRound(ratio * 96)}};
}

void scrubBreadcrumb(Json& breadcrumb)
{
    // A missing message becomes an empty one.
    breadcrumb["message"] = redactPath(jsonText(breadcrumb, "message").value_or(QString()));
}

void scrubEvent(Json& event)
{
    scrubBreadcrumb(event);
    attachDisplayContexts(event);
    attachViewportTags(event);
}

// Qt calls this on whichever thread logs, so the breadcrumb is posted to the UI thread with its
// own copy of the text. Every message, recorded or not, still goes on to the previous handler.
void noteQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        const bool tooLong = message.size() > kMaxBreadcrumbLength;
        postToUiThread([text = tooLong ? message.left(kMaxBreadcrumbLength) + "…" : message] {
            // The client is tested before isFirst, so a message that comes while there is none
            // does not use up its first time. Long texts are compared as shortened: two that agree
            // in their first 3800 characters count as one.
            if (auto* client = ReportClient::current(); client && isFirst("qt|" + text))
                client->addBreadcrumb(text, "qt", "warning");
        });
    }
    previousMessageHandler(type, context, message);
}

// Holds its own share of the HTTP client, which keeps it alive until the request ends.
Task<> post(std::shared_ptr<VlHttpClient> http, QString endpoint, Json record)
{
    co_await http->fetch(endpoint, {.method = "POST", .body = toJsonBytes(record)});
}

void recordAppOpen(bool firstOpen)
{
    if (auto* client = ReportClient::current())
        client->count("app.open", {{"app.first_open", firstOpen}});
}

}  // namespace

ReportClient::Options configureErrorReporting()
{
    ReportClient::Options options{.logFile = AppPaths::inDocuments(documentsFolder()).reportLog(),
                                  .eventFilter = scrubEvent,
                                  .breadcrumbFilter = scrubBreadcrumb};
    // Without an address, send stays unset.
    if (const QString endpoint = endpoints::kCrashReports.address(); !endpoint.isEmpty())
        options.send = std::bind_front(post, std::make_shared<VlHttpClient>(), endpoint);
    return options;
}

void captureWidgetDiagnostics()
{
    // Installing twice would make noteQtMessage its own predecessor and let it call itself without
    // end.
    if (!previousMessageHandler)
        previousMessageHandler = qInstallMessageHandler(noteQtMessage);
}

void reportFailure(const Failure& failure, const QString& stage, const Json& tags)
{
    // Each failure is counted, but only the first of its kind at a stage is also sent as a
    // message.
    countStage(stage, {{"failure_type", failure.kindName()}},
               failure.is<CancelledFailure>() ? StageResult::Cancelled : StageResult::Failure);
    auto* client = ReportClient::current();
    if (!client || !isFirst(failure.kindName() + '|' + stage))
        return;
    Json allTags = {{"stage", stage}, {"failure_type", failure.kindName()}};
    // The caller's tags come last and replace "stage" or "failure_type" if they use those names.
    allTags.update(tags);
    client->captureMessage(failure.message, "warning", allTags);
}

void countStage(const QString& stage, Json attributes, StageResult result)
{
    // Indexed by the value of StageResult, so order and length must follow that enum.
    constexpr std::array kResultNames{"ok", "failure", "cancelled"};
    attributes["stage"] = stage;
    attributes["result"] = kResultNames[static_cast<size_t>(result)];
    if (auto* client = ReportClient::current())
        client->count("stage.count", attributes);
}

void recordValue(const QString& name, double milliseconds, const Json& attributes)
{
    if (auto* client = ReportClient::current())
        client->distribution(name, milliseconds, "millisecond", attributes);
}

void recordStartup(Duration elapsed, bool ok)
{
    recordValue("app.startup_ms", static_cast<double>(wholeMilliseconds(elapsed)),
                {{"startup.ok", ok}});
}

Task<QString> ensureInstallId(SqliteSettingsRepository* settings)
{
    QString id = (co_await settings->readOrNull(kInstallIdKey)).value_or(QString());
    if (id.isEmpty()) {
        // Writes 64 random bits as 16 hex digits with leading zeros: 255 would give
        // "00000000000000ff".
        id = QString("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QChar('0'));
        settings->write(kInstallIdKey, id);
    }
    co_return id;
}

Task<bool> attachInstallId(SqliteSettingsRepository* settings)
{
    // Must be read before ensureInstallId, which writes a missing id; read afterwards, a first
    // open could look like a later one.
    const auto stored = co_await settings->readOrNull(kInstallIdKey);
    const QString id = co_await ensureInstallId(settings);
    const bool firstOpen = stored != id;
    recordAppOpen(firstOpen);
    if (auto* client = ReportClient::current()) {
        client->setUser(id);
        if (firstOpen)
            client->captureMessage("first_open", "info",
                                   {{"stage", "app_start"}, {"event_kind", "first_open"}});
    }
    co_return firstOpen;
}

void attachCapabilityContext(const Json& capabilities)
{
    auto* client = ReportClient::current();
    if (!client)
        return;
    client->setContext("capabilities", capabilities);
    for (const auto& [name, value] : capabilities.items()) {
        // Only yes-or-no values also become tags; the context holds them all.
        if (value.is_boolean())
            client->setTag("cap." + name, toJsonText(value));
    }
}

QString redactPath(QString text)
{
    // A path may hold blanks, so it runs on to the next punctuation of the sentence.
    static const QRegularExpression path(
        R"((?:(?<!\w)[A-Za-z]:[\\/]|(?<![\w./])/(?![\s/])|(?<=file://)/)[^：:，。；、）】」\n\r]*)");
    return text.replace(path, "<path>");
}

}  // namespace vl
