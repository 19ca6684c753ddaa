#pragma once
#include <string>

namespace quotivo {

// Shortest round-trip decimal; exponent form outside 1e-6 <= |x| < 1e21 ("1e-7", "1e+21").
std::string number_text(double x);
// x with exactly `places` decimals, rounded, zero-padded.
std::string fixed_text(double x, int places);

}  // namespace quotivo
