#pragma once

#include <QString>

#include <vector>

namespace vl {

struct FinderSite {
    QString label;
    QString address;
};

// The video sites that the finder offers, in order. One without an address is left out.
std::vector<FinderSite> finderSites();

}  // namespace vl
