#pragma once

#include <QStringList>

#include <optional>

namespace vl {

struct WebPageMedia {
    QStringList addresses;  // http and https only, each once, in page order, where it may lead
    std::optional<QString> title;
};

// Finds the media that a page names in its HTML: in its players, its sharing tags, its links and
// the text of its scripts. It runs no script.
struct WebPageMediaExtractor {
    static WebPageMedia scan(const QString& html, const QString& pageUri);
};

}  // namespace vl
