#pragma once

#include "vl_design/navigation/route.h"

namespace vl {

class AppNavigation;
class AppServices;

// The first page of the running application: the four sections behind their navigation.
class HomePage : public Page {
    Q_OBJECT

public:
    HomePage(AppServices& services, std::optional<QString> launchPath);

private:
    AppNavigation* navigation_;
};

}  // namespace vl
