#pragma once

#include <QString>

namespace vl {

// An outside address: a built-in default that an environment variable overrides, scheme and port
// included. An empty address means that the service is not set up.
struct Endpoint {
    const char* variable;
    const char* builtIn;

    QString address() const { return qEnvironmentVariable(variable, builtIn); }
};

// Every outside address of the program. Tests point them all at loopback.
namespace endpoints {

// Our own services
inline constexpr Endpoint kCrashReports{"VL_CRASH_REPORT_URL", ""};
inline constexpr Endpoint kUpdateManifest{"VL_UPDATE_MANIFEST_URL", ""};

// Translation and word audio

// Subtitle services

// Net drives and video sites

// Torrents

}  // namespace endpoints
}  // namespace vl
