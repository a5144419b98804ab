/*
 * Keeps the flags for pointer, playback, editing, panel and hint, and derives from them what is
 * visible and how opaque it is. Listeners hear one signal, changed, and ask again. The hint passes
 * from Showing to Fading to Off, driven by a timer and then an animation.
 */
#include "vantrel_player/player/mask/mask_chrome.h"

namespace vl {
namespace {

constexpr int kHintMilliseconds = 500;
constexpr int kFadeMilliseconds = 220;
constexpr int kDoubleTapMilliseconds = 300;

}  // namespace

MaskChrome::MaskChrome()
{
    hintTimer_.setSingleShot(true);
    hintTimer_.callOnTimeout(this, [this] {
        hint_ = HintPhase::Fading;
        fade_.start();
    });
    fade_.setStartValue(1.0);
    fade_.setEndValue(0.0);
    fade_.setDuration(kFadeMilliseconds);
    fade_.setEasingCurve(QEasingCurve::OutQuad);
    // Each animation step counts as a change, so that the pieces repaint with the new opacity.
    connect(&fade_, &QVariantAnimation::valueChanged, this, &MaskChrome::changed);
    connect(&fade_, &QVariantAnimation::finished, this, [this] { setHint(HintPhase::Off); });
}

bool MaskChrome::frameVisible() const
{
    // During playback, hovering or a single tap brings up the buttons but not the frame.
    return isInUse() || (!playing_ && buttonsVisible());
}

bool MaskChrome::buttonsVisible() const
{
    return isInUse() || hovered_ || gearRevealed_;
}

double MaskChrome::opacity() const
{
    return hint_ == HintPhase::Fading ? fade_.currentValue().toDouble() : 1;
}

void MaskChrome::startHint()
{
    setHint(HintPhase::Showing);
    // The timer has to start after setHint(), which stops it.
    hintTimer_.start(kHintMilliseconds);
}

void MaskChrome::reset()
{
    lastTap_.invalidate();
    editing_ = false;
    putAway();
}

void MaskChrome::setPlaying(bool playing)
{
    if (std::exchange(playing_, playing) == playing)
        return;
    // Playback closes the panel and ends a drag or hint, but editing_ stays as it was.
    if (playing)
        putAway();
    emit changed();
}

void MaskChrome::setHovered(bool hovered)
{
    if (std::exchange(hovered_, hovered) == hovered)
        return;
    if (hovered) {
        holdHint();
    } else if (!panelOpen_ && !dragging_) {
        gearRevealed_ = false;
        // A stopped timer marks a hint that was held, which ends as the pointer leaves. One still
        // running fades in its own time.
        if (hint_ == HintPhase::Showing && !hintTimer_.isActive())
            hint_ = HintPhase::Off;
    }
    emit changed();
}

void MaskChrome::setDragging(bool dragging)
{
    dragging_ = dragging;
    holdHint();
}

void MaskChrome::tapBlock()
{
    // Taps at 0 and 250 ms toggle editing. The second clears lastTap_, so a third at 400 ms starts
    // a new pair instead of toggling back.
    if (lastTap_.isValid() && !lastTap_.hasExpired(kDoubleTapMilliseconds)) {
        lastTap_.invalidate();
        editing_ = !editing_;
    } else {
        lastTap_.start();
        gearRevealed_ = true;
    }
    holdHint();
}

void MaskChrome::leaveEditing()
{
    editing_ = false;
    emit changed();
}

void MaskChrome::togglePanel()
{
    panelOpen_ = !panelOpen_;
    holdHint();
}

void MaskChrome::closePanel()
{
    panelOpen_ = false;
    emit changed();
}

bool MaskChrome::isInUse() const
{
    return editing_ || panelOpen_ || dragging_ || hint_ != HintPhase::Off;
}

void MaskChrome::setHint(HintPhase phase)
{
    hintTimer_.stop();
    fade_.stop();
    hint_ = phase;
    emit changed();
}

// A hint that the learner takes up stays until the pointer leaves.
void MaskChrome::holdHint()
{
    // Brings a fading hint back to full opacity without a timer, and emits changed even with no
    // hint, which the callers rely on.
    setHint(hint_ == HintPhase::Off ? HintPhase::Off : HintPhase::Showing);
}

void MaskChrome::putAway()
{
    panelOpen_ = false;
    gearRevealed_ = false;
    dragging_ = false;
    setHint(HintPhase::Off);
}

}  // namespace vl
