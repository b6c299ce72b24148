// SPDX-License-Identifier: GPL-3.0-or-later
// Launches a program and reports how long its window, found by title, took to be
// mapped on the X server, then how much memory the program holds once it is idle.
//
//   wait_for_map [--settle MS] [--timeout MS] TITLE PROGRAM [ARGUMENTS...]
//
// Prints one line: milliseconds to map, VmRSS, VmHWM and Pss in KiB, and the CPU
// milliseconds the program had used when its window was mapped. The program is
// terminated afterwards. Exit status 0 on success, 1 on a timeout or early exit, 2 on misuse.
#include "x_client.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using x_client::atom;
using x_client::now_ms;
using x_client::property_text;

// A field of /proc/PID/status or smaps_rollup, in KiB; -1 when absent.
long proc_field(pid_t pid, const char *file, std::string_view field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, field.size(), field) == 0 && line.size() > field.size()
            && line[field.size()] == ':')
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

// CPU time of all the program's threads so far, in milliseconds: steadier than the
// wall clock on a loaded machine, where the program may wait for a core.
double cpu_ms(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (dir == nullptr)
        return -1;
    double total_ns = 0;
    while (const dirent *task = readdir(dir)) {
        if (task->d_name[0] == '.')
            continue;
        // The first field of schedstat is the time spent on a CPU, in nanoseconds.
        std::ifstream in(tasks + "/" + task->d_name + "/schedstat");
        double ns = 0;
        if (in >> ns)
            total_ns += ns;
    }
    closedir(dir);
    return total_ns / 1e6;
}

[[noreturn]] void usage()
{
    std::fputs("usage: wait_for_map [--settle MS] [--timeout MS] TITLE PROGRAM [ARGUMENTS...]\n",
               stderr);
    std::exit(2);
}

} // namespace

int main(int argc, char *argv[])
{
    int settle_ms = 1000;
    int timeout_ms = 30000;
    int next = 1;
    for (; next + 1 < argc && std::strncmp(argv[next], "--", 2) == 0; next += 2) {
        if (std::strcmp(argv[next], "--settle") == 0)
            settle_ms = std::atoi(argv[next + 1]);
        else if (std::strcmp(argv[next], "--timeout") == 0)
            timeout_ms = std::atoi(argv[next + 1]);
        else
            usage();
    }
    if (argc - next < 2)
        usage();
    const std::string title = argv[next];
    char **command = argv + next + 1;

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("wait_for_map: cannot connect to the X server\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t net_wm_name = atom(connection, "_NET_WM_NAME");

    // Without a window manager every top-level window is a child of the root, so
    // watching the root's substructure sees each map. The round trip makes sure the
    // server applies the mask before the program can possibly map anything.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // The program would otherwise inherit our connection to the server and keep it open.
    const int fd = xcb_get_file_descriptor(connection);
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);

    const double launched = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("wait_for_map: fork");
        return 1;
    }
    if (pid == 0) {
        execvp(command[0], command);
        std::perror("wait_for_map: exec");
        _exit(127);
    }

    double mapped = -1;
    double cpu_at_map = -1;
    while (mapped < 0) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (event == nullptr) {
            if (xcb_connection_has_error(connection))
                break;
            const int left = static_cast<int>(launched + timeout_ms - now_ms());
            int status = 0;
            if (left <= 0 || waitpid(pid, &status, WNOHANG) == pid)
                break;
            pollfd waiting{ fd, POLLIN, 0 };
            // Short slices so that an early exit of the program is noticed.
            poll(&waiting, 1, left < 100 ? left : 100);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            // The moment of arrival counts, not the later look-up of the title.
            const double arrived = now_ms();
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            std::string name = property_text(connection, map->window, net_wm_name);
            if (name.empty())
                name = property_text(connection, map->window, XCB_ATOM_WM_NAME);
            if (name == title) {
                mapped = arrived - launched;
                cpu_at_map = cpu_ms(pid);
            }
        }
        std::free(event);
    }

    int status = 0;
    if (mapped < 0) {
        std::fprintf(stderr, "wait_for_map: no window titled \"%s\" was mapped\n", title.c_str());
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return 1;
    }

    usleep(static_cast<useconds_t>(settle_ms) * 1000);
    const long rss = proc_field(pid, "status", "VmRSS");
    const long hwm = proc_field(pid, "status", "VmHWM");
    const long pss = proc_field(pid, "smaps_rollup", "Pss");
    std::printf("%.2f %ld %ld %ld %.2f\n", mapped, rss, hwm, pss, cpu_at_map);

    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    xcb_disconnect(connection);
    return 0;
}
