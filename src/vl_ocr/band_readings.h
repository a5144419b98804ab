#pragma once

#include "vl_ocr/ocr_bridge_client.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

namespace vl {

// What the engines read in bands of one film, by the band's bytes and the language: the language
// question reads a dozen of the samples that the reading then takes again, the same bytes from the
// same batches, and over a busy picture each took a third of a second or more. Only the question
// keeps its readings here, and it has ended before the reading begins, so that a sample the
// reading recalls reads as it did there whichever lane asks first. That is not always what the
// lane would have read itself: an engine gives a page nearly alike one of the last it read that
// one's reading, and the recalled band was read by the question's engine after other pages, while
// the lane's own engine never sees it and so gives its next page no reading of it. Either way a
// band reads as a page that its engine holds for the same. Shared among threads.
class BandReadings {
public:
    // What `language` read in the band of `image` from `bandTop` down, if it was kept.
    std::optional<OcrLines> recall(const QByteArray& image, double bandTop,
                                   const QString& language) const;

    void keep(const QByteArray& image, double bandTop, const QString& language,
              const OcrLines& lines);

private:
    // Two hashes of the bytes with seeds of their own, and their count: no two bands of a film
    // share all three.
    using Key = std::tuple<std::size_t, std::size_t, qsizetype, double, QString>;
    static Key keyOf(const QByteArray& image, double bandTop, const QString& language);

    mutable std::mutex mutex_;
    std::map<Key, OcrLines> read_;
};

}  // namespace vl
