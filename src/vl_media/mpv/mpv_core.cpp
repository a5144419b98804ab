/*
 * Puts one libmpv handle behind a worker and turns its events into signals and handler calls.
 * Requests are queued on the worker; in the other direction, libmpv's wakeup queues drainEvents,
 * which takes events until none is left and passes each to dispatch. Closing takes the handle, the
 * renderer and the worker out of the object, so that the slow teardown goes on without it.
 */
#include "vl_media/mpv/mpv_core.h"

#include "vl_core/log.h"
#include "vl_media/mpv/mpv_calls.h"
#include "vl_media/video/render_thread.h"

#include <mpv/client.h>

namespace vl {
namespace {

// Lines from other modules are dropped, apart from those of ffmpeg that begin with "tcp:", which
// concern the connection.
bool concernsTheMedium(const mpv_event_log_message& message)
{
    static const std::set<std::string_view> kModules{"file", "vd", "ad", "cplayer", "stream"};
    const std::string_view module = message.prefix;
    return kModules.contains(module)
           || (module == "ffmpeg" && std::string_view(message.text).starts_with("tcp:"));
}

void startUp(mpv_handle* handle, const MpvProperties& options, RenderThread* renderer)
{
    // An option that this libmpv does not know keeps its default.
    for (const auto& [name, value] : options)
        mpv_set_option_string(handle, name.toUtf8(), value.toUtf8());
    mpv_request_log_messages(handle, "error");
    if (const Result<> started = mpv::check(mpv_initialize(handle)); !started)
        return debugLog("[player] " + started.error().cause);
    // The output is switched only once the renderer is attached. If attaching fails, the "vo" from
    // the options stays in force.
    if (renderer && renderer->attach(handle))
        mpv_set_property_string(handle, "vo", "libmpv");
}

}  // namespace

MpvCore::MpvCore(mpv_handle* handle, MpvProperties options, std::shared_ptr<RenderThread> renderer)
    : handle_(handle), renderer_(std::move(renderer))
{
    // libmpv may call this from any thread and forbids calls into its client API from here, so it
    // does no more than queue drainEvents for the object's own thread.
    const auto wake = [](void* self) {
        QMetaObject::invokeMethod(static_cast<MpvCore*>(self), &MpvCore::drainEvents,
                                  Qt::QueuedConnection);
    };
    mpv_set_wakeup_callback(handle, wake, this);
    worker_->run([handle, options = std::move(options), renderer = renderer_] {
        startUp(handle, options, renderer.get());
    });
}

MpvCore::~MpvCore()
{
    close();
}

Future<Result<>> MpvCore::set(QString name, QString value)
{
    return call([=](mpv_handle* handle) { return mpv::setProperty(handle, name, value); },
                Err(closedFailure()));
}

Future<Result<>> MpvCore::command(QStringList words)
{
    return call([=](mpv_handle* handle) { return mpv::command(handle, words); },
                Err(closedFailure()));
}

Future<QString> MpvCore::get(QString name)
{
    return call([=](mpv_handle* handle) { return mpv::property(handle, name); }, {});
}

void MpvCore::observe(const char* name, Handler handler, std::uint64_t group)
{
    if (isClosed())
        return;
    // Stored before libmpv is asked, so that the first report finds its handler. The same name in
    // the same group replaces the earlier handler.
    handlers_[{group, name}] = std::move(handler);
    // The job carries `name` as a bare pointer, so the text must outlive it, as a string literal
    // does.
    worker_->run([handle = handle_, name, group] {
        mpv_observe_property(handle, group, name, MPV_FORMAT_STRING);
    });
}

void MpvCore::unobserve(std::uint64_t group)
{
    // Dropping the handlers first silences reports already in libmpv's queue, since dispatch no
    // longer finds an entry for them.
    std::erase_if(handlers_, [&](const auto& entry) { return entry.first.first == group; });
    call([group](mpv_handle* handle) { return mpv_unobserve_property(handle, group); }, 0);
}

Future<> MpvCore::close()
{
    // A second call, such as the destructor's after an explicit close, gets the same future.
    if (isClosed())
        return closed_;
    mpv_handle* handle = std::exchange(handle_, nullptr);
    // The callback holds `this`, so it is withdrawn before the object can go.
    mpv_set_wakeup_callback(handle, nullptr, nullptr);
    handlers_.clear();
    worker_->run([handle, renderer = std::move(renderer_)] {
        mpv::command(handle, {"stop"});
        if (renderer)
            renderer->detach();
        mpv_terminate_destroy(handle);
    });
    // Destroying the worker waits for its jobs, which the UI thread must not.
    closed_ = runOnWorker([worker = std::move(worker_)]() mutable { worker.reset(); });
    return closed_;
}

void MpvCore::drainEvents()
{
    // A handler or slot may close or delete this object, so both are checked before each further
    // event.
    const QPointer alive(this);
    while (alive && !isClosed()) {
        // With a timeout of 0 this returns at once. The event stays valid only until the next
        // call, so dispatch must take what it needs right away.
        const mpv_event* event = mpv_wait_event(handle_, 0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        dispatch(*event);
    }
}

void MpvCore::dispatch(const mpv_event& event)
{
    if (event.event_id == MPV_EVENT_START_FILE) {
        emit entryStarted(static_cast<mpv_event_start_file*>(event.data)->playlist_entry_id);
    } else if (event.event_id == MPV_EVENT_LOG_MESSAGE) {
        const auto& message = *static_cast<mpv_event_log_message*>(event.data);
        if (concernsTheMedium(message))
            emit errorReported(QString::fromUtf8(message.text).trimmed());
    } else if (event.event_id == MPV_EVENT_PROPERTY_CHANGE) {
        const auto& property = *static_cast<mpv_event_property*>(event.data);
        const auto found = handlers_.find({event.reply_userdata, property.name});
        if (found == handlers_.end())
            return;
        std::optional<QString> text;
        // Any other format means that the property is unavailable, and the handler gets an empty
        // optional.
        if (property.format == MPV_FORMAT_STRING)
            text = QString::fromUtf8(*static_cast<char**>(property.data));
        const Handler handler = found->second;  // it may end its own observation
        handler(text);
    }
}

}  // namespace vl
