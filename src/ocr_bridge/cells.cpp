#include "ocr_bridge/cells.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Tesseract's boxes of signs are a pixel or two off the ink, and the narrow signs of some faces
// stand a little off the middle of their cells, as the l whose tail turns to the right.
constexpr double kLeeway = 0.15;  // of the pitch
// A sentence without the narrow signs that tell the faces apart is no proof of the pitch.
constexpr int kLeastNarrowPairs = 3;
constexpr int kLeastPairs = 6;
constexpr double kLeastShareOnPitch = 0.75;
// Beside a space the centres of two signs stand two cells apart.
constexpr double kFarthestInAWord = 1.45;  // pitches
constexpr double kSpaceLeeway = 0.25;      // pitches
// Scenery left out between two words leaves a gap of several cells.
constexpr double kLeastGap = 2.8;  // pitches

bool isNarrow(const QString& text)
{
    return text.size() == 1 && QStringLiteral("iljtfrI1!|'’.,:;").contains(text.front());
}

double centreOf(const Sign& sign)
{
    return (sign.box.left() + sign.box.right()) / 2.0;
}

bool standSideBySide(const Sign& before, const Sign& after, double pitch)
{
    return before.text.size() == 1 && after.text.size() == 1
           && centreOf(after) - centreOf(before) < kFarthestInAWord * pitch
           && after.box.left() > before.box.left();
}

QString joinedText(const std::vector<Sign>& signs)
{
    QString text;
    for (const Sign& sign : signs)
        text += sign.text;
    return text;
}

}  // namespace

std::optional<double> pitchOfCells(const std::vector<Word>& words)
{
    struct Pair {
        double distance;
        bool isNarrow;
    };
    std::vector<Pair> pairs;
    for (const Word& word : words) {
        for (std::size_t at = 1; at < word.signs.size(); ++at) {
            const Sign& before = word.signs[at - 1];
            const Sign& after = word.signs[at];
            if (before.text.size() != 1 || after.text.size() != 1)
                continue;
            pairs.push_back({centreOf(after) - centreOf(before),
                             isNarrow(before.text) || isNarrow(after.text)});
        }
    }
    if (std::ssize(pairs) < kLeastPairs)
        return std::nullopt;
    std::vector<double> distances;
    for (const Pair& pair : pairs)
        distances.push_back(pair.distance);
    std::ranges::nth_element(distances, distances.begin() + std::ptrdiff_t(distances.size() / 2));
    const double pitch = distances[distances.size() / 2];
    if (pitch <= 0)
        return std::nullopt;
    const auto onPitch = [&](const Pair& pair) {
        return std::abs(pair.distance - pitch) <= kLeeway * pitch;
    };
    const auto narrowOnPitch = std::ranges::count_if(
        pairs, [&](const Pair& pair) { return pair.isNarrow && onPitch(pair); });
    const auto narrow = std::ranges::count_if(pairs, &Pair::isNarrow);
    const auto allOnPitch = std::ranges::count_if(pairs, onPitch);
    // The signs on either side of a space stand two cells apart, as no proportional face sets
    // them: its spaces are as wide as its letters or a little wider.
    bool showsASpace = false;
    for (std::size_t at = 1; at < words.size(); ++at) {
        if (words[at - 1].signs.empty() || words[at].signs.empty())
            continue;
        const double cells =
            (centreOf(words[at].signs.front()) - centreOf(words[at - 1].signs.back())) / pitch;
        if (cells < kFarthestInAWord)
            continue;
        if (std::abs(cells - 2) > kSpaceLeeway && cells < kLeastGap)
            return std::nullopt;
        showsASpace = showsASpace || cells < kLeastGap;
    }
    if (!showsASpace)
        return std::nullopt;
    if (narrow < kLeastNarrowPairs || double(narrowOnPitch) < kLeastShareOnPitch * double(narrow)
        || double(allOnPitch) < kLeastShareOnPitch * double(pairs.size()))
        return std::nullopt;
    return pitch;
}

std::vector<Word> joinedInCells(std::vector<Word> words, double pitch)
{
    std::vector<Word> kept;
    for (Word& word : words) {
        // The space that an I is given where Tesseract joined it to the next word.
        if (word.signs.size() >= 2 && word.text == textOf(word.signs)
            && standSideBySide(word.signs[0], word.signs[1], pitch))
            word.text = joinedText(word.signs);
        if (!kept.empty() && !kept.back().signs.empty() && !word.signs.empty()
            && !word.text.isEmpty() && !kept.back().text.isEmpty()
            && standSideBySide(kept.back().signs.back(), word.signs.front(), pitch)) {
            Word& before = kept.back();
            before.text += word.text;
            before.box |= word.box;
            before.confidence = std::min(before.confidence, word.confidence);
            std::ranges::move(word.signs, std::back_inserter(before.signs));
            continue;
        }
        kept.push_back(std::move(word));
    }
    return kept;
}

}  // namespace vl
