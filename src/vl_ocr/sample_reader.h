#pragma once

#include "vl_core/failure.h"
#include "vl_core/result.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/closer_looks.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/faint_lines.h"
#include "vl_ocr/frame_medians.h"
#include "vl_ocr/language_lanes.h"
#include "vl_ocr/moving_print.h"
#include "vl_ocr/sample_memory.h"

#include <QString>

#include <deque>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vl {

// Reads one sample after another, and spares the engine those that look like one read lately.
class SampleReader {
public:
    // What `recalled` kept is taken from there rather than read again.
    SampleReader(const OcrWorker& worker, QStringList languages, StoredPixels pixels = {},
                 std::shared_ptr<const BandReadings> recalled = nullptr)
        : lanes_(worker, std::move(languages), pixels)
    {
        lanes_.recallReadingsFrom(std::move(recalled));
    }

    // The sample at `index` of steps in a row.
    Result<QString> read(const OcrBridgeClient& bridge, std::span<const BandSample> steps,
                         std::size_t index);

    // The samples whose lines the engine read, and where, in the order of time.
    std::vector<PlacedSample> placedSamples() const;

    // What the sample at `start` showed without confidence where it showed nothing surely. A
    // sample that was not read has the text of the one read before it, and so what that one
    // showed. Asked in the order of time.
    QString unsureAt(Duration start);

    // Takes the samples of an interval that have been read and their texts, the first left out
    // where it ends the interval before, and looks again at those that read nothing at all between
    // two that read different lines, with the band's contrast stretched: a brief line between two
    // others that rises and fades at once shows only faintly in them, and over a plain picture
    // perhaps in one of them alone.
    template <typename Cancelled>
    Result<void> lookAgain(const OcrBridgeClient& bridge, const std::vector<BandSample>& interval,
                           const QStringList& texts, bool isFirstTaken, const Cancelled& cancelled)
    {
        for (std::size_t index = isFirstTaken ? 1 : 0; index < interval.size(); ++index) {
            const QString& text = texts[qsizetype(index)];
            std::size_t run = 0;
            while (run < recent_.size() && recent_[recent_.size() - 1 - run].text.isEmpty())
                ++run;
            const QString before =
                run < recent_.size() ? recent_[recent_.size() - 1 - run].text : QString();
            if (!text.isEmpty() && run > 0 && run < recent_.size()
                && !isSameSubtitle(before, text)) {
                for (std::size_t at = recent_.size() - run; at < recent_.size(); ++at) {
                    if (!recent_[at].isBlank)
                        continue;
                    if (cancelled())
                        return Err(CancelledFailure("字幕识别已取消"));
                    const BandSample& sample = recent_[at].sample;
                    const Result<BandText> read =
                        lanes_.read(bridge, withContrastStretched(sample.image), 0);
                    if (!read)
                        return Err(read.error());
                    // The lines on either side rise and fade too, and are read in part so; a
                    // brief line between them is a line of its own. Only a line read surely
                    // counts: the stretched contrast makes unsure letters of scenery too.
                    lookedAgain_[sample.start] = read->text.isEmpty()
                                                         || isShownBeside(read->text, before)
                                                         || isShownBeside(read->text, text)
                                                     ? BandText{}
                                                     : *read;
                }
            }
            const auto unsure = unsure_.find(interval[index].start);
            recent_.push_back(
                {interval[index], text,
                 text.isEmpty() && (unsure == unsure_.end() || unsure->second.isEmpty())});
            if (recent_.size() > kLongestFaintRun + 1)
                recent_.pop_front();
        }
        return {};
    }

    // What the frames between two samples that read different lines show where a line shows at
    // its strongest, read surely, if it is neither of those lines: a brief line that rises and
    // fades at once is held whole for an instant or not at all, and the median of a sample's
    // frames shows it no more strongly than most of them. The lines on either side rise and fade
    // too, and are read in part so, unless the peak stands apart from them: then what it reads is
    // a line of its own, whatever words of theirs it repeats. Where no frame shows a line's
    // letters as brightly as a line shown whole, the peak is sought in dimmer ones, and a peak
    // that reads nothing new is read again with its contrast stretched: a brief line may never
    // show at its full strength. Where the look is to confirm the line `confirmed` that a single
    // sample read, a frame that reads it too, if only unsurely, confirms it: a lone frame of a
    // busy picture is read less surely than the median of a sample's frames, whose moving ground
    // the median smooths, while what a busy picture's median was read as seldom reads alike in a
    // frame of it; where no frame reads it, the median of the few frames about a peak or the
    // sample's middle (`medianOfFramesAbout`) may. A frame and its time, or none.
    template <typename Cancelled>
    Result<std::optional<std::pair<Duration, BandText>>>
    lookCloser(const OcrBridgeClient& bridge, const std::vector<BandSample>& frames,
               const QString& before, const QString& after, std::optional<Duration> lone,
               const Cancelled& cancelled, const QString& confirmed = {})
    {
        const std::vector<std::size_t> peaks = framesToReadOf(frames, lone);
        for (const std::size_t peak : peaks) {
            if (cancelled())
                return Err(CancelledFailure("字幕识别已取消"));
            const bool isApart = standsApart(frames, peak);
            for (const QByteArray& image :
                 {frames[peak].image, withContrastStretched(frames[peak].image, kPeakStretch)}) {
                Result<BandText> read = lanes_.read(bridge, image, 0);
                if (!read)
                    return Err(read.error());
                if (read->text.isEmpty() && !confirmed.isEmpty()
                    && isSameSubtitle(read->unsure.trimmed(), confirmed)) {
                    read->text = read->unsure.trimmed();
                    read->unsure.clear();
                }
                if (!read->text.isEmpty()
                    && (isApart
                        || (!isShownBeside(read->text, before)
                            && !isShownBeside(read->text, after))))
                    return std::optional(std::pair(frames[peak].start, std::move(*read)));
            }
        }
        // Over a grain that changes from frame to frame, no frame alone may read a line of thin
        // strokes that the median of the sample's frames read: the median of a few frames about
        // the line's peak, or about the sample's middle, through which a reply is held still,
        // confirms it where it reads it alike, if only unsurely. A peak found nowhere but at the
        // frame nearest the sample's middle is that middle: its median is read once.
        if (confirmed.isEmpty() || !lone)
            return std::nullopt;
        std::vector<Duration> middles;
        for (const std::size_t peak : peaks)
            middles.push_back(frames[peak].start);
        middles.push_back(*lone);
        std::vector<Duration> readAbout;
        for (const Duration middle : middles) {
            const std::optional<std::pair<Duration, QByteArray>> median =
                medianOfFramesAbout(frames, middle);
            if (!median || std::ranges::find(readAbout, median->first) != readAbout.end())
                continue;
            readAbout.push_back(median->first);
            if (cancelled())
                return Err(CancelledFailure("字幕识别已取消"));
            Result<BandText> read = lanes_.read(bridge, median->second, 0);
            if (!read)
                return Err(read.error());
            const QString text = read->text.isEmpty() ? read->unsure.trimmed() : read->text;
            if (isSameSubtitle(text, confirmed)) {
                read->text = text;
                read->unsure.clear();
                return std::optional(std::pair(median->first, std::move(*read)));
            }
        }
        return std::nullopt;
    }

    // What the sample at `start` showed when it was looked at again, if it was.
    std::optional<BandText> lookedAgainAt(Duration start) const;

private:
    // A brief line of 0.5 s that rises and fades in 300 ms each way peaks at two thirds of its
    // strength, which its peak's frame, where it reads nothing new as it is, is stretched back to.
    static constexpr int kPeakStretch = 3;

    struct Taken {
        BandSample sample;
        QString text;
        bool isBlank;  // read as nothing, not even unsurely
    };

    LanguageLanes lanes_;
    SampleMemory memory_;
    std::map<Duration, QString> unsure_;
    std::deque<Taken> recent_;
    std::map<Duration, BandText> lookedAgain_;
    std::map<Duration, PlacedSample> placed_;
};

}  // namespace vl
