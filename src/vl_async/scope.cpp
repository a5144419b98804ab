/*
 * Launches flows into one list and cancels them together.
 */
#include "vl_async/scope.h"

namespace vl {

Scope::~Scope()
{
    // Set first, so clean-up of a dying flow cannot spawn another.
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
    stop_.request_stop();
    // A stopped source stays stopped, so later flows need a new one.
    stop_ = std::stop_source(std::nostopstate);
    detail::Flow::cancelAll(flows_);
}

std::stop_token Scope::stopToken()
{
    if (!stop_.stop_possible())
        stop_ = std::stop_source();
    return stop_.get_token();
}

}  // namespace vl
