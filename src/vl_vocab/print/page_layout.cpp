/*
 * Lays a vocabulary out on A4 pages as segments that hold texts, stills and rules at fixed
 * offsets. Functions first build each segment and measure its height; Paginator then places the
 * segments from top to bottom and starts a new page where the next one does not fit. The footers
 * come last, since they state the number of pages.
 */
#include "vl_vocab/print/page_layout.h"

#include <QImage>

namespace vl {
namespace {

using namespace a4;

constexpr QRgb kInk = 0x17171A;
constexpr QRgb kMuted = 0x6E6E76;

constexpr PageTextStyle kHeadingStyle{16, 1.3, kInk, true};
constexpr PageTextStyle kAppTitleStyle{9.5, 1.3, kMuted};
constexpr PageTextStyle kMetaStyle{9, 1.4, kMuted};
constexpr PageTextStyle kLemmaStyle{15, 1.4, kInk, true};
constexpr PageTextStyle kPhoneticStyle{9.5, 1.4, kMuted};
constexpr PageTextStyle kDefinitionStyle{10.5, 1.65, kInk};
constexpr PageTextStyle kCueStyle{10.5, 1.55, kInk};
constexpr PageTextStyle kTranslationStyle{9, 1.45, kMuted};
constexpr PageTextStyle kContinuationStyle{8.5, 1.4, kMuted};
constexpr PageTextStyle kFooterStyle{8, 1.4, kMuted};

constexpr double kTextBesideStill = 44 * kMillimetre;

// Puts a text `gap` below what the segment holds, and grows the segment by it.
void stack(PageSegment& segment, double gap, std::vector<PageText::Span> spans, double indent = 0)
{
    // The indent is taken from the width, so the text wraps at the same right edge as unindented
    // text.
    PageText text(std::move(spans), kContentWidth - indent);
    const QPointF offset(indent, segment.height + gap);
    // The height is read here because the next line moves `text` away.
    segment.height = offset.y() + text.height();
    segment.texts.push_back({offset, std::move(text)});
}

PageSegment headerOf(const PrintVocabulary& vocabulary)
{
    PageSegment header;
    stack(header, 0,
          {{PrintVocabulary::kHeading, kHeadingStyle}, {" · " + vocabulary.title, kAppTitleStyle}});
    stack(header, 2, {{vocabulary.metaLine(), kMetaStyle}});
    // The rule lies 9 below the texts and the header ends 22 below them: with 40 of text, the rule
    // is at 49 and the first word starts at 62.
    header.ruleOffset = header.height + 9;
    header.height += 10 + 12;
    return header;
}

PageSegment footerOf(const QString& title, std::size_t number, std::size_t count)
{
    const QString position = QString("%1 / %2").arg(number).arg(count);
    // Both texts have the same offset and the full width; only the alignment sets them apart, the
    // title left and the position right.
    return {.top = kFooterTop,
            .texts = {{{}, PageText({{title, kFooterStyle}}, kContentWidth)},
                      {{}, PageText({{position, kFooterStyle}}, kContentWidth, Qt::AlignRight)}}};
}

PageSegment headOf(const PrintWord& word)
{
    std::vector<PageText::Span> spans{{word.lemma, kLemmaStyle}};
    if (word.phonetic)
        spans.push_back({"   /" + *word.phonetic + '/', kPhoneticStyle});
    PageSegment head;
    stack(head, 0, std::move(spans));
    for (const QString& line : word.definitionLines)
        stack(head, 2, {{line, kDefinitionStyle}});
    head.height += 8;
    return head;
}

PageSegment segmentOf(const PrintContext& context)
{
    constexpr double kTextDrop = 1;  // moves the text without adding to its height
    PageSegment segment;
    // A still that cannot be decoded counts as none, so the text takes the full width instead of
    // leaving a gap beside nothing.
    if (context.image && !QImage::fromData(context.image->bytes).isNull())
        segment.still = context.image->bytes;
    const double indent = segment.still ? kTextBesideStill : 0;
    stack(segment, kTextDrop, {{context.cueText, kCueStyle}}, indent);
    if (context.translation)
        stack(segment, 3, {{*context.translation, kTranslationStyle}}, indent);
    // The higher of still and text decides. Text of 30 makes the segment 31 with the drop; less
    // the drop and plus 10 for the gap below, that is 40 without a still.
    segment.height = std::max(segment.still ? kStill.height() : 0, segment.height - kTextDrop) + 10;
    return segment;
}

PageSegment continuationOf(const PrintWord& word)
{
    PageSegment line;
    stack(line, 0, {{word.lemma + "（续）", kContinuationStyle}});
    line.height += 4;
    return line;
}

// Holds the pages so far and y_, the place of the next segment on the last one. Callers check fits
// and call breakPage themselves; place puts a segment down without asking.
class Paginator {
public:
    explicit Paginator(PageSegment header)
    {
        place(std::move(header));
        // Set back because place has just cleared it for the header, which does not count as a
        // word.
        empty_ = true;
    }

    void add(const PrintWord& word)
    {
        const PageSegment spacer{.height = 16, .ruleOffset = 5};
        std::vector<PageSegment> contexts;
        std::ranges::transform(word.contexts, std::back_inserter(contexts), segmentOf);

        PageSegment head = headOf(word);
        // The head moves together with the first context, so it is never left alone at the foot of
        // a page. With 40 left, a head of 30 and a context of 50 both go to the next page. A word
        // without contexts reserves the spacer instead.
        if (!fits(head.height + (contexts.empty() ? spacer : contexts.front()).height))
            breakPage();
        place(std::move(head));
        for (PageSegment& context : contexts) {
            // The check runs per context, so a long word breaks between contexts and not within
            // one. Each page it runs on to opens with its lemma, marked as continued.
            if (!fits(context.height)) {
                breakPage();
                place(continuationOf(word));
            }
            place(std::move(context));
        }
        if (fits(spacer.height))  // else the end of the page parts the words
            place(spacer);
    }

    std::vector<LaidOutPage> pages() && { return std::move(pages_); }

private:
    bool fits(double height) const { return empty_ || y_ + height <= kBottom; }

    void breakPage()
    {
        pages_.emplace_back();
        y_ = kTop;
    }

    void place(PageSegment segment)
    {
        // The exchange hands the old y_ to the segment and moves y_ below it in one step.
        segment.top = std::exchange(y_, y_ + segment.height);
        pages_.back().body.push_back(std::move(segment));
        empty_ = false;
    }

    // Starts with one page, for place writes to the last page and the header comes before any
    // break.
    std::vector<LaidOutPage> pages_{1};
    double y_ = kTop;
    bool empty_ = true;  // no word yet: the first one starts below the header, however high it is
};

}  // namespace

std::vector<LaidOutPage> layOutPages(const PrintVocabulary& vocabulary)
{
    // An empty vocabulary still yields one page, with the header and a footer.
    Paginator paginator(headerOf(vocabulary));
    for (const PrintWord& word : vocabulary.words)
        paginator.add(word);
    std::vector<LaidOutPage> pages = std::move(paginator).pages();
    for (std::size_t index = 0; index < pages.size(); ++index)
        pages[index].footer = footerOf(vocabulary.title, index + 1, pages.size());
    return pages;
}

}  // namespace vl
