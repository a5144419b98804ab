/*
 * A sample's text is recalled from a lookalike or else read by the engine and remembered, and
 * either way its unsure text is filed by start time for unsureAt to use up.
 */
#include "vl_ocr/sample_reader.h"

namespace vl {

Result<QString> SampleReader::read(const OcrBridgeClient& bridge, std::span<const BandSample> steps,
                                   std::size_t index)
{
    const BandSample& sample = steps[index];
    const auto hash = bridge.hashBand(sample.image, 0);
    if (!hash)
        return Err(hash.error());
    if (const std::optional<QString> recalled = memory_.recall(*hash, sample)) {
        // An empty entry, so that unsureAt does not fall back to an earlier sample's unsure text.
        unsure_[sample.start].clear();
        return *recalled;
    }
    Result<BandText> read = lanes_.read(bridge, sample.image, 0);
    if (!read)
        return Err(read.error());
    // Copied before the reading is moved into remember, to tell below whether its answer differs.
    const BandText was{read->text, read->unsure};
    PlacedSample placed = placedOf(sample, read->lines);
    const BandText taken =
        memory_.remember(*hash, sample, std::move(*read), isHeldStill(steps, index));
    unsure_[sample.start] = taken.unsure;
    if (!placed.lines.empty() && taken.text == was.text && taken.unsure == was.unsure)
        placed_[sample.start] = std::move(placed);
    return taken.text;
}

std::vector<PlacedSample> SampleReader::placedSamples() const
{
    std::vector<PlacedSample> samples;
    for (const auto& [start, sample] : placed_)
        samples.push_back(sample);
    return samples;
}

QString SampleReader::unsureAt(Duration start)
{
    auto read = unsure_.upper_bound(start);
    if (read == unsure_.begin())
        return {};
    // The entry found stays, since later samples that were not read fall back to it too; those
    // before it go.
    unsure_.erase(unsure_.begin(), --read);
    return read->second;
}

std::optional<BandText> SampleReader::lookedAgainAt(Duration start) const
{
    const auto again = lookedAgain_.find(start);
    return again == lookedAgain_.end() ? std::nullopt : std::optional(again->second);
}

}  // namespace vl
