/*
 * Keeps recognised lines in one mutex-guarded map, where `keep` and `recall` meet through the same
 * `keyOf`.
 */
#include "vl_ocr/band_readings.h"

#include <QHashFunctions>

namespace vl {

BandReadings::Key BandReadings::keyOf(const QByteArray& image, double bandTop,
                                      const QString& language)
{
    constexpr std::size_t kFirstSeed = 0x9e3779b97f4a7c15;
    constexpr std::size_t kSecondSeed = 0xc2b2ae3d27d4eb4f;
    // `bandTop` is compared exactly, so both callers must pass the identical double.
    return {qHash(image, kFirstSeed), qHash(image, kSecondSeed), image.size(), bandTop, language};
}

std::optional<OcrLines> BandReadings::recall(const QByteArray& image, double bandTop,
                                             const QString& language) const
{
    // Hashing walks the whole image, so it comes before the lock.
    const Key key = keyOf(image, bandTop, language);
    const std::scoped_lock lock(mutex_);
    const auto found = read_.find(key);
    // Copied while the lock is held, since a `keep` may overwrite the entry.
    return found == read_.end() ? std::nullopt : std::optional(found->second);
}

void BandReadings::keep(const QByteArray& image, double bandTop, const QString& language,
                        const OcrLines& lines)
{
    Key key = keyOf(image, bandTop, language);
    const std::scoped_lock lock(mutex_);
    // A repeated key takes the newer lines.
    read_.insert_or_assign(std::move(key), lines);
}

}  // namespace vl
