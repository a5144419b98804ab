#include "bands.h"
#include "support/files.h"
#include "support/test.h"

#include <QPainter>
#include <QRandomGenerator>

namespace vl::test {
namespace {

// Bright discs ringed by dark, strewn over a warm, mottled ground, some of them standing where
// the line's first and last words are: bubbles, lamps or moons, outlined as a subtitle's letters
// are.
QString drawnDiscs(const TempFolder& folder, int height, int seed)
{
    const QSize size(height * 16 / 9, height);
    QImage picture(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb(230 + (x * 7 + y * 3) % 25, 150 + (x + 2 * y) % 60, 40 + y % 30);
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x14, 0x10, 0x10), std::max(2, height / 240)));
    painter.setBrush(Qt::white);
    const auto disc = [&](double x, double y, double diameter) {
        painter.drawEllipse(QPointF(x * size.width(), y * height), diameter * height / 2,
                            diameter * height / 2);
    };
    for (int i = 0; i < 90; ++i)
        disc(random.bounded(1.0), random.bounded(1.0), 0.02 + random.bounded(0.07));
    // Beside the line's ends, in the band.
    disc(0.33, 0.87, 0.07);
    disc(0.36, 0.94, 0.05);
    disc(0.66, 0.88, 0.06);
    disc(0.7, 0.95, 0.08);
    painter.end();
    const QString path = folder.path(QString("discs%1.png").arg(seed));
    picture.save(path);
    return "movie=" + path + ",scale=%1:%2";
}

// Each disc is outlined as a letter is and drawn on the page beside the line, where Tesseract
// read those beside its first word as the word ("e Oe: was a long winter"). The discs are
// picture: a line beside them reads whole, its stops too, and the discs alone read nothing.
TEST(OcrBridge, ReadsNoLetterInTheBrightDiscsOfAPicture)
{
    const TempFolder folder;
    const struct {
        int height;
        const char* face;
        QString text;
    } lines[]{{720, "Lato", "That was a long winter."},
              {480, "DejaVu Sans", "Happy you called... really."},
              {1080, "Open Sans", "We leave at nine tomorrow."}};
    for (const auto& [height, face, text] : lines) {
        const QString picture = drawnDiscs(folder, height, height);
        const QImage band =
            burntBand(folder, height, picture, {event(text, QString("{\\fn%1}").arg(face))});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << face << ' ' << height;
    }
    // Where discs overlap, what one leaves of another is a crescent, no blot, and the smaller
    // pictures keep more of them.
    for (const int height : {720, 1080}) {
        const QImage alone = burntBand(folder, height, drawnDiscs(folder, height, height), {});
        EXPECT_EQ(readBand(alone, 0), "") << height;
        EXPECT_EQ(readBand(alone, 0, "zh"), "") << height;
    }
    for (const int height : {480, 720}) {
        const QImage band = burntBand(folder, height, drawnDiscs(folder, height, height + 1),
                                      {event("我们明天回国。", "{\\fnNoto Sans CJK SC}")});
        EXPECT_EQ(chineseOf(band), "我们明天回国。") << height;
    }
}

}  // namespace
}  // namespace vl::test
