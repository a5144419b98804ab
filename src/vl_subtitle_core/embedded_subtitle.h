#pragma once

#include "vl_subtitle_core/container_byte_source.h"
#include "vl_subtitle_core/subtitle_parser.h"

namespace vl {

inline constexpr QLatin1StringView kPgsCodec("S_HDMV/PGS");

// Raised whenever the readers come to extract other cues from the same file, so that tracks stored
// from an older reading are extracted again. 1: a block's text ends at its first NUL, and a cue
// where its block's duration says. 2: an MP4 track's texts lie where its edit list puts them, and
// the blocks of an MKV ASS track are read by the script's Format line when they fit it better than
// Matroska's order.
inline constexpr int kEmbeddedReaderVersion = 2;

// False for bitmap codecs and for unknown ones.
bool isTextSubtitleCodec(const QString& codec);

// One subtitle track of a container. MP4 tracks have no language, no name and no default flag.
struct EmbeddedSubtitleInfo {
    QString codec;   // a Matroska codec id or an MP4 sample-entry type
    int number = 0;  // the Matroska track number or the MP4 track id
    std::optional<QString> language;
    std::optional<QString> name;
    bool isDefault = false;

    bool isText() const { return isTextSubtitleCodec(codec); }
    QString displayLabel() const;

    bool operator==(const EmbeddedSubtitleInfo&) const = default;
};

struct ExtractedEmbeddedSubtitle {
    EmbeddedSubtitleInfo info;
    SubtitleParseReport report;
};

// Reads the subtitle tracks of one container family. It holds no state and never loads a whole
// file, but it blocks, so it belongs on a worker:
//
//     co_await runOnWorker([=](std::stop_token stop) {
//         MediaFileByteSource source(path);
//         return extractor->extract(source, number, [&] { return stop.stop_requested(); }, id);
//     });
class EmbeddedSubtitleExtractor {
public:
    // By the name's ending alone; null when there is no reader for it.
    static const EmbeddedSubtitleExtractor* forPath(const QString& path);
    static bool supportsPath(const QString& path) { return forPath(path) != nullptr; }

    // Text and bitmap tracks. Empty for a file of another family.
    virtual Result<std::vector<EmbeddedSubtitleInfo>>
    listSubtitleTracks(ContainerByteSource& source) const = 0;

    // The cues of a text track. Absent for a file of another family and for a track without data;
    // a ParseFailure when the track is missing, not text or unreadable.
    virtual Result<std::optional<ExtractedEmbeddedSubtitle>>
    extract(ContainerByteSource& source, int number, const CancelCheck& cancelled,
            const QString& trackId) const = 0;

protected:
    ~EmbeddedSubtitleExtractor() = default;
};

// What an extraction answers once its cancel check has answered true.
Failure extractionCancelled();

}  // namespace vl
