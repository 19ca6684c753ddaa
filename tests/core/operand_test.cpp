/*
 * Checks how a whole part, a numerator and a denominator, given as typed strings, are accepted or
 * refused and then turned into one improper fraction. One table drives both steps: the acceptance
 * check runs on each row, the conversion only on accepted ones. A second test calls the conversion
 * directly, because it has to flag unusable input by itself.
 */
#include "core/operand.hpp"

#include <gtest/gtest.h>

namespace quotivo {
namespace {

struct operand_case {
    const char *w, *n, *d;
    bool accepted;
    double num, den;  // prepare's result when accepted
};

// The whole part folds in as W × D + N and its sign covers the sum: "-2", "1", "4" gives -(2 × 4 +
// 1) = -9 over 4. Nothing is reduced, so 0/5 stays 0 over 5.
const operand_case cases[] = {
    {"", "", "", true, 0, 1},
    {"5", "", "", true, 5, 1},
    {"-5", "", "", true, -5, 1},
    {"", "7", "", true, 7, 1},
    {"", "7", "3", true, 7, 3},
    {"2", "1", "4", true, 9, 4},
    {"-2", "1", "4", true, -9, 4},
    {"2", "7", "3", true, 13, 3},
    {"-", "3", "4", true, -3, 4},
    {"-0", "3", "4", true, -3, 4},
    {"-00", "3", "4", true, -3, 4},
    {"0", "3", "4", true, 3, 4},
    {"00", "3", "4", true, 3, 4},
    {"007", "1", "2", true, 15, 2},
    {"-007", "1", "2", true, -15, 2},
    {"-", "", "", true, 0, 1},
    {"0", "", "", true, 0, 1},
    {"-0", "", "", true, 0, 1},
    {"", "0", "5", true, 0, 5},
    {"-", "0", "4", true, 0, 4},
    {"", "007", "010", true, 7, 10},
    {"", "9", "4", true, 9, 4},  // numerator may exceed the denominator
    {"-", "3", "", true, -3, 1},
    {"9999999", "9999999", "9999999", true, 99999990000000.0, 9999999},
    // refused
    {"", "-", "4", false, 0, 0},
    {"", "3", "-", false, 0, 0},
    {"", "", "4", false, 0, 0},
    {"", "3", "0", false, 0, 0},
    {"", "3", "000", false, 0, 0},
    {"2", "0", "5", false, 0, 0},
    {"2", "00", "5", false, 0, 0},
    {"2", "3", "", false, 0, 0},
    {"0", "3", "", false, 0, 0},
    {"-0", "0", "4", false, 0, 0},
    {"1-", "", "", false, 0, 0},
    {"", "1-2", "3", false, 0, 0},
    {"", "3", "x", false, 0, 0},
};

TEST(Operand, CheckAndPrepare) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.w << "\" \"" << c.n << "\" \"" << c.d << '"');
        EXPECT_EQ(check_fraction(c.w, c.n, c.d), c.accepted);
        if (!c.accepted) continue;
        const fraction f = prepare(c.w, c.n, c.d);
        EXPECT_EQ(f.numerator, c.num);
        EXPECT_EQ(f.denominator, c.den);
    }
}

TEST(Operand, PrepareRefusesWhatItCannotBuild) {
    EXPECT_TRUE(prepare("", "3", "0").invalid());
    EXPECT_TRUE(prepare("x", "", "").invalid());
    // a whole part that takes the numerator beyond fifteen digits
    EXPECT_TRUE(prepare("99999999", "1", "99999999").invalid());
    // 9999999 × 99999999 + 1 = 999999890000002 has fifteen digits and fits; with one more nine in
    // the whole part the sum has sixteen.
    EXPECT_FALSE(prepare("9999999", "1", "99999999").invalid());
}

}  // namespace
}  // namespace quotivo
