// SPDX-License-Identifier: GPL-3.0-or-later
// Types a digit into each of several windows in turn and reports how long each took
// from the key to its first changed pixels, as the X server sees them: the moment the
// program's drawing reaches the window (the Damage extension), not when it claims to
// have drawn.
//
//   key_latency [--rounds N] [--xdotool] TITLE...
//
// Each window, found by its title, is moved to a place of its own on the screen and
// given the focus; then, round after round, each window in turn takes a digit and,
// once it has drawn all it will (nothing more for a while), a BackSpace that takes the
// digit away again. The key is sent with the XTEST extension, as xdotool sends it;
// with --xdotool the clock also runs while `xdotool key` starts, as when a user's
// script types. Prints one line per typed digit: the window's title and the
// milliseconds. Exit status 0 on success, 1 on a missing window or a timeout, 2 on misuse.
#include <xcb/damage.h>
#include "x_client.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using x_client::atom;
using x_client::now_ms;
using x_client::property_text;

// After the digit's first drawing, the window is left alone until it has drawn nothing
// for this long: a typed key's pressed look lasts a little while.
constexpr int quiet_ms = 400;
// A window that draws nothing for this long after a key has lost it.
constexpr int timeout_ms = 5000;

struct Window
{
    std::string title;
    xcb_window_t id = XCB_NONE;
    xcb_damage_damage_t damage = XCB_NONE;
};

// Without a window manager, every top-level window is a child of the root.
xcb_window_t find_window(xcb_connection_t *connection, xcb_window_t root, const std::string &title)
{
    const xcb_atom_t net_wm_name = atom(connection, "_NET_WM_NAME");
    xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    xcb_window_t found = XCB_NONE;
    if (tree == nullptr)
        return found;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_NONE; ++i) {
        std::string name = property_text(connection, children[i], net_wm_name);
        if (name.empty())
            name = property_text(connection, children[i], XCB_ATOM_WM_NAME);
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        const bool viewable =
                attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (viewable && name == title)
            found = children[i];
    }
    std::free(tree);
    return found;
}

xcb_keycode_t keycode_of(xcb_connection_t *connection, xcb_keysym_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            connection,
            xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
            nullptr);
    xcb_keycode_t found = 0;
    if (mapping == nullptr)
        return found;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int per_code = mapping->keysyms_per_keycode;
    for (int code = 0; code < count && found == 0; ++code) {
        for (int level = 0; level < per_code; ++level) {
            if (keysyms[code * per_code + level] == keysym) {
                found = static_cast<xcb_keycode_t>(setup->min_keycode + code);
                break;
            }
        }
    }
    std::free(mapping);
    return found;
}

class Typist
{
public:
    Typist(xcb_connection_t *connection, bool through_xdotool)
        : connection_(connection), through_xdotool_(through_xdotool)
    {
    }

    // Sends the key, and returns the moment the clock starts.
    double type(xcb_keycode_t code, const char *name)
    {
        const double start = now_ms();
        if (through_xdotool_) {
            const pid_t pid = fork();
            if (pid == 0) {
                execlp("xdotool", "xdotool", "key", name, static_cast<char *>(nullptr));
                _exit(127);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            return start;
        }
        xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        xcb_flush(connection_);
        return start;
    }

private:
    xcb_connection_t *connection_;
    bool through_xdotool_;
};

// Waits for the first damage to the window until the deadline; the moment it arrived,
// or a negative number.
double first_damage(xcb_connection_t *connection, const Window &window, double deadline)
{
    const int fd = xcb_get_file_descriptor(connection);
    const uint8_t damage_notify =
            xcb_get_extension_data(connection, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const double arrived = now_ms();
            const auto *damaged = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
            const bool ours = (event->response_type & 0x7f) == damage_notify
                    && damaged->damage == window.damage;
            std::free(event);
            if (ours)
                return arrived;
        }
        const int left = static_cast<int>(deadline - now_ms());
        if (left <= 0 || xcb_connection_has_error(connection))
            return -1;
        pollfd waiting{ fd, POLLIN, 0 };
        poll(&waiting, 1, left);
    }
}

// Clears what the window has drawn so far, so that its next drawing is reported.
void forget_damage(xcb_connection_t *connection, const Window &window)
{
    xcb_damage_subtract(connection, window.damage, XCB_NONE, XCB_NONE);
    xcb_flush(connection);
}

// Waits until the window has drawn nothing for a while.
bool settle(xcb_connection_t *connection, const Window &window)
{
    const double deadline = now_ms() + timeout_ms;
    for (;;) {
        forget_damage(connection, window);
        const double quiet_until = now_ms() + quiet_ms;
        if (first_damage(connection, window, quiet_until) < 0)
            return true;
        if (now_ms() > deadline)
            return false;
    }
}

[[noreturn]] void usage()
{
    std::fputs("usage: key_latency [--rounds N] [--xdotool] TITLE...\n", stderr);
    std::exit(2);
}

} // namespace

int main(int argc, char *argv[])
{
    int rounds = 40;
    bool through_xdotool = false;
    int next = 1;
    for (; next < argc && std::strncmp(argv[next], "--", 2) == 0; ++next) {
        if (std::strcmp(argv[next], "--rounds") == 0 && next + 1 < argc)
            rounds = std::atoi(argv[++next]);
        else if (std::strcmp(argv[next], "--xdotool") == 0)
            through_xdotool = true;
        else
            usage();
    }
    if (next == argc)
        usage();

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("key_latency: cannot connect to the X server\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));
    const xcb_query_extension_reply_t *damage_extension =
            xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage_extension == nullptr || !damage_extension->present) {
        std::fputs("key_latency: the X server has no Damage extension\n", stderr);
        return 1;
    }

    std::vector<Window> windows;
    int x = 0;
    for (int i = next; i < argc; ++i) {
        Window window{ argv[i] };
        window.id = find_window(connection, root, window.title);
        if (window.id == XCB_NONE) {
            std::fprintf(stderr, "key_latency: no window titled \"%s\"\n", argv[i]);
            return 1;
        }
        // Side by side, so that no window hides another's drawing.
        const uint32_t place[] = { static_cast<uint32_t>(x), 0 };
        xcb_configure_window(connection, window.id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             place);
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
                connection, xcb_get_geometry(connection, window.id), nullptr);
        x += geometry != nullptr ? geometry->width + 10 : 500;
        std::free(geometry);
        window.damage = xcb_generate_id(connection);
        xcb_damage_create(connection, window.damage, window.id, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        windows.push_back(window);
    }
    xcb_flush(connection);

    const xcb_keycode_t digit = keycode_of(connection, '5');
    const xcb_keycode_t backspace = keycode_of(connection, 0xff08);
    Typist typist(connection, through_xdotool);
    for (int round = 0; round < rounds; ++round) {
        for (const Window &window : windows) {
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window.id,
                                XCB_CURRENT_TIME);
            if (!settle(connection, window)) {
                std::fprintf(stderr, "key_latency: \"%s\" keeps drawing\n", window.title.c_str());
                return 1;
            }
            const double typed = typist.type(digit, "5");
            const double drawn = first_damage(connection, window, typed + timeout_ms);
            if (drawn < 0) {
                std::fprintf(stderr, "key_latency: \"%s\" drew nothing after a digit\n",
                             window.title.c_str());
                return 1;
            }
            std::printf("%s\t%.3f\n", window.title.c_str(), drawn - typed);
            std::fflush(stdout);
            settle(connection, window);
            typist.type(backspace, "BackSpace");
        }
    }
    xcb_disconnect(connection);
    return 0;
}
