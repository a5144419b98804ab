/*
 * Decides from the texts of a few frames whether a video has subtitles burnt in, and supplies the
 * times of those frames and an order to read them in. A verdict weighs two shares: frames with
 * text among all frames, and distinct texts among those with text. The early verdict uses the same
 * limits with the unread frames counted at their worst, so both must change together.
 */
#include "vl_ocr/hard_subtitle_probe.h"

#include "vl_ocr/cue_builder.h"
#include "vl_ocr/subtitle_reading.h"

namespace vl {

namespace {

constexpr int kLeastTexts = 3;
constexpr int kLeastPercentWithText = 40;
constexpr int kLeastPercentDistinct = 30;

struct TextCount {
    qsizetype frames = 0;
    qsizetype withText = 0;
    qsizetype distinct = 0;
};

// The first of several like texts stands for them; later ones are compared with it.
TextCount countOf(const QStringList& texts)
{
    QStringList distinct;
    qsizetype withText = 0;
    for (const QString& text : texts) {
        if (text.isEmpty())
            continue;
        ++withText;
        if (std::ranges::none_of(distinct, std::bind_front(isSameSubtitle, text)))
            distinct.append(text);
    }
    return {.frames = texts.size(), .withText = withText, .distinct = distinct.size()};
}

}  // namespace

std::optional<HardSubtitleProbeResult> judgeHardSubtitleTexts(const QStringList& texts)
{
    if (texts.size() < kLeastTexts)
        return std::nullopt;
    const TextCount count = countOf(texts);
    // Multiplied out, so that nothing is rounded or divided by zero: of 12 frames, 5 with text are
    // enough (500 >= 480) and 4 are not.
    return HardSubtitleProbeResult{100 * count.withText >= kLeastPercentWithText * count.frames
                                   && 100 * count.distinct
                                          >= kLeastPercentDistinct * count.withText};
}

std::optional<HardSubtitleProbeResult> settledHardSubtitleVerdict(const QStringList& texts,
                                                                  int unread)
{
    if (texts.size() < kLeastTexts)
        return std::nullopt;
    // With 8 texts and 4 unread, no text so far settles on false (400 < 480); 5 with text, 3 of
    // them distinct, settle on true (500 >= 480, 300 >= 270), while 2 distinct leave it open.
    const TextCount count = countOf(texts);
    // Even if every unread frame had text, too few would.
    if (100 * (count.withText + unread) < kLeastPercentWithText * (count.frames + unread))
        return HardSubtitleProbeResult{false};
    // Even if every unread frame were empty, or repeated a text already read, enough would differ.
    if (100 * count.withText >= kLeastPercentWithText * (count.frames + unread)
        && 100 * count.distinct >= kLeastPercentDistinct * (count.withText + unread))
        return HardSubtitleProbeResult{true};
    return std::nullopt;
}

std::vector<Duration> hardSubtitleProbeTimestamps(Duration duration)
{
    constexpr int kCount = 12;
    constexpr double kMargin = 0.04;
    std::vector<Duration> times;
    for (int i = 0; duration > 0s && i < kCount; ++i) {
        // The middle of each of 12 equal parts of what the margins leave: for 100 s, from about
        // 7.8 s to 92.2 s.
        const double share = kMargin + (1 - 2 * kMargin) * (i + 0.5) / kCount;
        times.push_back(fromSeconds(toSeconds(duration) * share));
    }
    return times;
}

std::vector<Duration> middleOutOrder(const std::vector<Duration>& times)
{
    constexpr std::size_t kShort = 6;
    if (times.size() < kShort)
        return times;
    const std::size_t middle = times.size() / 2;
    std::vector ordered{times[middle]};
    // An even count has one time fewer after the middle than before it: 12 times go 6, 7, 5 and so
    // on to 11, 1, 0.
    for (std::size_t step = 1; step <= middle; ++step) {
        if (middle + step < times.size())
            ordered.push_back(times[middle + step]);
        ordered.push_back(times[middle - step]);
    }
    return ordered;
}

Future<Result<QString>> HardSubtitleFrameReader::read(QByteArray png)
{
    return worker_->run([png = std::move(png), lanes = lanes_](const auto& bridge) {
        return lanes->read(bridge, png, kSubtitleBandTop).map(&BandText::text);
    });
}

}  // namespace vl
