#pragma once

#include <QRect>

#include <sys/types.h>
#include <xcb/xcb.h>

namespace vl::bench {

// The screen of the X server that DISPLAY names, watched from outside the players: when one of
// them maps its window, and when the picture of a film is painted.
class Screen {
public:
    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Whether a window was mapped on the desktop since the last call.
    bool windowMapped();

    // Where the films' marker is painted; empty while no frame of a film is on the screen.
    QRect marker();

    // Asks the windows of that process to close, as the close button of their frame does.
    void closeWindowsOf(pid_t process);

private:
    xcb_atom_t atom(const char* name);

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
};

// Films carry an orange box over their top right quarter, a colour that a player's face never fills
// a large part of the screen with.
inline constexpr char kMarkerFilter[] = "drawbox=x=iw/2:y=0:w=iw/2:h=ih/2:color=0xFF8000:t=fill";

}  // namespace vl::bench
