#pragma once

#include "vl_subtitle_online/media_title.h"

namespace vl {

inline const QString kYifySource = "yifysubtitles";
inline const QString kSubdlSource = "subdl";
inline const QString kOpenSubtitlesSource = "opensubtitles";

// What is searched for.
struct SubtitleQuery {
    MediaTitle media;
    QString fileName;  // results for the same release rank higher
    std::optional<QString> movieHash;
    QStringList languages;  // search codes such as "en", "ze", "zh", "zt"; the most wanted first
};

// One subtitle that a service offers.
struct RemoteSubtitle {
    QString source;
    std::int64_t fileId = 0;  // unique within its source
    QString language;         // a search code
    QString fileName;
    std::optional<QString> releaseName;
    std::int64_t downloadCount = 0;
    std::optional<double> rating;
    std::optional<double> frameRate;
    bool hearingImpaired = false;
    bool aiTranslated = false;
    bool machineTranslated = false;
    bool movieHashMatch = false;  // made for this very file
    std::optional<QString> title;
    std::optional<int> year;

    QString path;                // where its source keeps it, when the id does not say
    std::optional<int> episode;  // the one to take when the file holds a whole season

    bool isTranslatedByMachine() const { return aiTranslated || machineTranslated; }
};

}  // namespace vl
