/*
 * Reads the processes listed in /proc into a map of parent, CPU time and memory, then walks that
 * map down from a root to sum the figures of its tree. The walk reads nothing more from /proc, so
 * its sums all rest on one pass. A root that is not in the map gives zeros and no descendants.
 */
#include "process_tree.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <map>

namespace vl::bench {
namespace {

struct Entry {
    pid_t parent = 0;
    double ownCpu = 0;
    double endedChildrenCpu = 0;
    double megabytes = 0;
};

std::map<pid_t, Entry> readProcesses()
{
    static const double ticks = double(sysconf(_SC_CLK_TCK));
    static const double pageMegabytes = double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
    std::map<pid_t, Entry> processes;
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs)) {
        bool isNumber = false;
        const pid_t pid = name.toInt(&isNumber);
        if (!isNumber)
            continue;
        QFile file("/proc/" + name + "/stat");
        // A process can end between the listing and this open; it is then left out.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = file.readAll();
        // After the name in parentheses: state, parent, … utime is the 12th field from there.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        // The highest index used below is 21, the resident pages.
        if (fields.size() < 22)
            continue;
        // Fields 11 and 12 are user and system ticks: at 100 ticks a second, 250 and 50 make 3
        // seconds. Fields 13 and 14 are the same for ended children that were waited for.
        processes[pid] = {.parent = fields[1].toInt(),
                          .ownCpu = (fields[11].toDouble() + fields[12].toDouble()) / ticks,
                          .endedChildrenCpu =
                              (fields[13].toDouble() + fields[14].toDouble()) / ticks,
                          .megabytes = fields[21].toDouble() * pageMegabytes};
    }
    return processes;
}

}  // namespace

TreeFigures figuresOfTree(pid_t root)
{
    const std::map<pid_t, Entry> processes = readProcesses();
    const auto found = processes.find(root);
    if (found == processes.end())
        return {};
    TreeFigures figures{.ownCpuSeconds = found->second.ownCpu,
                        .childCpuSeconds = found->second.endedChildrenCpu,
                        .megabytes = found->second.megabytes};
    std::vector<pid_t> parents{root};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const auto& [pid, entry] : processes) {
            if (entry.parent != parent)
                continue;
            // Ended children count through the parent that waited for them, living ones through
            // their own entry, so no time is added twice.
            figures.childCpuSeconds += entry.ownCpu + entry.endedChildrenCpu;
            figures.megabytes += entry.megabytes;
            figures.descendants.push_back(pid);
            parents.push_back(pid);
        }
    }
    return figures;
}

}  // namespace vl::bench
