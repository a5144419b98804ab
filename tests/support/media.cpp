/*
 * Makes films and sounds whose content a test can compute, and reads that content back. The video
 * maker writes the current second into the colour of the picture, and secondShownBy() turns the
 * colour into the second again. Tones are sine waves, which pitchOf() measures by counting waves.
 * All encoding and decoding goes through the ffmpeg program.
 */
#include "support/media.h"

namespace vl::test {
namespace {

// Red counts the seconds up to a dozen, and green the dozens.
constexpr int kColourStep = 20;
// Red stays at or below 11 * 20 = 220. Green reaches 240 at the twelfth dozen and would pass 255
// at the next, so seconds up to 155 can be told apart.
constexpr int kDozen = 12;

}  // namespace

QString makeVideo(const TempFolder& folder, const QString& name, const VideoSpec& spec)
{
    // The colour is computed on 2x2 pixels and only then scaled up, which keeps the per-pixel
    // expressions cheap. Second 30 gives red 20 * 6 = 120 and green 20 * 2 = 40.
    const QString picture =
        QString("color=s=2x2:r=10:d=%1,format=gbrp,"
                "geq=r='%2*mod(floor(T),%3)':g='%2*floor(T/%3)':b=128,scale=%4:%5,setsar=1")
            .arg(spec.seconds)
            .arg(kColourStep)
            .arg(kDozen)
            .arg(spec.size.width())
            .arg(spec.size.height());
    QStringList inputs{"-f", "lavfi", "-i", picture};
    // At 10 frames a second, -g 10 without scene cuts puts a key frame at each full second.
    QStringList outputs{"-map",          "0",        "-c:v",    "libx264", "-preset",
                        "ultrafast",     "-pix_fmt", "yuv420p", "-g",      "10",
                        "-sc_threshold", "0",        "-c:a",    "aac"};
    for (int index = 0; const AudioTrackSpec& track : spec.audio) {
        inputs << "-f" << "lavfi" << "-i"
               << QString("sine=%1:r=16000:d=%2").arg(track.hertz).arg(spec.seconds);
        outputs << QString("-metadata:s:a:%1").arg(index) << "language=" + track.language;
        // Input 0 is the picture, so audio track 0 comes from input 1: the index grows between its
        // two uses.
        outputs << "-map" << QString::number(++index);
    }
    // The path must stay last, because ffmpeg() inserts its thread option before the last
    // argument.
    ffmpeg(inputs + outputs + spec.outputOptions + QStringList{folder.path(name)});
    return folder.path(name);
}

QString makeSubtitledVideo(const TempFolder& folder, const QString& name, const QStringList& lines)
{
    constexpr int kSecondsEach = 6;
    const auto stamp = [](int line) {
        return QTime(0, 0).addSecs(line * kSecondsEach).toString("hh:mm:ss,zzz");
    };
    QString srt;
    // Each line ends where the next begins: the second runs from 6 to 12 seconds. The text is
    // filled in together with the times, so a "%1" inside it stays as it is.
    for (int i = 0; i < lines.size(); ++i)
        srt += QString("%1\n%2 --> %3\n%4\n\n").arg(i + 1).arg(stamp(i), stamp(i + 1), lines[i]);
    const QString burn = "subtitles=" + folder.write("burnt-in.srt", srt.toUtf8())
                         + ":force_style='FontName=Noto Sans CJK SC,FontSize=26,MarginV=14'";
    return makeVideo(folder, name,
                     {.seconds = int(lines.size()) * kSecondsEach,
                      .size = {640, 360},
                      .outputOptions = {"-vf", burn}});
}

int secondShownBy(const QImage& picture)
{
    // Bytes that do not decode also end here, as a null image.
    if (picture.isNull())
        return -1;
    const QRgb colour = picture.pixel(picture.rect().center());
    // Rounds to the nearest step, since encoding shifts colours a little: levels 110 to 129 all
    // count as 6.
    const auto steps = [](int level) { return (level + kColourStep / 2) / kColourStep; };
    return steps(qGreen(colour)) * kDozen + steps(qRed(colour));
}

int secondShownBy(const QByteArray& encodedPicture)
{
    return secondShownBy(QImage::fromData(encodedPicture));
}

QString makeToneBursts(const TempFolder& folder, const QString& name, Duration length,
                       const std::vector<Burst>& bursts)
{
    // The leading 0 keeps the expression valid, and silent, when there are no bursts. Overlapping
    // bursts add up and sound louder.
    QString gate = "0";
    for (const Burst& burst : bursts)
        gate += QString("+between(t,%1,%2)").arg(toSeconds(burst.start)).arg(toSeconds(burst.end));
    const QString sound = QString("aevalsrc='0.5*sin(2*PI*500*t)*(%1)':s=16000:d=%2")
                              .arg(gate)
                              .arg(toSeconds(length));
    ffmpeg({"-f", "lavfi", "-i", sound, folder.path(name)});
    return folder.path(name);
}

QString makeTone(const TempFolder& folder, const QString& name, Duration length)
{
    return makeToneBursts(folder, name, length, {{0s, length}});
}

int pitchOf(const QString& path)
{
    constexpr int kRate = 16000;
    const QByteArray samples =
        runTool("ffmpeg", {"-v", "error", "-i", path, "-map", "0:a:0", "-ac", "1", "-ar",
                           QString::number(kRate), "-f", "s8", "-"});
    // Each wave crosses zero upwards once. Two seconds at 500 Hz are 32000 one-byte samples with
    // about 1000 rises, and 1000 * 16000 / 32000 = 500. Silence gives 0.
    qsizetype rises = 0;
    for (qsizetype i = 1; i < samples.size(); ++i)
        rises += static_cast<qint8>(samples[i - 1]) < 0 && static_cast<qint8>(samples[i]) >= 0;
    return samples.isEmpty() ? 0 : static_cast<int>(rises * kRate / samples.size());
}

}  // namespace vl::test
