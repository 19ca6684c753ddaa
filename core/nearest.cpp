#include "nearest.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace quotivo {

const std::array<list_entry, 10>& mg_rf_data() {
    static const std::array<list_entry, 10> data{{
        {"-", "0"},
        {"1/2", "1"},
        {"1/4", "2"},
        {"1/8", "3"},
        {"1/12", "4"},
        {"1/16", "5"},
        {"1/32", "6"},
        {"1/64", "7"},
        {"1/128", "8"},
        {"1/256", "9"},
    }};
    return data;
}

int prepare_RF(int mg_RF_max) {
    static constexpr int denominators[10] = {0, 2, 4, 8, 12, 16, 32, 64, 128, 256};
    // An index outside the list switches the line off rather than reading past it.
    if (mg_RF_max < 0 || mg_RF_max > 9) return 0;
    return denominators[mg_RF_max];
}

std::optional<exact_fraction> m_RF_round_check_f(const fraction& f, int mg_RF_round) {
    // Every result the solver forms is a fraction of integers below 2^53; the nearest
    // numerator, scaled by up to 256, is then below 2^61 and fits 64 bits.
    constexpr double exact = 9007199254740992.0;  // 2^53
    const double n = f.numerator, d = f.denominator;
    if (!(std::fabs(n) <= exact && d > 0 && d <= exact && n == std::floor(n) &&
          d == std::floor(d)) ||
        mg_RF_round <= 0)
        return std::nullopt;
    const auto num = static_cast<std::int64_t>(n);
    const auto den = static_cast<std::int64_t>(d);
    if (den == mg_RF_round) return exact_fraction{num, den};
    // floor((2 n D + d) / 2d): the nearest integer to n D / d, halves toward +infinity
    using i128 = __int128;
    const i128 a = 2 * static_cast<i128>(num) * mg_RF_round + den;
    const i128 b = 2 * static_cast<i128>(den);
    i128 q = a / b;
    if (a % b != 0 && a < 0) --q;
    constexpr i128 most = std::numeric_limits<std::int64_t>::max();
    if (q > most || q < -most) return std::nullopt;
    return exact_fraction{static_cast<std::int64_t>(q), mg_RF_round};
}

nearest_text nearest_fraction_text(const fraction& r, const std::string& r2, int mg_RF_round,
                                   const markup_style& style) {
    nearest_text out;
    if (mg_RF_round == 0 || r.denominator == mg_RF_round || r.numerator == 0) return out;
    const std::optional<exact_fraction> nearest = m_RF_round_check_f(r, mg_RF_round);
    if (!nearest) return out;
    exact_fraction q = *nearest;
    std::string t1 = display_value1(q, 0, true, style);
    if (t1 == r2) return out;
    out.m_rnd_result = t1;
    out.text = r2 + " ≈ " + t1;
    const std::int64_t g = std::gcd(q.numerator, q.denominator);
    if (g > 1) {
        q.numerator /= g;
        q.denominator /= g;
    }
    std::string t2 = display_value1(q, 0, true, style);
    if (t2 != t1) {
        out.m_rnd_result2 = t2;
        out.text += " = " + t2;
    }
    return out;
}

}  // namespace quotivo
