#pragma once

#include "support/files.h"
#include "support/http_server.h"
#include "vl_core/entities/cue.h"

namespace vl::test {

// OpenSubtitles, SubDL and YIFY on loopback, each with subtitles for "The Hill" (2023). The
// program's addresses lead here from its construction on.
class SubtitleServices : public HttpServer {
public:
    static constexpr const char* kOpenSubtitlesKey = "open-secret";
    static constexpr const char* kSubdlKey = "subdl+secret";

    // Every download holds `subtitle`, packed as its service does.
    explicit SubtitleServices(const QByteArray& subtitle);
};

QByteArray zipOf(const QList<std::pair<QString, QByteArray>>& files);

// Lines of uneven lengths and pauses from 5 s to about `length`, the same for the same `seed`.
std::vector<Cue> dialogueOf(Duration length, unsigned seed = 1);

// An audio file with a tone for each line. Answers its path.
QString makeTalk(const TempFolder& folder, const QString& name, const std::vector<Cue>& dialogue);

// `cues` as an SRT file, `shift` later.
QByteArray timedSrtOf(const std::vector<Cue>& cues, Duration shift = {});

}  // namespace vl::test
