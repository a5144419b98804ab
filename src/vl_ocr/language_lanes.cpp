#include "vl_ocr/language_lanes.h"

#include "vl_ocr/band_sampler.h"
#include "vl_ocr/square_pixels.h"

#include <cmath>

namespace vl {

LanguageLanes::LanguageLanes(const OcrWorker& first, QStringList languages, StoredPixels pixels)
    : languages_(std::move(languages)), pixels_(pixels)
{
    for (qsizetype index = 1; index < languages_.size(); ++index)
        others_.push_back(first.sibling());
}

Result<BandText> LanguageLanes::read(const OcrBridgeClient& bridge, const QByteArray& image,
                                     double bandTop) const
{
    Result<BandText> read = readAsGiven(bridge, image, bandTop);
    if (!read || !isOutOfSquare(pixels_.aspect))
        return read;
    const QSize band(widthOf(image), int(std::lround(heightOf(image) * (1 - bandTop))));
    if (!isReadInSquarePixels(read->lines, band, pixels_))
        return read;
    return readAsGiven(bridge, inSquarePixels(image, pixels_.aspect), bandTop);
}

Result<BandText> LanguageLanes::readAsGiven(const OcrBridgeClient& bridge, const QByteArray& image,
                                            double bandTop) const
{
    std::vector<std::future<Result<OcrLines>>> others;
    for (std::size_t index = 0; index < others_.size(); ++index) {
        others.push_back(others_[index]->runForWaiter(
            [image, bandTop,
             language = languages_[qsizetype(index) + 1]](const OcrBridgeClient& own) {
                return own.recognizeBand(image, bandTop, language);
            }));
    }
    std::vector<Result<OcrLines>> read;
    if (!languages_.isEmpty())
        read.push_back(bridge.recognizeBand(image, bandTop, languages_.front()));
    for (std::future<Result<OcrLines>>& other : others)
        read.push_back(other.get());
    return bandTextOf(languages_, read);
}

}  // namespace vl
