#include "platform/graphics_warm_up.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace quotivo::platform {

namespace {

bool wanted() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) {
        if (std::strncmp(platform, "xcb", 3) != 0) return false;
    } else if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland) {
        return false;
    }
    const char* gl = std::getenv("QT_XCB_GL_INTEGRATION");
    return !gl || !*gl || std::strcmp(gl, "xcb_glx") == 0;
}

// Looked up at run time: the libraries are the ones Qt's GLX integration loads anyway,
// and a machine without them just starts without the head start.
using open_display_fn = void* (*)(const char*);
using close_display_fn = int (*)(void*);
using default_screen_fn = int (*)(void*);
using free_fn = int (*)(void*);
using choose_config_fn = void* (*)(void*, int, const int*, int*);

}  // namespace

graphics_warm_up::graphics_warm_up() {
    if (!wanted()) return;
    x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11_) return;
    glx_ = dlopen("libGLX.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!glx_) glx_ = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!glx_) return;
    thread_ = std::thread([this] {
        auto open_display = reinterpret_cast<open_display_fn>(dlsym(x11_, "XOpenDisplay"));
        auto default_screen = reinterpret_cast<default_screen_fn>(dlsym(x11_, "XDefaultScreen"));
        auto x_free = reinterpret_cast<free_fn>(dlsym(x11_, "XFree"));
        auto choose = reinterpret_cast<choose_config_fn>(dlsym(glx_, "glXChooseFBConfig"));
        if (!open_display || !default_screen || !x_free || !choose) return;
        // A connection of its own: Xlib connections are not shared between threads here.
        void* d = open_display(nullptr);
        if (!d) return;
        display_ = d;
        // The first GLX call on a display loads and starts the driver for it.
        const int none[] = {0};
        int n = 0;
        if (void* configs = choose(d, default_screen(d), none, &n)) x_free(configs);
    });
}

graphics_warm_up::~graphics_warm_up() { finish(); }

void graphics_warm_up::finish() {
    if (thread_.joinable()) thread_.join();
    if (display_) {
        if (auto close_display = reinterpret_cast<close_display_fn>(dlsym(x11_, "XCloseDisplay")))
            close_display(display_);
        display_ = nullptr;
    }
    // The handles stay open: the driver the thread loaded must not be unloaded under Qt.
}

}  // namespace quotivo::platform
