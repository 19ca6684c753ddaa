// The decimal block's digits against a decimal expansion written out digit by digit here.
#include "core/decimal_line.hpp"
#include "plain_reference.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace quotivo {
namespace {

void check(std::int64_t n, std::int64_t d, int dp) {
    const plain_reference::decimal_reference want = plain_reference::decimal_expected(n, d, dp);
    const decimal_texts got = decimal_line(static_cast<double>(n), static_cast<double>(d), dp);
    EXPECT_EQ(got.value, want.v) << n << "/" << d << " with " << dp << " places";
    EXPECT_EQ(got.rounded, want.w) << n << "/" << d << " with " << dp << " places";
    EXPECT_EQ(got.places, want.places) << n << "/" << d << " with " << dp << " places";
    EXPECT_EQ(got.approximate, want.approximate) << n << "/" << d << " with " << dp << " places";
}

TEST(DecimalLine, Examples) {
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
        const decimal_texts got =
            decimal_line(static_cast<double>(c.n), static_cast<double>(c.d), c.dp);
        EXPECT_EQ(got.value, c.v) << c.n << "/" << c.d;
        EXPECT_EQ(got.rounded, c.w) << c.n << "/" << c.d;
        EXPECT_EQ(got.places, c.places) << c.n << "/" << c.d;
        EXPECT_EQ(got.approximate, c.approximate) << c.n << "/" << c.d;
        check(c.n, c.d, c.dp);
    }
}

// Just below, at and just above a half in the last place kept, at every place count, for
// small and fifteen-digit values of either sign.
TEST(DecimalLine, HalvesAtEveryPlace) {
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
        for (const std::int64_t d : {std::int64_t{2}, std::int64_t{7}, std::int64_t{16},
                                     std::int64_t{999999999999998}, std::int64_t{200000000}})
            for (int dp = 0; dp <= 8; ++dp) check(n, d, dp);
}

TEST(DecimalLine, SeededRandomFractions) {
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
        const std::int64_t d =
            2 + static_cast<std::int64_t>(g() % static_cast<std::uint64_t>(d_max - 1));
        if (g() % 2) n = -n;
        const int dp = static_cast<int>(g() % 9);
        check(n, d, dp);
        if (testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace quotivo
