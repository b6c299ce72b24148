// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks that watch the calculator's window on the X server ask of it: the
// clock they time with, an atom by name, and a window's property as text.
#ifndef X_CLIENT_H
#define X_CLIENT_H

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace x_client {

inline double now_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline xcb_atom_t atom(xcb_connection_t *connection, std::string_view name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
            nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{ XCB_ATOM_NONE };
    std::free(reply);
    return result;
}

inline std::string property_text(xcb_connection_t *connection, xcb_window_t window,
                                 xcb_atom_t property)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr);
    std::string text;
    if (reply != nullptr && reply->format == 8)
        text.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                    static_cast<size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

} // namespace x_client

#endif
