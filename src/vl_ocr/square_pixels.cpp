#include "vl_ocr/square_pixels.h"

#include "vl_core/cjk.h"
#include "vl_ocr/band_sampler.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Fewer ideographs than this tell too little: a short line's width is much of it the ink of its
// last mark, which may stand at one side of its cell.
constexpr double kFewestCells = 4;

// A line's ink is a little shorter than its pitch: in square pixels its cells, so measured, stand
// this much wider than tall.
constexpr double kSquareCell = 1.05;

// Full-width marks stand in cells of their own, as ideographs do.
bool isFullWidthMark(char32_t c)
{
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF60);
}

// Marks whose ink lies at one side of their cell, as a comma at the lower left.
bool isSideMark(char32_t c)
{
    return QStringView(u"，。、；：！？）」』》】”’").contains(QChar(c));
}

}  // namespace

std::optional<double> ideographCellShapeOf(const OcrLines& lines, QSize size)
{
    double cells = 0;
    double shapes = 0;
    for (const OcrLine& line : lines) {
        if (line.isUnsure || line.height <= 0)
            continue;
        const QList<uint> text = line.text.trimmed().toUcs4();
        int ideographs = 0;
        double count = 0;
        for (qsizetype at = 0; at < text.size(); ++at) {
            const char32_t c = text[at];
            if (isIdeograph(c))
                ++ideographs, ++count;
            else if (isFullWidthMark(c) || isSideMark(c))
                count += at + 1 == text.size() && isSideMark(c) ? 0.3 : 1;
            else if (c != ' ')
                count += 0.5;
        }
        if (ideographs < kFewestCells || ideographs * 2 < count)
            continue;
        const double pitch = line.width * size.width() / count;
        const double shape = pitch / (line.height * size.height());
        cells += count;
        shapes += count * shape;
    }
    if (cells < kFewestCells)
        return std::nullopt;
    return shapes / cells;
}

bool isOutOfSquare(double pixelAspect)
{
    // The shape of a line's cells strays by about a twentieth either way from its mean: the two
    // shapes must lie further apart than that strays, or the text is judged now one way, now the
    // other, and a line's samples read differently. Of a film of 4:3, whose pixels differ from
    // square by a tenth or less, they do not, and its text reads as well squeezed.
    constexpr double kLeast = 0.12;
    return pixelAspect > 0 && std::abs(std::log(pixelAspect)) > kLeast;
}

bool isDrawnOnShownPicture(const OcrLines& lines, QSize size, double pixelAspect)
{
    if (!isOutOfSquare(pixelAspect))
        return false;
    const std::optional<double> shape = ideographCellShapeOf(lines, size);
    if (!shape)
        return false;
    // Drawn on the shown picture, a square cell stands 1 / pixelAspect as wide as tall in the
    // stored pixels: the nearer of the two shapes, as far as their ratio goes, tells.
    const double square = std::log(*shape / kSquareCell);
    return std::abs(square + std::log(pixelAspect)) < std::abs(square);
}

namespace {

// The weight of a source row `x` rows from a made one's place: a cubic blend of the rows about it.
double cubicWeightOf(double x)
{
    x = std::abs(x);
    if (x < 1)
        return 1.5 * x * x * x - 2.5 * x * x + 1;
    if (x < 2)
        return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
    return 0;
}

}  // namespace

bool isReadInSquarePixels(const OcrLines& lines, QSize size, const StoredPixels& film)
{
    return size.width() + 1 >= film.width * film.aspect
           && isDrawnOnShownPicture(lines, size, film.aspect);
}

QByteArray inSquarePixels(const QByteArray& image, double pixelAspect)
{
    constexpr qsizetype kChannels = 3;
    const int width = widthOf(image);
    const int height = heightOf(image);
    const qsizetype pixels = qsizetype(width) * height * kChannels;
    if (brightnessOf(image).empty() || pixels <= 0 || pixels > image.size() || pixelAspect <= 0)
        return image;
    // The band keeps its width, for the engines' measures of blur and strokes are of pictures as
    // wide as the band, and only its height is changed.
    const int made = std::max(1, int(std::lround(height / pixelAspect)));
    const auto* from = reinterpret_cast<const uchar*>(image.constData() + image.size() - pixels);
    QByteArray square = QString("P6\n%1 %2\n255\n").arg(width).arg(made).toLatin1();
    const qsizetype header = square.size();
    square.resize(header + qsizetype(width) * made * kChannels);
    auto* to = reinterpret_cast<uchar*>(square.data() + header);
    // Each row is a cubic blend of the rows about its place, the blend widened as far as the band
    // shrinks, so that no detail between rows is lost to aliasing.
    const double step = double(height) / made;
    const double reach = std::max(1.0, step);
    std::vector<double> row(std::size_t(width) * kChannels);
    for (int y = 0; y < made; ++y) {
        const double centre = (y + 0.5) * step - 0.5;
        std::ranges::fill(row, 0.0);
        double total = 0;
        for (int k = int(std::floor(centre - 2 * reach)) + 1; k <= int(centre + 2 * reach); ++k) {
            const double weight = cubicWeightOf((k - centre) / reach);
            if (weight == 0)
                continue;
            const uchar* source =
                from + qsizetype(std::clamp(k, 0, height - 1)) * width * kChannels;
            for (std::size_t at = 0; at < row.size(); ++at)
                row[at] += weight * source[at];
            total += weight;
        }
        uchar* target = to + qsizetype(y) * width * kChannels;
        for (std::size_t at = 0; at < row.size(); ++at)
            target[at] = uchar(std::clamp(std::lround(row[at] / total), 0L, 255L));
    }
    return square;
}

}  // namespace vl
