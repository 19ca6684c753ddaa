/*
 * Does fraction arithmetic on doubles that hold whole numbers, and rounds decimals at a growing
 * scale. NOD and NOK supply the common divisor and multiple for summa. Multiplication and division
 * arrange their operands into pairs for multiply_pairs, and a sum of two nonzero fractions ends in
 * a multiplication too. Products and sums beyond fifteen digits yield the invalid fraction, so a
 * result needs testing before use.
 */
#include "fraction.hpp"

#include <cmath>

#include "number_text.hpp"

namespace quotivo {

double rounded(double x) {
    // floor(x + 0.5) misrounds 0.49999999999999994; compare the fractional part instead.
    const double f = std::floor(x);
    // Adding 0.0 turns the negative zero that floor keeps into a plain zero.
    return (x - f >= 0.5) ? f + 1.0 : f + 0.0;
}

double remainder_of(double x, double y) { return std::fmod(x, y); }

bool too_large(double x) {
    const double m = std::fabs(x);
    if (m > mg_nMax) return true;
    // Integers within fifteen digits (plus a sign) never exceed sixteen characters.
    if (m == std::floor(m)) return false;
    return number_text(x).size() > 16;
}

double NOD(double a, double b) {
    // Infinite values would turn the remainder into NaN and never end the loop.
    if (std::isnan(a) || std::isnan(b) || std::isinf(a) || std::isinf(b)) return 0;
    // With one zero the other's magnitude is the divisor; two zeros give 0, which reduce takes as
    // nothing to divide by.
    if (a == 0 || b == 0) return rounded(std::fabs(a + b));
    if (a == 1 || b == 1) return 1;
    double x = a;
    double y = b;
    double r = rounded(remainder_of(x, y));
    while (r != 0) {
        x = y;
        y = r;
        r = rounded(remainder_of(x, y));
    }
    // The remainder takes the sign of x, so y can end negative: 12 and -18 leave y = -6, giving 6.
    return std::fabs(y);
}

double NOK(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return 0;
    const double g = NOD(a, b);
    if (g == 0 || a <= 0 || b <= 0) return 0;
    return rounded((a * b) / g);
}

fraction& reduce(fraction& f) {
    const double g = NOD(std::fabs(f.numerator), std::fabs(f.denominator));
    if (g != 0) {
        f.numerator = rounded(f.numerator / g);
        f.denominator = rounded(f.denominator / g);
    }
    return f;
}

namespace {

// Steps shared by multiplication and division once the cross pairs are formed.
fraction multiply_pairs(fraction p, fraction q, bool reduce_flag, bool sign_to_numerator) {
    // Cancelling across before multiplying keeps the products small: 4/9 times 3/8 arrives as 4/8
    // and 3/9, and 1/2 times 1/3 gives 1/6.
    if (reduce_flag) {
        reduce(p);
        reduce(q);
    }
    double num = rounded(p.numerator * q.numerator);
    if (too_large(num)) return invalid_fraction();
    const double den_product = p.denominator * q.denominator;
    if (too_large(rounded(den_product))) return invalid_fraction();
    // A negative divisor leaves its sign in the denominator; it moves up here before fabs drops
    // it.
    if (sign_to_numerator && den_product < 0) num = -num;
    fraction result{num, rounded(std::fabs(den_product))};
    if (reduce_flag) reduce(result);
    if (result.denominator == 0) result.denominator = 1;
    return result;
}

}  // namespace

fraction multiplication(const fraction& a, const fraction& b, bool reduce_flag) {
    return multiply_pairs({a.numerator, b.denominator}, {b.numerator, a.denominator}, reduce_flag,
                          false);
}

fraction division(const fraction& a, const fraction& b, bool reduce_flag) {
    return multiply_pairs({a.numerator, b.numerator}, {b.denominator, a.denominator}, reduce_flag,
                          true);
}

fraction summa(const fraction& a, const fraction& b, bool reduce_flag) {
    fraction result;
    if (a.numerator == 0) {
        result = b;
    } else if (b.numerator == 0) {
        result = a;
    } else {
        const double l = NOK(a.denominator, b.denominator);
        const double g = NOD(a.denominator, b.denominator);
        const double ka = rounded(l / a.denominator);
        const double kb = rounded(l / b.denominator);
        const double s = rounded(a.numerator * ka + b.numerator * kb);
        if (too_large(s)) return invalid_fraction();
        // Forms the sum as g / a.denominator times s / b.denominator, because l times g is the
        // product of the denominators. For 1/6 + 1/4, s is 5 and g is 2: 2/6 reduces to 1/3, and
        // 1/3 times 5/4 is 5/12.
        fraction t{s, a.denominator};
        if (reduce_flag) reduce(t);
        fraction u;
        u.numerator = t.numerator;
        t.numerator = g;
        if (reduce_flag) reduce(t);
        u.denominator = b.denominator;
        if (reduce_flag) reduce(u);
        result = multiplication(t, u, false);
    }
    if (reduce_flag) reduce(result);
    return result;
}

double m_round_check(double x, int mg_round) {
    if (x == 0) return 0;
    double p = mg_round;
    double r = 0;
    while (r == 0 && p < mg_max_round) {
        // The scale grows before the first try, so a start of 10^7 first rounds to eight places.
        p = rounded(p * 10);
        r = rounded(x * p) / p;
    }
    return r;
}

double m_DP_round_check(double x, int mg_DP_round, int& m_DP_max) {
    if (x == 0) return 0;
    // Halves go away from zero: the magnitude is rounded and the sign put back.
    auto at = [x](double p) {
        const double r = rounded(std::fabs(x) * p) / p;
        return x < 0 ? -r : r;
    };
    double p = mg_DP_round;
    double r = at(p);
    while (r == 0 && p < mg_max_round) {
        // The caller's count is added to, not reset: 0.0004 at scale 100 needs two more places and
        // adds 2.
        ++m_DP_max;
        p = rounded(p * 10);
        r = at(p);
    }
    return r;
}

int power_of_ten(int n) {
    // Beyond 10^9 a 32-bit scale would overflow.
    if (n > 9) n = 9;
    int p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

}  // namespace quotivo
