#pragma once

namespace vl::bench {

inline constexpr char kPlayOption[] = "--play";
inline constexpr char kStressOption[] = "--stress";

// The application under measurement, in a process of its own: `--play FILM` or `--stress FILM`.
// At the first picture it prints "frame WIDTHxHEIGHT". It then plays until it is killed or, under
// stress, seeks and scrolls for a while, prints "stall MILLISECONDS" and ends.
int runSubject(int argc, char** argv);

}  // namespace vl::bench
