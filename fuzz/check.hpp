/*
 * Helpers for property checks: a macro that stops the run, with a printf-style message, and two
 * functions to show raw bytes and test for whole numbers.
 */
#pragma once
// A failed property prints what failed and aborts, so libFuzzer keeps the input as a crash.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The message arguments are evaluated on failure alone, and the first must be a format string
// literal or pointer.
#define FUZZ_CHECK(cond, ...)                                       \
    do {                                                            \
        if (!(cond)) {                                              \
            std::fprintf(stderr, "property failed: %s\n  ", #cond); \
            std::fprintf(stderr, __VA_ARGS__);                      \
            std::fprintf(stderr, "\n");                             \
            std::abort();                                           \
        }                                                           \
    } while (0)

namespace fuzz {

// Going through unsigned char keeps bytes from 0x80 up at two hex digits; a newline shows as \x0a.
inline std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out + "\"";
}

// Infinity equals its own floor, so isfinite() must rule it out.
inline bool integral(double x) { return std::isfinite(x) && std::floor(x) == x; }

}  // namespace fuzz
