/*
 * Puts the playback volume on a bar button and, above it, on a slider panel that exists just while
 * it is wanted. Clicks, wheel turns and slider moves go to the session's VolumeRate, and
 * followSession() brings the resulting volume back through showVolume() to the button and an open
 * panel. While the panel is open, the control filters the application's events, so that it can
 * follow the pointer into the panel and close it on a press elsewhere.
 */
#include "vantrel_player/player/controls/volume_control.h"

#include "vantrel_player/player/follow_session.h"
#include "vl_design/kit.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>

namespace vl {
namespace {

QColor colorFor(PlaybackVolume volume)
{
    return volume.isSilent() ? VlTheme::kTextMuted : VlTheme::kTextSecondary;
}

Icon iconFor(PlaybackVolume volume)
{
    // Silence is tested before the level, so a silent volume gets the crossed-out icon whatever
    // its level. A level of exactly 0.5 already counts as loud.
    if (volume.isSilent())
        return Icon::VolumeOff;
    return volume.level >= 0.5 ? Icon::VolumeUp : Icon::VolumeDown;
}

}  // namespace

class VolumePanel : public VlPanel {
public:
    // Makes the label and the slider here and passes them to the private constructor, because the
    // base class needs both for its layout before the members that keep them exist.
    explicit VolumePanel(VolumeRate& control)
        : VolumePanel(label({}, {.size = 11})->align(Qt::AlignHCenter), new Slider(Qt::Vertical))
    {
        connect(slider_, &Slider::moved, this,
                [&control](double level) { control.setVolume(level); });
        auto* fade = new QGraphicsOpacityEffect(this);
        // The panel starts out transparent, and showEvent() runs the tween that raises the opacity
        // to 1 within 120 ms.
        fade->setOpacity(0);
        setGraphicsEffect(fade);
        entered_.onChange([fade](double amount) { fade->setOpacity(amount); });
    }

    void showVolume(PlaybackVolume volume)
    {
        reading_->setText(volume.isSilent() ? "静音" : QString::number(volume.percent()));
        reading_->setColor(colorFor(volume));
        slider_->setValue(volume.audible());
        slider_->setAccessibleDescription(QString("音量 %1%").arg(qRound(volume.audible() * 100)));
    }

protected:
    void showEvent(QShowEvent*) override { entered_.animateTo(1); }

private:
    VolumePanel(Label* reading, Slider* slider)
        : VlPanel(column(6, {reading, slider}),
                  {.color = VlTheme::kRaised, .padding = {6, 8, 6, 8}}),
          reading_(reading),
          slider_(slider)
    {
        setObjectName("volume-panel");
        // Keeps mouse events that the panel leaves unhandled from passing on to its parent, the
        // popup layer.
        setAttribute(Qt::WA_NoMousePropagation);
        slider->setObjectName("volume-slider");
        slider->setFixedSize(34, 110);
        slider->setFocusPolicy(Qt::NoFocus);
        resize(46, sizeHint().height());
    }

    Label* reading_;
    Slider* slider_;
    Tween entered_{this, 120ms};
};

VolumeControl::VolumeControl(PlayerSessionController& session)
    : BarAction(Icon::VolumeUp, "音量", [this] { onTap(); }),
      control_(session.volumeRate()),
      nearby_([this] { nearby_.hovered() ? openPanel() : closePanel(); }, 180ms)
{
    followSession(
        session, this, [this] { return control_.volume(); },
        [this](PlaybackVolume) { showVolume(); });
}

VolumeControl::~VolumeControl()
{
    // The panel's own destruction sends events, which must not reach this half-destroyed filter.
    qApp->removeEventFilter(this);
    delete panel_;
}

bool VolumeControl::event(QEvent* event)
{
    // Notes the kind of device before BarAction handles the press, for onTap() gets no event and
    // could not tell a finger from a mouse.
    if (event->type() == QEvent::MouseButtonPress)
        touched_ =
            static_cast<QMouseEvent*>(event)->deviceType() == QInputDevice::DeviceType::TouchScreen;
    return followPointer(event) || BarAction::event(event);
}

// Sees every event of the application while the panel is shown.
bool VolumeControl::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!panel_ || !widget)
        return false;
    const bool inPanel = widget == panel_ || panel_->isAncestorOf(widget);
    // A press on the button itself must not close the panel here: onTap() would then find none
    // and, on touch, open it again instead of muting.
    if (event->type() == QEvent::MouseButtonPress && !inPanel && widget != this)
        closePanel();
    // Enter and Leave count for the panel as a whole, not for its children. A wheel turn counts
    // anywhere inside it and is swallowed, so the slider does not handle it a second time.
    return (widget == panel_ || (inPanel && event->type() == QEvent::Wheel))
           && followPointer(event);
}

bool VolumeControl::followPointer(QEvent* event)
{
    constexpr double kStep = 0.05;
    if (event->type() == QEvent::Enter)
        nearby_.hoverEnter();
    else if (event->type() == QEvent::Leave)
        nearby_.hoverExit();
    if (event->type() != QEvent::Wheel)
        return false;

    // A touchpad turns the wheel in fractions of a notch.
    wheelRest_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
    // With 80 left over and 80 more, 160 gives one notch of 120 and keeps 40. Division truncates
    // towards zero, so -50 gives no notch and stays as -50.
    const auto [notches, rest] = std::div(wheelRest_, QWheelEvent::DefaultDeltasPerStep);
    wheelRest_ = rest;
    if (notches != 0)
        control_.nudgeVolume(notches * kStep);
    return true;
}

void VolumeControl::onTap()
{
    // The first tap of a finger opens the panel, as there is no hover on touch; a tap while it is
    // open toggles mute, as a mouse click does.
    if (touched_ && !panel_)
        openPanel();
    else
        control_.toggleMute();
}

void VolumeControl::showVolume()
{
    const PlaybackVolume volume = control_.volume();
    setLook(iconFor(volume), colorFor(volume));
    setAccessibleName(volume.isSilent() ? "取消静音" : "静音");
    if (panel_)
        panel_->showVolume(volume);
}

void VolumeControl::openPanel()
{
    if (panel_)
        return;
    panel_ = new VolumePanel(control_);
    panel_->setParent(popupLayerOf(this));
    // The parent must be set first, since the position is in its coordinates. The panel is centred
    // 6 pixels above the button: with a button 36 wide and a panel 46 wide, it starts 5 to the
    // left.
    panel_->move(mapTo(panel_->parentWidget(),
                       QPoint((width() - panel_->width()) / 2, -panel_->height() - 6)));
    panel_->show();
    showVolume();
    qApp->installEventFilter(this);
}

void VolumeControl::closePanel()
{
    qApp->removeEventFilter(this);
    // The panel may be in the middle of handling an event, so its deletion is deferred, while
    // panel_ becomes null at once and a new panel can be opened.
    if (panel_)
        std::exchange(panel_, nullptr)->deleteLater();
}

}  // namespace vl
