#pragma once

#include "vl_vocab/print/page_text.h"
#include "vl_vocab/print/print_vocabulary.h"

#include <QRectF>

namespace vl {

// Where everything stands on the printed pages. All lengths are points.

namespace a4 {

constexpr double kMillimetre = 72 / 25.4;
constexpr QSizeF kPage{210 * kMillimetre, 297 * kMillimetre};
constexpr double kLeft = 20 * kMillimetre;
constexpr double kContentWidth = 170 * kMillimetre;
constexpr double kTop = 18 * kMillimetre;
constexpr double kBottom = 279 * kMillimetre;
constexpr double kFooterTop = kPage.height() - 34;
constexpr QSizeF kStill{40 * kMillimetre, 22.5 * kMillimetre};

}  // namespace a4

// A slice across the content that is never split between pages.
struct PageSegment {
    struct Text {
        QPointF offset;
        PageText text;
    };

    double top = 0;  // on its page
    double height = 0;
    std::vector<Text> texts;
    std::optional<QByteArray> still;  // a picture that decodes, for the top left corner
    std::optional<double> ruleOffset;
};

struct LaidOutPage {
    std::vector<PageSegment> body;  // is cut off at a4::kBottom
    PageSegment footer;
};

// At least one page. A word's head stays with its first context, and a page that continues a word
// says so. Blocks; any thread.
std::vector<LaidOutPage> layOutPages(const PrintVocabulary& vocabulary);

}  // namespace vl
