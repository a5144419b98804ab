/*
 * Writes the board's settings as JSON text and reads them back. decode() checks the rectangle
 * first, since without a usable one the whole record gives way to the defaults, and then swaps a
 * legacy rectangle or fill for today's. encode() adds the version that exempts a fill from that
 * swap.
 */
#include "vantrel_player/session/mask/mask_board_settings.h"

#include "vl_core/json.h"

namespace vl {
namespace {

constexpr int kVersion = 2;

// A side dragged to the minimum is a sum of fractions, which may fall just short of it.
constexpr double kRounding = 1e-9;

std::optional<MaskRect> rectOf(const Json& record)
{
    // A missing side becomes NaN. Comparisons with NaN are false, so the bounds below refuse the
    // rectangle.
    const auto side = [&](const char* key) { return jsonNumber(record, key).value_or(qQNaN()); };
    const MaskRect rect{side("l"), side("t"), side("r"), side("b")};
    // Sides at 0.10 and 0.12 leave a width of 0.02, under the least 0.03, and sides in the wrong
    // order give a negative one. Both are refused.
    const bool valid = rect.left >= 0 && rect.top >= 0 && rect.right <= 1 && rect.bottom <= 1
                       && std::min(rect.width(), rect.height()) >= MaskRect::kLeastSide - kRounding;
    return valid ? std::optional(rect) : std::nullopt;
}

bool isLegacyDefault(const MaskRect& rect)
{
    const auto near = [](double a, double b) { return std::abs(a - b) <= 0.002 + kRounding; };
    return near(rect.left, 0.06) && near(rect.top, 0.74) && near(rect.right, 0.94)
           && near(rect.bottom, 0.94);
}

}  // namespace

MaskBoardSettings MaskBoardSettings::decode(const std::optional<QString>& text)
{
    const Json record = parseJson(text.value_or(QString()).toUtf8());
    const std::optional<MaskRect> rect = rectOf(record);
    if (!rect)
        return {};

    const QColor black = Qt::black;
    // Absent fields do not take the struct's defaults here: opacity falls back to 1, not 0.2, and
    // frosted to false, not true.
    const MaskBoardSettings read{
        .enabled = jsonFlag(record, "on") == true,
        .rect = isLegacyDefault(*rect) ? MaskRect() : *rect,
        .color = QColor::fromRgba(QRgb(jsonInteger(record, "c").value_or(black.rgba()))),
        .opacity = std::clamp(jsonNumber(record, "o").value_or(1), 0.0, 1.0),
        .frosted = jsonFlag(record, "f") == true,
    };
    // With version 2 an opaque black fill is kept as stored.
    const bool hasLegacyFill = jsonInteger(record, "v") != kVersion && !read.frosted
                               && read.opacity >= 0.999 && read.color == black;
    return hasLegacyFill ? MaskBoardSettings{.enabled = read.enabled, .rect = read.rect} : read;
}

QString MaskBoardSettings::encode() const
{
    return toJsonText({{"on", enabled},
                       {"l", rect.left},
                       {"t", rect.top},
                       {"r", rect.right},
                       {"b", rect.bottom},
                       {"c", color.rgba()},
                       {"o", opacity},
                       {"f", frosted},
                       {"v", kVersion}});
}

}  // namespace vl
