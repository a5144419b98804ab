#include "screen.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vl::bench {
namespace {

constexpr int kStride = 4;     // every fourth pixel of every fourth row is looked at
constexpr int kLeastRun = 16;  // of samples in a row or a column of the marker: 64 pixels

// A 32-bit pixel of a 24-bit screen, blue first.
bool isMarker(const std::uint8_t* pixel)
{
    return pixel[2] > 200 && pixel[1] > 90 && pixel[1] < 170 && pixel[0] < 70;
}

}  // namespace

Screen::Screen() : connection_(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(connection_))
        qFatal("cannot reach the X server");
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_);
}

Screen::~Screen()
{
    xcb_disconnect(connection_);
}

bool Screen::windowMapped()
{
    bool mapped = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        mapped = mapped || (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
        std::free(event);
    }
    return mapped;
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
        return first == counts.end() ? std::pair(0, 0)
                                     : std::pair(int(first - counts.begin()) * kStride,
                                                 int(counts.rend() - last) * kStride);
    };
    const auto [left, right] = extent(columns);
    const auto [top, bottom] = extent(rows);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace vl::bench
