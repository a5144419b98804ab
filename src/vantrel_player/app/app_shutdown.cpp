#include "vantrel_player/app/app_shutdown.h"

#include "vl_async/waiting.h"

#include <QCoreApplication>

#include <algorithm>

namespace vl {

AppShutdown& AppShutdown::instance()
{
    static AppShutdown shutdown;
    // A hook that was left behind must not outlive Qt.
    [[maybe_unused]] static const bool registered = [] {
        qAddPostRoutine([] { shutdown.scope_.cancel(); });
        return true;
    }();
    return shutdown;
}

void AppShutdown::add(const void* owner, Hook hook)
{
    if (std::ranges::find(hooks_, owner, &Entry::owner) == hooks_.end())
        hooks_.push_back({owner, std::move(hook)});
}

void AppShutdown::remove(const void* owner)
{
    std::erase_if(hooks_, [&](const Entry& entry) { return entry.owner == owner; });
}

Future<> AppShutdown::run(Duration limit)
{
    return std::exchange(ran_, true) ? readyFuture() : scope_.start(runHooks(limit));
}

Task<> AppShutdown::runHooks(Duration limit)
{
    // Taken one by one, so that a hook whose owner goes meanwhile is not called.
    while (!hooks_.empty()) {
        Hook hook = std::move(hooks_.back().hook);
        hooks_.pop_back();
        try {
            co_await waitAtMost(scope_.start(std::move(hook)), limit);
        } catch (const std::exception&) {
            continue;
        }
    }
}

}  // namespace vl
