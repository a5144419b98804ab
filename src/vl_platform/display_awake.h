#pragma once

#include <memory>

namespace vl {

// Keeps the desktop's screen saver away while it is active, and no longer than it lives. It never
// waits, and does nothing on a desktop without that service.
class DisplayAwake {
public:
    DisplayAwake();
    DisplayAwake(const DisplayAwake&) = delete;
    DisplayAwake& operator=(const DisplayAwake&) = delete;
    ~DisplayAwake();

    void setActive(bool active);

private:
    struct Inhibition;

    std::shared_ptr<Inhibition> inhibition_;
};

}  // namespace vl
