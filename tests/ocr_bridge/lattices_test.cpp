#include "bands.h"
#include "support/files.h"
#include "support/test.h"

#include <QPainter>

#include <algorithm>

namespace vl::test {
namespace {

// Pictures of pale boxes parted by dark, each box holding a dark mark, in rows that go on past the
// subtitle's band: the keys of a keyboard, and the lit windows of a building at night; and plain
// tiles parted by thin grout, which outlines only their edges.
enum class Boxes { Keys, Windows, Tiles };

QString drawnBoxes(const TempFolder& folder, Boxes boxes, int height)
{
    const QSize size(height * 16 / 9, height);
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const int pitch = height / 9;
    if (boxes == Boxes::Keys) {
        picture.fill(QColor(0x2a, 0x2a, 0x2a));
        QFont font("DejaVu Sans");
        font.setBold(true);
        font.setPixelSize(pitch / 3);
        painter.setFont(font);
        const QString marks = "QWERTYUIOPASDFGHJKLZXCVBNM1234567890";
        int mark = 0;
        for (int row = 0; row * pitch < height; ++row) {
            for (int x = -pitch + row % 4 * pitch / 4; x < size.width(); x += pitch) {
                const QRect key(x, row * pitch + 4, pitch * 9 / 10, pitch * 9 / 10);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0xe2, 0xe2, 0xde));
                painter.drawRoundedRect(key, 5, 5);
                painter.setPen(QColor(0x20, 0x20, 0x20));
                painter.drawText(key.adjusted(pitch / 8, pitch / 10, 0, 0),
                                 Qt::AlignLeft | Qt::AlignTop, marks.at(mark++ % marks.size()));
            }
        }
    } else if (boxes == Boxes::Tiles) {
        picture.fill(QColor(0x84, 0x80, 0x7c));
        const int tile = height / 7;
        const int grout = std::max(4, height / 100);
        const QColor glazes[]{QColor(0xee, 0xec, 0xe6), QColor(0xe4, 0xe6, 0xe8),
                              QColor(0xf2, 0xf0, 0xea)};
        int glaze = 0;
        for (int y = 0; y < height; y += tile)
            for (int x = 0; x < size.width(); x += tile)
                painter.fillRect(x, y, tile - grout, tile - grout, glazes[glaze++ % 3]);
    } else {
        picture.fill(QColor(0x1a, 0x20, 0x30));
        for (int y = pitch / 4; y < height; y += pitch * 3 / 2) {
            for (int x = pitch / 5; x < size.width(); x += pitch) {
                const QRect window(x, y, pitch * 2 / 3, pitch);
                painter.fillRect(window, QColor(0xf2, 0xe4, 0xb0));
                painter.fillRect(window.adjusted(pitch / 6, pitch / 5, -pitch / 3, -pitch / 2),
                                 QColor(0x40, 0x38, 0x30));
            }
        }
    }
    painter.end();
    const QString path = folder.path(QString("boxes%1.png").arg(int(boxes)));
    picture.save(path);
    return "movie=" + path + ",scale=%1:%2";
}

// Each box of such a picture is outlined by the dark about it as the characters of a subtitle
// are, and a row of them read as a line of 国, surely ("国国国国国国国国国国国国国国"), or as
// letters, without a line and beside one; the edges of plain tiles, but for the last of a row,
// as "了 T I". The boxes are picture; a line over them with characters
// as square as 国, 回, 口 and 田 still reads.
TEST(OcrBridge, ReadsNoLineInTheBoxesOfARegularPicture)
{
    const TempFolder folder;
    for (const Boxes boxes : {Boxes::Keys, Boxes::Windows, Boxes::Tiles}) {
        for (const int height : {480, 720}) {
            const QImage alone = burntBand(folder, height, drawnBoxes(folder, boxes, height), {});
            EXPECT_EQ(readBand(alone, 0, "zh"), "") << int(boxes) << ' ' << height;
            EXPECT_EQ(readBand(alone, 0, "en"), "") << int(boxes) << ' ' << height;
        }
    }
    const struct {
        Boxes boxes;
        QString text;
    } lines[]{{Boxes::Keys, "我们明天回国。"},
              {Boxes::Windows, "田里的花开了。"},
              {Boxes::Windows, "目前口语很好。"},
              {Boxes::Tiles, "他们回国了。"}};
    for (const auto& [boxes, text] : lines) {
        const QImage band = burntBand(folder, 720, drawnBoxes(folder, boxes, 720),
                                      {event(text, "{\\fnNoto Sans CJK SC}")});
        EXPECT_EQ(chineseOf(band), text) << int(boxes);
    }
}

// A line of characters as square as a box, at one pitch, over a plain ground and in a heavy face,
// is the line.
TEST(OcrBridge, ReadsALineOfSquareCharactersAsTheLine)
{
    const TempFolder folder;
    for (const char* face : {"Noto Sans CJK SC Black", "WenQuanYi Zen Hei"}) {
        for (const int height : {360, 720}) {
            const QImage band = burntBand(folder, height, "color=c=0x203040:s=%1x%2",
                                          {event("回国日田口目", QString("{\\fn%1}").arg(face))});
            EXPECT_EQ(chineseOf(band), "回国日田口目") << face << ' ' << height;
        }
    }
}

// The 口 at the left of 哈 is a small square block in a heavy face, and in a laugh said again and
// again those blocks stand at one pitch as a keyboard's keys do; but each has the rest of its
// character beside it, where keys have only each other.
TEST(OcrBridge, ReadsALineOfOneCharacterSaidAgainWhoseLeftIsASquare)
{
    const TempFolder folder;
    for (const char* face : {"Noto Sans CJK SC Black", "WenQuanYi Zen Hei"}) {
        for (const int height : {480, 720}) {
            const QImage band = burntBand(folder, height, "color=c=0x203040:s=%1x%2",
                                          {event("哈哈哈哈哈", QString("{\\fn%1}").arg(face))});
            EXPECT_EQ(chineseOf(band), "哈哈哈哈哈") << face << ' ' << height;
        }
    }
}

}  // namespace
}  // namespace vl::test
