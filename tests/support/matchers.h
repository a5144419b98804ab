#pragma once

#include "vl_core/result.h"
#include "vl_core/time.h"

#include <gmock/gmock.h>

#include <ostream>
#include <stdexcept>

// Readable failure messages for our types, and matchers for Result.

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << bytes.size() << " bytes " << testing::PrintToString(bytes.left(200).toStdString());
}

namespace vl {

inline void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.toString().toStdString() << " (" << failure.cause.toStdString() << ')';
}

template <class T>
void PrintTo(const Result<T>& result, std::ostream* out)
{
    *out << (result ? "Ok" : testing::PrintToString(result.error()));
}

}  // namespace vl

namespace vl::test {

MATCHER(IsOk, "")
{
    return arg.has_value();
}

MATCHER_P(FailsWith, message, "")
{
    return !arg && arg.error().message == QString(message);
}

// The value of a result that the test cannot go on without.
template <class T>
T must(Result<T> result)
{
    if (!result)
        throw std::runtime_error(testing::PrintToString(result.error()));
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

}  // namespace vl::test
