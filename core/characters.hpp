#pragma once
// What a character is, for every reader of text in the engine and in the stored files: one
// place for white space and digits, so that no reader keeps a list of its own.
#include <cstddef>
#include <string_view>

namespace quotivo {

// White space as the C library reads it in the "C" locale: blank, tab, both line ends, form
// feed and vertical tab. Whatever the process's locale, a byte above 127 is none.
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result page's white space is narrower: blanks, tabs and line ends only.
constexpr bool is_page_blank(char c) { return is_blank(c) && c != '\f' && c != '\v'; }

// One UTF-8 character of typed or pasted text: the above, or a no-break or thin space.
constexpr bool is_blank(std::string_view ch) {
    if (ch.size() == 1) return is_blank(ch[0]);
    return ch == "\u00a0" || ch == "\u2009" || ch == "\u202f";
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number the run of digits at t[at] spells (0 for none); `at` ends just past the run.
// Digit by digit in a double, so a run too long for 2^53 rounds the same way everywhere.
constexpr double digit_run(std::string_view t, std::size_t& at) {
    double v = 0;
    for (; at < t.size() && is_digit(t[at]); ++at) v = v * 10 + (t[at] - '0');
    return v;
}

}  // namespace quotivo
