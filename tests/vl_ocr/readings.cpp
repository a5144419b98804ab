/*
 * Lets tests write OCR readings and expected cues as plain strings. picturesOf sets the times, the
 * unsure and faint variants then rewrite its readings, and expectCuesOfUnsurePictures takes them
 * through mergeReadings and cuesOf to summaryOf for comparison.
 */
#include "readings.h"

#include "support/test.h"

namespace vl::test {

QStringList summaryOf(const std::vector<Cue>& cues)
{
    QStringList lines;
    for (const Cue& cue : cues) {
        lines << QString("%1-%2 %3")
                     .arg(wholeMilliseconds(cue.start))
                     .arg(wholeMilliseconds(cue.end))
                     .arg(cue.plainText);
    }
    return lines;
}

std::vector<OcrReading> picturesOf(const QStringList& texts)
{
    std::vector<OcrReading> readings;
    // The number of readings so far sets the times, so the third text runs from 600 to 900 ms,
    // with no gap between pictures.
    for (const QString& text : texts)
        readings.push_back(
            {std::ssize(readings) * 300ms, std::ssize(readings) * 300ms + 300ms, text});
    return readings;
}

std::vector<OcrReading> unsurePicturesOf(const QStringList& texts)
{
    std::vector<OcrReading> readings = picturesOf(texts);
    for (OcrReading& reading : readings) {
        // The exchange empties the text while handing over the old one: "?Yes" ends with no text
        // and "Yes" as unsure.
        if (reading.text.startsWith('?'))
            reading.unsure = std::exchange(reading.text, {}).mid(1);
    }
    return readings;
}

std::vector<OcrReading> faintPicturesOf(const QStringList& texts)
{
    std::vector<OcrReading> readings = picturesOf(texts);
    for (OcrReading& reading : readings) {
        const auto faint = reading.text.indexOf('~');
        if (faint >= 0) {
            // Must be copied before the cut below drops it; only the first tilde splits.
            reading.faint = reading.text.mid(faint + 1);
            reading.text.truncate(faint);
        }
    }
    return readings;
}

void expectCuesOfUnsurePictures(std::span<const PicturesAndCues> cases)
{
    for (const auto& [what, pictures, cues] : cases)
        EXPECT_EQ(summaryOf(cuesOf(mergeReadings(unsurePicturesOf(pictures)))), cues) << what;
}

QStringList repeated(const QString& text, int times)
{
    return QStringList(times, text);
}

}  // namespace vl::test
