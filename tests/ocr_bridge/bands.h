// Bands drawn for the recogniser to read, and what it reads of them.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace vl::test {

class TempFolder;

const uint8_t* bytesOf(const QByteArray& bytes);

// The result, or the error after "!".
QString take(char* result);

QImage filled(QSize size, QColor color);

struct Caption {
    QString text;
    int baseline = 660;
    int size = 40;
    QColor fill = Qt::white;
    QColor outline = Qt::black;
    QString font = "Noto Sans CJK SC";
    int left = 60;
};

QImage withCaption(QImage image, const Caption& caption);

// All the lines read, those without confidence too.
QStringList allLinesOf(const QImage& image, double bandTop, const char* language = "en");

// The lines read surely.
QString readBand(const QImage& image, double bandTop, const char* language = "en");

QString textOf(const QString& line);

// The text of each line of Chinese read surely, without the spaces between ideographs.
QString chineseOf(const QImage& band, double bandTop = 0);

// The band of a frame into which ffmpeg burns `text` over `picture`, scaled up to the width that
// bands are read at. The text is outlined unless `style` says otherwise.
QImage burntBand(const QString& picture, const QString& style, const QString& text);

// A line burnt in `font` at `fontSize` (of a picture 288 high) over the dim, grainy ground of a
// film of `film` (WxH) pixels.
QImage burntOverDimGrain(const QString& film, const QString& font, const QString& fontSize,
                         const QString& text);

// The band of a frame of `height` lines over `picture` (a filter that makes it, %1 and %2 its size)
// with the events of an ASS script, burnt and sampled as a film's are.
QImage burntBand(const TempFolder& folder, int height, const QString& picture,
                 const QStringList& events);

QString event(const QString& text, const QString& override = {});

}  // namespace vl::test
