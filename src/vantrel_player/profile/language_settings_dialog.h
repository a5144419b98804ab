#pragma once

#include "vl_design/navigation/dialog.h"

namespace vl {

class LanguagePreferences;

// Chooses the learning language and the user language. A choice is stored at once.
class LanguageSettingsDialog : public Dialog {
public:
    explicit LanguageSettingsDialog(LanguagePreferences& languages);
};

}  // namespace vl
