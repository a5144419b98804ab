#pragma once

#include "vl_ocr/band_readings.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/ocr_worker.h"
#include "vl_ocr/subtitle_reading.h"

#include <memory>
#include <vector>

namespace vl {

// Reads a band in each of several languages side by side: the first on the worker that asks, each
// other one on a worker of its own. An engine knows one language and lives on one thread, and
// each sees the bands in the order they are given, as it would if one thread read them all: the
// readings are the same, only sooner. Asked from the jobs of one worker at a time.
class LanguageLanes {
public:
    // `languages` are system tags; the workers of the second and later are siblings of `first`.
    // The bands are of a film stored in `pixels`.
    LanguageLanes(const OcrWorker& first, QStringList languages, StoredPixels pixels = {});

    // What the band of `image` from `bandTop` down shows, read on the asking worker's `bridge` and
    // on the lanes' own. Of a film whose pixels are not square, where the ideographs read stand in
    // cells squeezed as the film's pixels squeeze the shown picture, the text was drawn on that
    // picture, and the band is read again in square pixels, where the engines take no squeezed
    // character for a narrower one ("这" for "六").
    Result<BandText> read(const OcrBridgeClient& bridge, const QByteArray& image,
                          double bandTop) const;

    const QStringList& languages() const { return languages_; }

    // Keeps what each language reads in `readings`.
    void keepReadingsIn(std::shared_ptr<BandReadings> readings) { kept_ = std::move(readings); }

    // Takes what a language read of a band that `readings` kept rather than reading it again.
    void recallReadingsFrom(std::shared_ptr<const BandReadings> readings)
    {
        recalled_ = std::move(readings);
    }

private:
    Result<BandText> readAsGiven(const OcrBridgeClient& bridge, const QByteArray& image,
                                 double bandTop) const;

    QStringList languages_;
    StoredPixels pixels_;
    std::vector<std::unique_ptr<OcrWorker>> others_;  // of the languages after the first
    std::shared_ptr<BandReadings> kept_;
    std::shared_ptr<const BandReadings> recalled_;
};

}  // namespace vl
