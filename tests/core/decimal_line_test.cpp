// The decimal block's digits against a decimal expansion written out digit by digit here.
#include "core/decimal_line.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace quotivo {
namespace {

// |n| / d written out: the whole part and `places` + 1 digits after the point, plus whether
// anything is left after those.
struct expansion {
    std::string whole;
    std::string fraction;
    bool rest = false;
};

expansion expand(std::int64_t n, std::int64_t d, int places)
{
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
std::string increment(std::string digits)
{
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) return "1" + digits;
    ++digits[i];
    return digits;
}

// The magnitude rounded at `places`, as whole and fraction digits; `up_on_half` says what a
// half does to the magnitude.
std::pair<std::string, std::string> round_at(std::int64_t n, std::int64_t d, int places, bool up_on_half)
{
    const expansion e = expand(n, d, places);
    const char next = e.fraction.back();
    const bool half = next == '5' && !e.rest;
    const bool up = next > '5' || (next == '5' && e.rest) || (half && up_on_half);
    std::string digits = e.whole + e.fraction.substr(0, places);
    if (up) digits = increment(digits);
    const std::size_t cut = digits.size() - static_cast<std::size_t>(places);
    return {digits.substr(0, cut), digits.substr(cut)};
}

bool all_zero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

struct reference {
    std::string v, w;
    int places;
    bool approximate;
};

reference expected(std::int64_t n, std::int64_t d, int dp)
{
    const bool negative = n < 0;
    // V: 8 places, up to 15 while it shows nothing; halves toward +infinity.
    int pv = 8;
    auto [vw, vf] = round_at(n, d, pv, !negative);
    while (all_zero(vw) && all_zero(vf) && pv < 15) std::tie(vw, vf) = round_at(n, d, ++pv, !negative);
    // W: the chosen places, more while it shows nothing; halves away from zero.
    int pw = dp;
    auto [ww, wf] = round_at(n, d, pw, true);
    while (all_zero(ww) && all_zero(wf) && pw < 15) std::tie(ww, wf) = round_at(n, d, ++pw, true);

    const bool v_zero = all_zero(vw) && all_zero(vf);
    const bool w_zero = all_zero(ww) && all_zero(wf);
    reference r;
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

void check(std::int64_t n, std::int64_t d, int dp)
{
    const reference want = expected(n, d, dp);
    const decimal_texts got = decimal_line(static_cast<double>(n), static_cast<double>(d), dp);
    EXPECT_EQ(got.value, want.v) << n << "/" << d << " with " << dp << " places";
    EXPECT_EQ(got.rounded, want.w) << n << "/" << d << " with " << dp << " places";
    EXPECT_EQ(got.places, want.places) << n << "/" << d << " with " << dp << " places";
    EXPECT_EQ(got.approximate, want.approximate) << n << "/" << d << " with " << dp << " places";
}

TEST(DecimalLine, Examples)
{
    struct example {
        std::int64_t n, d;
        int dp;
        const char* v;
        const char* w;
        int places;
        bool approximate;
    };
    const example cases[] = {
        {5, 6, 3, "0.83333333", "0.833", 3, true},
        {1, 3, 0, "0.33333333", "0.3", 1, true},
        {-31, 20, 3, "-1.55", "-1.550", 3, false},
        {2, 3, 8, "0.66666667", "0.66666667", 8, false},
        {2, 3, 0, "0.66666667", "1", 0, true},
        {1, 99999980000001, 3, "1e-14", "0.00000000000001", 14, false},
        // once rounded twice: 0.12349999924... is 0.1235 at eight places, 0.123 at three
        {81582, 660583, 3, "0.1235", "0.123", 3, true},
        // once cut to a double's seventeen digits
        {99999980000001, 7, 3, "14285711428571.57142857", "14285711428571.571", 3, true},
        {1799999640000019, 9, 3, "199999960000002.11111111", "199999960000002.111", 3, true},
        // halves: V toward +infinity, W away from zero
        {-1, 200000000, 3, "-5e-9", "-0.00000001", 8, true},
        {1, 200000000, 3, "1e-8", "0.00000001", 8, false},
        {-1, 8, 2, "-0.125", "-0.13", 2, true},
        {1, 8, 2, "0.125", "0.13", 2, true},
        {-3, 2, 0, "-1.5", "-2", 0, true},
        {3, 2, 0, "1.5", "2", 0, true},
        {1, 999999999999999, 8, "1e-15", "0.000000000000001", 15, false},
        {15, 100000000, 3, "1.5e-7", "0.0000002", 7, true},
    };
    for (const auto& c : cases) {
        const decimal_texts got = decimal_line(static_cast<double>(c.n), static_cast<double>(c.d), c.dp);
        EXPECT_EQ(got.value, c.v) << c.n << "/" << c.d;
        EXPECT_EQ(got.rounded, c.w) << c.n << "/" << c.d;
        EXPECT_EQ(got.places, c.places) << c.n << "/" << c.d;
        EXPECT_EQ(got.approximate, c.approximate) << c.n << "/" << c.d;
        check(c.n, c.d, c.dp);
    }
}

// Just below, at and just above a half in the last place kept, at every place count, for
// small and fifteen-digit values of either sign.
TEST(DecimalLine, HalvesAtEveryPlace)
{
    std::int64_t scale = 1;
    for (int p = 0; p <= 8; ++p, scale *= 10) {
        // (2k + 1) / (2 · 10^p) is a half at p places; over a second denominator it moves by
        // one part in 2 · 10^p · q.
        for (const std::int64_t k : {std::int64_t{0}, std::int64_t{1234}, std::int64_t{99999}}) {
            for (const std::int64_t q : {std::int64_t{1}, std::int64_t{3}, std::int64_t{999983}}) {
                const std::int64_t d = 2 * scale * q;
                const std::int64_t at = (2 * k + 1) * q;
                for (const std::int64_t n : {at - 1, at, at + 1, -(at - 1), -at, -(at + 1)}) {
                    if (n == 0) continue;
                    for (int dp = 0; dp <= 8; ++dp) check(n, d, dp);
                }
            }
        }
    }
    for (const std::int64_t n : {std::int64_t{999999999999999}, std::int64_t{-999999999999999},
                                 std::int64_t{5999999999999994}, std::int64_t{-1000000000000001}})
        for (const std::int64_t d : {std::int64_t{2}, std::int64_t{7}, std::int64_t{16}, std::int64_t{999999999999998},
                                     std::int64_t{200000000}})
            for (int dp = 0; dp <= 8; ++dp) check(n, d, dp);
}

TEST(DecimalLine, SeededRandomFractions)
{
    std::mt19937_64 g(20261223);
    for (int i = 0; i < 20000; ++i) {
        // magnitudes spread over every length up to sixteen digits, tiny values included
        const int n_len = 1 + static_cast<int>(g() % 16);
        const int d_len = 1 + static_cast<int>(g() % 15);
        std::int64_t n_max = 1, d_max = 1;
        for (int k = 0; k < n_len; ++k) n_max *= 10;
        for (int k = 0; k < d_len; ++k) d_max *= 10;
        std::int64_t n = 1 + static_cast<std::int64_t>(g() % static_cast<std::uint64_t>(n_max - 1));
        if (n_len == 16) n = n % 6000000000000000 + 1;
        const std::int64_t d = 2 + static_cast<std::int64_t>(g() % static_cast<std::uint64_t>(d_max - 1));
        if (g() % 2) n = -n;
        const int dp = static_cast<int>(g() % 9);
        check(n, d, dp);
        if (testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace quotivo
