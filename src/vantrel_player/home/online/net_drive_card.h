#pragma once

#include "vl_async/scope.h"
#include "vl_design/controls/clickable.h"

namespace vl {

struct NetDriveProvider;
class NetDriveService;

// Why a drive cannot be signed into without the learner's own application keys.
QString noCredentialText(const NetDriveProvider& provider);

// What the learner can do with a share link of `provider`.
class NetDriveCard : public QWidget {
public:
    NetDriveCard(NetDriveService& drives, const NetDriveProvider& provider, Action onBrowse);

private:
    Task<> load();

    NetDriveService& drives_;
    const NetDriveProvider& provider_;
    Action onBrowse_;
    Scope scope_;
};

}  // namespace vl
