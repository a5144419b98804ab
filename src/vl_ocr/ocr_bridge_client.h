#pragma once

#include "vl_core/result.h"

#include <QSize>
#include <QStringList>

#include <vector>

namespace vl {

// Top and height are fractions of the height of what was read, left and width of its width.
struct OcrLine {
    double top = 0;
    double height = 0;
    double left = 0;
    double width = 0;
    QString text;
    // Read without confidence, where the picture showed no line that can be trusted.
    bool isUnsure = false;
};

using OcrLines = std::vector<OcrLine>;

// The OCR bridge's functions. All of them block, loading too: see OcrWorker. Languages are system
// tags, and failures are OcrFailures.
class OcrBridgeClient {
public:
    // The library stays loaded.
    static Result<OcrBridgeClient> load(const QString& libraryPath);

    Result<QStringList> languages() const;

    // `image` is an image file, of which the part from `bandTop` of its height down counts.
    Result<OcrLines> recognizeBand(const QByteArray& image, double bandTop,
                                   const QString& language) const;
    Result<std::uint64_t> hashBand(const QByteArray& image, double bandTop) const;

    Result<OcrLines> recognizeRgba(const QByteArray& rgba, QSize size,
                                   const QString& language) const;

private:
    struct Functions;

    Result<QString> take(char* text) const;
    Failure lastFailure() const;

    std::shared_ptr<const Functions> functions_;
};

}  // namespace vl
