#pragma once
// An expression written as text: the operands in the forms W,N,D, W, N/D and "W N/D", joined
// by operators. Two readers: the command line's, strict, one term per argument; and the
// paste's, which reads a line as people write it (operators with or without blanks, × ÷ − : *,
// quotes around a mixed number, a trailing "="). Both accept only operands the keypad could
// type, and say why anything else is refused.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/solver.hpp"

namespace quotivo {

// Why a text is no expression. The kind says what was wrong; `fragment` is the piece of the
// text it concerns, as typed. The words are made by refusal_text, so that they can be given
// in another language without touching the readers.
enum class refusal_kind {
    no_expression,           // nothing but blanks
    no_operands,             // the command line named no operand at all
    too_long,                // longer than any expression can be
    too_few_operands,        // one operand
    too_many_operands,       // more than `count`
    operand_missing_after,   // fragment: the operator with nothing after it
    operand_missing_before,  // fragment: the operator with nothing before it
    operator_missing,        // fragment: the operand that follows another one directly
    unknown_operator,        // fragment: the term where an operator must stand (command line)
    letters,                 // fragment: the word with letters in it
    character,               // fragment: the word; `what`: the character the keypad lacks
    equals_not_at_end,       // fragment: the "="
    unclosed_quote,          // fragment: the quote mark
    field_too_long,          // fragment: the operand; `field`: which of its three
    misplaced_minus,         // fragment: the operand; `field`
    not_a_digit,             // fragment: the operand; `field`
    commas,                  // fragment: the operand, with other than two commas
    mixed_form,              // fragment: the operand, "W N/D" without the "/"
    operand_form,            // fragment: the operand, of more than two words
    slashes,                 // fragment: the operand, with more than one "/"
    empty_operand,           // fragment: the operand (the command line's empty argument)
    nothing_to_solve,        // every operand empty
    operand_refused,         // fragment: the operand, which the calculator refuses
    no_room,                 // more operands than the screen shows: at most `count`
};

// The number of kinds: no_room stays the last.
inline constexpr int refusal_kind_number = static_cast<int>(refusal_kind::no_room) + 1;

struct expression_refusal {
    refusal_kind kind = refusal_kind::no_expression;
    std::string fragment;  // as typed; quoted when shown
    std::string what;      // the character meant, for `character`
    int position = 0;      // the operand's (or operator's) place from 1; 0 when none
    int field = -1;        // 0 whole part, 1 numerator, 2 denominator
    int count = 0;         // the number a reason names
};

// One line of English saying why: the command line's words (the app says it in the user's
// language, with a text of its own for each kind). For operand_refused, `error_text` is the calculator's own
// error text in the user's language, put after the operand.
std::string refusal_text(const expression_refusal& r, std::string_view error_text = {});

// A fragment as typed in quote marks, without them ("\"1 1/2\"" gives "1 1/2"), for a message
// that quotes it again; any other fragment as it is.
std::string_view without_quotes(std::string_view fragment);

struct parsed_expression {
    std::optional<solve_input> input;  // empty when the text was refused
    expression_refusal refusal;        // then why
    bool solve = false;                // the text ended with "="
    // Each operand as it was typed, for messages about it.
    std::array<std::string, mg_fractions_max> typed{};
};

// The command line: operands and operators alternating, one term each, operators + - x × / ÷.
parsed_expression parse_expression_terms(const std::vector<std::string>& terms);

// A pasted text. Blanks around operators are optional; the operators are + - − x × * ÷ : and /
// (a "/" with blanks on both sides is the division, any other the fraction bar); a minus where
// an operand is due is its sign; an operand may stand in quotes; one "=" may end the text;
// blanks (line ends included) around it all are passed over.
parsed_expression parse_pasted_text(std::string_view text);

}  // namespace quotivo
