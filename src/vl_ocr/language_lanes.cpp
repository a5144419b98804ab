/*
 * Reads one image in several languages at once and joins the results into one text. The caller's
 * bridge reads the first language while each further one runs on a worker of its own; lines
 * recalled from an earlier reading take the place of a new one. Where the pixels are not square,
 * the lines of a first reading decide whether the image is read again in square pixels.
 */
#include "vl_ocr/language_lanes.h"

#include "vl_ocr/band_sampler.h"
#include "vl_ocr/square_pixels.h"

#include <cmath>
#include <optional>

namespace vl {

LanguageLanes::LanguageLanes(const OcrWorker& first, QStringList languages, StoredPixels pixels)
    : languages_(std::move(languages)), pixels_(pixels)
{
    // The first language needs no worker here, so `others_[i]` serves `languages_[i + 1]`; the
    // offsets below rely on this.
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
    // The second reading replaces the first, failure included, and is recalled and kept under the
    // converted image.
    return readAsGiven(bridge, inSquarePixels(image, pixels_.aspect), bandTop);
}

Result<BandText> LanguageLanes::readAsGiven(const OcrBridgeClient& bridge, const QByteArray& image,
                                            double bandTop) const
{
    std::vector<std::optional<OcrLines>> recalled(std::size_t(languages_.size()));
    if (recalled_) {
        for (qsizetype index = 0; index < languages_.size(); ++index)
            recalled[std::size_t(index)] = recalled_->recall(image, bandTop, languages_[index]);
    }
    // Queued before this thread starts on the first language, so that the readings overlap; an
    // entry stays empty where the lines were recalled.
    std::vector<std::optional<std::future<Result<OcrLines>>>> others(others_.size());
    for (std::size_t index = 0; index < others_.size(); ++index) {
        if (recalled[index + 1])
            continue;
        others[index] = others_[index]->runForWaiter(
            [image, bandTop,
             language = languages_[qsizetype(index) + 1]](const OcrBridgeClient& own) {
                return own.recognizeBand(image, bandTop, language);
            });
    }
    std::vector<Result<OcrLines>> read;
    if (!languages_.isEmpty()) {
        read.push_back(recalled.front() ? Result<OcrLines>(*recalled.front())
                                        : bridge.recognizeBand(image, bandTop, languages_.front()));
    }
    // Waits in the order of the languages, whichever ends first, so that `read[i]` belongs to
    // `languages_[i]`.
    for (std::size_t index = 0; index < others.size(); ++index)
        read.push_back(others[index] ? others[index]->get()
                                     : Result<OcrLines>(*recalled[index + 1]));
    if (kept_) {
        for (std::size_t index = 0; index < read.size(); ++index) {
            // A failed reading is not kept, so it cannot be recalled in place of a new try.
            if (read[index])
                kept_->keep(image, bandTop, languages_[qsizetype(index)], *read[index]);
        }
    }
    return bandTextOf(languages_, read);
}

}  // namespace vl
