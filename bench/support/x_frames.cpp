// What a user sees of a program under an X server, the same for every program: spawn to
// its first top-level window mapped and to the first frame painted in it, and a key
// pressed to the window painted still again.
//   bench_x_frames COMMAND [ARGS...]
// Prints "frame MAP_MS FRAME_MS PID" once the first frame is painted (or "failed" after
// 60 s). Then it reads commands on standard input:
//   key SPEC   focuses the window, waits until it is still, presses the key (SPEC as
//              "Return", "1", "ctrl+r") and prints "painted MS", the time from the press to
//              the last frame that changed the window's content before 300 ms of stillness
//              (or "painted none" when nothing changed)
//   quit       (or the end of the input) ends the command's process group
// A frame is a DAMAGE event on the window; its content is grabbed (MIT-SHM) and hashed, so
// a repaint that changes nothing is no frame, and a frame of one colour only (the server
// clearing the window's background) is not the first painted one.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/select.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using steady = std::chrono::steady_clock;

double ms_since(steady::time_point t0) {
    return std::chrono::duration<double, std::milli>(steady::now() - t0).count();
}

// Windows may go away between an event and a request about them.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

struct grabber {
    Display* x;
    XShmSegmentInfo shm{};
    std::size_t capacity = 0;
    bool ok = false;

    grabber(Display* d, int w, int h) : x(d) {
        if (!XShmQueryExtension(x)) return;
        capacity = std::size_t(w) * h * 4;
        shm.shmid = shmget(IPC_PRIVATE, capacity, IPC_CREAT | 0600);
        if (shm.shmid < 0) return;
        shm.shmaddr = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        ok = shm.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(x, &shm);
        XSync(x, False);
        shmctl(shm.shmid, IPC_RMID, nullptr);  // freed once both sides detach
    }
    ~grabber() {
        if (!ok) return;
        XShmDetach(x, &shm);
        shmdt(shm.shmaddr);
    }

    struct content {
        std::uint64_t hash = 0;
        bool one_colour = true;
    };

    // The window's pixels now, hashed; nothing when it cannot be read.
    std::optional<content> grab(Window w) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable) return std::nullopt;
        XImage* img = nullptr;
        bool shared = false;
        if (ok && std::size_t(a.width) * a.height * 4 <= capacity) {
            img = XShmCreateImage(x, a.visual, a.depth, ZPixmap, shm.shmaddr, &shm, a.width,
                                  a.height);
            if (img && XShmGetImage(x, w, img, 0, 0, AllPlanes)) shared = true;
            else if (img) {
                img->data = nullptr;
                XDestroyImage(img);
                img = nullptr;
            }
        }
        if (!img) img = XGetImage(x, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!img) return std::nullopt;
        content c;
        c.hash = 1469598103934665603ull ^ (std::uint64_t(a.width) << 32 | a.height);
        const auto* p = reinterpret_cast<const std::uint32_t*>(img->data);
        const std::size_t n = std::size_t(img->bytes_per_line / 4) * img->height;
        const std::uint32_t first = n ? p[0] & 0xffffff : 0;
        for (std::size_t i = 0; i < n; ++i) {
            c.hash = (c.hash ^ p[i]) * 1099511628211ull;
            if ((p[i] & 0xffffff) != first) c.one_colour = false;
        }
        if (shared) img->data = nullptr;  // the segment is not the image's to free
        XDestroyImage(img);
        return c;
    }
};

struct watcher {
    Display* x;
    Window root;
    int damage_event = 0;
    std::map<Window, Damage> damages;
    Window shown = 0;

    // Waits for the next event up to `wait_ms`; false when the time ran out.
    bool next(XEvent& e, double wait_ms) {
        const auto t0 = steady::now();
        while (!XPending(x)) {
            const double left = wait_ms - ms_since(t0);
            if (left <= 0) return false;
            fd_set in;
            FD_ZERO(&in);
            FD_SET(ConnectionNumber(x), &in);
            timeval tv{long(left / 1000), long(std::fmod(left, 1000.0) * 1000)};
            select(ConnectionNumber(x) + 1, &in, nullptr, nullptr, &tv);
        }
        XNextEvent(x, &e);
        // A new top-level window is watched for drawing before it can be mapped.
        if (e.type == CreateNotify && e.xcreatewindow.parent == root &&
            !e.xcreatewindow.override_redirect)
            damages[e.xcreatewindow.window] =
                XDamageCreate(x, e.xcreatewindow.window, XDamageReportNonEmpty);
        if (e.type == damage_event + XDamageNotify) {
            const auto& d = reinterpret_cast<XDamageNotifyEvent&>(e);
            XDamageSubtract(x, d.damage, None, None);  // armed for the next drawing
        }
        return true;
    }

    bool is_damage_of_shown(const XEvent& e) const {
        return e.type == damage_event + XDamageNotify &&
               reinterpret_cast<const XDamageNotifyEvent&>(e).drawable == shown;
    }
};

bool send_key(Display* x, const std::string& chord) {
    std::vector<KeyCode> codes;
    std::stringstream parts(chord);
    std::string part;
    while (std::getline(parts, part, '+')) {
        const char* name = part == "ctrl"    ? "Control_L"
                           : part == "shift" ? "Shift_L"
                           : part == "alt"   ? "Alt_L"
                                             : part.c_str();
        const KeySym sym = XStringToKeysym(name);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x, sym);
        if (!code) return false;
        codes.push_back(code);
    }
    for (KeyCode c : codes) XTestFakeKeyEvent(x, c, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(x, *it, False, CurrentTime);
    XFlush(x);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: bench_x_frames COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fputs("bench_x_frames: no X display\n", stderr);
        return 1;
    }
    int damage_error = 0, major = 0, minor = 0, xtest_event = 0, xtest_error = 0;
    watcher w{x, DefaultRootWindow(x), 0, {}, 0};
    if (!XDamageQueryExtension(x, &w.damage_event, &damage_error) ||
        !XTestQueryExtension(x, &xtest_event, &xtest_error, &major, &minor)) {
        std::fputs("bench_x_frames: the X server lacks DAMAGE or XTEST\n", stderr);
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(x, w.root, SubstructureNotifyMask);
    XSync(x, False);
    grabber grab(x, DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x)));

    const auto t0 = steady::now();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        close(ConnectionNumber(x));
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    setpgid(child, child);

    double mapped_ms = -1, frame_ms = -1;
    while (frame_ms < 0 && ms_since(t0) < 60000) {
        XEvent e;
        if (!w.next(e, 100)) {
            if (waitpid(child, nullptr, WNOHANG) == child) break;
            continue;
        }
        if (!w.shown && e.type == MapNotify && e.xmap.event == w.root &&
            !e.xmap.override_redirect && w.damages.count(e.xmap.window)) {
            mapped_ms = ms_since(t0);
            w.shown = e.xmap.window;
            // Drawn already between the map and this event: looked at now.
            if (auto c = grab.grab(w.shown); c && !c->one_colour) frame_ms = ms_since(t0);
        } else if (w.shown && w.is_damage_of_shown(e)) {
            const double at = ms_since(t0);
            if (auto c = grab.grab(w.shown); c && !c->one_colour) frame_ms = at;
        }
    }
    if (frame_ms >= 0) std::printf("frame %.3f %.3f %d\n", mapped_ms, frame_ms, int(child));
    else std::printf("failed\n");
    std::fflush(stdout);

    bool focused = false;
    std::string line;
    while (frame_ms >= 0 && std::getline(std::cin, line)) {
        if (line.rfind("key ", 0) != 0) break;
        XEvent e;
        if (!focused) {
            // Keys go to the window under the pointer and with the focus, as a user's would.
            XWindowAttributes a;
            XGetWindowAttributes(x, w.shown, &a);
            XTestFakeMotionEvent(x, DefaultScreen(x), a.x + a.width / 2, a.y + a.height / 2,
                                 CurrentTime);
            XSetInputFocus(x, w.shown, RevertToParent, CurrentTime);
            XFlush(x);
            focused = true;
        }
        // Still first: no drawing for 300 ms.
        for (auto still = steady::now(); ms_since(still) < 300;)
            if (w.next(e, 300 - ms_since(still)) && w.is_damage_of_shown(e)) still = steady::now();
        std::optional<grabber::content> last = grab.grab(w.shown);
        const auto pressed = steady::now();
        if (!send_key(x, line.substr(4))) {
            std::printf("painted unknown-key\n");
            std::fflush(stdout);
            continue;
        }
        double changed_ms = -1;
        for (auto still = steady::now(); ms_since(still) < 300 && ms_since(pressed) < 10000;) {
            if (!w.next(e, 300 - ms_since(still)) || !w.is_damage_of_shown(e)) continue;
            still = steady::now();
            const double at = ms_since(pressed);
            const auto c = grab.grab(w.shown);
            if (!c || (last && c->hash == last->hash)) continue;
            last = c;
            changed_ms = at;
        }
        if (changed_ms >= 0) std::printf("painted %.3f\n", changed_ms);
        else std::printf("painted none\n");
        std::fflush(stdout);
    }

    kill(-child, SIGTERM);
    for (int i = 0; i < 50 && waitpid(child, nullptr, WNOHANG) == 0; ++i) usleep(100000);
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The connection closes at exit, after the shared segment is detached from it.
    return frame_ms >= 0 ? 0 : 1;
}
