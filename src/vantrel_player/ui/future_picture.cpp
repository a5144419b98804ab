/*
 * Waits for encoded bytes, decodes them and paints the image in a rounded box. load hands the
 * future to decode, which replaces the image and asks for a repaint; paintEvent then fits it to
 * the widget. Absent or unreadable bytes give a null image, which is painted as the placeholder.
 */
#include "vantrel_player/ui/future_picture.h"

#include "vl_async/worker.h"
#include "vl_core/bytes.h"
#include "vl_design/painting.h"

#include <QBuffer>
#include <QImageReader>

namespace vl {
namespace {

constexpr qsizetype kQuickToDecode = 48 * kKiB;

QImage decodedAtMost(int width, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // Only the width limits: 1920x1080 with a limit of 640 is read as 640x360. An unknown size has
    // a width of -1 and is left unscaled.
    if (const QSize size = reader.size(); size.width() > width)
        reader.setScaledSize(size.scaled(width, size.height(), Qt::KeepAspectRatio));
    return reader.read();
}

}  // namespace

FuturePicture::FuturePicture(const Look& look) : look_(look)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FuturePicture::load(Future<std::optional<QByteArray>> bytes)
{
    loading_.restart(decode(std::move(bytes)));
}

Task<> FuturePicture::decode(Future<std::optional<QByteArray>> bytes)
{
    const QByteArray encoded = (co_await bytes).value_or(QByteArray());
    const auto decoded = std::bind_front(decodedAtMost, look_.decodedWidth, encoded);
    // A small picture is decoded at once, so that a list that rebuilds its rows does not flicker.
    picture_ = encoded.size() <= kQuickToDecode ? decoded() : co_await runOnWorker(decoded);
    update();
}

void FuturePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (picture_.isNull()) {
        paintBox(painter, rect(), {VlTheme::kSurface, VlTheme::kHoverTint, VlTheme::kRadiusSmall});
        paintIcon(painter, look_.placeholder, rect(), look_.iconSize, VlTheme::kTextMuted);
        return;
    }
    // A brush has smooth corners, which a clip has not.
    const double ratio = devicePixelRatioF();
    // Scaled to device pixels to stay sharp: at a ratio of 1.5, a width of 200 needs 300 pixels.
    // The division below returns to widget units.
    const QImage scaled = picture_.scaled(size() * ratio, look_.fit, Qt::SmoothTransformation);
    QRectF place({}, QSizeF(scaled.size()) / ratio);
    place.moveCenter(QRectF(rect()).center());
    // A whole position keeps the centred image off half units.
    place.moveTopLeft(place.topLeft().toPoint());
    QBrush brush(scaled);
    brush.setTransform(QTransform::fromTranslate(place.x(), place.y()).scale(1 / ratio, 1 / ratio));
    QPainterPath box;
    box.addRoundedRect(rect(), VlTheme::kRadiusSmall, VlTheme::kRadiusSmall);
    QPainterPath shown;
    shown.addRect(place);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(box, VlTheme::kBlack);
    // The intersection cuts off what a covering image has beyond the box; around a smaller one the
    // black remains.
    painter.fillPath(box.intersected(shown), brush);
}

}  // namespace vl
