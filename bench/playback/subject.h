#pragma once

namespace vl::bench {

inline constexpr char kStressOption[] = "--stress";

// The application's window in a harness process of its own, `--stress FILM`: from the moment its
// window is mapped it watches its event loop, and once the film shows it seeks and scrolls for a
// while, prints "stall MILLISECONDS", the longest the loop stood still, and ends.
int runSubject(int argc, char** argv);

}  // namespace vl::bench
