/*
 * Merges what separately read parts of a film found, so that samples on both sides of an edge are
 * judged together. Moving print is found from the placed samples of the passes alone. Joining the
 * readings yields one row and the index where each part begins; faint lines are then corrected in
 * such a row by start time, and closer looks are picked by those indices.
 */
#include "vl_ocr/part_edges.h"

#include "vl_ocr/faint_lines.h"

#include <algorithm>

namespace vl {

std::vector<MovingLine> movingLinesOfParts(const std::vector<PartPass*>& passes)
{
    std::vector<PlacedSample> placed;
    for (const PartPass* pass : passes) {
        const std::vector<PlacedSample> own = pass->placed();
        placed.insert(placed.end(), own.begin(), own.end());
    }
    // Parts may come in any order, so the samples are put in order of time before they are judged.
    std::ranges::sort(placed, {}, &PlacedSample::start);
    return movingLinesOf(placed);
}

std::vector<OcrReading> joinedReadings(const std::vector<std::vector<OcrReading>>& parts,
                                       std::vector<std::size_t>& edges)
{
    std::vector<OcrReading> readings;
    for (const std::vector<OcrReading>& part : parts) {
        if (!readings.empty() && !part.empty() && readings.back().start == part.front().start)
            readings.pop_back();
        // Taken after the pop: parts of 4 and 3 readings sharing a sample give edges 0 and 3 in a
        // row of 6. An empty part still adds its edge.
        edges.push_back(readings.size());
        readings.insert(readings.end(), part.begin(), part.end());
    }
    return readings;
}

void withFaintLinesAcrossEdge(std::vector<OcrReading>& readings, const PartPass& before,
                              const PartPass& after)
{
    std::vector<TakenSample> row(before.last.begin(), before.last.end());
    if (!row.empty() && !after.first.empty()
        && row.back().first.start == after.first.front().first.start)
        row.pop_back();
    row.insert(row.end(), after.first.begin(), after.first.end());
    FaintLines faintLines;
    for (std::size_t at = 0; at < row.size(); ++at) {
        const std::optional<QString> faint = faintLines.next(row[at].first, row[at].second);
        // Only a sample with all its neighbours on either side in the row is told anew.
        if (!faint || at < 2 * FaintLines::kReach)
            continue;
        // The answer concerns the sample `kReach` back, the middle of the window that ends at
        // `at`.
        const Duration start = row[at - FaintLines::kReach].first.start;
        // The binary search needs `readings` sorted by start; a sample without a reading there is
        // passed over.
        const auto reading = std::ranges::lower_bound(readings, start, {}, &OcrReading::start);
        if (reading != readings.end() && reading->start == start)
            reading->faint = *faint;
    }
}

std::vector<CloserLook> looksAcrossEdges(const std::vector<OcrReading>& readings,
                                         const std::vector<std::size_t>& edges)
{
    std::vector<CloserLook> across;
    for (const CloserLook& look : closerLooksOf(readings)) {
        if (std::ranges::any_of(
                edges, [&](std::size_t edge) { return look.before < edge && edge < look.after; }))
            across.push_back(look);
    }
    return across;
}

}  // namespace vl
