#pragma once

#include "vl_http/http_client.h"
#include "vl_subtitle_online/remote_subtitle.h"

namespace vl {

using RemoteSubtitles = std::vector<RemoteSubtitle>;

// One online subtitle service. It must outlive its tasks. Its failures name it, and never hold
// its key.
class SubtitleSource {
public:
    virtual ~SubtitleSource() = default;

    // Finding nothing is no failure.
    virtual Task<Result<RemoteSubtitles>> search(SubtitleQuery query) = 0;

    // The file as the service has it, packed or not.
    virtual Task<Result<QByteArray>> download(RemoteSubtitle subtitle) = 0;

protected:
    SubtitleSource(VlHttpClient& client, QString sourceKey, QString apiKey = {});

    // The body of a successful answer.
    Task<Result<QByteArray>> fetch(QString address, HttpRequest request = {});
    Task<Result<Json>> fetchJson(QString address, HttpRequest request = {});

    // A service answers one page, which one language would fill, so each is asked for by itself:
    // in turn, for the sake of rate limits. A failure ends the round and keeps what was found.
    static Task<Result<RemoteSubtitles>>
    searchEach(QStringList languages,
               std::function<Task<Result<RemoteSubtitles>>(const QString& language)> searchOne);

    Failure failure(QString message, QString cause = {}) const;
    const QString& apiKey() const { return apiKey_; }

private:
    QString describeStatus(int status) const;

    VlHttpClient& client_;
    QString sourceKey_;
    QString apiKey_;
};

// "YIFY" for kYifySource; empty for a key that no source has.
QString subtitleSourceLabel(const QString& sourceKey);

// The file id of a subtitle that a service knows only by a path: the last number in it.
std::int64_t fileIdOfPath(const QString& path);

}  // namespace vl
