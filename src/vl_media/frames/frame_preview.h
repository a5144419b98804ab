#pragma once

#include "vl_async/scope.h"
#include "vl_media/frames/frame_cache.h"
#include "vl_media/frames/frame_source.h"
#include "vl_media/frames/media_frame_session.h"

#include <QTimer>

namespace vl {

// Gives a small picture of a video at a time: a strip tile, else a frame captured before, else a
// new one from ffmpeg or, without ffmpeg, a hidden player. One capture runs and one waits, however
// fast the pointer moves. A picture only ever answers for the source that it came from.
class MediaFramePreviewer {
public:
    using HeadersFor = std::function<HttpHeaders()>;

    // `strips` outlives the previewer.
    explicit MediaFramePreviewer(ThumbnailStripService& strips, HeadersFor headersFor = {});
    ~MediaFramePreviewer();

    // Nothing when no picture can be had, or when a newer request took this one's place.
    Future<std::optional<MediaFramePreview>> frameAt(QString source, Duration position);

    // What `frameAt` would answer from memory.
    std::optional<MediaFramePreview> cached(const QString& source, Duration position);

    // The nearest captured frame up to 10 s before `position`.
    std::optional<MediaFramePreview> cachedEarlier(const QString& source, Duration position) const;

    // Keeps a frame that was captured elsewhere.
    void putFrame(const QString& source, MediaFramePreview frame);

    // Prepares the first preview of `source`.
    void warmup(QString source);

    // Closes the hidden player, as happens by itself after 45 s without use.
    void release();

    // Open requests and later ones answer nothing.
    void dispose();

private:
    using Answer = Promise<std::optional<MediaFramePreview>>;

    struct Request {
        QString source;
        Duration position{};
        Answer answer;
    };

    static void drop(std::optional<Request>& request);
    Task<> lookUp(Request request);
    void enqueue(Request request);
    Task<> pump();
    Task<std::optional<QByteArray>> capture(QString source, Duration position);
    Task<Result<std::shared_ptr<MediaFrameSession>>> sessionFor(QString source);
    Task<> runWarmup(QString source);
    HttpHeaders headers() const;

    ThumbnailStripService& strips_;
    HeadersFor headersFor_;
    ThumbnailFrameSource frames_;
    FrameCache cache_;
    std::optional<Request> lookingUp_;
    std::optional<Request> waiting_;
    std::optional<Request> running_;
    QString sessionSource_;
    std::optional<Future<Result<std::shared_ptr<MediaFrameSession>>>> session_;
    QTimer idle_;
    bool disposed_ = false;
    Scope opening_;
    Scope warming_;
    Scope lookUp_;
    Scope pump_;
};

}  // namespace vl
