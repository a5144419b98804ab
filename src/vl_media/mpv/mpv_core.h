#pragma once

#include "vl_async/worker.h"

#include <QImage>
#include <QObject>

struct mpv_handle;
struct mpv_event;

namespace vl {

class RenderThread;

using MpvProperties = QList<std::pair<QString, QString>>;

// One libmpv instance behind a thread of its own, so that no call waits on the UI thread. Requests
// are carried out in the order given, the first of them being the start-up; events come back on
// the UI thread.
class MpvCore : public QObject {
    Q_OBJECT

public:
    // Takes over a handle that has not been initialised. `renderer`, if any, draws its video.
    MpvCore(mpv_handle* handle, MpvProperties options, std::shared_ptr<RenderThread> renderer);
    ~MpvCore() override;

    Future<Result<>> set(QString name, QString value);
    Future<Result<>> command(QStringList words);

    // Empty when the property is unavailable.
    Future<QString> get(QString name);

    // Calls `handler` with the property's text, now and on every change. `group` is not zero.
    using Handler = std::function<void(const std::optional<QString>&)>;
    void observe(const char* name, Handler handler, std::uint64_t group = kLasting);

    // Ends the observations of `group`, reports that are under way included.
    void unobserve(std::uint64_t group);

    // Ends the instance; requests made afterwards fail. Answers when it has gone.
    Future<> close();
    bool isClosed() const { return handle_ == nullptr; }

    // Runs `job` with the handle on the instance's thread. Once closed, answers `whenClosed`.
    template <class Job, class T = std::invoke_result_t<Job&, mpv_handle*>>
    Future<T> call(Job job, std::type_identity_t<T> whenClosed)
    {
        if (isClosed())
            return readyFuture<T>(std::move(whenClosed));
        return worker_->run([job = std::move(job), handle = handle_] { return job(handle); });
    }

    static Failure closedFailure() { return PlaybackFailure("播放器已释放"); }

signals:
    void entryStarted(std::int64_t playlistEntryId);

    // A log message that tells of a medium that cannot be read, decoded or heard.
    void errorReported(const QString& text);

private:
    static constexpr std::uint64_t kLasting = 1;

    void drainEvents();
    void dispatch(const mpv_event& event);

    mpv_handle* handle_;
    std::shared_ptr<RenderThread> renderer_;
    std::unique_ptr<Worker> worker_ = std::make_unique<Worker>();
    std::map<std::pair<std::uint64_t, std::string>, Handler> handlers_;
    Future<> closed_ = readyFuture();
};

}  // namespace vl
