/*
 * Maps times to pixels along an inset track and back, and rests painting, dragging and the preview
 * on that mapping. A press sets dragTime_, moves update it, and the release clears it and sends a
 * single seek; meanwhile the thumb follows it instead of the session's position. Pointer moves
 * also feed the hover latch and open the preview card after a delay. Cached spans are polled by a
 * timer, while position and state arrive as signals.
 */
#include "vantrel_player/player/controls/seek_bar.h"

#include "vantrel_player/player/controls/bar_widgets.h"
#include "vantrel_player/player/controls/hover_preview.h"
#include "vantrel_player/player/player_commands.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr int kHeight = 26;
constexpr double kHaloRadius = 13;
// Must not be less than kHaloRadius, or the halo would be cut off at the ends of the track.
constexpr double kInset = 14;
constexpr double kTrackHeight = 3;
constexpr double kThumbRadius = 6;
// Measured from the bottom of the bar: with a height of 26, the card ends 8 above its top edge.
constexpr int kCardLift = 34;

void paintBar(QPainter& painter, const QRectF& area, const QColor& color)
{
    paintBox(painter, area, {.color = color, .radius = area.height() / 2});
}

void paintDisc(QPainter& painter, QPointF center, double radius, const QColor& color)
{
    paintBar(painter, {center - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)}, color);
}

void paintMarker(QPainter& painter, double x, const QString& letter, const QColor& color)
{
    const QRectF tag(std::round(x) - 1, 5, 12, 16);
    paintBox(painter, tag, {.color = color, .radius = 3});
    paintText(painter, tag, letter, {.size = 9, .weight = 700, .color = VlTheme::kBackground},
              Qt::AlignHCenter);
}

}  // namespace

SeekBar::SeekBar(PlayerSessionController& session, PlayerCommands& commands)
    : session_(session), commands_(commands), hover_([this] {
          // The card goes when the latch lets go, not directly in leaveEvent; the repaint removes
          // the halo.
          if (card_ && !hover_.hovered())
              card_->hide();
          update();
      })
{
    setObjectName("seek-bar");
    setFixedHeight(kHeight);
    // Without tracking, Qt reports moves only while a button is held, and hovering would bring no
    // preview.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    showDelay_.setSingleShot(true);
    showDelay_.setInterval(180ms);
    showDelay_.callOnTimeout(this, &SeekBar::revealPreview);
    spansTimer_.callOnTimeout(this, &SeekBar::pollCachedSpans);
    // Read once, here: a medium without a cache key is never polled.
    if (session.media().cacheKey)
        spansTimer_.start(1s);
    connect(&session, &PlayerSessionController::positionChanged, this, &SeekBar::onPositionTick);
    connect(&session, &PlayerSessionController::changed, this, qOverload<>(&QWidget::update));
}

SeekBar::~SeekBar()
{
    // The card is a child of the page's layer, not of the bar, so Qt would not delete it along
    // with the bar. If the layer went first, the QPointer is already null.
    delete card_;
}

void SeekBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRectF played = track();
    // Kept for onPositionTick, which compares the next position with what is on the screen.
    paintedThumbX_ = thumbX();
    played.setRight(paintedThumbX_);
    // Painted from back to front: the track, the cached spans, the played part, the loop and then
    // the thumb.
    paintBar(painter, track(), VlTheme::kRaised);
    paintSpans(painter);
    paintBar(painter, played, VlTheme::kPrimary);
    paintLoop(painter);

    const QPointF thumb(paintedThumbX_, kHeight / 2.0);
    if (dragTime_ || hover_.hovered())
        paintDisc(painter, thumb, kHaloRadius,
                  withOpacity(VlTheme::kPrimary, dragTime_ ? 0.24 : 0.12));
    paintDisc(painter, thumb, kThumbRadius, duration() > 0s ? VlTheme::kText : VlTheme::kTextMuted);
}

void SeekBar::paintSpans(QPainter& painter) const
{
    for (const auto& [start, end] : spans_) {
        if (const double width = xOf(end) - xOf(start); width >= 1)
            paintBar(painter, {xOf(start), track().top(), width, kTrackHeight},
                     withOpacity(VlTheme::kPrimary, 0.3));
    }
}

void SeekBar::paintLoop(QPainter& painter) const
{
    const auto start = session_.loops().loopStart();
    const auto end = session_.loops().loopEnd();
    // At least 2 wide, so a very short loop can still be seen.
    if (start && end)
        paintBar(painter, {xOf(*start), 10, std::max(xOf(*end) - xOf(*start), 2.0), 6},
                 withOpacity(VlTheme::kGreen, 0.22));
    if (start)
        paintMarker(painter, xOf(*start), "A", VlTheme::kGreen);
    if (end)
        paintMarker(painter, xOf(*end), "B", VlTheme::kAmber);
}

void SeekBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || duration() <= 0s)
        return;
    dragTime_ = timeAt(event->position().x());
    update();
}

void SeekBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragTime_) {
        dragTime_ = timeAt(event->position().x());
        update();
    }
    trackPointer(event->position().x());
}

void SeekBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragTime_)
        return;
    // dragTime_ is empty before seekTo runs, so whatever the seek sets off already sees the drag
    // as over.
    commands_.seekTo(*std::exchange(dragTime_, std::nullopt));
    update();
    // During a drag, moves outside the bar still enter the latch, so a release out there has to
    // leave it.
    if (!rect().contains(event->pos()))
        hover_.hoverExit();
}

void SeekBar::leaveEvent(QEvent*)
{
    showDelay_.stop();
    hover_.hoverExit();
}

Duration SeekBar::duration() const
{
    return session_.state().duration;
}

QRectF SeekBar::track() const
{
    // A width of at least 1 keeps timeAt from dividing by zero in a very narrow bar.
    return {kInset, (kHeight - kTrackHeight) / 2, std::max(width() - 2 * kInset, 1.0),
            kTrackHeight};
}

double SeekBar::xOf(Duration time) const
{
    // In a bar 228 wide the track runs from 14 to 214, so 30 s of 120 s lies at 14 + 50 = 64.
    // Without a duration everything sits at the left end.
    const double share = duration() > 0s ? toSeconds(time) / toSeconds(duration()) : 0;
    return track().left() + std::clamp(share, 0.0, 1.0) * track().width();
}

Duration SeekBar::timeAt(double x) const
{
    const double share = std::clamp((x - track().left()) / track().width(), 0.0, 1.0);
    return round<std::chrono::milliseconds>(duration() * share);
}

double SeekBar::thumbX() const
{
    return xOf(dragTime_.value_or(session_.displayPosition()));
}

void SeekBar::pollCachedSpans()
{
    session_.noteCacheProgress();
    // The exchange stores the new spans and returns the old ones, so the bar repaints only if they
    // differ.
    if (const auto spans = session_.cachedSpans(); std::exchange(spans_, spans) != spans)
        update();
}

void SeekBar::onPositionTick()
{
    // In pixels: on a track 200 wide, a two-hour medium moves the thumb this far in 9 s, which
    // spares nearly all repaints.
    constexpr double kVisibleMove = 0.25;
    if (std::abs(thumbX() - paintedThumbX_) >= kVisibleMove)
        update();
}

void SeekBar::trackPointer(double x)
{
    if (duration() <= 0s || !FramePreviews::previewsAvailable())
        return;
    hover_.hoverEnter();
    pointedTime_ = timeAt(x);
    // An open card, or a drag, follows at once. Otherwise every move restarts the delay, so the
    // card opens when the pointer comes to rest.
    if (dragTime_ || (card_ && card_->isVisible()))
        revealPreview();
    else
        showDelay_.start();
}

void SeekBar::revealPreview()
{
    showDelay_.stop();
    // Made on first use, since popupLayerOf needs the bar to be in its page, which it is not yet
    // during construction.
    if (!card_)
        card_ = new HoverPreviewCard(session_, popupLayerOf(this));
    // Centred on the pointed time but kept within the bar: with a width of 800 and a card of 176,
    // x = 50 gives -38, which becomes 0. The inner max keeps the upper bound from falling below
    // the lower one.
    const int left = std::clamp(qRound(xOf(pointedTime_)) - card_->width() / 2, 0,
                                std::max(width() - card_->width(), 0));
    card_->move(mapTo(card_->parentWidget(), QPoint(left, kHeight - kCardLift - card_->height())));
    card_->showTime(pointedTime_);
}

}  // namespace vl
