#include "vl_netsource/finder/finder_site.h"

#include "vl_core/endpoints.h"

namespace vl {

std::vector<FinderSite> finderSites()
{
    std::vector<FinderSite> sites{
        {"Vantrel", endpoints::kOwnSite.address()},
        {"腾讯视频", endpoints::kTencentVideo.address()},
        {"爱奇艺", endpoints::kIqiyi.address()},
        {"优酷", endpoints::kYouku.address()},
        {"芒果TV", endpoints::kMangoTv.address()},
        {"哔哩哔哩", endpoints::kBilibili.address()},
    };
    std::erase_if(sites, [](const FinderSite& site) { return site.address.isEmpty(); });
    return sites;
}

}  // namespace vl
