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

struct markup_style {
    int res_format = 2;             // mg_resFormat
    std::string minus = "&#8209;";  // m_minus

    const std::string& frag(int n) const { return ma_mg_resFormat()[n][res_format]; }
    std::string minus_box() const;                              // 14, minus, 15
    std::string operator_box(const std::string& symbol) const;  // 14, symbol, 15
    std::string fraction_markup(const std::string& n, const std::string& d) const;
    std::string whole_box(const std::string& w) const;  // 10, w, 11
};

std::string display_value1(const fraction& value, int bracket_mode, bool mixed,
                           const markup_style& style);
std::string display_value1(const exact_fraction& value, int bracket_mode, bool mixed,
                           const markup_style& style);

}  // namespace quotivo
