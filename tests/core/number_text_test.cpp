/*
 * Pins the exact text that doubles turn into, once as the shortest form that reads back to the
 * same value and once with a fixed number of places.
 */
#include "core/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quotivo {
namespace {

// The rows stand on both sides of the switch to exponent form: 1e-6 and 1e20 print plainly, 1e-7
// and 1e21 do not. The literal 9007199254740993 has no double of its own and is already
// 9007199254740992 before the call.
TEST(NumberText, ShortestRoundTrip) {
    struct {
        double x;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {7, "7"},
        {-12, "-12"},
        {999999999999999.0, "999999999999999"},
        {0.83333333, "0.83333333"},
        {0.1, "0.1"},
        {-1.55, "-1.55"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.5, "1.5"},
        {1e-6, "0.000001"},
        {1.5e-6, "0.0000015"},
        {1e-7, "1e-7"},
        {2.5e-8, "2.5e-8"},
        {-2.5e-8, "-2.5e-8"},
        {1e-15, "1e-15"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.25e21, "1.25e+21"},
        {123456789012345680000.0, "123456789012345680000"},
        {9007199254740993.0, "9007199254740992"},
        {1e16, "10000000000000000"},
    };
    for (auto c : cases) EXPECT_EQ(number_text(c.x), c.text) << c.text;
    EXPECT_EQ(number_text(std::nan("")), "NaN");
    EXPECT_EQ(number_text(INFINITY), "Infinity");
}

// A value that rounds to zero loses its sign: -0.0001 at 2 places must give 0.00, not -0.00.
TEST(FixedText, RoundedAndPadded) {
    struct {
        double x;
        int places;
        const char* text;
    } cases[] = {
        {0.833, 3, "0.833"},
        {0.3, 1, "0.3"},
        {1, 0, "1"},
        {0.5, 3, "0.500"},
        {-0.13, 2, "-0.13"},
        {1e-6, 6, "0.000001"},
        {0.33333333, 8, "0.33333333"},
        {2.0 / 3, 3, "0.667"},
        {-0.0001, 2, "0.00"},
        {1e-15, 15, "0.000000000000001"},
    };
    for (auto c : cases) EXPECT_EQ(fixed_text(c.x, c.places), c.text) << c.text;
}

}  // namespace
}  // namespace quotivo
