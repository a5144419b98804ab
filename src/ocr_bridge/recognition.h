#pragma once

#include "ocr_bridge/ocr_engine.h"

// From a bitmap to the text that the bridge answers.
namespace vl {

// The subtitles in a band of a picture. Small text is read again at twice the size.
QString recognizeBandWithRetry(const QImage& band, OcrEngine& engine);

QString recognizePlainBitmap(const QImage& bitmap, OcrEngine& engine);

}  // namespace vl
