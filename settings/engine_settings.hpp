#pragma once
// The solver's settings for a language and the three choices of the settings screen.
#include "core/solver.hpp"

namespace quotivo {

// The error and LCM texts of `language`; `places` decimal places (mg_DP_max), rounding to the
// nearest 1/`rounding` (mg_RF_round, 0: none), markup `style` (mg_resFormat); the page's minus.
solve_settings solve_settings_for(int language, int places, int rounding, int style);

}  // namespace quotivo
