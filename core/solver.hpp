#pragma once
// The solver: a plain input (field texts, operator choices, settings) to a plain result.
#include <array>
#include <string>
#include "fraction.hpp"

namespace quotivo {

inline constexpr int mg_fractions_max = 6;
inline constexpr int mg_num = 3;

// mg_operations: label shown in the list and value read by the solver.
struct operation_choice {
    const char* label;
    const char* value;
};
inline constexpr std::array<operation_choice, 4> mg_operations{
    {{" + ", "+"}, {" - ", "-"}, {" × ", "×"}, {" ÷ ", "÷"}}};

struct solve_input {
    int rows = 3;  // mg_fractions_num, 2..6
    std::array<std::array<std::string, mg_num>, mg_fractions_max> fields{};  // [row][W,N,D]
    std::array<int, mg_fractions_max - 1> operators{};  // index into mg_operations
};

// The two texts are msg::error and msg::lcm in the chosen language (engine_settings in the
// settings layer); English until then.
struct solve_settings {
    std::string error_text = "<p><font color='#E51B16'>Incorrect value</font></p>";
    std::string lcm_text = "LCM";
    int dp_max = 3;      // mg_DP_max
    int rf_round = 12;   // mg_RF_round (0: no rounding line)
    int res_format = 2;  // mg_resFormat
    std::string minus = "&#8209;";
};

enum class solve_outcome {
    solved,     // mode 1, history line and entry made
    refused,    // error text, mode 0
    bare_zero,  // "0", mode 0, no history
    nothing,    // every row absent: nothing shown, no history
};

struct solve_result {
    solve_outcome outcome = solve_outcome::nothing;
    std::string mg_result;     // solution markup or error text
    std::string history_line;  // O, " = ", R2 and the suffix (solved only)
    fraction result;           // the reduced result (solved only)
    std::string m_rnd_result;
    std::string m_rnd_result2;
    int m_DP_max = 3;
};

solve_result calculate(const solve_input& input, const solve_settings& settings);

// The expression the calculator starts with: -1 4/5 + 3/4 - 1/2, every other gap "+".
solve_input start_example();

}  // namespace quotivo
