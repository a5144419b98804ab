#pragma once

#include <QStringList>

#include <optional>

namespace vl {

// What a file's name, or a title that the learner typed, says about a film or an episode.
struct MediaTitle {
    QString title;  // may be empty
    std::optional<int> year = {};
    std::optional<int> season = {};
    std::optional<int> episode = {};

    // "The.Hill.2023.1080p.WEB-DL.mkv" is "The Hill" of 2023.
    static MediaTitle parse(const QString& name);

    bool operator==(const MediaTitle&) const = default;
};

// The runs of letters and digits of `name`, in lower case: what names are compared by.
QStringList nameWords(const QString& name);

}  // namespace vl
