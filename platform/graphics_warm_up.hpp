#pragma once

#include <thread>

namespace quotivo::platform {

// Loading an X display's OpenGL driver is the longest single step of the start
// (tens of milliseconds with Mesa), and the first window cannot be shown without
// it. A thread of its own loads it while the main thread starts Qt, whose first GL
// context then finds it loaded. Does nothing off X11 or when Qt is told to use no GL.
class graphics_warm_up {
public:
    graphics_warm_up();
    ~graphics_warm_up();
    graphics_warm_up(const graphics_warm_up&) = delete;
    graphics_warm_up& operator=(const graphics_warm_up&) = delete;

    // Waits for the thread and lets go of its display connection; call once Qt has
    // made its own GL context, which keeps the driver loaded.
    void finish();

private:
    std::thread thread_;
    void* display_ = nullptr;
    void* x11_ = nullptr;
    void* glx_ = nullptr;
};

}  // namespace quotivo::platform
