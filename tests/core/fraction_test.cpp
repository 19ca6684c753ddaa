/*
 * Checks the fraction arithmetic, which is carried in doubles, from single numbers up to whole
 * fractions. The first tests fix rounding, remainders, the fifteen-digit limit, and the greatest
 * common divisor and least common multiple; the later ones fix reducing, multiplying, dividing and
 * adding, then rounding to decimal places. Tests run a table of inputs with exact expected values
 * through one function. The product, quotient and sum tables share op_case, and expect_fraction
 * compares the parts. A result outside the digit limit is expected as an invalid fraction, so
 * those cases ask invalid() instead of comparing numbers.
 */
#include "core/fraction.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quotivo {
namespace {

const double nan_value = std::nan("");

// The last two rows defeat a plain floor(x + 0.5). Adding a half to 0.49999999999999994 gives 1 in
// a double, and 4503599627370497 (2^52 + 1) plus a half is a tie that goes to the even neighbour
// ending in 498.
TEST(Rounded, HalvesGoTowardPlusInfinity) {
    struct {
        double in, out;
    } cases[] = {
        {2.5, 3},
        {-2.5, -2},
        {-0.4, 0},
        {-0.5, 0},
        {0.5, 1},
        {1.49, 1},
        {-1.5, -1},
        {-1.6, -2},
        {0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497.0},
    };
    for (auto c : cases) EXPECT_EQ(rounded(c.in), c.out) << c.in;
    // NaN compares unequal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(rounded(nan_value)));
}

// The quotient is cut toward zero: -7 = -2 * 3 - 1 gives -1, not 2. A dividend smaller than the
// divisor comes back unchanged.
TEST(RemainderOf, TakesTheSignOfTheDividend) {
    EXPECT_EQ(remainder_of(-7, 3), -1);
    EXPECT_EQ(remainder_of(7, -3), 1);
    EXPECT_EQ(remainder_of(12, 18), 12);
}

// The limit counts digits and not only size: 0.1234567890123456 is far below one yet too large,
// because it needs sixteen digits. The largest whole value let through is 999999999999999, with
// either sign.
TEST(TooLarge, BeyondFifteenDigits) {
    struct {
        double x;
        bool large;
    } cases[] = {
        {999999999999999.0, false},
        {-999999999999999.0, false},
        {1e15, true},
        {-1e15, true},
        {0, false},
        {123.5, false},
        {0.1234567890123456, true},
        {1e300, true},
    };
    for (auto c : cases) EXPECT_EQ(too_large(c.x), c.large) << c.x;
}

// Signs are dropped, and zero yields the other operand, so only 0 with 0 gives 0 among finite
// inputs. NaN and infinity give 0 too, so a caller that divides by the result has to allow for a
// zero.
TEST(NOD, GreatestCommonDivisor) {
    struct {
        double a, b, g;
    } cases[] = {
        {0, 0, 0},
        {0, 7, 7},
        {1, 0, 1},
        {12, 18, 6},
        {-4, 6, 2},
        {6, -4, 2},
        {7, 1, 1},
        {1, 9, 1},
        {17, 5, 1},
        {0, -3, 3},
        {999999999999999.0, 333333333333333.0, 333333333333333.0},
        {9999991, 9999973, 1},
    };
    for (auto c : cases) EXPECT_EQ(NOD(c.a, c.b), c.g) << c.a << "," << c.b;
    EXPECT_EQ(NOD(nan_value, 4), 0);
    EXPECT_EQ(NOD(4, nan_value), 0);
    EXPECT_EQ(NOD(INFINITY, 4), 0);  // must not loop
}

// Unlike NOD, a negative operand is not made positive but gives 0, as do zero and NaN. The last
// row has no common divisor, so the multiple is the full product.
TEST(NOK, LeastCommonMultiple) {
    struct {
        double a, b, l;
    } cases[] = {
        {4, 6, 12}, {0, 5, 0}, {-4, 6, 0}, {4, -6, 0},
        {2, 3, 6},  {4, 4, 4}, {1, 7, 7},  {9999991, 9999973, 99999640000243.0},
    };
    for (auto c : cases) EXPECT_EQ(NOK(c.a, c.b), c.l) << c.a << "," << c.b;
    EXPECT_EQ(NOK(nan_value, 5), 0);
}

// Exact comparison is meant here: the expected parts are whole numbers that a double holds. An
// invalid fraction has a NaN numerator and would fail against anything.
void expect_fraction(const fraction& f, double n, double d) {
    EXPECT_EQ(f.numerator, n);
    EXPECT_EQ(f.denominator, d);
}

// 0/5 becomes 0/1 because the divisor of 0 and 5 is 5. For 0/0 the divisor is 0, and the pair must
// stay as it is instead of turning into NaN.
TEST(Reduce, DividesBothByTheirDivisorInPlace) {
    struct {
        fraction in;
        double n, d;
    } cases[] = {
        {{0, 5}, 0, 1},   {{6, 4}, 3, 2}, {{0, 0}, 0, 0},
        {{-6, 4}, -3, 2}, {{7, 3}, 7, 3}, {{12, 12}, 1, 1},
    };
    for (auto& c : cases) {
        fraction f = c.in;
        // The result must be the argument itself, not a copy, hence the comparison of addresses.
        fraction& back = reduce(f);
        EXPECT_EQ(&back, &f);
        expect_fraction(f, c.n, c.d);
    }
}

// One row for a two-operand function: the operands, the flag that asks for a result in lowest
// terms, and the expected parts.
struct op_case {
    fraction a, b;
    bool flag;
    double n, d;
};

TEST(Multiplication, CancelsAndGuards) {
    const op_case cases[] = {
        {{2, 3}, {9, 4}, true, 3, 2},
        {{2, 3}, {9, 4}, false, 18, 12},
        {{9999999, 1}, {9999999, 1}, true, 99999980000001.0, 1},
        {{-1, 2}, {4, 1}, true, -2, 1},
        {{0, 1}, {5, 7}, true, 0, 1},
        {{1, 2}, {-1, 3}, true, -1, 6},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.a.numerator << "/" << c.a.denominator << " x " << c.b.numerator << "/"
                     << c.b.denominator << " flag " << c.flag);
        expect_fraction(multiplication(c.a, c.b, c.flag), c.n, c.d);
    }
    // beyond fifteen digits in the numerator, or in the denominator
    EXPECT_TRUE(multiplication({99999999, 1}, {99999999, 1}, true).invalid());
    // 99999999 squared is 9999999800000001, sixteen digits, so one part over the limit spoils the
    // whole fraction.
    EXPECT_TRUE(multiplication({1, 99999999}, {1, 99999999}, true).invalid());
    EXPECT_TRUE(std::isnan(multiplication({99999999, 1}, {99999999, 1}, true).numerator));
    // cancelling first keeps a product in range that would overflow unreduced
    expect_fraction(multiplication({99999999, 100000000}, {100000000, 99999999}, true), 1, 1);
    // The flag decides validity as well as form: uncancelled, the numerator is 9999999900000000,
    // again sixteen digits.
    EXPECT_TRUE(multiplication({99999999, 100000000}, {100000000, 99999999}, false).invalid());
    EXPECT_TRUE(multiplication(invalid_fraction(), {1, 2}, true).invalid());
}

// Dividing multiplies crosswise, so 3/4 by -1/2 gives 6 over -4, and the minus then moves up to
// make -6/4. Later code can rely on a positive denominator.
TEST(Division, SignEndsOnTheNumerator) {
    const op_case cases[] = {
        {{3, 4}, {-1, 2}, true, -3, 2},   {{3, 4}, {-1, 2}, false, -6, 4},
        {{3, 4}, {1, 2}, true, 3, 2},     {{-3, 4}, {-1, 2}, true, 3, 2},
        {{55, 24}, {2, 1}, true, 55, 48},
    };
    for (auto& c : cases) expect_fraction(division(c.a, c.b, c.flag), c.n, c.d);
    EXPECT_TRUE(division({99999999, 1}, {1, 99999999}, true).invalid());
}

// With the flag, 1/6 + 1/4 is 5/12; without it the denominators are simply multiplied, giving 4/24
// + 6/24 = 10/24. A zero operand does not skip reducing: 4/6 + 0 is 2/3.
TEST(Summa, OverTheCommonMultiple) {
    const op_case cases[] = {
        {{1, 6}, {1, 4}, true, 5, 12},  {{1, 6}, {1, 4}, false, 10, 24},
        {{0, 1}, {2, 3}, true, 2, 3},   {{2, 3}, {0, 1}, true, 2, 3},
        {{4, 6}, {0, 1}, true, 2, 3},   {{1, 2}, {-1, 2}, true, 0, 1},
        {{1, 3}, {-1, 2}, true, -1, 6}, {{1280, 1024}, {800, 768}, true, 55, 24},
    };
    for (auto& c : cases) expect_fraction(summa(c.a, c.b, c.flag), c.n, c.d);
    EXPECT_TRUE(summa({999999999999999.0, 1}, {999999999999999.0, 1}, true).invalid());
}

TEST(Summa, ScreenScaleAverage) {
    // the average of the two scale ratios, as the screen scaling forms it
    const fraction sum = summa({1280, 1024}, {800, 768}, true);
    expect_fraction(division(sum, {2, 1}, true), 55, 48);
}

// A value that would vanish at eight places gets more: 1e-9 survives, and 5e-16 rounds up to 1e-15
// at the fifteenth place. 1e-17 is below even that and becomes 0.
TEST(RoundCheck, EightPlacesOrFiner) {
    struct {
        double x, r;
    } cases[] = {
        {1.0 / 3, 0.33333333},
        {2.0 / 3, 0.66666667},
        {1e-9, 1e-9},
        {5e-16, 1e-15},
        {0, 0},
        {-2.0 / 3, -0.66666667},
        {1e-17, 0},
        {0.75, 0.75},
    };
    for (auto c : cases) EXPECT_EQ(m_round_check(c.x, power_of_ten(mg_decimal_max)), c.r) << c.x;
}

// 0.25 at no places would show 0, so one place is added and 2.5 tenths round to 0.3. The search
// ends at fifteen places, where 1e-16 still gives 0, while a true zero keeps the places asked for.
// Halves go away from zero here, -0.125 to -0.13, unlike in rounded().
TEST(DPRoundCheck, GrowsPlacesUntilADigitShows) {
    struct {
        int places;
        double x, r;
        int places_after;
    } cases[] = {
        {0, 0.25, 0.3, 1},
        {0, 0.5, 1, 0},
        {0, 2.0 / 3, 1, 0},
        {2, 0.125, 0.13, 2},
        {2, -0.125, -0.13, 2},
        {3, 1e-6, 1e-6, 6},
        {3, 0.83333333, 0.833, 3},
        {8, 0.33333333, 0.33333333, 8},
        {3, 0, 0, 3},
        {3, 1e-16, 0, 15},
    };
    for (auto c : cases) {
        // The place count is read and written back, so each row works on its own copy.
        int dp = c.places;
        EXPECT_EQ(m_DP_round_check(c.x, power_of_ten(c.places), dp), c.r) << c.x;
        EXPECT_EQ(dp, c.places_after) << c.x;
    }
}

TEST(PowerOfTen, Scales) {
    EXPECT_EQ(power_of_ten(0), 1);
    EXPECT_EQ(power_of_ten(3), 1000);
    EXPECT_EQ(power_of_ten(7), 10000000);
    EXPECT_EQ(power_of_ten(8), 100000000);
    EXPECT_EQ(power_of_ten(12), 1000000000);  // held at 10^9, the largest 32-bit power
}

}  // namespace
}  // namespace quotivo
