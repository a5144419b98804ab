#pragma once

#include "vl_core/failure.h"

#include <tl/expected.hpp>

#include <functional>
#include <optional>

namespace vl {

// The answer of every operation that can fail. No exception crosses a service boundary.
//
//     if (!opened)
//         return Err(opened.error());
template <class T = void>
using Result = tl::expected<T, Failure>;

inline Result<> Ok()
{
    return {};
}

inline tl::unexpected<Failure> Err(Failure failure)
{
    return tl::unexpected<Failure>(std::move(failure));
}

template <class T>
std::optional<T> valueOrNull(Result<T> result)
{
    return result ? std::optional<T>(std::move(*result)) : std::nullopt;
}

template <class T>
std::optional<Failure> failureOrNull(const Result<T>& result)
{
    return result ? std::nullopt : std::optional(result.error());
}

// Polled by a long job, which ends with a CancelledFailure once it answers true. May be empty.
using CancelCheck = std::function<bool()>;

inline bool isCancelled(const CancelCheck& check)
{
    return check && check();
}

}  // namespace vl
