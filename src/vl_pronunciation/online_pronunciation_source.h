#pragma once

#include "vl_async/scope.h"
#include "vl_core/time.h"
#include "vl_pronunciation/pronunciation_source.h"

namespace vl {

class VlHttpClient;

// Fetches a word's MP3 from the word audio service once, and keeps it on disk for good.
class OnlinePronunciationSource final : public PronunciationSource {
public:
    // `timeout` bounds every silence of the server, in the middle of an answer too.
    explicit OnlinePronunciationSource(QString cacheDirectory, Duration timeout = 8s);
    ~OnlinePronunciationSource() override;

    static QString audioUriFor(const QString& word, PronunciationAccent accent);

    Future<Result<QString>> audioFor(const QString& word, PronunciationAccent accent) override;
    void warmUp() override;
    void dispose() override;

private:
    Task<Result<QString>> cachedAudio(QString word, PronunciationAccent accent);
    Task<Result<QByteArray>> fetch(QString method, QString url, Duration timeout);

    QString cacheDirectory_;
    Duration timeout_;
    std::unique_ptr<VlHttpClient> http_;  // made on first use
    Scope requests_;
};

}  // namespace vl
