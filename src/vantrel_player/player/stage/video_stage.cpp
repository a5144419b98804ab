/*
 * Stacks the video surface and its overlays by hand and keeps them in step with the session.
 * Signals of the session, its timeline and its vocabulary lead to showState(), showNotice() and
 * showActiveCue(), which read the current state afresh instead of keeping a copy. Geometry has one
 * source, pictureBox(): arrange() places the layers by it on a resize or layout request, and the
 * mouse handlers use it to tell the picture from the black bars.
 */
#include "vantrel_player/player/stage/video_stage.h"

#include "vantrel_player/player/mask/mask_board_overlay.h"
#include "vantrel_player/player/ocr/ocr_status_chips.h"
#include "vantrel_player/player/player_chrome.h"
#include "vantrel_player/player/player_commands.h"
#include "vantrel_player/player/stage/playback_flash.h"
#include "vantrel_player/player/stage/status_pill.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_design/kit.h"
#include "vl_media/video/video_surface.h"
#include "vl_subtitle_ui/subtitle_line.h"

#include <QStyle>

namespace vl {
namespace {

constexpr int kEdge = 12;

// Darkens the foot of the picture so that the line stays legible.
void paintShade(QPainter& painter, const QRect& area)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setStops({{0, VlTheme::kTransparent}, {1, withOpacity(VlTheme::kBlack, 0.62)}});
    painter.fillRect(area, gradient);
}

class Shade : public QWidget {
public:
    Shade() { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintShade(painter, rect());
    }
};

// The text of the line with room for its shadow. Beside that the pointer reaches the mask board.
QRegion textRegionOf(const SubtitleLine& line)
{
    constexpr QMargins kRoom(12, 6, 12, 6);
    QRegion region;
    // The range spans the whole plain text of the cue. toAlignedRect() rounds the fractional boxes
    // outwards, so no edge of a glyph box is cut off.
    for (const QRectF& box : line.boxesOf({0, int(line.content().cue.plainText.size())}))
        region += box.toAlignedRect() + kRoom;
    return region;
}

void centerIn(const QRect& area, QWidget* widget, QSize size)
{
    widget->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

}  // namespace

VideoStage::VideoStage(PlayerSessionController& session, PlayerCommands& commands,
                       CueActions actions, PackInstall& packInstall)
    : session_(session),
      commands_(commands),
      actions_(std::move(actions)),
      surface_(session.engine().videoSurface(this)),
      spinner_(new Spinner(28, VlTheme::kWhite)),
      shade_(new Shade),
      line_(new SubtitleLine),
      ocrChips_(ocrStatusChips(session, packInstall)),
      status_(new StatusPill),
      failureDetail_(paragraph({}, VlTheme::caption(), 3)->align(Qt::AlignHCenter)),
      failure_(failurePanel(
          column(4, {paragraph("无法播放：内容已损坏、无法访问，或者不是视频和音频", {.size = 15})
                         ->align(Qt::AlignHCenter),
                     failureDetail_})))
{
    // Promises Qt that paintEvent() covers the whole widget, which its black fill does. Painting
    // less would leave stale pixels in the bars.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_->setCursor(Qt::PointingHandCursor);
    surface_->setAccessibleName("播放或暂停");
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_->setParent(this);
    shade_->setParent(this);
    // Qt puts a new child above its siblings, so the order of parenting is the stacking order: the
    // mask board has to come after the shade and before the line, and the flash last.
    mask_ = new MaskBoardOverlay(this, session.maskBoard(),
                                 std::bind_front(&VideoStage::paintBackdrop, this));
    for (QWidget* layer : std::initializer_list<QWidget*>{line_, ocrChips_, status_, failure_})
        layer->setParent(this);
    flash_ = new PlaybackFlash(this);

    connect(&session, &PlayerSessionController::changed, this, &VideoStage::showState);
    connect(&session, &PlayerSessionController::noticePosted, this, &VideoStage::showNotice);
    connect(&session.timeline(), &CueTimeline::activeCueChanged, this, &VideoStage::showActiveCue);
    connect(&session.vocabulary(), &VocabularyCollector::collectedChanged, this,
            &VideoStage::showActiveCue);
    connect(&commands, &PlayerCommands::togglingPlayback, flash_,
            [this](bool toPlaying) { flash_->trigger(toPlaying ? Icon::PlayArrow : Icon::Pause); });

    // Settles the failure panel before any notice, because showNotice() drops a notice unless that
    // panel is hidden.
    showState();
    if (const auto& notice = session.latestNotice())
        showNotice(*notice);
    else if (session.media().notice)
        showNotice({*session.media().notice});
}

// The largest 16:9 box that fits, centred. A stage of 1000 x 800 gives a box of 1000 x 562 with
// its top at 119.
QRect VideoStage::pictureBox() const
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                               QSize(16, 9).scaled(size(), Qt::KeepAspectRatio), rect());
}

bool VideoStage::event(QEvent* event)
{
    // The stage has no layout of its own. Qt therefore sends it a LayoutRequest when a visible
    // child's size hint changes, and the layers must be placed again just as after a resize.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        arrange();
    return QWidget::event(event);
}

void VideoStage::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), VlTheme::kBlack);
}

void VideoStage::mousePressEvent(QMouseEvent* event)
{
    // A press outside the picture, or with another button, is left unaccepted and so passes on to
    // the parent widget.
    event->setAccepted(event->button() == Qt::LeftButton && pictureBox().contains(event->pos()));
}

void VideoStage::mouseReleaseEvent(QMouseEvent* event)
{
    // The position is tested again, so a press that starts on the picture and is dragged into the
    // bars does not toggle.
    if (event->button() == Qt::LeftButton && pictureBox().contains(event->pos()))
        commands_.togglePlayback();
}

// Repeats what lies under the mask board, for the board to paint with. pictureRect() is moved by
// the surface's position to get from its coordinates to those of the stage, and the shade is drawn
// with the same function and area as the real one. A change to the look of either layer has to be
// made here too.
void VideoStage::paintBackdrop(QPainter& painter) const
{
    painter.drawImage(surface_->pictureRect().translated(surface_->pos()), surface_->picture());
    paintShade(painter, shade_->geometry());
}

void VideoStage::arrange()
{
    constexpr double kShadeStart = 0.55;
    const QRect box = pictureBox();
    surface_->setGeometry(box);
    shade_->setGeometry(box.adjusted(0, qRound(box.height() * kShadeStart), 0, 0));
    mask_->setBox(box);
    ocrChips_->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignTop | Qt::AlignRight,
                                               ocrChips_->sizeHint(),
                                               box.adjusted(0, kEdge, -kEdge, 0)));
    centerIn(box, spinner_, spinner_->size());
    centerIn(box, flash_, flash_->size());
    // At most 420 wide, less on a narrow stage: a width of 400 leaves 400 - 24 = 376.
    centerIn(box, failure_, sizeWithin(failure_, std::min(420, width() - 2 * kEdge)));
    status_->setGeometry(
        {box.topLeft() + QPoint(kEdge, kEdge), sizeWithin(status_, box.width() - 2 * kEdge)});
    // The font size and place of the line follow from the box, so they are worked out again.
    showActiveCue();
}

void VideoStage::showActiveCue()
{
    // A film that does not play has no line to show, only why.
    const auto cue =
        session_.state().isUnplayable() ? std::nullopt : session_.timeline().activeCue();
    line_->setVisible(cue.has_value());
    if (!cue)
        return;

    const QRect box = pictureBox();
    line_->setContent({.cue = *cue,
                       .tokens = session_.vocabulary().tokensFor(*cue),
                       .fontSize = std::clamp(0.032 * box.width(), 14.0, 28.0),
                       .collectedLemmas = session_.vocabulary().collectedLemmas(),
                       .textAlign = Qt::AlignHCenter});
    // bind_front stores copies of the action and the cue, so the handlers stay valid after this
    // method returns.
    line_->setHandlers({.onTokenTap = std::bind_front(actions_.onWord, *cue),
                        .onTokenRangeSelect = std::bind_front(actions_.onPhrase, *cue)});

    // The widget reaches kBleed further at the sides and the foot, which leaves 24 and 16 pixels
    // between the box and the part inside that bleed.
    constexpr int kSide = 24 - SubtitleLine::kBleed;
    QRect place = box.adjusted(kSide, 0, -kSide, SubtitleLine::kBleed - 16);
    // QRect::bottom() is top + height - 1, hence the 1: a bottom of 545 and a height of 40 give a
    // top of 506. The height depends on the content, so setContent() has to come before.
    place.setTop(place.bottom() + 1 - line_->heightForWidth(place.width()));
    line_->setGeometry(place);
    // Comes last, as it is taken from the content and geometry just set. A widget mask clips
    // painting as well as the mouse, which is why the region needs room for the shadow.
    line_->setMask(textRegionOf(*line_));
}

void VideoStage::showState()
{
    const PlaybackState& state = session_.state();
    const bool unplayable = state.isUnplayable();
    // Relies on an unplayable state carrying an error, which is read without a check.
    if (unplayable)
        failureDetail_->setText(state.error->message);
    mask_->setPlaying(state.playing);
    // Acts on a change alone. isVisibleTo() is asked instead of isVisible(), which would be false
    // for as long as the stage itself is not on screen.
    if (unplayable != failure_->isVisibleTo(this)) {
        failure_->setVisible(unplayable);
        showActiveCue();
    }
    if (unplayable)
        status_->hide();  // the panel says the same
    spinner_->setVisible(state.buffering && !unplayable);
}

// A notice that arrives while the failure panel is up is dropped, not kept for later.
void VideoStage::showNotice(const Notice& notice)
{
    if (failure_->isHidden())
        status_->showStatus(notice);
}

}  // namespace vl
