/*
 * Draws a round icon that pops up and fades out again within half a second. trigger() sets the
 * icon and starts the clock, paintEvent() turns the clock's value into an opacity and a scale
 * through lookAt(), and the widget hides itself once the clock reaches 1.
 */
#include "vantrel_player/player/stage/playback_flash.h"

#include "vl_design/painting.h"

#include <QPainter>

namespace vl {
namespace {

constexpr double kRadius = 38;
constexpr double kShadow = 16;

struct Look {
    double opacity = 1;
    double scale = 1;
};

Look lookAt(double progress)
{
    constexpr double kAppeared = 0.18;
    constexpr double kFading = 0.42;
    if (progress < kAppeared) {
        const double t = progress / kAppeared;
        return {QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t),
                std::lerp(0.78, 1.0, QEasingCurve(QEasingCurve::OutBack).valueForProgress(t))};
    }
    // Between 0.18 and 0.42 the quotient is negative, which QEasingCurve clamps to 0, so the disc
    // holds still at full opacity. Of the 500 ms, 90 go to appearing, the hold lasts until 210,
    // and the rest is the fade.
    const double gone =
        QEasingCurve(QEasingCurve::InCubic).valueForProgress((progress - kFading) / (1 - kFading));
    return {1 - gone, std::lerp(1.0, 1.12, gone)};
}

}  // namespace

PlaybackFlash::PlaybackFlash(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(128, 128);
    hide();
    clock_.onChange([this](double progress) {
        if (progress >= 1)
            hide();
    });
}

void PlaybackFlash::trigger(Icon icon)
{
    icon_ = icon;
    // Back to 0 first, so that a toggle in the middle of a flash starts it over.
    clock_.jumpTo(0);
    show();
    clock_.animateTo(1);
}

void PlaybackFlash::paintEvent(QPaintEvent*)
{
    const Look look = lookAt(clock_.value());
    QPainter painter(this);
    painter.setOpacity(look.opacity);
    painter.translate(QRectF(rect()).center());
    painter.scale(look.scale, look.scale);

    const QRectF disc(-kRadius, -kRadius, 2 * kRadius, 2 * kRadius);
    paintGlow(painter, disc, withOpacity(VlTheme::kBlack, 0.28), kShadow);
    paintBox(painter, disc,
             {withOpacity(VlTheme::kBlack, 0.44), withOpacity(VlTheme::kWhite, 0.14), kRadius});
    paintIcon(painter, icon_, disc, 38, withOpacity(VlTheme::kWhite, 0.94));
}

}  // namespace vl
