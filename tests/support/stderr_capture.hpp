#pragma once
// What the process writes on standard error while a piece of a test runs.
#include <unistd.h>

#include <QByteArray>
#include <QTemporaryFile>
#include <cstdio>

namespace quotivo::test {

template <typename F>
QByteArray stderr_of(F&& run) {
    std::fflush(stderr);
    QTemporaryFile capture;
    if (!capture.open()) return "cannot capture standard error";
    const int saved = ::dup(2);
    ::dup2(capture.handle(), 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

}  // namespace quotivo::test
