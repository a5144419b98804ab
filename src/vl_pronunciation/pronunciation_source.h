#pragma once

#include "vl_async/future.h"

namespace vl {

enum class PronunciationAccent { Us, Uk };

// Where the sound of a word comes from. Its work goes on when nobody waits for it.
class PronunciationSource {
public:
    virtual ~PronunciationSource() = default;

    // The path of a local audio file.
    virtual Future<Result<QString>> audioFor(const QString& word, PronunciationAccent accent) = 0;

    // Gets ready, so that the first word comes sooner.
    virtual void warmUp() = 0;

    // Gives up the running requests.
    virtual void dispose() = 0;
};

}  // namespace vl
