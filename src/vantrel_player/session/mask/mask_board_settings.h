#pragma once

#include <QColor>
#include <QRectF>

#include <optional>

namespace vl {

// Fractions of the video box. The sides are kept as they are stored, which a QRectF does not do.
struct MaskRect {
    static constexpr double kLeastSide = 0.03;

    double left = 0.0891;
    double top = 0.8124;
    double right = 0.9109;
    double bottom = 0.9504;

    double width() const { return right - left; }
    double height() const { return bottom - top; }

    bool operator==(const MaskRect&) const = default;
};

// The board that the learner lays over burnt-in subtitles.
struct MaskBoardSettings {
    static constexpr double kFrostedOpacity = 0.2;

    bool enabled = false;
    MaskRect rect;
    QColor color = Qt::black;  // its own alpha is not drawn
    double opacity = kFrostedOpacity;
    bool frosted = true;

    // The stored form. What cannot be used is repaired or gives the default.
    static MaskBoardSettings decode(const std::optional<QString>& text);
    QString encode() const;

    bool operator==(const MaskBoardSettings&) const = default;
};

}  // namespace vl
