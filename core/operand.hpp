#pragma once
// The three field texts of one operand: validation and parsing.
#include <string_view>
#include "fraction.hpp"

namespace quotivo {

// True when W, N, D form an acceptable operand (the caller shows the error text otherwise).
bool check_fraction(std::string_view w, std::string_view n, std::string_view d);
// The operand's fraction (sign on the numerator, not reduced), or the invalid fraction.
fraction prepare(std::string_view w, std::string_view n, std::string_view d);

}  // namespace quotivo
