#pragma once

#include "vl_design/controls/clickable.h"

namespace vl {

// Stands in the library section where web pages cannot be embedded.
class LibraryUnavailablePage : public QWidget {
public:
    explicit LibraryUnavailablePage(Action onBack);
};

}  // namespace vl
