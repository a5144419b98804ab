#pragma once

#include "vantrel_player/session/mask/mask_board_state.h"
#include "vl_media/ffmpeg/hard_subtitle_frame_grabber.h"

namespace vl {

class HardSubtitleFrameReader;
class MediaLibrary;
class MiddleOutMaskProbe;
class OcrSubtitleService;

// Finds out, the first time a medium plays, whether it has subtitles burnt in, and tells the board.
// A probe that fails says and stores nothing, so the next opening tries again.
class MaskProbeRunner : public QObject {
    Q_OBJECT

public:
    MaskProbeRunner(SessionCore& core, MaskBoardState& board, MediaLibrary& library,
                    const OcrSubtitleService& ocr, std::optional<HardSubtitleFrameGrabber> grabber);

    void onState();

signals:
    void stateSeen();

private:
    Task<> probeLocalFile();
    Task<> probeScreenshots();
    Task<> probeMiddleOut();
    Task<> middleOutWorker(MiddleOutMaskProbe* probe, HardSubtitleFrameReader* reader);

    SessionCore& core_;
    MaskBoardState& board_;
    MediaLibrary& library_;
    const OcrSubtitleService& ocr_;
    std::optional<HardSubtitleFrameGrabber> grabber_;
    bool started_ = false;
    Scope probing_;
};

}  // namespace vl
