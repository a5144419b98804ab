#include "vl_ocr/hard_subtitle_probe.h"

#include "vl_ocr/cue_builder.h"
#include "vl_ocr/subtitle_reading.h"

namespace vl {

std::optional<HardSubtitleProbeResult> judgeHardSubtitleTexts(const QStringList& texts)
{
    constexpr int kLeastTexts = 3;
    constexpr int kLeastPercentWithText = 40;
    constexpr int kLeastPercentDistinct = 30;
    if (texts.size() < kLeastTexts)
        return std::nullopt;

    qsizetype withText = 0;
    QStringList distinct;
    for (const QString& text : texts) {
        if (text.isEmpty())
            continue;
        ++withText;
        if (std::ranges::none_of(distinct, std::bind_front(isSameSubtitle, text)))
            distinct.append(text);
    }
    return HardSubtitleProbeResult{100 * withText >= kLeastPercentWithText * texts.size()
                                   && 100 * distinct.size() >= kLeastPercentDistinct * withText};
}

std::vector<Duration> hardSubtitleProbeTimestamps(Duration duration)
{
    constexpr int kCount = 12;
    constexpr double kMargin = 0.04;
    std::vector<Duration> times;
    for (int i = 0; duration > 0s && i < kCount; ++i) {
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
    for (std::size_t step = 1; step <= middle; ++step) {
        if (middle + step < times.size())
            ordered.push_back(times[middle + step]);
        ordered.push_back(times[middle - step]);
    }
    return ordered;
}

Future<Result<QString>> HardSubtitleFrameReader::read(QByteArray png)
{
    return worker_->run([png = std::move(png), languages = languages_](const auto& bridge) {
        return readBand(bridge, png, kSubtitleBandTop, languages);
    });
}

}  // namespace vl
