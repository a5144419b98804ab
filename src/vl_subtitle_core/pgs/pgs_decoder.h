#pragma once

#include "vl_core/time.h"
#include "vl_subtitle_core/pgs/pgs_picture.h"

#include <map>
#include <vector>

namespace vl {

// One subtitle picture, cut to its content and ready for text recognition.
struct PgsBitmapFrame {
    Duration start{};
    Duration end{};   // after `start`
    QByteArray rgba;  // width × height opaque pixels, without padding
    int width = 0;
    int height = 0;
};

using PgsFrameHandler = std::function<void(const PgsBitmapFrame&)>;

// Turns the display sets of a Blu-ray subtitle stream into frames. Sets that show the same picture
// again, as a fade does, make one frame. Damaged segments are passed over.
class PgsDecoder {
public:
    explicit PgsDecoder(PgsFrameHandler onFrame) : onFrame_(std::move(onFrame)) {}

    void addBlock(Duration timestamp, QByteArrayView bytes);

    // Ends the picture that is still shown.
    void finish(std::optional<Duration> mediaDuration);

private:
    struct Composition {
        struct Entry {
            int objectId;
            QPoint position;
        };
        int paletteId = 0;
        std::vector<Entry> entries;
    };

    struct ObjectDraft {
        QSize size;
        QByteArray runLengths;
    };

    // What lasts until a composition resets the decoder.
    struct Epoch {
        std::map<int, PgsPalette> palettes;
        std::map<int, ObjectDraft> drafts;
        std::map<int, PgsObject> objects;
        std::int64_t heldBytes = 0;  // of drafts and objects
    };

    struct ShownPicture {
        std::uint64_t signature;
        Duration start;
        PgsRendering rendering;
    };

    void readPalette(QByteArrayView data);
    void readObjectFragment(QByteArrayView data);
    void dropDraft(int id);
    void completeObject(int id);
    std::optional<Composition> readComposition(QByteArrayView data);
    void handleDisplaySet(Duration timestamp, const Composition& composition);
    void flush(Duration end);

    PgsFrameHandler onFrame_;
    QSize screen_{1920, 1080};
    Duration lastDisplaySet_{};
    Epoch epoch_;
    std::optional<ShownPicture> shown_;
};

}  // namespace vl
