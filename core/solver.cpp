#include "solver.hpp"

namespace quotivo {

// Temporary: the full solver follows.
solve_result calculate(const solve_input&, const solve_settings&) { return {}; }

}  // namespace quotivo
