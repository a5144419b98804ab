#include "vl_ocr/kept_frames.h"

#include "vl_async/worker.h"

#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace vl {
namespace {

// Frames that the other thread has not taken are dropped beyond as many as a few seconds hold,
// and lost to the looks, rather than held without bound.
constexpr std::size_t kMostWaiting = 4 * kFramesPerSecond;

constexpr std::int64_t kNearChanges = 6;
constexpr Duration kSureAfterSeek = 1s;

// Whether two samples differ in what is bright: a line that comes or goes, or a bright picture
// that moves. A pixel counts where it is bright in either and its brightness moved by more than the
// grain that a sample's median leaves: over a bright, grainy picture, the pixels about the level of
// bright cross it at every sample, and every sample would seem to differ from the one before, so
// that the frames of the first seconds fill what may be kept and the later looks are decoded again.
bool differs(const std::vector<int>& a, const std::vector<int>& b)
{
    constexpr int kBright = 200 * 256;
    constexpr int kGrainStep = 48 * 256;
    // Fewer than a stroke of the shortest line.
    constexpr std::int64_t kStrayPixels = 24;
    if (a.size() != b.size())
        return true;
    std::int64_t differing = 0;
    for (std::size_t at = 0; at < a.size() && differing <= kStrayPixels; ++at) {
        differing +=
            std::max(a[at], b[at]) >= kBright && std::abs(a[at] - b[at]) > kGrainStep ? 1 : 0;
    }
    return differing > kStrayPixels;
}

// A folder on a file system held in memory, as a temporary folder often is, would hold the frames
// in memory after all.
bool isOnDisk(const QString& folder)
{
    const QStorageInfo storage(folder);
    const QByteArray type = storage.fileSystemType();
    return storage.isValid() && storage.isReady() && type != "tmpfs" && type != "ramfs";
}

// The file of frames, made in `folder`, or, where none is given, in the system's temporary folder
// or the user's cache, whichever is on a disk. It may take at most `most` bytes and half the room
// that its disk has free, so that the player's own writes and others' still find room; `room` is
// what it may take. None where no folder on a disk can take it.
std::unique_ptr<QTemporaryFile> fileForFrames(const QString& folder, qint64 most, qint64& room)
{
    QStringList folders{folder};
    if (folder.isEmpty()) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        folders = {QDir::tempPath(), cache};
        QDir().mkpath(cache);
    }
    for (const QString& candidate : folders) {
        if (candidate.isEmpty() || !isOnDisk(candidate))
            continue;
        auto file = std::make_unique<QTemporaryFile>(
            QDir(candidate).filePath(QStringLiteral("frames-XXXXXX")));
        if (!file->open())
            continue;
        room = std::min(most, QStorageInfo(candidate).bytesAvailable() / 2);
        return file;
    }
    return nullptr;
}

}  // namespace

FramesFromPipe::FramesFromPipe()
{
    if (!folder_.isValid() || ::mkfifo(path_.toLocal8Bit().constData(), 0600) != 0)
        return;
    pipe_ = ::open(path_.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipe_ < 0)
        return;
    reader_ = std::thread([this] { readAll(); });
}

FramesFromPipe::~FramesFromPipe()
{
    close();
    if (pipe_ >= 0)
        ::close(pipe_);
}

std::pair<std::int64_t, std::deque<QByteArray>> FramesFromPipe::take()
{
    const std::scoped_lock lock(mutex_);
    return {written_ - std::ssize(frames_), std::exchange(frames_, {})};
}

void FramesFromPipe::close()
{
    if (!reader_.joinable())
        return;
    if (const int writer = ::open(path_.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        writer >= 0)
        ::close(writer);
    reader_.join();
}

// Until the last writer has gone: a pipe that no writer has opened yet reads as empty, not as
// ended, and polls as not ready.
void FramesFromPipe::readAll()
{
    QByteArray pending;
    char buffer[1 << 16];
    for (;;) {
        pollfd ready{.fd = pipe_, .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        const ssize_t got = ::read(pipe_, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            break;
        pending.append(buffer, qsizetype(got));
        for (qsizetype size = 0; (size = firstImageSize(pending)) > 0 && size <= pending.size();) {
            QByteArray frame = pending.first(size);
            pending.remove(0, size);
            const std::scoped_lock lock(mutex_);
            frames_.push_back(std::move(frame));
            ++written_;
            if (frames_.size() > kMostWaiting)
                frames_.pop_front();
        }
    }
}

void FrameChoice::noteSamples(const std::vector<BandSample>& samples)
{
    for (; seen_ < std::ssize(samples); ++seen_) {
        std::vector<int> brightness = brightnessOf(samples[std::size_t(seen_)].image);
        if (seen_ > 0 && differs(previous_, brightness)) {
            // The samples of a look about this change and the next one, if that is near.
            const std::int64_t first = seen_ - 2;
            std::int64_t last = seen_ + 1;
            if (!changes_.empty() && seen_ - changes_.back() <= kNearChanges)
                wanted_.back().second = last;
            else
                wanted_.emplace_back(first, last);
            changes_.push_back(seen_);
        }
        previous_ = std::move(brightness);
    }
}

std::optional<bool> FrameChoice::isWanted(std::int64_t number, bool ended) const
{
    const Duration at = number * kFrame;
    // The frame shown at the pass's first times may have begun before its seek, which the pass
    // does not decode: a look decodes it.
    if (from_ > Duration{} && from_ + at < seek_ + kSureAfterSeek)
        return false;
    const std::int64_t sample = at / kSampleStep;
    if (!ended && sample + kNearChanges + 3 >= seen_)
        return std::nullopt;
    // From the middle of the first sample to that of the last.
    return std::ranges::any_of(wanted_, [&](const auto& samples) {
        return at >= samples.first * kSampleStep + kSampleStep / 2
               && at < samples.second * kSampleStep + kSampleStep / 2;
    });
}

struct FrameFile::State {
    QString folder;
    std::unique_ptr<QTemporaryFile> file;
    qint64 room = 0;  // that the file may take
    bool failed = false;
    std::vector<std::int64_t> unwritten;
    std::atomic<qint64> waiting = 0;       // bytes queued, not yet written
    std::atomic<bool> everFailed = false;  // told to the window's thread
    std::atomic<bool> stopped = false;
};

FrameFile::FrameFile(QString folder)
    : state_(std::make_shared<State>()), worker_(std::make_unique<Worker>())
{
    state_->folder = std::move(folder);
}

FrameFile::~FrameFile()
{
    state_->stopped = true;
    // The last owner of the state, and so of the file, is a job of the worker.
    worker_->run([state = std::move(state_)]() mutable { state.reset(); });
    freeOnWorker(std::move(worker_));
}

std::optional<std::pair<qint64, qsizetype>> FrameFile::write(std::int64_t number, QByteArray frame,
                                                             qint64 most)
{
    const qsizetype size = frame.size();
    if (state_->everFailed || end_ + size > most || state_->waiting + size > kMostWaitingBytes)
        return std::nullopt;
    state_->waiting += size;
    const qint64 at = end_;
    end_ += size;
    worker_->run([state = state_, number, most, frame = std::move(frame)] {
        const auto written = qScopeGuard([&] { state->waiting -= frame.size(); });
        if (state->stopped)
            return;
        if (!state->failed && !state->file) {
            state->file = fileForFrames(state->folder, most, state->room);
            state->failed = !state->file;
        }
        // Reads move the file's place: each frame goes at its end, after those written before.
        state->failed = state->failed || state->file->size() + frame.size() > state->room
                        || !state->file->seek(state->file->size())
                        || state->file->write(frame) != frame.size();
        if (state->failed) {
            state->everFailed = true;
            state->unwritten.push_back(number);
        }
    });
    return std::pair(at, size);
}

Future<std::vector<std::int64_t>> FrameFile::unwritten()
{
    return worker_->run([state = state_] { return state->unwritten; });
}

Future<std::optional<std::vector<QByteArray>>>
FrameFile::read(std::vector<std::pair<qint64, qsizetype>> places)
{
    return worker_->run(
        [state = state_, places = std::move(places)]() -> std::optional<std::vector<QByteArray>> {
            std::vector<QByteArray> read;
            for (const auto& [offset, size] : places) {
                if (!state->file || !state->file->seek(offset))
                    return std::nullopt;
                read.push_back(state->file->read(size));
                if (read.back().size() != size)
                    return std::nullopt;
            }
            return read;
        });
}

KeptFrames::KeptFrames() = default;
KeptFrames::~KeptFrames() = default;

bool KeptFrames::holds(const FrameSpan& span) const
{
    if (!ended.isDone() || span.from < Duration{} || span.from % kFrame != Duration{})
        return false;
    const std::int64_t first = span.from / kFrame;
    const std::int64_t count = framesIn(span);
    for (std::int64_t at = first; at < first + count; ++at) {
        if (!kept.contains(at) && !spilled.contains(at))
            return false;
    }
    return true;
}

Task<std::optional<std::vector<BandSample>>> KeptFrames::framesOf(FrameSpan span) const
{
    if (!holds(span))
        co_return std::nullopt;
    const std::int64_t first = span.from / kFrame;
    const std::int64_t count = framesIn(span);
    std::vector<BandSample> frames;
    std::vector<std::size_t> inFileAt;
    std::vector<std::pair<qint64, qsizetype>> places;
    for (std::int64_t at = first; at < first + count; ++at) {
        frames.push_back({span.from + (at - first) * kFrame, {}});
        if (const auto frame = kept.find(at); frame != kept.end()) {
            frames.back().image = frame->second;
        } else {
            inFileAt.push_back(frames.size() - 1);
            places.push_back(spilled.at(at));
        }
    }
    if (places.empty())
        co_return frames;
    const std::optional<std::vector<QByteArray>> read = co_await file->read(std::move(places));
    if (!read)
        co_return std::nullopt;
    for (std::size_t next = 0; next < inFileAt.size(); ++next)
        frames[inFileAt[next]].image = (*read)[next];
    co_return frames;
}

bool KeptFrames::keep(std::int64_t number, const QByteArray& frame)
{
    // Passes beside one that was stopped keep nothing more.
    if (ended.isDone() || kept.contains(number) || spilled.contains(number))
        return false;
    if (bytes + frame.size() <= mostInMemory) {
        kept.emplace(number, frame);
        bytes += frame.size();
        return true;
    }
    if (!file)
        file = std::make_unique<FrameFile>(folder);
    const auto place = file->write(number, frame, mostInFile);
    if (place)
        spilled.emplace(number, *place);
    return bool(place);
}

void KeptFrames::drop(std::int64_t first, std::int64_t end)
{
    for (auto frame = kept.lower_bound(first); frame != kept.end() && frame->first < end;) {
        bytes -= frame->second.size();
        frame = kept.erase(frame);
    }
    spilled.erase(spilled.lower_bound(first), spilled.lower_bound(end));
}

void KeptFrames::dropAll()
{
    kept.clear();
    bytes = 0;
    spilled.clear();
    file.reset();
}

Task<> KeptFrames::forgetUnwritten()
{
    if (!file)
        co_return;
    for (const std::int64_t number : co_await file->unwritten())
        spilled.erase(number);
}

}  // namespace vl
