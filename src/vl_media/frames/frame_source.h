#pragma once

#include "vl_media/strips/thumbnail_strip_service.h"

namespace vl {

// Where the previewer asks for a frame before it resorts to a hidden player.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Whether frames can be had at all.
    virtual Future<bool> ready() = 0;

    // A JPEG of the preview width.
    virtual Task<std::optional<QByteArray>> frameAt(FrameRequest request) = 0;

    virtual void warmup(QString source, HttpHeaders headers) = 0;
};

class ThumbnailFrameSource final : public FrameSource {
public:
    explicit ThumbnailFrameSource(ThumbnailStripService& strips) : strips_(strips) {}

    Future<bool> ready() override { return strips_.canExtractFrames(); }

    Task<std::optional<QByteArray>> frameAt(FrameRequest request) override
    {
        return strips_.extractFrame(std::move(request));
    }

    void warmup(QString source, HttpHeaders headers) override
    {
        strips_.warmupRemote(std::move(source), std::move(headers));
    }

private:
    ThumbnailStripService& strips_;
};

}  // namespace vl
