#include "vl_async/scope.h"

namespace vl {

Scope::~Scope()
{
    closed_ = true;
    cancel();
}

void Scope::spawn(Task<> task)
{
    if (!closed_)
        fulfil(Promise<>(), std::move(task)).launch(flows_);
}

void Scope::restart(Task<> task)
{
    cancel();
    spawn(std::move(task));
}

void Scope::cancel()
{
    detail::Flow::cancelAll(flows_);
}

}  // namespace vl
