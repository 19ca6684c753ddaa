#include "number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quotivo {

std::string number_text(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
    if (x == 0) return "0";  // also -0

    // Integers below 2^53 are their digits; this is the common case and the cheap one.
    if (std::fabs(x) < 9007199254740992.0 && x == std::floor(x)) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
        return std::string(buf, res.ptr);
    }

    // Shortest round-trip digits in scientific form: d[.ddd]e(+|-)XX
    char sci[40];
    auto res = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific);
    const char* p = sci;
    const char* end = res.ptr;
    std::string out;
    if (*p == '-') {
        out.push_back('-');
        ++p;
    }
    std::string digits;
    const char* e = p;
    while (e != end && *e != 'e') {
        if (*e != '.') digits.push_back(*e);
        ++e;
    }
    const int exp10 = std::atoi(std::string(e + 1, end).c_str());
    const int k = static_cast<int>(digits.size());
    const int n = exp10 + 1;  // position of the decimal point after the first n digits

    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, 0, static_cast<size_t>(n));
        out.push_back('.');
        out.append(digits, static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        out.push_back(digits[0]);
        if (k > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('e');
        out.push_back(exp10 < 0 ? '-' : '+');
        out += std::to_string(std::abs(exp10));
    }
    return out;
}

std::string fixed_text(double x, int places) {
    if (places < 0) places = 0;
    if (!std::isfinite(x)) return number_text(x);
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, places);
    if (res.ec != std::errc()) return number_text(x);
    std::string out(buf, res.ptr);
    // A value that rounds to zero prints without a sign.
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

}  // namespace quotivo
