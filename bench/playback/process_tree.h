#pragma once

#include <sys/types.h>

#include <vector>

namespace vl::bench {

// What a process and all its descendants hold and have spent, read from /proc.
struct TreeFigures {
    double ownCpuSeconds = 0;
    double childCpuSeconds = 0;  // of its descendants, living or ended
    double megabytes = 0;        // resident, summed over the processes
    std::vector<pid_t> descendants;
};

TreeFigures figuresOfTree(pid_t root);

}  // namespace vl::bench
