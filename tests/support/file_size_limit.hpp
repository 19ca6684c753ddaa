#pragma once
// A write that fails half-way, as on a full disk: the process's file size limit is held
// at a few bytes while a piece of a test runs (the signal such a write raises is ignored,
// so the write only fails).
#include <sys/resource.h>

#include <csignal>

namespace quotivo::test {

// False when the limit cannot be set; run has not run then.
template <typename F>
bool with_file_size_limit(rlim_t bytes, F&& run) {
    rlimit saved{};
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return false;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &tiny) != 0) {
        std::signal(SIGXFSZ, previous);
        return false;
    }
    run();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    return true;
}

}  // namespace quotivo::test
