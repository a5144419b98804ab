#pragma once

#include <cstdint>
#include <stdexcept>

namespace vl {

// A failure with a code, which callers find in the error text. Never leaves the bridge.
struct BridgeError : std::runtime_error {
    enum class Code : std::uint32_t {
        NotInstalled = 0x80004001,
        Failed = 0x80004005,
        InvalidArgument = 0x80070057,
    };

    BridgeError(Code why, const char* message) : std::runtime_error(message), code(why) {}

    Code code;
};

}  // namespace vl
