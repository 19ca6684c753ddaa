#pragma once
// Why a pasted expression was not put in the row, in every interface language, in
// the words of the screen: fractions, not operands, and what was typed quoted as it
// was typed. Pure, no Qt.
#include <string>
#include <string_view>

namespace quotivo {

enum class paste_reason {
    no_expression,           // nothing but blanks
    text_too_long,           // far more than six fractions could be
    at_least_two,            // one fraction only
    at_most_six,             // more than the most of any screen
    fraction_missing_after,  // {arg}: the operator the text ends with
    operator_expected,       // {n}, {arg}: the word where an operator belongs
    field_too_long,          // {n}, {arg}, {field}
    minus_not_in_front,      // {n}, {arg}, {field}
    not_a_digit,             // {n}, {arg}, {field}
    three_fields,            // {n}, {arg}: the comma form with other than two commas
    more_than_one_slash,     // {n}, {arg}
    every_fraction_empty,
    fraction_refused,     // {n}, {arg}, {error}: the error text of a solution
    too_many_for_screen,  // {most}: the operand count this screen shows at most
    count_                // not a reason: the number of reasons
};

inline constexpr int paste_reason_number = static_cast<int>(paste_reason::count_);

struct paste_reason_args {
    int n = 0;               // the fraction's or the operator's place, from 1
    std::string_view arg;    // what was typed there, already quoted for showing
    int field = 0;           // 0 whole part, 1 numerator, 2 denominator
    int most = 0;            // the screen's most fractions
    std::string_view error;  // the error text, plain
};

// The reason's text in language lang (0 to 18; out of range reads as English), its
// places filled in from `a`.
std::string paste_reason_text(int lang, paste_reason r, const paste_reason_args& a = {});

// The text before its places are filled in: {n}, {arg}, {field}, {most}, {error}.
std::string_view paste_reason_pattern(int lang, paste_reason r);

}  // namespace quotivo
