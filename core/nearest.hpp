#pragma once
// Rounding a result to the nearest multiple of 1/2 ... 1/256.
#include <array>
#include <optional>
#include <string>
#include "fraction.hpp"
#include "markup.hpp"

namespace quotivo {

struct list_entry {
    std::string label;
    std::string data;
};

// The rounding choices of the settings screen, index 0 ("-") to 9 ("1/256").
const std::array<list_entry, 10>& mg_rf_data();
// Rounding denominator for the chosen index (0 switches the line off).
int prepare_RF(int mg_RF_max);

// The nearest multiple of 1/mg_RF_round, not reduced, in integers: its numerator may pass 2^53,
// beyond what a double holds exactly. Empty only when f holds no fraction of integers (NaN, a
// part that is not whole or past 2^53, a denominator not above zero) or the rounding
// denominator is not above zero.
std::optional<exact_fraction> m_RF_round_check_f(const fraction& f, int mg_RF_round);

struct nearest_text {
    std::string text;  // "" when there is no rounding line
    std::string m_rnd_result;
    std::string m_rnd_result2;
};
// r is the reduced result, r2 its mixed-number markup.
nearest_text nearest_fraction_text(const fraction& r, const std::string& r2, int mg_RF_round,
                                   const markup_style& style);

}  // namespace quotivo
