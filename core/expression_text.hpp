#pragma once
// An expression written as text: the operands in the forms W,N,D, W, N/D and "W N/D",
// joined by + - x × / ÷. Read the same way by the command-line solver (one term per
// argument) and by a paste (one line of text), so both accept exactly what the
// keypad could type and no more.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/solver.hpp"

namespace quotivo {

// How a message prints back a piece of the input.
using quote_fn = std::string (*)(std::string_view);

struct parsed_expression {
    std::optional<solve_input> input;  // empty when the text was refused
    std::string error;                 // then one line saying why, naming the operand or operator
    bool solve = false;                // the text ended with "="
};

// Operands and operators alternating, as separate terms.
parsed_expression parse_expression_terms(const std::vector<std::string>& terms, quote_fn quote);

// One line of text: terms separated by blanks, where a mixed number's two parts are two
// words; "*" for "x" as well, and an optional "=" at the end.
parsed_expression parse_expression_text(std::string_view text, quote_fn quote);

}  // namespace quotivo
