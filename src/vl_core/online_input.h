#pragma once

#include <QString>

namespace vl {

// What the learner typed or pasted, without the words around a link or a path.
struct OnlineInput {
    QString text;
    bool extracted = false;  // `text` is less than the trimmed input

    // The first link in `input`, else the first path of a medium, else all of it, trimmed.
    static OnlineInput parse(const QString& input);

    // An absolute path of any system.
    static bool looksLikeLocalPath(const QString& text);

    // A local path that ends in the extension of a video.
    static bool looksLikeMediaFile(const QString& text);
};

}  // namespace vl
