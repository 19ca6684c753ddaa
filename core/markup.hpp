#pragma once
// Solution markup: the fragment table in three styles and the printing of one value.
#include <array>
#include <string>
#include "fraction.hpp"

namespace quotivo {

inline constexpr int mg_res_fragments = 24;
inline constexpr int mg_res_styles = 3;
using fragment_table = std::array<std::array<std::string, mg_res_styles>, mg_res_fragments>;

// ma_mg_resFormat[fragment][style], filled once.
const fragment_table& ma_mg_resFormat();

// The rows the markup is built from, by what they open or close. The table's other rows
// (0, 1 to 3, 9, 12, 13, 20, 21) are kept for its shape; nothing is built from them.
enum class fragment : int {
    fraction_open = 4,  // a fraction and its numerator
    numerator_close = 5,
    fraction_bar = 6,
    denominator_open = 7,
    fraction_close = 8,  // the denominator and the fraction
    whole_open = 10,     // a whole-part box
    whole_close = 11,
    operator_open = 14,  // an operator box
    operator_close = 15,
    grey_open = 16,    // the common multiple's block
    grey_close = 17,   // with a line break
    green_open = 18,   // the headline block
    green_close = 19,  // with a line break
    black_open = 22,   // a block on a new line
    black_close = 23,  // with a line break
};

struct markup_style {
    int res_format = 2;             // mg_resFormat
    std::string minus = "&#8209;";  // m_minus

    const std::string& frag(fragment f) const {
        return ma_mg_resFormat()[static_cast<int>(f)][res_format];
    }
    std::string minus_box() const;                              // operator box of the minus
    std::string operator_box(const std::string& symbol) const;  // operator_open, symbol, close
    std::string fraction_markup(const std::string& n, const std::string& d) const;
    std::string whole_box(const std::string& w) const;  // whole_open, w, whole_close
};

std::string display_value1(const fraction& value, int bracket_mode, bool mixed,
                           const markup_style& style);
std::string display_value1(const exact_fraction& value, int bracket_mode, bool mixed,
                           const markup_style& style);

}  // namespace quotivo
