#pragma once

#include "vl_async/scope.h"
#include "vl_core/time.h"

#include <functional>
#include <vector>

namespace vl {

// The clean-up that must happen before the process ends, for resources that would outlive it.
class AppShutdown {
public:
    using Hook = std::function<Task<>()>;

    static AppShutdown& instance();

    // An owner has one hook: adding a second is ignored. It removes its hook when it goes.
    void add(const void* owner, Hook hook);
    void remove(const void* owner);

    // Runs the hooks one after another, newest first. One that fails or takes longer than `limit`
    // is left behind. Only the first call does anything.
    Future<> run(Duration limit = 3s);

private:
    struct Entry {
        const void* owner;
        Hook hook;
    };

    Task<> runHooks(Duration limit);

    std::vector<Entry> hooks_;
    bool ran_ = false;
    Scope scope_;
};

}  // namespace vl
