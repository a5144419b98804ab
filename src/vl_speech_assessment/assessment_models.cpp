/*
 * Combines the dimension scores into one, and finds the likeliest class of a frame.
 */
#include "vl_speech_assessment/assessment_models.h"

namespace vl {

double DimensionScores::overall() const
{
    const std::pair<std::optional<double>, double> weighted[] = {
        {accuracy, 0.45}, {completeness, 0.25}, {fluency, 0.18}, {prosody, 0.12}};
    double sum = 0;
    double weights = 0;
    for (const auto& [score, weight] : weighted) {
        if (score) {
            sum += weight * *score;
            weights += weight;
        }
    }
    // Absent scores give up their weight: fluency 80 and prosody 60 alone make (14.4 + 7.2) / 0.30
    // = 72. Fluency is always there, so the divisor is never 0.
    return sum / weights;
}

int PhonemeLogits::bestClass(int frame, int favoured, int firstId) const
{
    int best = favoured;
    for (int id = firstId; id < kClasses; ++id) {
        if (logProb(frame, id) > logProb(frame, best))
            best = id;
    }
    return best;
}

}  // namespace vl
