/*
 * Turns the whole, numerator and denominator texts of one operand into a single fraction, or
 * refuses them. check_fraction judges the texts and prepare combines them, so prepare expects
 * texts that have passed. Both lean on two readings: numeric_value wants the text to be a number
 * from end to end, while integer_value takes the leading digits and ignores what follows.
 */
#include "operand.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "characters.hpp"

namespace quotivo {

namespace {

// The text read as a whole number: optional sign, then digits up to the first other
// character; empty text and a lone sign read as 0, leading zeros are ignored.
double integer_value(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && is_blank(t[i])) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        negative = t[i] == '-';
        ++i;
    }
    const double v = digit_run(t, i);
    return negative ? -v : v;
}

// The text read as a decimal number; empty reads as 0, anything unreadable as NaN.
double numeric_value(std::string_view t) {
    size_t b = 0;
    size_t e = t.size();
    while (b < e && is_blank(t[b])) ++b;
    while (e > b && is_blank(t[e - 1])) --e;
    t = t.substr(b, e - b);
    const double nan = std::nan("");
    if (t.empty()) return 0;

    size_t i = 0;
    bool negative = false;
    if (t[i] == '-' || t[i] == '+') {
        negative = t[i] == '-';
        ++i;
    }
    const size_t start = i;
    size_t mantissa_digits = 0;
    while (i < t.size() && is_digit(t[i])) ++i, ++mantissa_digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && is_digit(t[i])) ++i, ++mantissa_digits;
    }
    // A sign or a point alone has no digits and is unreadable, while "5." and ".5" pass.
    if (mantissa_digits == 0) return nan;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        size_t exp_digits = 0;
        while (i < t.size() && is_digit(t[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return nan;
    }
    if (i != t.size()) return nan;

    double v = 0;
    // from_chars takes no leading plus, so it starts behind the sign and the sign is put back
    // afterwards.
    std::from_chars(t.data() + start, t.data() + t.size(), v);
    return negative ? -v : v;
}

bool is_nan(double x) { return std::isnan(x); }

bool present(std::string_view w) { return !w.empty() && w != "-"; }

}  // namespace

bool check_fraction(std::string_view w, std::string_view n, std::string_view d) {
    if (n == "-" || d == "-") return false;
    if (present(w) && is_nan(numeric_value(w))) return false;
    if (!n.empty() && is_nan(numeric_value(n))) return false;
    if (!d.empty() && is_nan(numeric_value(d))) return false;
    if (n.empty() && !d.empty()) return false;
    if (!d.empty() && integer_value(d) == 0) return false;
    // Beside a whole part the numerator must not be 0 and needs a denominator: 2 with 3/5 passes,
    // 2 with 0/5 or with a lone 3 does not.
    if (present(w) && ((!n.empty() && integer_value(n) == 0) || (!n.empty() && d.empty())))
        return false;
    return true;
}

fraction prepare(std::string_view w, std::string_view n, std::string_view d) {
    if (n.empty()) n = "0";
    if (d.empty()) d = "1";
    const double den = integer_value(d);
    const double nv = integer_value(n);
    const double wv = numeric_value(w);
    // -0 compares equal to 0, so the sign of a typed "-0" is taken from the text: -0 1/2 gives
    // -1/2.
    const bool minus_zero = w.substr(0, 2) == "-0";

    double num;
    if (w.empty() || w == "0" || (wv == 0 && w != "-" && !minus_zero)) {
        num = nv;
    } else if (w == "-" || (minus_zero && wv == 0)) {
        num = -nv;
    } else {
        // The numerator part extends the whole part away from zero: -1 4/5 is -1 * 5 - 4 = -9,
        // hence -9/5.
        num = rounded(wv > 0 ? wv * den + nv : wv * den - nv);
        if (too_large(num)) return invalid_fraction();
    }
    if (std::isnan(num) || std::isnan(den) || den == 0) return invalid_fraction();
    return {num, den};
}

}  // namespace quotivo
