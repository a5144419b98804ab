/*
 * Makes bands with subtitles, painted by Qt or burnt in by ffmpeg, and hands them to the bridge's
 * C interface as PNG bytes. The bridge answers with one string of lines, their fields parted by
 * 0x1F, which is narrowed in steps: every line, then the sure ones, then their text alone. A
 * failure travels the same way, as a line that starts with "!".
 */
#include "bands.h"

#include "ocr_bridge/vl_ocr_bridge.h"
#include "support/files.h"
#include "vl_media/image_bytes.h"

#include <QPainter>
#include <QPainterPath>

namespace vl::test {

const uint8_t* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

QString take(char* result)
{
    // Copied before the buffer is freed. The last error is kept per thread, so it must be asked
    // for on the thread that made the call.
    const QString text = result ? QString(result) : QString("!") + vl_ocr_last_error();
    vl_ocr_free(result);
    return text;
}

QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QImage withCaption(QImage image, const Caption& caption)
{
    QFont font(caption.font);
    font.setPixelSize(caption.size);
    QPainterPath path;
    path.addText(caption.left, caption.baseline, font, caption.text);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the letters' edge and the fill then covers its inner half: at size
    // 40 the pen is 5 wide and 2.5 pixels of outline show.
    painter.strokePath(path, QPen(caption.outline, caption.size / 8.0));
    painter.fillPath(path, caption.fill);
    return image;
}

QStringList allLinesOf(const QImage& image, double bandTop, const char* language)
{
    const QByteArray png = *encodeImage(image, "PNG");
    return take(vl_ocr_recognize_band_png(bytesOf(png), int(png.size()), bandTop, language))
        .split('\n', Qt::SkipEmptyParts);
}

QString readBand(const QImage& image, double bandTop, const char* language)
{
    QStringList lines = allLinesOf(image, bandTop, language);
    // An unsure line ends in a field holding "?". An error has no such ending and stays.
    lines.removeIf([](const QString& line) { return line.endsWith(QChar(0x1F) + QString("?")); });
    return lines.join('\n');
}

QString textOf(const QString& line)
{
    // Fields 0 to 3 say where the line lies. An error has no separators, so it comes out empty
    // here.
    return line.section(QChar(0x1F), 4);
}

QString chineseOf(const QImage& band, double bandTop)
{
    QStringList lines = readBand(band, bandTop, "zh").split('\n');
    for (QString& line : lines)
        line = textOf(line).remove(' ');
    return lines.join('\n');
}

QImage burntBand(const QString& picture, const QString& style, const QString& text)
{
    const TempFolder folder;
    const QString srt =
        folder.write("line.srt", "1\n00:00:00,000 --> 00:00:05,000\n" + text.toUtf8());
    const QString band = folder.path("band.png");
    ffmpeg({"-f", "lavfi", "-i", picture, "-vf",
            QString("subtitles=%1:force_style='Outline=1.2,Shadow=0,%2',crop=iw:ih*0.3:0:ih-oh,"
                    "scale=1280:-2")
                .arg(srt, style),
            "-frames:v", "1", band});
    return QImage(band);
}

QImage burntOverDimGrain(const QString& film, const QString& font, const QString& fontSize,
                         const QString& text)
{
    return burntBand(QString("color=c=0x35506a:s=%1,noise=alls=10:allf=u").arg(film),
                     QString("FontName=%1,FontSize=%2").arg(font, fontSize), text);
}

QImage burntBand(const TempFolder& folder, int height, const QString& picture,
                 const QStringList& events)
{
    const QString script =
        folder.write("events.ass",
                     "[Script Info]\nPlayResX: 1280\nPlayResY: 720\n\n[V4+ Styles]\n"
                     "Format: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, BorderStyle, "
                     "Outline, Shadow, Alignment, MarginV\n"
                     "Style: Line,DejaVu Sans,40,&H00FFFFFF,&H00000000,1,3,0,2,30\n\n[Events]\n"
                     "Format: Layer, Start, End, Style, Text\n"
                         + events.join('\n').toUtf8());
    const QString film = folder.path("film.mp4");
    // Rounded up to an even width, which yuv420p needs: 480 lines give 853, then 854.
    const QSize size((height * 16 / 9 + 1) / 2 * 2, height);
    // The film is encoded first and the band cut from it afterwards, so the letters carry the
    // marks of compression and halved colour.
    ffmpeg({"-f", "lavfi", "-i", picture.arg(size.width()).arg(size.height()), "-vf",
            "subtitles=" + script, "-frames:v", "1", "-pix_fmt", "yuv420p", film});
    const QString band = folder.path("band.png");
    ffmpeg({"-i", film, "-vf", "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2,format=rgb24", "-frames:v",
            "1", band});
    return QImage(band);
}

QString event(const QString& text, const QString& override)
{
    // Fields follow the script's Format line. Text comes last, so it may hold commas.
    return "Dialogue: 0,0:00:00.00,0:00:05.00,Line," + override + text;
}

}  // namespace vl::test
