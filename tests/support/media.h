#pragma once

#include "support/files.h"
#include "vl_core/time.h"

#include <QImage>

// Small media that ffmpeg makes on the spot. The name's extension picks the container.
namespace vl::test {

struct AudioTrackSpec {
    int hertz = 440;
    QString language;  // such as "eng"
};

struct VideoSpec {
    int seconds = 6;
    std::vector<AudioTrackSpec> audio = {{}};
    QSize size{160, 90};
    QStringList outputOptions;  // for ffmpeg, such as {"-output_ts_offset", "100"}
};

// A video of up to 120 s with a key frame every second, whose colour tells the second: see
// `secondShownBy`. Answers its path.
QString makeVideo(const TempFolder& folder, const QString& name, const VideoSpec& spec = {});

// Enough for a minute.
inline const QStringList kDialogue{"Where were you last night?",   "I was working late.",
                                   "Nobody believes that story.",  "Give me five more minutes.",
                                   "What did the doctor say?",     "Put the keys on the table.",
                                   "Could you speak more slowly?", "They found the car.",
                                   "Keep your voice down.",        "Wait for me outside."};

// A video of 640 × 360 in which each of `lines` is burnt into the picture for six seconds.
QString makeSubtitledVideo(const TempFolder& folder, const QString& name, const QStringList& lines);

// The second of a `makeVideo` that a picture shows at its centre; -1 for no picture.
int secondShownBy(const QImage& picture);
int secondShownBy(const QByteArray& encodedPicture);

struct Burst {
    Duration start;
    Duration end;
};

// An audio file that is silent but for a tone in each of `bursts`. Answers its path.
QString makeToneBursts(const TempFolder& folder, const QString& name, Duration length,
                       const std::vector<Burst>& bursts);

// An audio file of one unbroken tone.
QString makeTone(const TempFolder& folder, const QString& name, Duration length);

// The pitch of the tone in a medium's first audio track.
int pitchOf(const QString& path);

}  // namespace vl::test
