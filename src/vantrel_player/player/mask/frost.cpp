#include "vantrel_player/player/mask/frost.h"

namespace vl {
namespace {

// The kernel's sigma is one small pixel; shrinking and stretching add the rest.
constexpr std::array kKernel{1, 4, 6, 4, 1};
constexpr int kKernelSum = 16;
constexpr double kSigmaInSmallPixels = 1.12;

// Blurs the rows and answers them as columns, so that twice blurs both ways.
QImage blurredAndTransposed(const QImage& source)
{
    const int last = source.width() - 1;
    QImage target(source.size().transposed(), QImage::Format_RGB32);
    auto* columns = reinterpret_cast<QRgb*>(target.bits());
    for (int y = 0; y < source.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x <= last; ++x) {
            const auto channel = [&](int (*of)(QRgb)) {
                int sum = kKernelSum / 2;
                for (int at = x - int(kKernel.size() / 2); const int weight : kKernel)
                    sum += weight * of(row[std::clamp(at++, 0, last)]);
                return sum / kKernelSum;
            };
            columns[x * source.height() + y] = qRgb(channel(qRed), channel(qGreen), channel(qBlue));
        }
    }
    return target;
}

}  // namespace

QImage blurred(const QImage& picture, double sigma)
{
    const QSize size = picture.size() / std::max(sigma / kSigmaInSmallPixels, 1.0);
    const QImage small =
        picture.scaled(size.expandedTo({1, 1}), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return blurredAndTransposed(blurredAndTransposed(small.convertToFormat(QImage::Format_RGB32)));
}

}  // namespace vl
