#pragma once

#include "vl_core/endpoints.h"
#include "vl_core/time.h"
#include "vl_dictionary/online_translation.h"
#include "vl_http/http_client.h"

namespace vl {

struct TranslationHttpRequest {
    QString url;
    QString method = "GET";
    HttpHeaders headers;
    std::optional<QByteArray> body;  // JSON in ASCII
};

// The base address of each service. One that is empty is skipped.
struct TranslationServices {
    QString volcengine = endpoints::kVolcengineTranslate.address();
    QString indexTranslate = endpoints::kIndexTranslate.address();
    QString myMemory = endpoints::kMyMemory.address();
    QString google = endpoints::kGoogleTranslate.address();
    Duration timeout = 4s;  // for each; the last service gets at most 2.5 s
};

// Asks the public translation services one after another until one has a usable translation.
class PublicTranslationGateway final : public OnlineTranslationGateway {
public:
    using Transport = std::function<Task<Result<HttpJsonResponse>>(TranslationHttpRequest)>;

    explicit PublicTranslationGateway(Transport transport, TranslationServices services = {})
        : transport_(std::move(transport)), services_(std::move(services))
    {}

    Task<Result<Translation>> translate(TranslationRequest request) const override;

private:
    Transport transport_;
    TranslationServices services_;
};

}  // namespace vl
