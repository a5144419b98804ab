#include "vl_audio/pulse_capture.h"

#include "vl_core/log.h"
#include "vl_core/time.h"

#include <pulse/pulseaudio.h>

#include <cstring>
#include <ranges>

namespace vl {
namespace {

constexpr size_t kBlockBytes = kVoiceSampleRate / 20 * sizeof(std::int16_t);  // 50 ms

// A server that has not finished setting up a recording in this time, answers and all, is taken
// for one that does not run: a frozen one would otherwise hold the thread, and the learner, until
// the client library gives up on each of its requests after 30 s.
constexpr Duration kSetUpLimit = 3s;

using Deadline = std::chrono::steady_clock::time_point;

Deadline setUpDeadline()
{
    return std::chrono::steady_clock::now() + kSetUpLimit;
}

QString noServer()
{
    return "系统的声音服务没有运行，它恢复后会自动开始录音";
}

// A connection to the sound server on a loop that runs on the calling thread. Every wait on it
// ends early when `stop` is requested.
class Connection {
public:
    explicit Connection(std::stop_token stop)
        : stop_(std::move(stop)),
          loop_(pa_mainloop_new()),
          context_(pa_context_new(pa_mainloop_get_api(loop_), "Vantrel Player")),
          waking_(std::in_place, stop_, [loop = loop_] { pa_mainloop_wakeup(loop); })
    {}

    ~Connection()
    {
        waking_.reset();  // first, for a stop may be requested from another thread meanwhile
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        pa_mainloop_free(loop_);
    }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    pa_context* context() const { return context_; }

    bool connect(Deadline deadline)
    {
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        return turnUntil([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; },
                         deadline);
    }

    // Turns the loop until `done`; false when the connection failed, a stop was requested or the
    // deadline passed.
    template <class Done>
    bool turnUntil(Done done, std::optional<Deadline> deadline = {})
    {
        while (!done()) {
            // Preparing the loop forgets the wake-ups that came before: only a stop requested
            // after it is sure to end the wait, so it is looked for between the two.
            if (stop_.stop_requested() || !isUp()
                || pa_mainloop_prepare(loop_, waitFor(deadline)) < 0 || stop_.stop_requested()
                || pa_mainloop_poll(loop_) < 0 || pa_mainloop_dispatch(loop_) < 0)
                return false;
            if (deadline && std::chrono::steady_clock::now() >= *deadline && !done()) {
                timedOut_ = true;
                return false;
            }
        }
        return true;
    }

    // Whether the last wait ended because the server did not answer in time.
    bool timedOut() const { return timedOut_; }

    bool isUp() const
    {
        const pa_context_state_t state = pa_context_get_state(context_);
        return PA_CONTEXT_IS_GOOD(state);
    }

    QString error() const
    {
        return timedOut_ ? QString("no answer within %1 ms").arg(wholeMilliseconds(kSetUpLimit))
                         : pa_strerror(pa_context_errno(context_));
    }

private:
    // In microseconds, as the loop takes it; -1 for no limit.
    static int waitFor(std::optional<Deadline> deadline)
    {
        if (!deadline)
            return -1;
        const auto left =
            std::chrono::duration_cast<Duration>(*deadline - std::chrono::steady_clock::now());
        return int(std::clamp<std::int64_t>(left.count(), 0, kSetUpLimit.count()));
    }

    std::stop_token stop_;
    pa_mainloop* loop_;
    pa_context* context_;
    std::optional<std::stop_callback<std::function<void()>>> waking_;
    bool timedOut_ = false;
};

struct Source {
    QByteArray name;
    bool monitor;
};

struct Listing {
    QByteArray defaultName;
    std::vector<Source> sources;
    int unanswered = 2;
};

// A monitor of the speakers hears the film, not the learner: it is no microphone.
std::optional<QByteArray> microphoneOf(const Listing& listing)
{
    const auto isMicrophone = [](const Source& source) { return !source.monitor; };
    for (const Source& source : listing.sources | std::views::filter(isMicrophone)) {
        if (source.name == listing.defaultName)
            return source.name;
    }
    const auto first = std::ranges::find_if(listing.sources, isMicrophone);
    return first != listing.sources.end() ? std::optional(first->name) : std::nullopt;
}

Result<std::optional<QByteArray>> findMicrophone(Connection& connection, Deadline deadline)
{
    if (!connection.connect(deadline))
        return Err(NoInputDeviceFailure(noServer(), connection.error()));
    Listing listing;
    pa_operation_unref(pa_context_get_server_info(
        connection.context(),
        [](pa_context*, const pa_server_info* server, void* data) {
            auto& listing = *static_cast<Listing*>(data);
            if (server && server->default_source_name)
                listing.defaultName = server->default_source_name;
            --listing.unanswered;
        },
        &listing));
    pa_operation_unref(pa_context_get_source_info_list(
        connection.context(),
        [](pa_context*, const pa_source_info* source, int last, void* data) {
            auto& listing = *static_cast<Listing*>(data);
            if (last)
                --listing.unanswered;
            else
                listing.sources.push_back(
                    {source->name, source->monitor_of_sink != PA_INVALID_INDEX});
        },
        &listing));
    if (!connection.turnUntil([&] { return listing.unanswered == 0; }, deadline))
        return Err(NoInputDeviceFailure(noServer(), connection.error()));
    return microphoneOf(listing);
}

// What the server has recorded so far, in whole samples.
VoiceSamples readFrom(pa_stream* stream)
{
    QByteArray bytes;
    const void* data = nullptr;
    size_t length = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &length) == 0
           && length > 0) {
        if (data)  // else a hole, which the server fills with nothing
            bytes.append(static_cast<const char*>(data), qsizetype(length));
        pa_stream_drop(stream);
    }
    VoiceSamples samples(size_t(bytes.size()) / sizeof(std::int16_t));
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.constData(), std::span(samples).size_bytes());
    return samples;
}

}  // namespace

Result<std::optional<QByteArray>> findMicrophone()
{
    Connection connection{std::stop_token()};
    return findMicrophone(connection, setUpDeadline());
}

PulseCapture::PulseCapture(Events events)
    : events_(std::move(events)), thread_([this](const std::stop_token& stop) { run(stop); })
{}

PulseCapture::~PulseCapture() = default;

void PulseCapture::close()
{
    thread_.request_stop();
}

void PulseCapture::post(std::function<void(Events&)> event)
{
    QMetaObject::invokeMethod(
        &relay_, [this, event = std::move(event)] { event(events_); }, Qt::QueuedConnection);
}

void PulseCapture::run(const std::stop_token& stop)
{
    record(stop);
    post([](Events& events) { events.ended(); });
}

void PulseCapture::record(const std::stop_token& stop)
{
    Connection connection(stop);
    const Deadline deadline = setUpDeadline();
    const auto microphone = findMicrophone(connection, deadline);
    if (!microphone || !*microphone) {
        Result<> failed =
            microphone ? Err(NoInputDeviceFailure("未检测到可用的麦克风，请连接或启用麦克风后再试"))
                       : Err(microphone.error());
        return post([failed](Events& events) { events.opened(failed); });
    }

    constexpr pa_sample_spec kVoice{PA_SAMPLE_S16LE, kVoiceSampleRate, 1};
    const pa_buffer_attr buffering{.maxlength = std::uint32_t(-1),
                                   .tlength = std::uint32_t(-1),
                                   .prebuf = std::uint32_t(-1),
                                   .minreq = std::uint32_t(-1),
                                   .fragsize = kBlockBytes};
    const std::unique_ptr<pa_stream, decltype(&pa_stream_unref)> stream(
        pa_stream_new(connection.context(), "跟读", &kVoice, nullptr), &pa_stream_unref);
    const auto streamState = [&] { return pa_stream_get_state(stream.get()); };
    const bool recording =
        stream
        && pa_stream_connect_record(stream.get(), microphone->value().constData(), &buffering,
                                    PA_STREAM_ADJUST_LATENCY)
               == 0
        && connection.turnUntil([&] { return streamState() != PA_STREAM_CREATING; }, deadline)
        && streamState() == PA_STREAM_READY;
    if (!recording) {
        const QString cause = connection.error();
        debugLog("SHADOW_RECORD_FAIL cause=" + cause);
        Result<> failed = connection.timedOut() ? Err(NoInputDeviceFailure(noServer(), cause))
                                                : Err(PermissionFailure("启动录音失败", cause));
        return post([failed](Events& events) { events.opened(failed); });
    }
    post([](Events& events) { events.opened(Ok()); });

    const auto readable = [&] {
        return streamState() != PA_STREAM_READY || pa_stream_readable_size(stream.get()) > 0;
    };
    const auto deliver = [&] {
        if (VoiceSamples block = readFrom(stream.get()); !block.empty())
            post([block = std::move(block)](Events& events) { events.block(block); });
    };
    while (connection.turnUntil(readable) && streamState() == PA_STREAM_READY)
        deliver();
    if (!stop.stop_requested()) {
        debugLog("SHADOW_RECORD_LOST cause=" + connection.error());
        post([](Events& events) { events.lost(); });
    } else if (streamState() == PA_STREAM_READY) {
        deliver();  // what came in just before the stop
    }
    pa_stream_disconnect(stream.get());
}

}  // namespace vl
