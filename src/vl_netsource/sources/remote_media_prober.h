#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"
#include "vl_netsource/sources/online_source.h"

namespace vl {

class VlHttpClient;

struct RemoteMediaProbe {
    QString finalUri;
    int status = 0;
    QString contentType;             // in lower case
    std::optional<QString> problem;  // for the learner; not every problem prevents playing

    bool isSuccess() const { return status / 100 == 2; }
    bool isWebPage() const { return contentType.startsWith("text/html"); }
};

// Asks a server what an address is, without fetching it.
class RemoteMediaProber {
public:
    explicit RemoteMediaProber(VlHttpClient& client) : client_(client) {}

    Task<Result<RemoteMediaProbe>> probe(OnlineSource source) const;

private:
    VlHttpClient& client_;
};

}  // namespace vl
