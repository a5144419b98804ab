#pragma once

#include "vl_async/scope.h"
#include "vl_design/controls/clickable.h"

#include <QMap>

namespace vl {

class Button;
struct NetDriveProvider;
class SettingsNetDriveTokenStore;
class TextField;

// Folded away at first: the keys of the learner's own application at a net drive.
class DeveloperCredentialTile : public QWidget {
public:
    DeveloperCredentialTile(const SettingsNetDriveTokenStore& store,
                            const NetDriveProvider& provider, Action onSaved);

private:
    QWidget* buildForm();
    Task<> load();
    Task<> save();

    const SettingsNetDriveTokenStore& store_;
    const NetDriveProvider& provider_;
    Action onSaved_;
    QMap<QString, TextField*> fields_;
    Button* save_ = nullptr;
    Scope scope_;
};

}  // namespace vl
