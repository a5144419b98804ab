#pragma once

#include <QStringList>

#include <optional>
#include <vector>

namespace vl {

// A subtitle that a page offers with its video.
struct SubtitleCandidate {
    QString url;
    QString language;
    QStringList containsLanguages;  // of a subtitle in more than one
    QString label;
    bool isBest = false;  // the page's own choice
    double matchConfidence = 0;

    QStringList effectiveLanguages() const
    {
        return containsLanguages.isEmpty() ? QStringList{language} : containsLanguages;
    }
};

// Another source of the same title.
struct FinderLine {
    std::optional<QString> mediaUri;
    std::optional<QString> pageUri;
};

// A title's picture and sound as two files.
struct DashPair {
    QString video;
    QString audio;
};

// What is known of the title that a web page plays. Every address is http or https.
struct FinderPlayRequest {
    std::optional<QString> mediaUrl;
    std::optional<QString> pageUrl;
    QString title;
    std::optional<QString> referer;
    QString ua;
    bool isInline = false;  // the page feeds its player by script, so there is no address to play
    QStringList manifests;
    QStringList segments;
    std::vector<DashPair> dash;          // guessed from the requests, in either order
    bool preview = false;                // the page plays only a part of the title
    std::optional<double> duration;      // in seconds, of what is playing
    std::optional<double> infoDuration;  // of the title, as the page describes it
    std::vector<SubtitleCandidate> subtitleCandidates;
    std::vector<FinderLine> lines;

    // The medium, the manifests, then the page.
    QStringList candidates() const;

    bool isEmpty() const { return candidates().isEmpty() && dash.empty(); }
};

// Gathers what one page requests and what our script reports from it. All of that comes from the
// page, so only web addresses are kept, and only so many.
class PageObservation {
public:
    void noteRequest(const QString& url);

    // The request for a report of the script; nothing unless a film is playing, unencrypted.
    std::optional<FinderPlayRequest> requestFor(const QString& report, const QString& pageUrl,
                                                const QString& pageTitle,
                                                const QString& userAgent) const;

    // The address that a report's video has, if it has one of its own.
    static std::optional<QString> sourceIn(const QString& report);

    static bool isManifest(const QString& url);

private:
    std::vector<DashPair> dashPairs() const;

    QStringList manifests_;
    std::optional<QString> dashManifest_;
    QStringList segments_;
};

}  // namespace vl
