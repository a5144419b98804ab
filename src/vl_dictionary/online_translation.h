#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"

namespace vl {

struct TranslationRequest {
    QString text;
    QString sourceLanguage;  // "en" or "zh-CN"
    QString targetLanguage;
};

struct Translation {
    QString text;  // trimmed and not empty
};

class OnlineTranslationGateway {
public:
    virtual ~OnlineTranslationGateway() = default;

    // Translates a word or a short phrase. Fails with a NetworkFailure.
    virtual Task<Result<Translation>> translate(TranslationRequest request) const = 0;
};

}  // namespace vl
