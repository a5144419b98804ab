#pragma once

#include "vl_ocr/band_sampler.h"

#include <QTemporaryDir>

#include <deque>
#include <mutex>
#include <thread>

namespace vl {

constexpr Duration kFrame = Duration(1s) / kFramesPerSecond;

// The PPM files that ffmpeg writes to a named pipe, read on a thread of their own as they come, so
// that ffmpeg never waits on them, to be taken in order on the thread that reads its output.
class FramesFromPipe {
public:
    // The pipe is open for reading before ffmpeg starts, so that ffmpeg never waits to open it,
    // and the reader never waits for a writer that does not come.
    FramesFromPipe();
    ~FramesFromPipe();

    bool isOpen() const { return pipe_ >= 0; }
    const QString& path() const { return path_; }

    // The frames written since the last call, and how many were written before them.
    std::pair<std::int64_t, std::deque<QByteArray>> take();

    // Waits for the reader once ffmpeg has ended, whether it opened the pipe or not: a writer
    // that comes and goes ends the reading of a pipe that none had opened.
    void close();

private:
    void readAll();

    QTemporaryDir folder_;
    QString path_ = folder_.filePath("frames");
    int pipe_ = -1;
    std::mutex mutex_;
    std::deque<QByteArray> frames_;  // the last written, not taken
    std::int64_t written_ = 0;
    std::thread reader_;
};

// Chooses which frames of a pass to keep from the samples written so far: those about each sample
// whose bright pixels differ clearly from the sample before, by more than grain. A closer look
// between two samples of lines that differ, with at most `kLongestRunOfACloserLook` between them,
// takes the frames from the middle of the first to the middle of the last: over a picture without
// bright pixels of its own, the first is the last of the line before a change, or the one before it
// where that rose or faded, and the last the first of the line after the next change, or the one
// after it.
class FrameChoice {
public:
    FrameChoice(Duration from, Duration seek) : from_(from), seek_(seek) {}

    void noteSamples(const std::vector<BandSample>& samples);

    // Whether the frame at `number` in the pass is kept. `ended`: no sample follows those noted.
    std::optional<bool> isWanted(std::int64_t number, bool ended) const;

private:
    Duration from_;
    Duration seek_;
    std::int64_t seen_ = 0;
    std::vector<int> previous_;
    std::vector<std::int64_t> changes_;
    std::vector<std::pair<std::int64_t, std::int64_t>> wanted_;  // samples, first and last
};

}  // namespace vl
