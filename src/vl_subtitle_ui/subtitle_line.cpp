/*
 * Draws one cue and turns pointer input into taps on words, selections of several words, and taps
 * between them. A press starts a gesture, moves extend it to a selection or abandon it, and the
 * release decides which handler runs. The hovered word and the gesture are positions in
 * content_.tokens, so they must be cleared when the tokens change. The laid-out paragraph is a
 * cache, built on demand for the current width and dropped with the content. It knows nothing of
 * the margin, so points and boxes are shifted by kTextOrigin on their way in and out.
 */
#include "vl_subtitle_ui/subtitle_line.h"

#include "vl_subtitle_ui/word_hover_painter.h"

#include <QMouseEvent>

#include <cmath>

namespace vl {
namespace {

// The first byte of these colours is the alpha: 0x99 is 60% opaque and 0x26 about 15%. They need
// QColor::fromRgba, for a QColor made straight from a QRgb ignores the alpha.
constexpr QRgb kCollectedUnderline = 0x99F2C55C;
constexpr QRgb kCollectedBackground = 0x26F2C55C;
constexpr QRgb kMatchBackground = 0x335B8DEF;
constexpr QRgb kFocusedMatchBackground = 0xCC5B8DEF;
constexpr QRgb kSelectionBackground = 0x665B8DEF;
constexpr double kUnderlineThickness = 1.2;
constexpr double kUnderlineDrop = 0.13;  // below the baseline, as a share of the font size

constexpr double kMouseSlop = 1;
constexpr double kTouchSlop = 18;
// The least vertical travel that abandons a press. A finger's larger slop overrides it: a mouse
// gives up at 10, a touch at 18.
constexpr double kVerticalGiveUp = 10;

constexpr QPointF kTextOrigin(SubtitleLine::kBleed, SubtitleLine::kBleed);
// The end may lie far beyond the text, because the paragraph clips a range to each line.
constexpr TextRange kWholeText{0, std::numeric_limits<int>::max()};

TextRange rangeOf(const Token& token)
{
    return {token.start, token.end};
}

bool isCollected(const SubtitleLine::Content& content, const Token& token)
{
    // The set holds lower case, so the lemma has to be lowered to match.
    return content.collectedLemmas.contains(token.lemma.toLower());
}

QList<QTextLayout::FormatRange> textColoursOf(const SubtitleLine::Content& content)
{
    QList<QTextLayout::FormatRange> colours;
    const auto add = [&](TextRange range, const QColor& colour) {
        QTextCharFormat format;
        format.setForeground(colour);
        // A range that is empty, reversed or starts before the text gets no format.
        if (range.start >= 0 && range.start < range.end)
            colours.append({range.start, range.end - range.start, format});
    };
    for (const Token& token : content.tokens) {
        if (isCollected(content, token))
            add(rangeOf(token), VlTheme::kAmber);
    }
    if (content.focusedMatch)
        add(*content.focusedMatch, VlTheme::kText);
    return colours;
}

int textWidthIn(int width)
{
    // A width of 200 leaves 194 for the text. The floor of 1 keeps the layout width positive when
    // the widget is narrower than its margins.
    return std::max(width - 2 * SubtitleLine::kBleed, 1);
}

}  // namespace

SubtitleLine::SubtitleLine(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag, layouts would not ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Hovering needs moves to arrive while no button is down.
    setMouseTracking(true);
    setHandlers({});
}

void SubtitleLine::setContent(Content content)
{
    // Equal content keeps the layout and any gesture in progress.
    if (content == content_)
        return;
    // Must happen before the tokens are replaced. A change of colours or matches alone leaves a
    // running drag intact.
    if (content.cue != content_.cue || content.tokens != content_.tokens)
        resetPointer();
    content_ = std::move(content);
    // Text, font, colours and alignment are all fixed when the paragraph is built, so a change to
    // any of them needs a new one.
    paragraph_.reset();
    setAccessibleName(content_.cue.plainText);
    updateGeometry();
    update();
}

void SubtitleLine::setHandlers(Handlers handlers)
{
    handlers_ = std::move(handlers);
    const bool interactive =
        handlers_.onTokenTap || handlers_.onTokenRangeSelect || handlers_.onBlankTap;
    // Qt then delivers the mouse to whatever lies behind the line.
    setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
    if (!interactive)
        resetPointer();
}

QList<QRectF> SubtitleLine::boxesOf(TextRange range) const
{
    QList<QRectF> boxes = paragraph().boxesOf(range);
    for (QRectF& box : boxes)
        box.translate(kTextOrigin);
    return boxes;
}

int SubtitleLine::heightOf(const Content& content, int width)
{
    // Must use the same text width and margins as paragraph() and heightForWidth, or a list would
    // reserve the wrong height.
    const SubtitleParagraph paragraph(content.cue.plainText, VlTheme::subtitle(content.fontSize),
                                      textColoursOf(content), content.textAlign,
                                      textWidthIn(width));
    return paragraph.height() + 2 * kBleed;
}

int SubtitleLine::heightForWidth(int width) const
{
    // Other widths are measured with a temporary paragraph, so a layout that tries several does
    // not throw away the cached one.
    return width == this->width() ? paragraph().height() + 2 * kBleed : heightOf(content_, width);
}

QSize SubtitleLine::sizeHint() const
{
    return {width(), heightForWidth(width())};
}

SubtitleParagraph& SubtitleLine::paragraph() const
{
    // Comparing widths here is what handles a resize. The reference returned is good only until
    // the content or the width changes.
    if (!paragraph_ || paragraph_->width() != textWidthIn(width())) {
        paragraph_.emplace(content_.cue.plainText,
                           VlTheme::subtitle(content_.fontSize, content_.dimmed),
                           textColoursOf(content_), content_.textAlign, textWidthIn(width()));
    }
    return *paragraph_;
}

std::optional<int> SubtitleLine::wordAt(QPointF point) const
{
    // Chinese words have nothing between them, so one offset can belong to two.
    const int offset = paragraph().offsetAt(point);
    for (int word = 0; word < std::ssize(content_.tokens); ++word) {
        const TextRange range = rangeOf(content_.tokens[word]);
        // Both ends count, and the box settles a tie. With words at 0–2 and 2–4, a point on the
        // right half of the second character gives offset 2, as does the left half of the third,
        // yet each touches its own word.
        if (range.start <= offset && offset <= range.end && paragraph().touches(range, point))
            return word;
    }
    return std::nullopt;
}

std::optional<int> SubtitleLine::nearestWord(QPointF point) const
{
    if (const auto word = wordAt(point); word || content_.tokens.empty())
        return word;
    const int offset = paragraph().offsetAt(point);
    const auto nearest = std::ranges::min_element(content_.tokens, {}, [&](const Token& token) {
        // The distance from the offset to the word, 0 inside it. For a word at 5–9, offset 12
        // gives 3 and offset 3 gives 2; the earlier word wins a tie.
        return std::max({token.start - offset, offset - token.end, 0});
    });
    return static_cast<int>(nearest - content_.tokens.begin());
}

std::vector<Token> SubtitleLine::selectedTokens() const
{
    if (!gesture_ || !gesture_->extent)
        return {};
    // A drag may run backwards: anchor 5 and extent 2 select words 2 to 5, both included. An
    // extent is found only where there are tokens, so the anchor is set as well.
    const auto [first, last] = std::minmax(*gesture_->anchor, *gesture_->extent);
    return {content_.tokens.begin() + first, content_.tokens.begin() + last + 1};
}

void SubtitleLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kTextOrigin);
    // The layers go from back to front: hover shape, backgrounds, shadow, underlines, and the text
    // last so that nothing covers it.
    if (hovered_) {
        const Token& token = content_.tokens[*hovered_];
        WordHoverPainter(content_.fontSize)
            .paint(painter, token.surface, paragraph().boxesOf(rangeOf(token)));
    }
    paintBackgrounds(painter);
    paragraph().paintShadow(painter);
    paintUnderlines(painter);
    paragraph().paintText(painter);
}

void SubtitleLine::paintUnderlines(QPainter& painter) const
{
    for (const Token& token : content_.tokens) {
        if (!isCollected(content_, token))
            continue;
        for (const QRectF& box : paragraph().boxesOf(rangeOf(token))) {
            const double baseline = box.top() + SubtitleParagraph::kBaselineShare * box.height();
            // At font size 20 the line starts 2.6 below the baseline, then its top is rounded to a
            // whole pixel.
            const double top = std::round(baseline + kUnderlineDrop * content_.fontSize);
            painter.fillRect(QRectF(box.left(), top, box.width(), kUnderlineThickness),
                             QColor::fromRgba(kCollectedUnderline));
        }
    }
}

// A character has one background: a selection replaces a hit's, and a hit a collected word's.
void SubtitleLine::paintBackgrounds(QPainter& painter) const
{
    const int length = static_cast<int>(content_.cue.plainText.size());
    // Starts at zero, which is fully transparent, so unmarked characters show no background.
    std::vector<QRgb> colours(length);
    const auto mark = [&](TextRange range, QRgb colour) {
        for (int offset = range.start; offset >= 0 && offset < std::min(range.end, length);
             ++offset)
            colours[offset] = colour;
    };
    for (int word = 0; word < std::ssize(content_.tokens); ++word) {
        // The hovered word already has its own shape underneath.
        if (word != hovered_ && isCollected(content_, content_.tokens[word]))
            mark(rangeOf(content_.tokens[word]), kCollectedBackground);
    }
    // From here on, each mark overwrites the ones before it, so this order sets the precedence.
    for (const TextRange& match : content_.matches)
        mark(match, kMatchBackground);
    if (content_.focusedMatch)
        mark(*content_.focusedMatch, kFocusedMatchBackground);
    if (const std::vector<Token> selected = selectedTokens(); !selected.empty())
        mark({selected.front().start, selected.back().end}, kSelectionBackground);

    // Neighbours of one colour are filled together: colours A A B B B give the ranges 0–2 and 2–5.
    // The inner loop advances by at least one, so this ends.
    for (int start = 0, end = 0; start < length; start = end) {
        while (end < length && colours[end] == colours[start])
            ++end;
        for (const QRectF& box : paragraph().boxesOf({start, end}))
            painter.fillRect(box, QColor::fromRgba(colours[start]));
    }
}

void SubtitleLine::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position() - kTextOrigin;
    // An empty text has no boxes to touch, so a press anywhere on it counts.
    const bool onText = content_.cue.plainText.isEmpty() || paragraph().touches(kWholeText, point);
    if (event->button() != Qt::LeftButton || !onText)
        return event->ignore();
    const bool isMouse = event->deviceType() == QInputDevice::DeviceType::Mouse;
    // A press in a gap has no pressed word and ends as a blank tap, but its anchor is the nearest
    // word, so a drag can start there.
    gesture_ = Gesture{.origin = point,
                       .slop = isMouse ? kMouseSlop : kTouchSlop,
                       .pressedWord = wordAt(point),
                       .anchor = nearestWord(point)};
}

void SubtitleLine::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position() - kTextOrigin;
    if (gesture_)
        return dragTo(point);
    // A move with a button held but no gesture, as after a drag was abandoned, shows no hover.
    setHovered(event->buttons() == Qt::NoButton ? wordAt(point) : std::nullopt);
    event->ignore();  // what lies beneath follows the pointer too
}

void SubtitleLine::mouseReleaseEvent(QMouseEvent* event)
{
    // An abandoned gesture is gone by now, so its release triggers no handler.
    if (event->button() != Qt::LeftButton || !gesture_)
        return event->ignore();
    std::vector<Token> tokens = selectedTokens();
    if (tokens.empty() && gesture_->pressedWord)
        tokens = {content_.tokens[*gesture_->pressedWord]};
    // The gesture ends before a handler runs, as the handler may set new content. The tokens are
    // copies and survive that.
    gesture_.reset();
    update();

    const Handlers handlers = handlers_;  // a handler may replace itself
    // The count decides: none is a blank tap, one is a word tap even after a drag, and more are a
    // selection.
    if (tokens.empty() && handlers.onBlankTap)
        handlers.onBlankTap();
    else if (tokens.size() == 1 && handlers.onTokenTap)
        handlers.onTokenTap(tokens.front());
    else if (tokens.size() > 1 && handlers.onTokenRangeSelect)
        handlers.onTokenRangeSelect(tokens);
}

void SubtitleLine::leaveEvent(QEvent*)
{
    setHovered(std::nullopt);
}

void SubtitleLine::hideEvent(QHideEvent*)
{
    resetPointer();
}

void SubtitleLine::setHovered(std::optional<int> word)
{
    // exchange returns the old word, so moves within one word cause no repaint.
    if (std::exchange(hovered_, word) == word)
        return;
    if (word)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void SubtitleLine::dragTo(QPointF point)
{
    const double across = std::abs(point.x() - gesture_->origin.x());
    const double down = std::abs(point.y() - gesture_->origin.y());
    // Selecting starts when the travel is mostly sideways and past the slop: with a mouse, 3
    // across and 2 down is enough. Once an extent is set, the drag selects in any direction.
    if (gesture_->extent || (across >= gesture_->slop && across > down)) {
        setHovered(std::nullopt);
        const std::optional<int> extent = nearestWord(point);
        if (std::exchange(gesture_->extent, extent) != extent)
            update();
    } else if (down >= std::max(gesture_->slop, kVerticalGiveUp)) {
        // Mostly vertical travel is no selection; dropping the gesture also keeps the release from
        // counting as a tap.
        gesture_.reset();
    }
}

void SubtitleLine::resetPointer()
{
    setHovered(std::nullopt);
    if (std::exchange(gesture_, std::nullopt))
        update();
}

}  // namespace vl
