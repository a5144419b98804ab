/*
 * Watches and steers other programs' windows through an X connection of its own. The constructor
 * subscribes to changes among the root window's children, and windowMapped() later drains the
 * events that this brings in. marker() copies the whole root window and finds the orange box by
 * counting matching samples per row and column. closeWindowsOf() goes through the window manager's
 * client list and sends a close request to the windows that carry the given process id.
 */
#include "screen.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vl::bench {
namespace {

constexpr int kStride = 4;     // every fourth pixel of every fourth row is looked at
// The samples are counted over the whole row or column, and need not be adjacent.
constexpr int kLeastRun = 16;  // of samples in a row or a column of the marker: 64 pixels

// A 32-bit pixel of a 24-bit screen, blue first.
bool isMarker(const std::uint8_t* pixel)
{
    // The box's colour 0xFF8000 is red 255, green 128, blue 0, well inside these bounds, so small
    // shifts from video coding and colour conversion still match.
    return pixel[2] > 200 && pixel[1] > 90 && pixel[1] < 170 && pixel[0] < 70;
}

}  // namespace

Screen::Screen() : connection_(xcb_connect(nullptr, nullptr))
{
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    if (xcb_connection_has_error(connection_))
        qFatal("cannot reach the X server");
    // This points into the connection's own setup data: it is not freed, and is valid until the
    // disconnect.
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &events);
    // Requests wait in a buffer until a flush; windows mapped before the server has this one would
    // go unreported.
    xcb_flush(connection_);
}

Screen::~Screen()
{
    xcb_disconnect(connection_);
}

bool Screen::windowMapped()
{
    bool mapped = false;
    // The queue is emptied even after a match, so that the next call sees only newer events. Each
    // event is the caller's to free.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit of the type marks events sent by another client; the mask drops it.
        mapped = mapped || (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
        std::free(event);
    }
    return mapped;
}

xcb_atom_t Screen::atom(const char* name)
{
    const auto cookie = xcb_intern_atom(connection_, 0, std::strlen(name), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection_, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

void Screen::closeWindowsOf(pid_t process)
{
    // Reads a property as 32-bit values, up to 65,536 of them. A property that the window lacks
    // has format 0, and gives an empty list like a failed request.
    const auto cardinals = [&](xcb_window_t window, xcb_atom_t property) {
        const auto cookie =
            xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 1 << 16);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
        if (!reply || reply->format != 32)
            return std::vector<std::uint32_t>();
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return std::vector<std::uint32_t>(values,
                                          values + xcb_get_property_value_length(reply.get()) / 4);
    };
    const xcb_atom_t pid = atom("_NET_WM_PID");
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    for (const xcb_window_t window : cardinals(screen_->root, atom("_NET_CLIENT_LIST"))) {
        // The list must be exactly this one id, so a window without the property is passed over.
        if (cardinals(window, pid) != std::vector{std::uint32_t(process)})
            continue;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        // A WM_PROTOCOLS message names the protocol in its first value and the time in its second.
        // It only asks: the program itself decides whether to close.
        message.data.data32[0] = deleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection_);
}

QRect Screen::marker()
{
    const auto cookie = xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, 0, 0,
                                      screen_->width_in_pixels, screen_->height_in_pixels, ~0U);
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(connection_, cookie, nullptr), &std::free);
    if (!image)
        qFatal("cannot read the screen");
    const std::uint8_t* pixels = xcb_get_image_data(image.get());
    const int width = screen_->width_in_pixels;
    const int height = screen_->height_in_pixels;
    std::vector<int> rows(height / kStride), columns(width / kStride);
    for (int y = 0; y < height / kStride; ++y) {
        for (int x = 0; x < width / kStride; ++x) {
            // Rows are taken to follow each other without padding, at 4 bytes a pixel. On a screen
            // 1920 wide, sample x = 10, y = 2 is pixel 8 * 1920 + 40 = 15400, at byte 61600.
            if (isMarker(pixels + 4 * (y * kStride * width + x * kStride))) {
                ++rows[y];
                ++columns[x];
            }
        }
    }
    // Only rows and columns that cross the box count: a stray orange glyph or line does not.
    const auto extent = [](const std::vector<int>& counts) {
        const auto crosses = [](int count) { return count >= kLeastRun; };
        const auto first = std::ranges::find_if(counts, crosses);
        const auto last = std::ranges::find_if(counts.rbegin(), counts.rend(), crosses);
        // The end is one past the last crossing sample: if columns 240 to 479 cross, the extent is
        // 960 to 1920.
        return first == counts.end() ? std::pair(0, 0)
                                     : std::pair(int(first - counts.begin()) * kStride,
                                                 int(counts.rend() - last) * kStride);
    };
    const auto [left, right] = extent(columns);
    const auto [top, bottom] = extent(rows);
    // QRect's corners are inclusive, hence the -1. With nothing found, the corners (0, 0) and (-1,
    // -1) make an empty rectangle.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace vl::bench
