/*
 * Paints icons as filled outlines of font glyphs. The outline is read from the font the first time
 * an icon is painted and then reused at any size, as paintIcon only moves and scales the painter.
 */
#include "vl_design/icon.h"

#include "vl_platform/folders.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <cmath>
#include <unordered_map>

namespace vl {
namespace {

constexpr double kEm = 512;

// The glyph in a square of kEm whose bottom left corner is the origin.
const QPainterPath& outlineOf(Icon icon)
{
    // Shared by all calls without a lock, so painting has to stay on one thread. References into
    // an unordered_map survive later inserts.
    static std::unordered_map<Icon, QPainterPath> outlines;
    const auto [entry, isNew] = outlines.try_emplace(icon);
    if (isNew) {
        const QRawFont font(assetPath("fonts/icons.ttf"), kEm, QFont::PreferNoHinting);
        // A character that yields no glyph index falls back to glyph 0.
        entry->second =
            font.pathForGlyph(font.glyphIndexesForString(QChar(char16_t(icon))).value(0));
        entry->second.setFillRule(Qt::WindingFill);
    }
    return entry->second;
}

}  // namespace

void paintIcon(QPainter& painter, Icon icon, const QRectF& area, double size, const QColor& color)
{
    if (icon == Icon::None)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin is the glyph's bottom left corner, hence the added size: 18 in a 24 by 24 area at
    // 0, 0 puts it at 3, 21. Rounding keeps it on whole coordinates.
    painter.translate(std::round(area.center().x() - size / 2),
                      std::round(area.center().y() - size / 2) + size);
    painter.scale(size / kEm, size / kEm);
    painter.fillPath(outlineOf(icon), color);
    painter.restore();
}

}  // namespace vl
