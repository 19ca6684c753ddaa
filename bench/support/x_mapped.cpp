// Spawn to window mapped, the same for every program: watches the X server's root
// window, starts the command, and reports the first top-level window it maps.
//   bench_x_mapped COMMAND [ARGS...]
// Prints "mapped MS PID" once a window is mapped (or "failed" after 60 s), then waits
// for a line (or end) on standard input and ends the command's process group.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: bench_x_mapped COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fputs("bench_x_mapped: no X display\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(x);
    XSelectInput(x, root, SubstructureNotifyMask);
    XSync(x, False);

    const auto t0 = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        close(ConnectionNumber(x));
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    setpgid(child, child);

    bool mapped = false;
    double ms = 0;
    const int fd = ConnectionNumber(x);
    while (!mapped) {
        while (XPending(x)) {
            XEvent e;
            XNextEvent(x, &e);
            // A top-level window: a child of the root that is no menu or tooltip.
            if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect) {
                ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
                mapped = true;
                break;
            }
        }
        if (mapped) break;
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (waited > 60 || waitpid(child, nullptr, WNOHANG) == child) break;
        fd_set in;
        FD_ZERO(&in);
        FD_SET(fd, &in);
        timeval tv{0, 100000};
        select(fd + 1, &in, nullptr, nullptr, &tv);
    }
    if (mapped) std::printf("mapped %.3f %d\n", ms, int(child));
    else std::printf("failed\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    kill(-child, SIGTERM);
    for (int i = 0; i < 50 && waitpid(child, nullptr, WNOHANG) == 0; ++i) usleep(100000);
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(x);
    return mapped ? 0 : 1;
}
