/*
 * Shows a frame for the pointed time and replaces it as better ones come in. Each showTime drops
 * the fetch under way, takes a cached frame if there is one and starts a new fetch; on opening, a
 * placeholder is loaded as well. All results go through hold, which changes the frame and its
 * decoded picture together. Hiding cancels both tasks and lets the picture go, but keeps the count
 * of failures.
 */
#include "vantrel_player/player/controls/hover_preview.h"

#include "vantrel_player/session/player_session_controller.h"
#include "vl_async/waiting.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr QRect kPicture(0, 0, 176, 99);
constexpr int kClockHeight = 26;
constexpr int kMaxFailures = 8;
constexpr Duration kDebounce = 90ms;
constexpr Duration kRetryDelay = 600ms;

}  // namespace

HoverPreviewCard::HoverPreviewCard(PlayerSessionController& session, QWidget* parent)
    : QWidget(parent), session_(session), spinner_(new Spinner(18, VlTheme::kTextSecondary))
{
    setObjectName("hover-preview");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kPicture.width(), kPicture.height() + kClockHeight);
    setLayout(padded({0, 0, 0, kClockHeight}, centered(spinner_)));
    hide();
}

void HoverPreviewCard::showTime(Duration time)
{
    time_ = time;
    // Comes before every check, so that a late answer for the previous time cannot replace the
    // picture for this one.
    fetching_.cancel();
    if (!hasGivenUp() && !isExact()) {
        // Just on opening: while the card is up, the frame it already holds serves as the near
        // picture.
        if (isHidden()) {
            session_.previews().warmPreview(time);
            placeholder_.restart(loadPlaceholder(time));
        }
        // A cached frame appears without the debounce. The fetch starts regardless, but the
        // spinner stays off if the cached frame covers the time.
        if (auto cached = session_.previews().previewCached(time))
            hold(std::move(cached));
        fetching_.spawn(fetchPreview(time));
    }
    spinner_->setVisible(fetching_.isRunning() && !isExact());
    show();
    raise();
    update();
}

void HoverPreviewCard::hideEvent(QHideEvent*)
{
    // The tasks are cancelled before the picture is dropped, or one of them could fill the hidden
    // card again.
    placeholder_.cancel();
    fetching_.cancel();
    hold(std::nullopt);
}

void HoverPreviewCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintBox(painter, rect(),
             {.color = withOpacity(VlTheme::kBackground, 0.96), .radius = VlTheme::kRadius});

    QPainterPath card;
    card.addRoundedRect(rect(), VlTheme::kRadius, VlTheme::kRadius);
    QPainterPath area;
    area.addRect(kPicture);
    // Cutting the picture area with the card's outline rounds its top corners like the card's.
    area &= card;
    painter.fillPath(area, VlTheme::kBlack);
    if (!picture_.isNull()) {
        // Fills the area and crops the excess: a 320x240 picture becomes 176x132 at scale 0.55,
        // and an offset of -16.5 cuts the same amount off top and bottom.
        const QSizeF cover =
            QSizeF(picture_.size()).scaled(kPicture.size(), Qt::KeepAspectRatioByExpanding);
        const double scale = cover.width() / picture_.width();
        QBrush brush(picture_);
        brush.setTransform({scale, 0, 0, scale, (kPicture.width() - cover.width()) / 2,
                            (kPicture.height() - cover.height()) / 2});
        painter.setOpacity(isExact() ? 1 : 0.32);
        painter.fillPath(area, brush);
        painter.setOpacity(1);
    }
    paintText(painter, rect().adjusted(0, kPicture.height(), 0, 0), formatClock(time_),
              {.size = 12}, Qt::AlignHCenter);
    // Drawn last, so the picture does not cover the border.
    paintBox(painter, rect(), {.borderColor = VlTheme::kHairline, .radius = VlTheme::kRadius});
}

bool HoverPreviewCard::hasGivenUp() const
{
    // Only a successful fetch resets the count, and none is started past the limit, so a card that
    // has given up stays that way.
    return failures_ >= kMaxFailures;
}

void HoverPreviewCard::hold(std::optional<MediaFramePreview> frame)
{
    frame_ = std::move(frame);
    // Data that cannot be decoded gives a null image, which paints as plain black.
    picture_ = frame_ ? QImage::fromData(frame_->jpeg) : QImage();
    update();
}

Task<> HoverPreviewCard::fetchPreview(Duration time)
{
    // The short first wait lets a moving pointer cancel before anything is requested. Eight
    // failures take 90 + 7 x 600 = 4290 ms of waiting, plus the requests themselves.
    for (Duration wait = kDebounce; !hasGivenUp(); wait = kRetryDelay) {
        co_await sleep(wait);
        if (auto frame = co_await session_.previews().previewFrameAt(time)) {
            failures_ = 0;
            hold(std::move(frame));
            break;
        }
        ++failures_;
        // A failed try removes a frame of another time but leaves an exact one from the cache,
        // until the last failure clears that too.
        if (hasGivenUp() || !isExact())
            hold(std::nullopt);
    }
    spinner_->hide();
}

Task<> HoverPreviewCard::loadPlaceholder(Duration time)
{
    auto candidate = session_.previews().previewEarlierFrame(time);
    // Takes whichever is nearer: for 60 s, with playback at 55 s and an earlier frame at 40 s, 5
    // is less than 20 and the current frame is tried. If that yields nothing, the earlier one
    // remains.
    if (!candidate || abs(time - session_.displayPosition()) < abs(time - candidate->time)) {
        if (auto current = co_await session_.previews().previewCurrentFrame())
            candidate = std::move(current);
    }
    // Checked after the wait, as the cache or the fetch may have delivered a better frame
    // meanwhile.
    if (!frame_)
        hold(std::move(candidate));
}

}  // namespace vl
