#pragma once
// Exact fractions held in doubles with integral values; NaN/NaN is the invalid fraction.
#include <cmath>
#include <cstdint>
#include <limits>

namespace quotivo {

struct fraction {
    double numerator = 0;
    double denominator = 1;

    void eq(const fraction& other) {
        numerator = other.numerator;
        denominator = other.denominator;
    }
    bool invalid() const { return std::isnan(denominator); }
};

// A fraction in 64-bit integers, for values a double no longer holds exactly: a result of
// fifteen digits scaled by a rounding denominator of up to 256.
struct exact_fraction {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};

inline constexpr double mg_nMax = 999999999999999.0;  // fifteen nines
inline constexpr int mg_decimal_max = 7;
inline constexpr double mg_max_round = 1e15;

inline fraction invalid_fraction() {
    const double n = std::numeric_limits<double>::quiet_NaN();
    return {n, n};
}

// Nearest integer, halves toward +infinity (2.5 -> 3, -2.5 -> -2).
double rounded(double x);
// Remainder with the sign of x.
double remainder_of(double x, double y);
// An integer intermediate beyond fifteen digits.
bool too_large(double x);

double NOD(double a, double b);
double NOK(double a, double b);
fraction& reduce(fraction& f);
fraction multiplication(const fraction& a, const fraction& b, bool reduce_flag);
fraction division(const fraction& a, const fraction& b, bool reduce_flag);
fraction summa(const fraction& a, const fraction& b, bool reduce_flag);

// Decimal rounding of the solution's decimal line. mg_round / mg_DP_round are the
// starting scales (10^7 and 10^places); m_DP_max grows with every extra place tried.
double m_round_check(double x, int mg_round);
double m_DP_round_check(double x, int mg_DP_round, int& m_DP_max);

// 10^n by repeated multiplication, as the start sequence forms the scales.
int power_of_ten(int n);

}  // namespace quotivo
