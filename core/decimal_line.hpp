#pragma once
// The decimal block of a solution, its digits made from the exact fraction by long division.
#include <string>

namespace quotivo {

struct decimal_texts {
    std::string value;    // V: 8 places, or more (up to 15) until a digit shows; number-text form
    std::string rounded;  // W: `places` decimals, zero-padded
    int places = 0;       // the places W is printed with (m_DP_max after the call)
    bool approximate = false;  // W differs from V and is not zero: the block reads "V ≈ W"
};

// numerator / denominator: integral, |numerator| and denominator below 2^53, denominator > 0.
// V rounds halves toward +infinity; W rounds the magnitude, so halves go away from zero.
decimal_texts decimal_line(double numerator, double denominator, int dp_max);

}  // namespace quotivo
