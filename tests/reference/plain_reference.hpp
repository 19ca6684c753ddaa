#pragma once
// Independent readings of what a solution's plain text says, to hold the engine against:
// a reader of its equations as a person reads them, and the decimal value written out digit
// by digit. Integers only; nothing here shares the engine's code or its rounding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "reference.hpp"

namespace plain_reference {

using i128 = reference::i128;

using reference::gcd;

struct q {
    i128 n = 0, d = 1;
    static q make(i128 n, i128 d) {
        if (d < 0) n = -n, d = -d;
        const i128 g = gcd(n, d);
        if (g > 1) n /= g, d /= g;
        return {n, d};
    }
    bool operator==(const q& o) const { return n == o.n && d == o.d; }
};

inline std::string text_of(const q& v) {
    auto digits = [](i128 x) {
        std::string s;
        const bool neg = x < 0;
        if (neg) x = -x;
        do {
            s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(x % 10)));
            x /= 10;
        } while (x > 0);
        return (neg ? "-" : "") + s;
    };
    return digits(v.n) + "/" + digits(v.d);
}

// How a reader takes the text: "/" is a fraction bar and binds first; "W N/D" is W + N/D, and a
// minus before it covers the whole mixed number; then × and ÷, then + and -, left to right.
class reader {
public:
    explicit reader(std::string_view t) : t_(t) {}

    std::optional<q> whole() {
        auto v = sum();
        blanks();
        if (!v || i_ != t_.size()) return std::nullopt;
        return v;
    }

private:
    void blanks() {
        while (i_ < t_.size() && t_[i_] == ' ') ++i_;
    }
    bool take(std::string_view s) {
        blanks();
        if (t_.substr(i_, s.size()) != s) return false;
        i_ += s.size();
        return true;
    }
    bool digit_at(std::size_t k) const { return k < t_.size() && t_[k] >= '0' && t_[k] <= '9'; }

    std::optional<i128> number() {
        blanks();
        if (!digit_at(i_)) return std::nullopt;
        i128 v = 0;
        while (digit_at(i_)) v = v * 10 + (t_[i_++] - '0');
        return v;
    }
    std::optional<q> primary() {
        if (take("(")) {
            auto v = sum();
            if (!v || !take(")")) return std::nullopt;
            return v;
        }
        auto n = number();
        if (!n) return std::nullopt;
        return q{*n, 1};
    }
    std::optional<q> fraction() {
        auto a = primary();
        if (!a) return std::nullopt;
        const std::size_t mark = i_;
        if (!take("/")) {
            i_ = mark;
            return a;
        }
        auto b = primary();
        if (!b || b->n == 0) return std::nullopt;
        return q::make(a->n * b->d, a->d * b->n);
    }
    // A whole number followed by a blank and a fraction of two numbers is a mixed number.
    std::optional<q> mixed() {
        blanks();
        const std::size_t start = i_;
        auto w = fraction();
        if (!w || w->d != 1 || t_[start] == '(' || i_ >= t_.size() || t_[i_] != ' ') return w;
        const std::size_t mark = i_;
        blanks();
        if (digit_at(i_)) {
            std::size_t k = i_;
            while (digit_at(k)) ++k;
            if (k < t_.size() && t_[k] == '/') {
                auto f = fraction();
                if (!f) return std::nullopt;
                return q::make(w->n * f->d + f->n, f->d);
            }
        }
        i_ = mark;
        return w;
    }
    std::optional<q> signed_term() {
        if (take("-")) {
            auto v = signed_term();
            if (!v) return std::nullopt;
            return q{-v->n, v->d};
        }
        return mixed();
    }
    std::optional<q> product() {
        auto v = signed_term();
        while (v) {
            if (take("×")) {
                auto b = signed_term();
                if (!b) return std::nullopt;
                v = q::make(v->n * b->n, v->d * b->d);
            } else if (take("÷")) {
                auto b = signed_term();
                if (!b || b->n == 0) return std::nullopt;
                v = q::make(v->n * b->d, v->d * b->n);
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<q> sum() {
        auto v = product();
        while (v) {
            const std::size_t mark = i_;
            if (take("+")) {
                auto b = product();
                if (!b) return std::nullopt;
                v = q::make(v->n * b->d + b->n * v->d, v->d * b->d);
            } else if (take("-")) {
                auto b = product();
                if (!b) return std::nullopt;
                v = q::make(v->n * b->d - b->n * v->d, v->d * b->d);
            } else {
                i_ = mark;
                break;
            }
        }
        return v;
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

inline std::vector<std::string> split(const std::string& text, std::string_view sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + sep.size();
    }
}

// The decimal value of a non-integral result: one number in decimal notation (a point, an
// exponent, or none when it rounds to a whole number at eight places).
inline bool decimal_value(std::string_view side, const q& result) {
    while (!side.empty() && side.front() == ' ') side.remove_prefix(1);
    while (!side.empty() && side.back() == ' ') side.remove_suffix(1);
    if (!side.empty() && side.front() == '-') side.remove_prefix(1);
    if (side.find_first_of(".e") != std::string_view::npos) return true;
    return result.d != 1 && !side.empty() &&
           side.find_first_not_of("0123456789") == std::string_view::npos;
}

// Every side of an equation line must read as the result. Lines with "≈" (the nearest
// fraction, a rounded decimal) and the common multiple's lines (its list of denominators
// holds the only commas, its factors the only colons) state no value of the expression;
// the decimal value's sides are checked on their own. In a history line the part before "≈"
// counts. Gives the first side that reads otherwise, and counts the sides read.
inline std::optional<std::string> false_side(const std::string& plain, const q& result,
                                             bool history, int* sides = nullptr) {
    for (const std::string& full : split(plain, "\r\n")) {
        std::string line = full;
        if (history) line = line.substr(0, line.find("≈"));
        else if (line.find("≈") != std::string::npos) continue;
        if (line.find('=') == std::string::npos || line.find(',') != std::string::npos ||
            line.find(':') != std::string::npos)
            continue;
        for (const std::string& side : split(line, "=")) {
            if (decimal_value(side, result)) continue;
            if (sides) ++*sides;
            const auto v = reader(side).whole();
            if (!v || !(*v == result))
                return "side \"" + side + "\" of \"" + full + "\" reads as " +
                       (v ? text_of(*v) : "nothing") + ", the result is " + text_of(result);
        }
    }
    return std::nullopt;
}

// |n| / d written out: the whole part and `places` + 1 digits after the point, plus whether
// anything is left after those.
struct expansion {
    std::string whole;
    std::string fraction;
    bool rest = false;
};

inline expansion expand(std::int64_t n, std::int64_t d, int places) {
    const std::int64_t m = n < 0 ? -n : n;
    expansion e{std::to_string(m / d), "", false};
    std::int64_t r = m % d;
    for (int i = 0; i < places + 1; ++i) {
        r *= 10;
        e.fraction.push_back(static_cast<char>('0' + r / d));
        r %= d;
    }
    e.rest = r != 0;
    return e;
}

// Adds one in the last place of a digit string.
inline std::string increment(std::string digits) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) return "1" + digits;
    ++digits[i];
    return digits;
}

// The magnitude rounded at `places`, as whole and fraction digits; `up_on_half` says what a
// half does to the magnitude.
inline std::pair<std::string, std::string> round_at(std::int64_t n, std::int64_t d, int places,
                                                    bool up_on_half) {
    const expansion e = expand(n, d, places);
    const char next = e.fraction.back();
    const bool half = next == '5' && !e.rest;
    const bool up = next > '5' || (next == '5' && e.rest) || (half && up_on_half);
    std::string digits = e.whole + e.fraction.substr(0, places);
    if (up) digits = increment(digits);
    const std::size_t cut = digits.size() - static_cast<std::size_t>(places);
    return {digits.substr(0, cut), digits.substr(cut)};
}

inline bool all_zero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

struct decimal_reference {
    std::string v, w;
    int places;
    bool approximate;
};

inline decimal_reference decimal_expected(std::int64_t n, std::int64_t d, int dp) {
    const bool negative = n < 0;
    // V: 8 places, up to 15 while it shows nothing; halves toward +infinity.
    int pv = 8;
    auto [vw, vf] = round_at(n, d, pv, !negative);
    while (all_zero(vw) && all_zero(vf) && pv < 15)
        std::tie(vw, vf) = round_at(n, d, ++pv, !negative);
    // W: the chosen places, more while it shows nothing; halves away from zero.
    int pw = dp;
    auto [ww, wf] = round_at(n, d, pw, true);
    while (all_zero(ww) && all_zero(wf) && pw < 15) std::tie(ww, wf) = round_at(n, d, ++pw, true);

    const bool v_zero = all_zero(vw) && all_zero(vf);
    const bool w_zero = all_zero(ww) && all_zero(wf);
    decimal_reference r;
    r.places = pw;
    r.w = (negative && !w_zero ? "-" : "") + ww + (pw > 0 ? "." + wf : "");

    while (!vf.empty() && vf.back() == '0') vf.pop_back();
    std::string v;
    if (v_zero) {
        v = "0";
    } else if (vw == "0" && vf.size() > 6 && all_zero(vf.substr(0, 6))) {
        const std::size_t first = vf.find_first_not_of('0');
        v = std::string(1, vf[first]);
        if (first + 1 < vf.size()) v += "." + vf.substr(first + 1);
        v += "e-" + std::to_string(first + 1);
    } else {
        v = vw + (vf.empty() ? "" : "." + vf);
    }
    r.v = (negative && !v_zero ? "-" : "") + v;

    // Equal by value: the fraction digits padded to the same length.
    std::string a = vf, b = wf;
    a.resize(15, '0');
    b.resize(15, '0');
    r.approximate = !w_zero && (vw != ww || a != b);
    return r;
}

}  // namespace plain_reference
