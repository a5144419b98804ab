#include "vl_subtitle_ui/word_hover_painter.h"

#include "vl_core/cjk.h"
#include "vl_subtitle_ui/subtitle_paragraph.h"

namespace vl {
namespace {

constexpr QRgb kFill = 0x4D5B8DEF;
constexpr double kLeastPadding = 2;
constexpr double kMostPadding = 5;

// As shares of the font size.
constexpr double kLeastInkHeight = 0.72;
constexpr double kSidePadding = 0.14;
constexpr double kTopPadding = 0.16;
constexpr double kRadius = 0.16;

// How far ink reaches from the baseline, as shares of the font size.
struct Reach {
    double above = 0;
    double below = 0;
};

constexpr Reach kIdeographReach{0.86, 0.12};

Reach reachOf(QChar letter)
{
    const double below = QStringView(u"gjpqy").contains(letter) ? 0.21 : 0;
    if (QStringView(u"bdfhijkl'`’").contains(letter))
        return {0.74, below};
    if (letter >= u'A' && letter <= u'Z')
        return {0.70, below};
    return {letter == u't' ? 0.65 : 0.52, below};
}

Reach reachOf(const QString& word)
{
    if (containsCjk(word))
        return kIdeographReach;
    Reach reach;
    for (const QChar letter : word) {
        const auto [above, below] = reachOf(letter);
        reach = {std::max(reach.above, above), std::max(reach.below, below)};
    }
    const double lacking = std::max(kLeastInkHeight - reach.above - reach.below, 0.0);
    return {reach.above + lacking / 2, reach.below + lacking / 2};
}

}  // namespace

QRectF WordHoverPainter::inkRect(const QString& word, const QRectF& box) const
{
    const double baseline = box.top() + SubtitleParagraph::kBaselineShare * box.height();
    const auto [above, below] = reachOf(word);
    return {box.left(), baseline - above * fontSize_, box.width(), (above + below) * fontSize_};
}

void WordHoverPainter::paint(QPainter& painter, const QString& word,
                             const QList<QRectF>& boxes) const
{
    const double side = std::clamp(kSidePadding * fontSize_, kLeastPadding, kMostPadding);
    const double top = std::clamp(kTopPadding * fontSize_, kLeastPadding, kMostPadding);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kFill));
    for (const QRectF& box : boxes) {
        painter.drawRoundedRect(inkRect(word, box) + QMarginsF(side, top, side, top),
                                kRadius * fontSize_, kRadius * fontSize_);
    }
}

}  // namespace vl
